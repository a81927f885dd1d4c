#pragma once
// The journey's details over the failure and completion panels: the journey log's lines and
// the accuracy along the way as a small step chart. Attach it to the details panel itself; the
// "Details" keys open it, its close key and the back key close it again, and the panel below
// (never hidden) is there once more.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Label.h"

namespace ml {

class Debrief_Dialog : public Behaviour {
public:
    std::vector<Ref<Label>> lines;       // one label per line, top to bottom
    Vec2 chartSize{800, 100};            // the chart area's size in UI units
    std::vector<Ref<GameObject>> flats;  // chart segments along a sample (kChartPoints - 1 each)
    std::vector<Ref<GameObject>> rises;  // and between one sample and the next

    static constexpr std::size_t kChartPoints = 48;

    void update() override;

    void open();
    void close();
    bool isOpen() const;

    // What the labels show for these log lines: all of them when they fit, otherwise the first
    // ones, a line that counts the rest, and the last (how the journey ended).
    static std::vector<std::string> fit(const std::vector<std::string>& all, std::size_t room);
    // The accuracy samples brought down to at most `points`, each the value at the end of its
    // stretch (accuracy only falls, so no drop is lost).
    static std::vector<int> chartValues(const std::vector<int>& samples, std::size_t points);

private:
    void drawChart(const std::vector<int>& values);
};

}  // namespace ml
