#include "app/ScriptPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Runtime.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace ml {

namespace {

bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

std::optional<ScriptPlayer> ScriptPlayer::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the script";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, error);
}

std::optional<ScriptPlayer> ScriptPlayer::parse(const std::string& text, const std::string& file, std::string& error) {
    ScriptPlayer p;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto bad = [&](const std::string& what) {
        error = file + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        ScriptAction a;
        a.line = lineNo;
        double t = 0;
        if (!toNumber(w[0], t) || t < 0) return bad("'" + w[0] + "' is not a time in seconds");
        a.at = t;
        if (w.size() < 2) return bad("an action must follow the time");
        a.verb = w[1];
        if (a.verb == "tap" || a.verb == "hold" || a.verb == "release") {
            if (w.size() != 3) return bad(a.verb + " needs exactly one widget name");
            a.name = w[2];
        } else if (a.verb == "slide") {
            double v = 0;
            if (w.size() != 4 || !toNumber(w[3], v)) return bad("slide needs a widget name and a value");
            a.name = w[2];
            a.value = static_cast<float>(v);
        } else if (a.verb == "key") {
            if (w.size() != 4 || (w[2] != "escape" && w[2] != "up" && w[2] != "down") || (w[3] != "down" && w[3] != "up"))
                return bad("key needs escape|up|down and then down|up");
            a.name = w[2];
            a.arg = w[3];
        } else if (a.verb == "app") {
            if (w.size() != 3 || (w[2] != "pause" && w[2] != "resume" && w[2] != "quit"))
                return bad("app needs pause, resume or quit");
            a.name = w[2];
        } else {
            return bad("unknown action '" + a.verb + "' (tap, hold, release, slide, key, app)");
        }
        p.actions_.push_back(a);
    }
    std::stable_sort(p.actions_.begin(), p.actions_.end(), [](auto& x, auto& y) { return x.at < y.at; });
    return p;
}

void ScriptPlayer::play(Runtime& rt, double now) {
    // A widget's rectangle is laid out for the scene as the last frame left it.
    while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) perform(rt, actions_[next_++]);
}

void ScriptPlayer::perform(Runtime& rt, const ScriptAction& a) {
    auto pointer = [&](int id, PointerEvent::Phase phase, Vec2 at) { rt.input().queuePointer({id, phase, at}); };
    auto centreOf = [&](const std::string& name) -> std::optional<Vec2> {
        // Several panels may carry a button of the same name ("homeBtn"): the one on screen counts.
        GameObject* o = rt.find(name);
        if (!o) o = rt.findAny(name);
        if (!o || !o->activeInHierarchy()) return std::nullopt;  // hidden: a finger finds nothing there
        auto* r = o->getComponent<RectTransform>();
        if (!r) return std::nullopt;
        return r->rect().center();
    };
    if (a.verb == "tap") {
        if (auto c = centreOf(a.name)) {
            int id = nextPointer_++;
            pointer(id, PointerEvent::Phase::Down, *c);
            pointer(id, PointerEvent::Phase::Up, *c);
        }
    } else if (a.verb == "hold") {
        if (auto c = centreOf(a.name)) {
            int id = nextPointer_++;
            held_.push_back({a.name, id});
            pointer(id, PointerEvent::Phase::Down, *c);
        }
    } else if (a.verb == "release") {
        auto it = std::find_if(held_.begin(), held_.end(), [&](auto& h) { return h.first == a.name; });
        if (it != held_.end()) {
            GameObject* o = rt.findAny(a.name);
            Vec2 c = o && o->getComponent<RectTransform>() ? o->getComponent<RectTransform>()->rect().center() : Vec2{};
            pointer(it->second, PointerEvent::Phase::Up, c);
            held_.erase(it);
        }
    } else if (a.verb == "slide") {
        GameObject* o = rt.findAny(a.name);
        Slider* s = o && o->activeInHierarchy() ? o->getComponent<Slider>() : nullptr;
        if (s) {
            int id = nextPointer_++;
            pointer(id, PointerEvent::Phase::Down, UiSystem::sliderPoint(*s, s->value()));
            pointer(id, PointerEvent::Phase::Move, UiSystem::sliderPoint(*s, a.value));
            pointer(id, PointerEvent::Phase::Up, UiSystem::sliderPoint(*s, a.value));
        }
    } else if (a.verb == "key") {
        Key k = a.name == "escape" ? Key::Back : a.name == "up" ? Key::Up : Key::Down;
        rt.input().queueKey(k, a.arg == "down");
    } else if (a.verb == "app") {
        if (a.name == "pause")
            rt.applicationPause(true);
        else if (a.name == "resume")
            rt.applicationPause(false);
        else
            rt.requestQuit();  // the run ends after this frame; the quit steps run then, as the last thing
    }
}

}  // namespace ml
