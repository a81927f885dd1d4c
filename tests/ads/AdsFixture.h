/*
 * Runs the ad wrapper without a real device, using in-memory services that tests can read and
 * change directly. A test builds the fixture, loads the home scene, then steps frames by hand, so
 * waits and ad loading advance only when it asks. Results are checked through the store, the
 * device, the ad requests and the collected log lines.
 */
#pragma once
// A headless runtime with the house-ads SDK and a scene holding the ad wrapper.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/FBAds.h"
#include "backends/null/HeadlessDevice.h"
#include "backends/null/HouseAds.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/SettingsStore.h"
#include "platform/ui/RectTransform.h"

namespace ml::test {

struct AdsRuntime {
    // The runtime receives pointers to these services, so they are declared before it and outlive
    // it.
    MemoryStore store;
    FixedClock clock{ticksFromCivil({2026, 12, 21, 9, 30, 0})};
    SeededRandom random{1};
    HeadlessDevice device;
    HouseAds ads;
    std::unique_ptr<Runtime> runtime;
    std::vector<std::string> logLines;

    AdsRuntime() {
        runtime = std::make_unique<Runtime>(Services{&store, &clock, &device, &random, nullptr, &ads});
        // The listener holds this fixture's address, so the fixture must stay where it was built;
        // the unique_ptr member already rules out copying.
        runtime->log().listener = [this](const std::string& line) { logLines.push_back(line); };
    }
    // Members are destroyed in reverse order, so logLines would go before the runtime. Resetting
    // here lets a line logged during teardown still reach a live vector.
    ~AdsRuntime() { runtime.reset(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(1.0 / 60);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.6 s is 36 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    // A scene "Home" with the ad wrapper on the object "FBAds", made active and started.
    FBAds& homeWithAds(bool testMode = false) {
        // testMode is captured by value because this builder runs again when a test reloads
        // "Home", long after this call has returned.
        runtime->scenes().add("Home", [testMode](Scene& s) {
            auto& ads = s.create("FBAds").addComponent<FBAds>();
            ads.istest_ad = testMode;
            ads.Bannerid = "banner";
            ads.Interstitialid = "inter";
            ads.Rewardvideoid = "video";
        });
        runtime->scenes().add("Other", [](Scene& s) { s.create("Ground"); });
        runtime->loadSceneNow("Home");
        // One frame lets the wrapper start and request its first loads before the test looks at
        // it.
        frames(1);
        return *FBAds::instance;
    }

    bool visible(const std::string& name) const {
        GameObject* o = runtime->find(name);
        return o && o->activeInHierarchy() && !o->isDestroyed();
    }
    // A finger down and up on the centre of the named widget, handled in the next frame.
    void tap(const std::string& name) {
        GameObject* o = runtime->find(name);
        // A failed ASSERT leaves only this helper, so the calling test carries on after the
        // failure is recorded.
        ASSERT_TRUE(o) << name << " is not on screen";
        auto* r = o->getComponent<RectTransform>();
        ASSERT_TRUE(r);
        Vec2 c = r->rect().center();
        runtime->input().queuePointer({7, PointerEvent::Phase::Down, c});
        runtime->input().queuePointer({7, PointerEvent::Phase::Up, c});
        frames(1);
    }
    int logged(const std::string& line) const {
        int n = 0;
        // Counts whole-line matches; a line that merely contains the text adds nothing.
        for (auto& l : logLines) n += l == line;
        return n;
    }
    int loadsOf(AdFormat f) const {
        int n = 0;
        // Counts requests, not finished loads, so failed and replaced loads are included.
        for (auto& r : ads.loadRequests()) n += r.format == f;
        return n;
    }
};

}  // namespace ml::test
