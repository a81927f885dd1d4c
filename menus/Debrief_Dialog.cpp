/*
 * Fills a fixed set of labels and chart segments from the journey log whenever the panel is
 * opened. open trims the log to the labels there are and thins the accuracy samples to the chart's
 * points before it activates the panel. The chart is a staircase of reused objects: flats hold a
 * sample's level and rises join neighbours that differ. Without a log, a notice and an empty chart
 * appear.
 */
#include "menus/Debrief_Dialog.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound_Manager.h"
#include "journey/JourneyLog.h"
#include "platform/Runtime.h"
#include "platform/ui/RectTransform.h"

namespace ml {

std::vector<std::string> Debrief_Dialog::fit(const std::vector<std::string>& all, std::size_t room) {
    // Fewer than three rows cannot hold a first line, the count and the last line, so the list is
    // simply cut.
    if (all.size() <= room || room < 3) {
        std::vector<std::string> out(all.begin(),
                                     all.begin() + static_cast<std::ptrdiff_t>(std::min(room, all.size())));
        return out;
    }
    std::vector<std::string> out(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(room - 2));
    // Ten lines in six rows give the first four, "... and 5 more" and the tenth.
    out.push_back("... and " + std::to_string(all.size() - room + 1) + " more");
    out.push_back(all.back());
    return out;
}

std::vector<int> Debrief_Dialog::chartValues(const std::vector<int>& samples, std::size_t points) {
    // The test on points also keeps the division by points - 1 below from dividing by zero.
    if (samples.size() <= points || points < 2) return samples;
    std::vector<int> out;
    const std::size_t n = samples.size();
    for (std::size_t i = 0; i < points; ++i) {
        // The first and last samples are both kept: 11 samples on 4 points take indices 0, 4, 7
        // and 10.
        std::size_t at = (i * (n - 1) + (points - 2)) / (points - 1);  // rounded up: the stretch's end
        out.push_back(samples[std::min(at, n - 1)]);
    }
    return out;
}

bool Debrief_Dialog::isOpen() const {
    return gameObject().activeSelf();
}

void Debrief_Dialog::open() {
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->BT_CLICK_Sound();
    JourneyLog* log = JourneyLog::instance.get();
    std::vector<std::string> shown = fit(log ? log->lines() : std::vector<std::string>{}, lines.size());
    if (shown.empty()) shown.push_back("Nothing was recorded on this journey.");
    // Labels beyond the text are blanked, or lines from an earlier opening would remain.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i]) lines[i]->setText(i < shown.size() ? shown[i] : std::string());
    drawChart(chartValues(log ? log->accuracySamples() : std::vector<int>{}, kChartPoints));
    gameObject().setActive(true);
}

void Debrief_Dialog::close() {
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->BT_CLICK_Sound();
    gameObject().setActive(false);
}

void Debrief_Dialog::update() {
    // The back key steps back to the end panel under this one.
    if (runtime().input().getKeyDown(Key::Back)) close();
}

void Debrief_Dialog::drawChart(const std::vector<int>& values) {
    const std::size_t n = values.size();
    const float w = chartSize.x, h = chartSize.y, thick = 4;
    // Offsets run down from the top edge: at a height of 200, accuracy 100 lies at 0, 75 at 50 and
    // 0 at 200.
    auto y = [&](int v) { return h - h * static_cast<float>(std::clamp(v, 0, 100)) / 100.0f; };
    auto x = [&](std::size_t i) { return n < 2 ? 0.0f : w * static_cast<float>(i) / static_cast<float>(n - 1); };
    auto put = [](const Ref<GameObject>& seg, bool on, Vec2 pos, Vec2 size) {
        if (!seg) return;
        seg->setActive(on);
        if (!on) return;
        if (auto* r = seg->getComponent<RectTransform>()) r->place({0, 0}, pos, size, {0, 0});
    };
    for (std::size_t i = 0; i < flats.size(); ++i) {
        // A single sample has no neighbour to run to, so its level is drawn across the full width.
        if (n == 1 && i == 0) {
            put(flats[i], true, {0, y(values[0]) - thick / 2}, {w, thick});
            continue;
        }
        // A flat spans the gap to the next sample, so n samples use n - 1 flats and the rest are
        // hidden.
        bool on = i + 1 < n;
        put(flats[i], on, on ? Vec2{x(i), y(values[i]) - thick / 2} : Vec2{},
            on ? Vec2{x(i + 1) - x(i), thick} : Vec2{});
    }
    for (std::size_t i = 0; i < rises.size(); ++i) {
        // The bound is tested first, which keeps values[i + 1] inside the list.
        bool on = i + 1 < n && values[i] != values[i + 1];
        if (!on) {
            put(rises[i], false, {}, {});
            continue;
        }
        float top = std::min(y(values[i]), y(values[i + 1]));
        float span = std::fabs(y(values[i]) - y(values[i + 1]));
        // Half a thickness is added at each end to close the corners: levels at 50 and 80 give a
        // bar from 48 to 82.
        put(rises[i], true, {x(i + 1) - thick / 2, top - thick / 2}, {thick, span + thick});
    }
}

}  // namespace ml
