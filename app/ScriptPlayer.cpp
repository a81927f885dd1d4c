/*
 * Turns a text script into timed input for the runtime. Parsing checks each line in full and sorts
 * the actions by time, so playing needs no error path: a tap on a widget that is absent or hidden
 * simply does nothing. A single index divides the list into played and pending actions; play moves
 * it forward, and add inserts only among the pending ones. Touches become queued down, move and up
 * events under a fresh pointer id, and a hold keeps its id until the release of the same name.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/NamedInputFile.h"
#include "platform/Runtime.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace ml {

namespace {

// The keys of docs/keys.md by the names of its tables: the keyboard's, then the pad's.
struct KeyName {
    const char* name;
    Key key;
    PadButton pad = PadButton::Count;  // a pad button: pressed as the pad would
};
// Each entry has either a key or a pad button; the other field holds Count, and perform looks at
// the pad field to choose the queue.
constexpr KeyName kKeyNames[] = {
    {"escape", Key::Back},
    {"up", Key::Up},
    {"down", Key::Down},
    {"left", Key::Left},
    {"right", Key::Right},
    {"h", Key::Horn},
    {"l", Key::Light},
    {"c", Key::Camera},
    {"p", Key::Pause},
    {"f11", Key::Fullscreen},
    {"enter", Key::Enter},
    {"pad_a", Key::Count, PadButton::A},
    {"pad_b", Key::Count, PadButton::B},
    {"pad_x", Key::Count, PadButton::X},
    {"pad_y", Key::Count, PadButton::Y},
    {"pad_lb", Key::Count, PadButton::LeftBumper},
    {"pad_rb", Key::Count, PadButton::RightBumper},
    {"pad_back", Key::Count, PadButton::Back},
    {"pad_start", Key::Count, PadButton::Start},
    {"pad_up", Key::Count, PadButton::DpadUp},
    {"pad_down", Key::Count, PadButton::DpadDown},
    {"pad_left", Key::Count, PadButton::DpadLeft},
    {"pad_right", Key::Count, PadButton::DpadRight},
    {"pad_lt", Key::Count, PadButton::LeftTrigger},
    {"pad_rt", Key::Count, PadButton::RightTrigger},
    {"stick_up", Key::Count, PadButton::StickUp},
    {"stick_down", Key::Count, PadButton::StickDown},
    {"stick_left", Key::Count, PadButton::StickLeft},
    {"stick_right", Key::Count, PadButton::StickRight},
};

const KeyName* findKey(const std::string& name) {
    for (const auto& k : kKeyNames)
        if (name == k.name) return &k;
    return nullptr;
}

// Accepts s only if strtod uses all of it: "2.5" passes, "2.5s" stops early and fails. errno is
// cleared first because strtod sets it on a range error but does not reset it on success, and
// isfinite turns away "inf" and "nan".
bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

// "@X,Y": a point in canvas units.
std::optional<Vec2> toPoint(const std::string& s) {
    // The shortest point is four characters, as in "@1,2". For "@640,360" the comma is at index 4,
    // so x is read from the 3 characters after the @ and y from index 5 on.
    if (s.size() < 4 || s[0] != '@') return std::nullopt;
    auto comma = s.find(',');
    double x = 0, y = 0;
    if (comma == std::string::npos || !toNumber(s.substr(1, comma - 1), x) || !toNumber(s.substr(comma + 1), y))
        return std::nullopt;
    return Vec2{static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

std::string ScriptPlayer::keyNames() {
    std::string names;
    for (const auto& k : kKeyNames) names += (names.empty() ? "" : "|") + std::string(k.name);
    return names;
}

std::optional<ScriptPlayer> ScriptPlayer::load(const std::string& path, std::string& error) {
    constexpr std::size_t kMaxScriptBytes = 1 << 20;
    std::string why;
    auto text = NamedInputFile::read(path, kMaxScriptBytes, why);
    if (!text) {
        error = path + ": " + why + "; name a script file";
        return std::nullopt;
    }
    return parse(*text, path, error);
}

std::optional<ScriptPlayer> ScriptPlayer::parse(const std::string& text, const std::string& file, std::string& error) {
    ScriptPlayer p;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Captures lineNo by reference, so a message names the line being read at that moment. Its
    // nullopt becomes the result of parse.
    auto bad = [&](const std::string& what) {
        error = file + ":" + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // Cut before the split into words, so a # ends the line even inside a name, and a line
        // holding only a comment has no words and is skipped.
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
            if (w.size() != 3) return bad(a.verb + " needs exactly one widget name or @X,Y point");
            // Words split by >> are never empty, so there is a first character to look at. A
            // malformed point is refused here, as perform would otherwise look for a widget of
            // that name.
            if (w[2][0] == '@' && !toPoint(w[2])) return bad("'" + w[2] + "' is not a point like @640,360");
            a.name = w[2];
        } else if (a.verb == "drag") {
            if (w.size() != 4 || (w[2][0] == '@' && !toPoint(w[2])) || (w[3][0] == '@' && !toPoint(w[3])))
                return bad("drag needs where from and where to (widget names or @X,Y points)");
            a.name = w[2];
            a.arg = w[3];
        } else if (a.verb == "slide") {
            double v = 0;
            if (w.size() != 4 || !toNumber(w[3], v)) return bad("slide needs a widget name and a value");
            a.name = w[2];
            a.value = static_cast<float>(v);
        } else if (a.verb == "key") {
            if (w.size() != 4 || !findKey(w[2]) || (w[3] != "down" && w[3] != "up"))
                return bad("key needs " + keyNames() + " and then down|up");
            a.name = w[2];
            a.arg = w[3];
        } else if (a.verb == "app") {
            if (w.size() != 3 || (w[2] != "pause" && w[2] != "resume" && w[2] != "quit"))
                return bad("app needs pause, resume or quit");
            a.name = w[2];
        } else {
            return bad("unknown action '" + a.verb + "' (tap, hold, release, drag, slide, key, app)");
        }
        p.actions_.push_back(a);
    }
    // Lines may stand in any time order. The stable sort keeps actions with equal times in file
    // order, so a key's down and up at the same second stay in sequence.
    std::stable_sort(p.actions_.begin(), p.actions_.end(), [](auto& x, auto& y) { return x.at < y.at; });
    return p;
}

void ScriptPlayer::add(const ScriptAction& a) {
    // The search begins at next_, so played actions keep their places and played() stays right. An
    // equal time goes after those already pending; a time earlier than all of them lands at next_
    // and is played first.
    auto at = std::upper_bound(actions_.begin() + static_cast<std::ptrdiff_t>(next_), actions_.end(), a,
                               [](auto& x, auto& y) { return x.at < y.at; });
    actions_.insert(at, a);
}

void ScriptPlayer::play(Runtime& rt, double now) {
    // A widget's rectangle is laid out for the scene as the last frame left it.
    while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) perform(rt, actions_[next_++]);
}

void ScriptPlayer::perform(Runtime& rt, const ScriptAction& a) {
    auto pointer = [&](int id, PointerEvent::Phase phase, Vec2 at) { rt.input().queuePointer({id, phase, at}); };
    auto centreOf = [&](const std::string& name) -> std::optional<Vec2> {
        // Several panels may carry a button of the same name ("homeBtn"): the one on screen counts.
        if (auto p = toPoint(name)) return p;
        GameObject* o = rt.find(name);
        if (!o) o = rt.findAny(name);
        if (!o || !o->activeInHierarchy()) return std::nullopt;  // hidden: a finger finds nothing there
        auto* r = o->getComponent<RectTransform>();
        if (!r) return std::nullopt;
        return r->rect().center();
    };
    if (a.verb == "tap") {
        if (auto c = centreOf(a.name)) {
            // Each gesture takes a new id, so a tap during a hold is a second finger: if the hold
            // has 100, the tap uses 101.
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
        // The first hold of that name is ended, so two holds on one widget are released in the
        // order they began. A release without a hold does nothing.
        auto it = std::find_if(held_.begin(), held_.end(), [&](auto& h) { return h.first == a.name; });
        if (it != held_.end()) {
            // Unlike a press, a release does not ask whether the widget is still visible: the
            // finger has to go up even if its panel has closed since. With neither a widget nor a
            // point it goes up at the default Vec2.
            GameObject* o = rt.findAny(a.name);
            Vec2 c = o && o->getComponent<RectTransform>() ? o->getComponent<RectTransform>()->rect().center() : Vec2{};
            if (auto p = toPoint(a.name)) c = *p;
            pointer(it->second, PointerEvent::Phase::Up, c);
            held_.erase(it);
        }
    } else if (a.verb == "drag") {
        auto from = centreOf(a.name);
        auto to = centreOf(a.arg);
        if (from && to) {
            int id = nextPointer_++;
            pointer(id, PointerEvent::Phase::Down, *from);
            pointer(id, PointerEvent::Phase::Move, *to);
            pointer(id, PointerEvent::Phase::Up, *to);
        }
    } else if (a.verb == "drag") {
        auto from = centreOf(a.name);
        auto to = centreOf(a.arg);
        if (from && to) {
            int id = nextPointer_++;
            pointer(id, PointerEvent::Phase::Down, *from);
            pointer(id, PointerEvent::Phase::Move, *to);
            pointer(id, PointerEvent::Phase::Up, *to);
        }
    } else if (a.verb == "slide") {
        GameObject* o = rt.findAny(a.name);
        Slider* s = o && o->activeInHierarchy() ? o->getComponent<Slider>() : nullptr;
        if (s) {
            int id = nextPointer_++;
            // Pressed where the slider stands now, then moved to the wanted value, as a finger
            // dragging the handle would.
            pointer(id, PointerEvent::Phase::Down, UiSystem::sliderPoint(*s, s->value()));
            pointer(id, PointerEvent::Phase::Move, UiSystem::sliderPoint(*s, a.value));
            pointer(id, PointerEvent::Phase::Up, UiSystem::sliderPoint(*s, a.value));
        }
    } else if (a.verb == "key") {
        if (const KeyName* k = findKey(a.name)) {
            if (k->pad != PadButton::Count)
                rt.input().queuePadButton(k->pad, a.arg == "down");
            else
                rt.input().queueKey(k->key, a.arg == "down");
        }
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
