/*
 * Builds a small level in code instead of from a level file. The player's train runs along z on
 * the line at x 0, past a signal and a station to an end point, while a computer train on the line
 * at x 12 works that signal. Small helpers make the meshes, trigger volumes, cameras and
 * waypoints. The objects are wired to their scripts as they are made, and buildLevelHud comes last
 * because its parameters point to them.
 */
#include "scenes/TestLevel.h"

#include <string>
#include <vector>

#include "scenes/LevelHud.h"
#include "motion/AITrainScript.h"
#include "motion/TrainScript.h"
#include "platform/AudioSource.h"
#include "platform/Runtime.h"
#include "platform/TriggerVolume.h"
#include "platform/render/Camera.h"
#include "world/meshes/MeshKinds.h"
#include "platform/render/MeshRenderer.h"
#include "state/FirstRunValues.h"
#include "trackside/Signal_Missing.h"
#include "trackside/StationStopPoint.h"
#include "trackside/TrainDetectingScript.h"

namespace ml {

namespace {

// The object's name also becomes the name of its single material.
GameObject& meshed(Scene& s, const std::string& name, std::string_view mesh, Vec3 at, Vec3 size, Color color,
                   GameObject* parent = nullptr) {
    GameObject& o = s.create(name, parent);
    o.transform().setPosition(at);
    auto& m = o.addComponent<MeshRenderer>();
    m.mesh = std::string(mesh);
    m.size = size;
    m.setMaterials({Material{name, color, ""}});
    return o;
}

// Adds a trigger volume and no mesh, so a marker has nothing to draw.
GameObject& marker(Scene& s, const std::string& name, Vec3 at, Vec3 size) {
    GameObject& o = s.create(name);
    o.transform().setPosition(at);
    o.addComponent<TriggerVolume>(TriggerVolume::Spec{.size = size});
    return o;
}

// The default volume is 8 across the line, 6 high and only 2 along it, which makes it a thin gate
// that a train passes through.
GameObject& detector(Scene& s, const std::string& name, Vec3 at, Vec3 size = {8, 6, 2}) {
    GameObject& o = marker(s, name, at, size);
    o.addComponent<TrainDetectingScript>();
    return o;
}

// The position must be set before lookAt, since the direction is taken from where the camera
// stands. The camera starts disabled, and this builder leaves it so; the cameras reach the HUD
// through its parameters.
Camera& camera(Scene& s, const std::string& name, Vec3 at, Vec3 lookAt, GameObject* parent = nullptr) {
    GameObject& o = s.create(name, parent);
    o.transform().setPosition(at);
    o.transform().lookAt(lookAt);
    auto& c = o.addComponent<Camera>();
    c.enabled = false;
    return c;
}

// Makes the points of a path in the order of `zs`, at height 0 and a fixed x. For example, prefix
// "aiPath", x 12 and {150, 300, 480} give aiPath0 at {12, 0, 150} up to aiPath2 at {12, 0, 480}.
std::vector<Ref<GameObject>> waypoints(Scene& s, const std::string& prefix, float x, std::vector<float> zs) {
    std::vector<Ref<GameObject>> out;
    for (std::size_t i = 0; i < zs.size(); ++i) {
        GameObject& w = s.create(prefix + std::to_string(i));
        w.transform().setPosition({x, 0, zs[i]});
        out.emplace_back(&w);
    }
    return out;
}

}  // namespace

void buildTestLevel(Scene& s) {
    // Started straight from the command line, the test level finds the trains as
    // a first garage visit leaves them.
    Runtime* runtime = s.builtFor();
    if (runtime && needsFirstRunSeeding(runtime->store())) seedFirstRun(runtime->store());
    const Color rail{0.45f, 0.42f, 0.4f, 1};
    // Ground and lines.
    meshed(s, "Ground", mesh::kBox, {0, -0.6f, 450}, {400, 1, 1100}, {0.35f, 0.55f, 0.3f, 1});
    meshed(s, "MainLine", mesh::kRailLine, {0, 0, 450}, {1, 1, 1000}, rail);
    meshed(s, "NextLine", mesh::kRailLine, {12, 0, 250}, {1, 1, 500}, rail);
    meshed(s, "BufferStop", mesh::kBufferStop, {0, 0, kTestLevelEndZ + 20}, {1, 1, 1}, {0.7f, 0.2f, 0.2f, 1});

    // The player's train: engine with its crash body, one coach, cab and chase views.
    GameObject& train = s.create("Train");
    // The volumes on the two trains are marked as moving; those made by marker() leave that
    // setting at its default.
    train.addComponent<TriggerVolume>(TriggerVolume::Spec{.size = {3, 4, 12}, .moving = true});
    meshed(s, "EngineBody", mesh::kEngineIndia, {0, 0, 0}, {1, 1, 1}, {0.2f, 0.35f, 0.7f, 1}, &train);
    meshed(s, "CoachBody", mesh::kCoach, {0, 0, -14}, {1, 1, 1}, {0.6f, 0.2f, 0.2f, 1}, &train);
    GameObject& engine = s.create("Engine_New", &train);
    engine.transform().setPosition({0, 1.5f, 5});
    engine.addComponent<TriggerVolume>(TriggerVolume::Spec{.size = {3, 3, 2}, .moving = true});
    GameObject& blastPoint = s.create("cylenderObject", &train);
    blastPoint.transform().setPosition({0, 2, 4});
    auto& ts = train.addComponent<TrainScript>();
    ts.totalTurns = "100";
    // The last waypoint lies 10 beyond "TrainEndPoint" and 10 short of the buffer stop, so the
    // path leads right through the end trigger instead of finishing at it.
    ts.path = waypoints(s, "path", 0, {100, 200, 300, 400, 500, 600, 700, 800, kTestLevelEndZ + 10});
    auto& running = s.create("trainSound", &train).addComponent<AudioSource>();
    running.loop = true;
    running.clip = runtime ? runtime->audio().clip("train_run") : nullptr;
    ts.trainSound = &running;
    GameObject& headLight = s.create("fogLight", &train);
    headLight.transform().setPosition({0, 2, 7});
    headLight.addComponent<Light>();
    headLight.setActive(false);

    std::vector<Camera*> driving = {
        &camera(s, "variousTrainCamera0", {0, 4, 6}, {0, 3, 60}, &train),
        &camera(s, "variousTrainCamera1", {0, 10, -30}, {0, 2, 20}, &train),
        &camera(s, "variousTrainCamera2", {0, 3, 6}, {0, 3, 40}, &train),  // tunnel view
    };
    // These cameras have no parent and stay at their places beside the line, while the driving
    // cameras are children of the train and travel with it.
    std::vector<Camera*> stations = {
        &camera(s, "cameraObject0", {8, 6, 30}, {0, 2, 0}),
        &camera(s, "cameraObject1", {14, 8, kTestLevelStationZ + 40}, {0, 2, kTestLevelStationZ}),
    };

    // The player's signal, held red until the computer train passes "SignalOn".
    GameObject& post = meshed(s, "SignalPost", mesh::kSignalPost, {-4, 0, kTestLevelSignalZ}, {1, 1, 1}, rail);
    GameObject& red = meshed(s, "signalRed", mesh::kLamp, {-4, 5, kTestLevelSignalZ}, {1, 1, 1}, {1, 0.1f, 0.1f, 1});
    GameObject& green =
        meshed(s, "signalGreen", mesh::kLamp, {-4, 4, kTestLevelSignalZ}, {1, 1, 1}, {0.1f, 1, 0.2f, 1});
    (void)post;
    // Only the green lamp is switched off, so the signal starts at red. Both lamps go to the
    // computer train's script below, and the player's signal point gets the green one.
    green.setActive(false);
    GameObject& signalPoint = marker(s, "SignalPoint", {0, 1, kTestLevelSignalZ}, {8, 6, 2});
    signalPoint.addComponent<Signal_Missing>().Green_Light = &green;

    // The computer train on the next line.
    GameObject& ai = s.create("AITrain");
    ai.transform().setPosition({12, 0, 50});
    ai.addComponent<TriggerVolume>(TriggerVolume::Spec{.size = {3, 4, 12}, .moving = true});
    // The body is given the same position as its parent, not an offset from it. Change both
    // together when moving the train's start.
    meshed(s, "AIEngineBody", mesh::kEngineIndia, {12, 0, 50}, {1, 1, 1}, {0.7f, 0.5f, 0.1f, 1}, &ai);
    auto& aiScript = ai.addComponent<AITrainScript>();
    // The first waypoint shares z 150 with the "SignalOn" detector, 100 ahead of this train's
    // start at z 50, so the train meets the detector on the first leg of its path.
    aiScript.path = waypoints(s, "aiPath", 12, {150, 300, 480});
    aiScript.redLight = &red;
    aiScript.greenLight = &green;
    // A detector's script is given no settings here, so its object's name is what tells one from
    // another. Keep these names when moving the detectors.
    detector(s, "SignalOn", {12, 1, 150});
    detector(s, "AITrainStart", {0, 1, 15});
    detector(s, "120", {0, 1, 30});
    detector(s, "50", {0, 1, 420});  // slow for the station

    // The station: the train must come to a stand on the platform.
    meshed(s, "Platform", mesh::kPlatform, {-6, 0, kTestLevelStationZ}, {1, 1, 1}, {0.7f, 0.7f, 0.65f, 1});
    meshed(s, "StationBuilding", mesh::kStation, {-14, 0, kTestLevelStationZ}, {1, 1, 1}, {0.8f, 0.7f, 0.5f, 1});
    // The volume is 60 long, against 2 for a detector, so that the train can come to a stand
    // inside it.
    GameObject& station = marker(s, "StationStop", {0, 1, kTestLevelStationZ}, {8, 6, 60});
    station.addComponent<StationStopPoint>();

    detector(s, "TrainEndPoint", {0, 1, kTestLevelEndZ}, {8, 6, 4});

    // The blast point, head light, cameras and computer train are passed as pointers to scene
    // objects, so they must be created before this point.
    LevelHudParams p;
    p.timer = kTestLevelTimer;
    p.stationCameras = stations;
    p.drivingCameras = driving;
    p.aiTrains = {&ai};
    p.blastPoint = &blastPoint;
    p.headLight = &headLight;
    buildLevelHud(s, p);
}

void registerTestLevel(SceneManager& scenes) {
    scenes.add(kTestLevelScene, buildTestLevel);
}

}  // namespace ml
