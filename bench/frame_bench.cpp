// The cost of one frame of a scene with one moving train and many static
// trigger markers spread along its line. The cost should follow the train,
// not the number of markers.
#include <benchmark/benchmark.h>

#include <memory>

#include "backends/null/HeadlessGame.h"
#include "platform/Behaviour.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/SettingsStore.h"
#include "platform/TriggerVolume.h"

namespace ml {
namespace {

// Markers stand every kSpacing world units, so a longer list is a longer line
// and the train always has about the same number of markers around it.
constexpr float kSpacing = 20.0f;

// A marker reacts only to trains passing it, like the game's track markers.
struct Marker : Behaviour {
    int passes = 0;
    void onTriggerEnter(GameObject& other) override { ++passes; }
};

// The train: moves along the line every frame and wraps around at its end.
struct Train : Behaviour {
    float speed = 60;  // world units per second
    float lineLength = 1000;
    void update() override {
        Vec3 p = transform().position();
        p.z += speed * runtime().time().deltaTime;
        if (p.z > lineLength) p.z = 0;
        transform().setPosition(p);
    }
};

struct World {
    HeadlessGame game{{0, 7, nullptr}};
    std::unique_ptr<Runtime>& runtime = game.runtime;

    // lineLength 0: markers every kSpacing units; otherwise spread over that length.
    World(int markers, float lineLength) {
        if (lineLength <= 0) lineLength = kSpacing * static_cast<float>(markers);
        runtime->scenes().add("Line", [markers, lineLength](Scene& s) {
            for (int i = 0; i < markers; ++i) {
                GameObject& m = s.create("Marker" + std::to_string(i));
                float z = lineLength * (static_cast<float>(i) + 0.5f) / static_cast<float>(markers);
                m.transform().setPosition({(i % 2 ? 3.0f : -3.0f), 0, z});
                TriggerVolume::Spec spec;
                spec.size = {2, 4, 2};
                m.addComponent<TriggerVolume>(spec);
                m.addComponent<Marker>();
            }
            GameObject& train = s.create("Train");
            TriggerVolume::Spec spec;
            spec.size = {4, 4, 30};
            spec.moving = true;
            train.addComponent<TriggerVolume>(spec);
            train.addComponent<Train>().lineLength = lineLength;
        });
        runtime->loadSceneNow("Line");
        for (int i = 0; i < 3; ++i) runtime->frame(1.0 / 60);  // starts done, grid built
    }
};

void BM_FrameWithMarkers(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) w.runtime->frame(1.0 / 60);
    state.counters["markers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithMarkers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same markers crowded onto one 20-km line: the train overlaps more of
// them as the count grows, so this one measures the narrow phase too.
void BM_FrameWithMarkersOn20km(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)), 20000.0f);
    for (auto _ : state) w.runtime->frame(1.0 / 60);
    state.counters["markers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithMarkersOn20km)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ml
