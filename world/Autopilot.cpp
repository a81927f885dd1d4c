// The autopilot: reads the line once per level scene, then drives it frame by frame.
//
// Contents: 1. the line as the driver sees it (distances along the route)
// 2. fingers on the HUD   3. the driving rules
#include "world/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "world/levels/LevelGeometry.h"
#include "journey/GamePlayManager.h"
#include "journey/GeneralFunctions.h"
#include "motion/TrainScript.h"
#include "platform/Runtime.h"
#include "platform/TriggerVolume.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "trackside/Min_SpeedLimit.h"
#include "trackside/Signal_Missing.h"
#include "trackside/StationStopPoint.h"
#include "trackside/TrainDetectingScript.h"

namespace ml {

namespace {

// The throttle law's tiers (slider value just above each threshold gives the speed).
constexpr int kTiers[] = {10, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 220, 230, 240, 250};
// Speed units lost per second by the ramp is 4; plan with 3 so that there is room.
constexpr float kPlanDecel = 3.0f;
// How far behind a red signal's marker the train's centre comes to rest.
constexpr float kSignalMargin = 18.0f;

float sliderValueForTier(int i) {
    return 0.75f + 0.5f * static_cast<float>(i);
}  // middle of the tier's band

// Distance (metres) a train needs to go from speed u1 down to u2 at the planning rate.
// Speed u covers u/2 m/s; the ramp changes u by kPlanDecel per second.
float brakingDistance(float u1, float u2) {
    if (u1 <= u2) return 0;
    return (u1 * u1 - u2 * u2) / (4 * kPlanDecel);
}
// The highest speed from which u2 can still be reached within d metres.
float speedFor(float d, float u2) {
    return std::sqrt(std::max(0.0f, u2 * u2 + 4 * kPlanDecel * std::max(0.0f, d)));
}

struct Board {
    float at;  // train-centre distance at which the marker fires
    int limit;
};
struct MinMark {
    float at;
    int min;
};
struct SignalCheck {
    float at;  // the train's centre must stay short of this while the lamp is off
    Ref<GameObject> green;
};
struct Platform {
    float centre, half;
    StationStopPoint* stop;
    std::string name;
    std::optional<float> mark;  // where the train's centre stands with its front on the stop mark
};
// Metres a train runs on from speed v once the throttle is shut: the ramp waits 0.15 s, then
// sheds one unit every 0.25 s (speed u covers u/2 m/s).
float coastToStand(float v) {
    return 0.5f * (0.15f * v + 0.125f * v * std::max(0.0f, v - 1));
}
struct Turn {
    std::string window;  // "FirstLeft", …
    bool left;
    float junction = 1e30f;  // route distance where the branch not taken leaves
    double openedAt = -1;    // when its window was first seen open
    bool done = false;       // tapped (or skipped on purpose): never tapped again
};
// A person taps a moment after the turn arrow shows, and in good time before the junction.
constexpr double kReaction = 1.0;
constexpr float kTapBefore = 25.0f;  // metres before the junction, plus a second's travel
// A hand on the throttle rests a while between movements.
constexpr double kThrottleEvery = 1.5;

}  // namespace

struct Autopilot::State {
    State(Runtime& r, Options o) : rt(r), options(o) {}
    Runtime& rt;
    Options options;
    Counts counts;
    Scene* scene = nullptr;  // the scene last looked at
    bool bound = false;
    Ref<TrainScript> train;
    GameObject* trainObj = nullptr;
    std::vector<Vec3> route;   // the route's `path` points, the train's start first
    std::vector<float> along;  // distance of each point from the start
    float trainFront = 8;      // half the train's trigger length
    std::vector<Board> boards;
    std::vector<MinMark> mins;
    std::vector<SignalCheck> signals;
    std::vector<Platform> platforms;
    std::vector<Turn> turns;
    std::optional<float> endAt;
    int cap = 250;

    // Driving state.
    std::string status = "waiting for a level";
    int sliderTier = -2;  // -1: throttle shut; -2: not set yet
    double lastSliderAt = -10;
    float sliderSeen = 0;
    bool braking = false;
    int brakePointer = -1;
    double lastTapAt = -10;
    std::size_t platformIndex = 0;  // the next platform to stop at
    float lastS = 0;
    int nextPointer = 500;

    // ---- 1. the line --------------------------------------------------------------------

    // Distance along the route of a world point, and how far it lies beside the route.
    std::pair<float, float> project(Vec3 p, std::size_t from = 0, std::size_t to = SIZE_MAX) const {
        float best = 1e30f, bestS = 0;
        to = std::min(to, route.size() - 1);
        for (std::size_t i = from; i < to; ++i) {
            Vec3 a = route[i], d = route[i + 1] - a;
            d.y = 0;
            Vec3 ap = p - a;
            ap.y = 0;
            float dd = dot(d, d);
            float t = dd > 0 ? std::clamp(dot(ap, d) / dd, 0.0f, 1.0f) : 0;
            float off = length(ap - d * t);
            if (off < best) best = off, bestS = along[i] + std::sqrt(dd) * t;
        }
        return {bestS, best};
    }

    static float halfLength(GameObject& o) {
        auto* tv = o.getComponent<TriggerVolume>();
        return tv ? tv->spec().size.z * 0.5f * o.transform().lossyScale().z : 1.5f;
    }

    void bind(Scene& sc) {
        bound = false;
        TrainScript* ts = nullptr;
        for (auto& o : sc.objects())
            if (auto* t = o->getComponent<TrainScript>()) {
                ts = t;
                break;
            }
        if (!ts || ts->path.empty()) return;
        train = ts;
        trainObj = &ts->gameObject();
        route.clear();
        along.clear();
        route.push_back(trainObj->transform().position());
        for (auto& w : ts->path)
            if (w) route.push_back(w->transform().position());
        along.push_back(0);
        for (std::size_t i = 1; i < route.size(); ++i) {
            Vec3 d = route[i] - route[i - 1];
            d.y = 0;
            along.push_back(along.back() + length(d));
        }
        trainFront = halfLength(*trainObj);
        boards.clear(), mins.clear(), signals.clear(), platforms.clear(), turns.clear();
        endAt.reset();
        auto onRoute = [&](GameObject& o, float& s) {
            auto [at, off] = project(o.transform().position());
            s = at;
            return off < 5.0f;
        };
        for (auto& o : sc.objects()) {
            float s = 0;
            const std::string& n = o->name();
            if (o->getComponent<TrainDetectingScript>()) {
                int limit = n == "180"   ? 180
                            : n == "150" ? 150
                            : n == "120" ? 120
                            : n == "100" ? 100
                            : n == "80"  ? 80
                            : n == "50"  ? 50
                                         : 0;
                if (limit && onRoute(*o, s)) boards.push_back({s - halfLength(*o) - trainFront, limit});
                if (n == "TrainEndPoint" && onRoute(*o, s)) endAt = s - halfLength(*o) - trainFront;
            }
            if (auto* m = o->getComponent<Min_SpeedLimit>(); m && onRoute(*o, s))
                mins.push_back({s - halfLength(*o) - trainFront, m->Min_Speed_Limit});
            if (auto* g = o->getComponent<Signal_Missing>(); g && onRoute(*o, s))
                signals.push_back({s - halfLength(*o) - trainFront, g->Green_Light});
            if (auto* st = o->getComponent<StationStopPoint>(); st && st->mustStop && onRoute(*o, s)) {
                platforms.push_back({s, halfLength(*o), st, o->name(), std::nullopt});
                if (st->stopMark)
                    platforms.back().mark = project(st->stopMark->transform().position()).first - trainFront;
            }
        }
        auto byAt = [](auto& a, auto& b) { return a.at < b.at; };
        std::sort(boards.begin(), boards.end(), byAt);
        std::sort(mins.begin(), mins.end(), byAt);
        std::sort(signals.begin(), signals.end(), byAt);
        std::sort(platforms.begin(), platforms.end(), [](auto& a, auto& b) { return a.centre < b.centre; });
        auto arrays = levels::routeArrays(ts->totalTurns);
        for (auto& w : levels::routeWindows(ts->totalTurns)) {
            Turn t{w, w.find("Left") != std::string::npos};
            // The junction: where the array followed before this turn leaves `path`.
            std::size_t k = turns.size();
            if (k < arrays.size()) {
                const auto& before = ts->waypoints(arrays[k]);
                for (std::size_t i = 0; i < before.size() && i < ts->path.size(); ++i)
                    if (before[i].get() != ts->path[i].get()) {
                        t.junction = along[i];  // route[i + 1] is path[i]; the branch leaves after route[i]
                        break;
                    }
            }
            t.done = static_cast<int>(k) == options.skipTurn;
            turns.push_back(t);
        }
        int train = rt.store().getInt(SaveKeys::kSelectedTrain);
        cap = train > 0 ? rt.store().getInt(SaveKeys::trainSpeed(train)) : 250;
        if (cap <= 0) cap = 250;
        sliderTier = -2;
        sliderSeen = 0;
        braking = false;
        brakePointer = -1;
        platformIndex = 0;
        lastS = 0;
        bound = true;
        status = "bound to " + sc.name();
    }

    float trainS() {
        int cp = train ? train->getCurrentPoint() : 0;
        std::size_t i = static_cast<std::size_t>(std::max(0, cp));  // route[0] is the start: waypoint k is route[k+1]
        std::size_t from = i >= 2 ? i - 2 : 0, to = std::min(route.size() - 1, i + 3);
        float s = project(trainObj->transform().position(), from, to).first;
        lastS = s;
        return s;
    }

    // ---- 2. fingers ---------------------------------------------------------------------

    std::optional<Vec2> centreOf(const std::string& name) {
        GameObject* o = rt.find(name);
        auto* r = o ? o->getComponent<RectTransform>() : nullptr;
        if (!r) return std::nullopt;
        return r->rect().center();
    }
    bool tap(const std::string& name) {
        auto c = centreOf(name);
        if (!c) return false;
        int id = nextPointer++;
        rt.input().queuePointer({id, PointerEvent::Phase::Down, *c});
        rt.input().queuePointer({id, PointerEvent::Phase::Up, *c});
        return true;
    }
    void holdBrake(bool on) {
        if (on == braking) return;
        auto c = centreOf("BreakClicked");
        if (!c) return;
        if (on) {
            ++counts.brakePresses;
            brakePointer = nextPointer++;
            rt.input().queuePointer({brakePointer, PointerEvent::Phase::Down, *c});
        } else {
            rt.input().queuePointer({brakePointer, PointerEvent::Phase::Up, *c});
        }
        braking = on;
    }
    void slide(Slider& s, float value) {
        int id = nextPointer++;
        rt.input().queuePointer({id, PointerEvent::Phase::Down, UiSystem::sliderPoint(s, s.value())});
        rt.input().queuePointer({id, PointerEvent::Phase::Move, UiSystem::sliderPoint(s, value)});
        rt.input().queuePointer({id, PointerEvent::Phase::Up, UiSystem::sliderPoint(s, value)});
    }

    // ---- 3. the driving rules -------------------------------------------------------------

    static bool windowOpen(const GeneralFunctions& h, const std::string& w) {
        if (w == "FirstRight") return h.isFirstRight;
        if (w == "SecondRight") return h.isSecondRight;
        if (w == "ThirdRight") return h.isThirdRight;
        if (w == "FourthRight") return h.isFourthRight;
        if (w == "FirstLeft") return h.isFirstLeft;
        if (w == "SecondLeft") return h.isSecondLeft;
        if (w == "ThirdLeft") return h.isThirdLeft;
        return false;
    }
    static bool turnTaken(const std::string& w) {
        if (w == "FirstRight") return GameManager::isFirstRightTurn;
        if (w == "SecondRight") return GameManager::isSecondRightTurn;
        if (w == "ThirdRight") return GameManager::isThridRightTurn;
        if (w == "FourthRight") return GameManager::isFourthRightTurn;
        if (w == "FirstLeft") return GameManager::isFirstLeftTurn;
        if (w == "SecondLeft") return GameManager::isSecondLeftTurn;
        if (w == "ThirdLeft") return GameManager::isThirdLeftTurn;
        return true;
    }

    // The speed target as a tier index (-1: throttle shut).
    int tierFor(float desired) const {
        int best = -1;
        for (int i = 0; i < static_cast<int>(std::size(kTiers)); ++i) {
            int speed = std::min(kTiers[i], cap);
            if (static_cast<float>(speed) <= desired + 1e-3f) best = i;
            if (kTiers[i] >= cap) break;  // higher tiers give the same capped speed
        }
        return best;
    }
    int speedOfTier(int t) const { return t < 0 ? 0 : std::min(kTiers[t], cap); }

    void step() {
        Scene* sc = rt.activeScene();
        if (sc != scene) {
            scene = sc;
            bound = false;
            if (sc) bind(*sc);
        }
        if (!bound || !train) return;
        GamePlayManager* gp = GamePlayManager::instance.get();
        GeneralFunctions* hud = GeneralFunctions::instance.get();
        if (!gp || !hud) return;
        double now = rt.time().unscaledTime;

        // The first-run tutorial freezes the journey until it is closed.
        if (gp->Tutorial_panel && gp->Tutorial_panel->activeInHierarchy()) {
            if (now - lastTapAt > 0.5 && tap("DesableTutorial")) lastTapAt = now;
            status = "closing the tutorial";
            return;
        }
        if (GameManager::isGameOver) {
            holdBrake(false);
            status = "journey over";
            return;
        }
        if (GameManager::isGamePause) {
            if (now - lastTapAt > 0.5 && tap("resumeBtn")) lastTapAt = now;
            status = "resuming";
            return;
        }
        if (!gp->isTrainStart) {
            status = "held at the start lights";
            return;
        }
        float s = trainS();
        float speed = static_cast<float>(GameManager::speed);

        // Turns: the next one of the route, one tap once its window has been open a moment.
        for (auto& t : turns) {
            if (t.done || turnTaken(t.window)) continue;
            if (!windowOpen(*hud, t.window)) break;
            double gameNow = rt.time().time;
            if (t.openedAt < 0) t.openedAt = gameNow;
            bool late = s >= t.junction - kTapBefore - speed * 0.5f;
            if (gameNow - t.openedAt >= kReaction || late) {
                tap(t.left ? "LBtn" : "RBtn");
                ++counts.turnTaps;
                lastTapAt = now;
                t.done = true;
            }
            break;
        }

        // Platforms: stop at each in turn, wait out the stop.
        while (platformIndex < platforms.size() && platforms[platformIndex].stop &&
               platforms[platformIndex].stop->hasStopped() && !(gp->waitingObject && gp->waitingObject->activeSelf()))
            ++platformIndex;
        float allowed = 1e9f;
        std::string why = "cruise";
        bool onTheMark = false;  // shutting the throttle for a stop mark: no waiting for the hand
        if (platformIndex < platforms.size()) {
            const Platform& p = platforms[platformIndex];
            if (p.stop->hasStopped()) {
                allowed = 0;
                why = "stopped at " + p.name;
            } else if (p.mark) {
                // Creep up at the lowest tier and shut the throttle where the ramp alone brings
                // the front to a stand on the mark.
                float d = *p.mark - s;
                float creep = static_cast<float>(kTiers[0]);
                float v = d <= coastToStand(speed) ? 0 : std::max(creep, speedFor(d - coastToStand(creep), 0));
                if (v < allowed) allowed = v, why = "stop at " + p.name, onTheMark = v == 0;
            } else {
                float d = p.centre - s;
                float v = d <= 6 ? 0 : speedFor(d - 6, 0);
                if (v < allowed) allowed = v, why = "stop at " + p.name;
            }
        }
        // Red signals ahead.
        for (auto& g : signals) {
            if (g.at < s - 1) continue;
            if (g.green && g.green->activeSelf()) continue;
            float d = g.at - kSignalMargin - s;
            float v = d <= 4 ? 0 : speedFor(d - 4, 0);
            if (v < allowed) allowed = v, why = "wait for signal";
            break;  // the first red one is the one that matters
        }
        // The limit in force and the lower boards ahead.
        float limit = static_cast<float>(GameManager::speedLimit);
        for (auto& b : boards) {
            if (b.at <= s) continue;
            if (b.at - s > 2000) break;
            float v = speedFor(b.at - s - speed * 0.5f * 0.6f, static_cast<float>(b.limit) - 2);
            if (v < allowed) allowed = v, why = "slow for " + std::to_string(b.limit);
        }
        if (endAt && s > *endAt + 30) allowed = 0, why = "past the end";
        float desired = std::min({limit, static_cast<float>(cap), allowed});
        int tier = tierFor(desired);
        // Keep above the minimum in force, unless a stop is coming.
        float minimum = static_cast<float>(GameManager::speedLimit_Min);
        for (auto& m : mins)
            if (m.at > s && m.at - s < brakingDistance(static_cast<float>(m.min), speed) + 150)
                minimum = std::max(minimum, static_cast<float>(m.min));
        if (speedOfTier(tier) < minimum && allowed >= minimum) {
            int up = tierFor(limit);
            if (speedOfTier(up) >= minimum) tier = up;
        }

        // Brake when the ramp alone cannot shed speed fast enough.
        bool needBrake = speed > 20 && speed > allowed + 8;
        if (braking && speed <= allowed + 2)
            needBrake = false;
        else if (braking)
            needBrake = true;
        holdBrake(needBrake);

        Slider* slider = gp->speedUpSlider.get();
        if (slider && !braking) {
            float want = tier < 0 ? 0.0f : sliderValueForTier(tier);
            // What the slider showed once the last drag had landed; the brake moves it too.
            if (std::isnan(sliderSeen)) sliderSeen = slider->value();
            bool moved = std::fabs(slider->value() - sliderSeen) > 0.01f;
            // Each throttle movement restarts the ramp's 0.15 s delay, and a person does not fiddle
            // with it: move it only now and then.
            bool rested = now - lastSliderAt > kThrottleEvery || (onTheMark && tier < 0);
            if ((tier != sliderTier || moved) && rested) {
                slide(*slider, want);
                ++counts.throttleMoves;
                sliderTier = tier;
                lastSliderAt = now;
                sliderSeen = std::nanf("");
            }
        }
        status = why + " " + std::to_string(speedOfTier(tier)) + (braking ? " (braking)" : "");
    }
};

Autopilot::Autopilot(Runtime& rt, Options options) : s_(std::make_unique<State>(rt, options)) {}
Autopilot::~Autopilot() = default;
void Autopilot::beforeFrame() {
    s_->step();
}
const std::string& Autopilot::status() const {
    return s_->status;
}
bool Autopilot::driving() const {
    return s_->bound;
}
const Autopilot::Counts& Autopilot::counts() const {
    return s_->counts;
}
float Autopilot::distanceAlong() const {
    return s_->lastS;
}

}  // namespace ml
