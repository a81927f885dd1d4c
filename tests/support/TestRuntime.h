#pragma once
// A runtime on the headless services, for tests: memory store, fixed clock,
// seeded random, recorded device calls, and the event log kept in memory.
#include <memory>
#include <string>
#include <vector>

#include "backends/null/HeadlessGame.h"

namespace ml::test {

struct TestRuntime : HeadlessGame {
    std::vector<std::string> events;  // JSON lines of the event log

    TestRuntime() {
        device.setEvents(&runtime->events());
        runtime->events().setSink([this](const std::string& line) { events.push_back(line); });
    }
    ~TestRuntime() { runtime.reset(); }  // before `events`, which its sink fills

    // Advances by whole frames of 1/fps seconds.
    void frames(int n, double fps = 60) {
        for (int i = 0; i < n; ++i) runtime->frame(1.0 / fps);
    }
    // Advances by at least `seconds` of real time.
    void seconds(double s, double fps = 60) { frames(static_cast<int>(s * fps + 0.5), fps); }

    // A scene registered under `name` and loaded at once.
    template <class Builder>
    Scene& scene(const std::string& name, Builder&& build) {
        runtime->scenes().add(name, std::forward<Builder>(build));
        runtime->loadSceneNow(name);
        return *runtime->activeScene();
    }

    // Events whose kind is `kind` (substring match on the JSON line, for quick checks).
    std::vector<std::string> eventsOf(const std::string& kind) const {
        std::vector<std::string> out;
        std::string needle = "\"event\":\"" + kind + "\"";
        for (auto& e : events)
            if (e.find(needle) != std::string::npos) out.push_back(e);
        return out;
    }
};

}  // namespace ml::test
