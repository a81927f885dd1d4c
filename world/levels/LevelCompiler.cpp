// Compiling a level file into the world objects of a level scene.
//
// Contents: 1. helpers  2. world and track  3. the player's train  4. markers, signals,
// stations, tunnels  5. computer trains, boat, aircraft, racing opponent  6. scenery
// 7. what the HUD is wired to
#include <algorithm>
#include <cmath>
#include <memory>

#include "world/ComputerTrainLivery.h"
#include "world/GhostTrain.h"
#include "world/SceneryDressing.h"
#include "world/Shapes.h"
#include "world/StartSignal.h"
#include "world/levels/Ambience.h"
#include "world/levels/JourneyLook.h"
#include "world/levels/LandscapeScenery.h"
#include "world/levels/LevelCompiler.h"
#include "world/levels/LevelFile.h"
#include "world/levels/LevelGeometry.h"
#include "audio/ClipNames.h"
#include "audio/SignalClearSound.h"
#include "audio/StationChime.h"
#include "world/levels/OverheadLine.h"
#include "world/levels/StationDressing.h"
#include "world/TrainDoors.h"
#include "world/meshes/CoachDoors.h"
#include "journey/RunRecorder.h"
#include "journey/RunReplay.h"
#include "motion/AITrainScript.h"
#include "motion/AI_Coach.h"
#include "motion/RACING_AITrainScript.h"
#include "motion/RACING_AI_Coach.h"
#include "motion/TrainScript.h"
#include "platform/AudioSource.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/TriggerVolume.h"
#include "platform/lang/Translator.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "world/meshes/MeshKinds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "state/ComfortSettings.h"
#include "state/SaveKeys.h"
#include "trackside/CrossingDetector.h"
#include "trackside/Crossing_Barrier.h"
#include "trackside/Min_SpeedLimit.h"
#include "trackside/RedLight.h"
#include "trackside/STOP_TURN.h"
#include "trackside/Signal_Missing.h"
#include "trackside/StationStopPoint.h"
#include "trackside/Station_Distance_Count.h"
#include "trackside/TrainDetectingScript.h"
#include "trackside/Train_NextStation.h"
#include "trackside/Tunnel_Camera.h"
#include "trackside/TurnIndication.h"
#include "trackside/Turn_Signal_Ahead.h"

namespace ml {

namespace {

using levels::TrackPath;

// ---- 1. helpers ------------------------------------------------------------------------

constexpr float kEngineLength = 16, kCoachLength = 22, kCoupling = 0.8f;

Quat yaw(float headingDeg) {
    return Quat::euler(0, headingDeg, 0);
}

MeshRenderer& mesh(GameObject& obj, std::string_view kind, Vec3 size, Color color) {
    return addShape(obj, kind, size, color);
}

// Copies the material list, changes the first entry's texture and writes the list back, so the
// colour given to mesh() is kept. The lamp must already have at least one material. An empty shape
// name means a lamp without a special shape.
void lampLens(MeshRenderer& lamp, const char* shape) {
    std::vector<Material> m = lamp.materials();
    m[0].texture = shape;
    lamp.setMaterials(std::move(m));
}

TriggerVolume& box(GameObject& obj, Vec3 size, bool moving, float up = 0) {
    TriggerVolume::Spec spec;
    spec.size = size;
    spec.center = {0, up, 0};
    spec.moving = moving;
    return obj.addComponent<TriggerVolume>(spec);
}

ClipRef clip(const std::string& name, float length = 1) {
    return std::make_shared<AudioClip>(AudioClip{name, length});
}

// A clip as the game's audio knows it (its real length), or by name alone in a scene made by hand.
ClipRef gameClip(const Scene& s, const char* name) {
    // A scene built without a runtime has no audio to ask, so the clip then gets the name and the
    // default length of 1.
    Runtime* runtime = s.builtFor();
    return runtime ? runtime->audio().clip(name) : clip(name);
}

// A sound source on a child object of its own, so that the event log names what played.
AudioSource& soundChild(Scene& s, GameObject& parent, const char* name, const char* clipName) {
    auto& src = s.create(name, &parent).addComponent<AudioSource>();
    src.clip = gameClip(s, clipName);
    return src;
}

// What lineTrain hands back so that its callers can dress and wire the train. The coaches are
// listed from the one behind the engine to the last, and the pointers own nothing.
struct Train {
    GameObject* engine = nullptr;
    std::vector<GameObject*> coaches;
};

class Compiler {
public:
    // Level and scene are kept by reference, so both must outlive the compiler. `main` stays null
    // when the net has no line called "main", and run() tests for that before it creates anything.
    Compiler(const LevelDef& level, Scene& scene) : L(level), S(scene), net(levels::buildTrackNet(level)) {
        main = net.find("main");
    }

    LevelWorld run() {
        // The order of the steps below matters. track() fills the waypoint lists that the player's
        // and the computer trains take. playerTrain() sets the train object that stations() passes
        // on. markers() collects signal checks that signals() resolves, and signals() records the
        // lamps that computerTrains() looks up. props() comes after the trains because a level
        // crossing gathers them as it is built.
        if (!main) return {};  // an invalid level compiles to nothing rather than half a scene
        runRecord();
        world();
        track();
        playerTrain();
        markers();
        junctions();
        signals();
        stations();
        tunnels();
        endPoint();
        computerTrains();
        movers();
        racer();
        props();
        levels::addOverheadLine(S, net, L);
        levels::addLineAmbience(S, net, L);
        levels::addLandscapeScenery(S, net, L);
        return result();
    }

private:
    // The run's recorder, its replay and the ghost of the best run come first, so that each
    // frame they act before the trains move.
    void runRecord() {
        auto& run = S.create("RunRecorder");
        run.addComponent<RunRecorder>();
        run.addComponent<RunReplay>();
        auto& ghost = S.create("GhostTrain");
        ghostObj = &ghost;
        ghostObj->addComponent<GhostTrain>();
        // Pale and see-through, the engine of the country and the coaches; no trigger volume.
        const Color pale{0.75f, 0.88f, 1.0f, 1};
        auto& body = S.create("GhostModel", &ghost);
        // The trains move the outer object, while the model hangs beside it at a fixed sideways
        // offset, so moving GhostTrain's object carries engine and coaches along together.
        body.transform().localPosition = {GhostTrain::kOffset, 0, 0};
        mesh(body, SaveKeys::isIndia() ? mesh::kEngineIndia : mesh::kEnginePakistan, {3, 4, kEngineLength}, pale)
            .opacity = 0.4f;
        // Centre of the first coach: half the engine, one coupling and half a coach behind the
        // engine's middle, so -8 - 0.8 - 11 = -19.8. Another 22.8 is taken off for each further
        // coach, which puts the second at -42.6. playerTrain() uses the same sum, so the ghost has
        // the length of the real train.
        float z = -kEngineLength / 2 - kCoupling - kCoachLength / 2;
        for (int i = 0; i < L.trainCoaches; ++i, z -= kCoachLength + kCoupling) {
            auto& coach = S.create("GhostCoach" + std::to_string(i + 1), &body);
            coach.transform().localPosition = {0, 0, z};
            mesh(coach, mesh::kCoach, {3, 4, kCoachLength}, pale).opacity = 0.4f;
        }
    }

    // ---- 2. world and track --------------------------------------------------------------
    void world() {
        levels::addSkyAndLight(S, L.look);  // the sky, the sun, the rain by the time and weather
        // Ground under the whole line.
        Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
        // Finds the rectangle on the ground that holds the sampled points of the lines. The start
        // values are far outside any level, so the first point replaces both corners. Heights are
        // left out.
        for (auto& [id, line] : net.lines)
            for (float s = 0; s <= line->length(); s += std::max(50.0f, line->length() / 50)) {
                Vec3 p = line->pointAt(s);
                lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
            }
        auto& ground = S.create("Ground");
        // The box mesh is centred on its origin, so one unit of thickness at height -0.55 puts the
        // top at -0.05, a little below zero, and it does not share a plane with things laid at
        // height zero.
        ground.transform().setPosition({(lo.x + hi.x) / 2, -0.55f, (lo.z + hi.z) / 2});
        // The 800 added to both sides is 400 of land beyond the outermost sampled point in each
        // direction. It also keeps the ground from shrinking to a strip when the line runs
        // straight along one axis.
        mesh(ground, mesh::kBox, {hi.x - lo.x + 800, 1, hi.z - lo.z + 800}, levels::groundColour(L.look.landscape));
        levels::shapeLand(ground, L.look);
    }

    GameObject& waypoint(GameObject& parent, Vec3 at) {
        auto& wp = S.create("WP", &parent);
        wp.transform().setPosition(at);
        return wp;
    }

    // The object is created even when the line is not to be seen, because the waypoints need a
    // parent. Invisible rails simply get no mesh.
    GameObject& railObject(const std::string& id, bool visible) {
        auto& obj = S.create("Track_" + id);
        if (visible) mesh(obj, mesh::kRailLine, {1, 1, 1}, Color{0.45f, 0.42f, 0.38f, 1});
        return obj;
    }

    void track() {
        auto sampling = levels::sampleRoute(L, net);
        // The main line's waypoints are the route's `path`; a branch's own points hang
        // under its own rails. Points equal to `path`'s at the same index share its object.
        GameObject& mainRails = railObject("main", true);
        // This point is where the train already stands. It becomes a child of the rails but is
        // left out of pathObjects, so index 0 of the route is the first point to drive to.
        waypoint(mainRails, main->pointAt(L.trainStart));
        for (Vec3 p : sampling.path) pathObjects.emplace_back(&waypoint(mainRails, p));
        // Computer trains may run on the main line too (ahead of the player, or towards it).
        if (L.rawPaths.empty()) {
            // lineTrain reads these two lists with one index, so they must be sampled alike: same
            // start, same end, same spacing. With raw paths there are no distances that fit the
            // points, nothing is entered for "main", and a computer train put there gets an empty
            // path.
            lineWaypoints["main"] = pathObjects;
            lineDistances["main"] = levels::sampleDistances(L.trainStart, main->length(), L.spacing);
        }
        int branchNo = 0;
        for (auto& [which, pts] : sampling.arrays) {
            std::vector<Ref<GameObject>> objs;
            GameObject* rails = nullptr;
            GameObject* last = nullptr;
            Vec3 lastPt{};
            for (std::size_t k = 0; k < pts.size(); ++k) {
                // Sharing is decided index by index: a point within a millimetre of the main
                // path's point with the same number takes that object. The array therefore keeps
                // the length of `pts`, and a route that never leaves the main path creates no
                // rails and no buffer stop.
                if (k < sampling.path.size() && distance(pts[k], sampling.path[k]) < 1e-3f) {
                    objs.push_back(pathObjects[k]);
                    continue;
                }
                if (last && distance(pts[k], lastPt) < 1e-3f) {  // the branch has ended: rest on its last point
                    objs.emplace_back(last);
                    continue;
                }
                if (!rails) {
                    rails = &railObject(std::string(trainPathName(which)), true);
                    // The rails of a branch begin at the point before its first own one, so that
                    // they join the track they leave. This extra waypoint is not put into `objs`,
                    // which already holds the shared point for that index.
                    if (k > 0) waypoint(*rails, pts[k - 1]);
                    ++branchNo;
                }
                last = &waypoint(*rails, pts[k]);
                lastPt = pts[k];
                objs.emplace_back(last);
            }
            if (last) {
                auto& stop = S.create("BufferStop");
                stop.transform().setPosition(lastPt);
                Vec3 d = pts.size() > 1 ? lastPt - pts[pts.size() - 2] : Vec3{0, 0, 1};
                // A branch that ended early repeats its last point, which makes the difference to
                // the point before it zero. The loop walks back until it meets a different point.
                // With A, B, C, C, C it passes the repeated Cs and ends with C - B, the direction
                // in which the branch arrives.
                for (std::size_t k = pts.size() - 1; k > 0 && length(d) < 1e-3f; --k) d = lastPt - pts[k - 1];
                // Negated so that the stop looks back along the branch at the train coming towards
                // it.
                stop.transform().setRotation(Quat::lookRotation(-normalize(d)));
                mesh(stop, mesh::kBufferStop, {3, 1.5f, 2}, Color{0.8f, 0.1f, 0.1f, 1});
            }
            routeArrays.emplace_back(which, std::move(objs));
        }
        // Other lines: rails (unless hidden or a path of a boat or an aircraft).
        for (auto& l : L.lines) {
            if (l.id == "main" || !net.find(l.id)) continue;
            // The line of a boat or an aircraft is a course and not a railway, so it gets no rails
            // even if the level marks it visible.
            bool mover = (L.boat && L.boat->line == l.id) || (L.aircraft && L.aircraft->line == l.id);
            const TrackPath& t = *net.find(l.id);
            GameObject& rails = railObject(l.id, l.visible && !mover);
            std::vector<Ref<GameObject>> pts;
            // Lifts the waypoints of the aircraft's line by its flying height. The other lines,
            // the boat's among them, stay at the height of their points.
            float up = L.aircraft && L.aircraft->line == l.id ? L.aircraft->height : 0;
            if (mover && l.form == LineDef::Form::Points) {
                // A mover on control points keeps them as its waypoints (few points: the fast rate).
                for (std::size_t i = 1; i < l.points.size(); ++i)
                    pts.emplace_back(&waypoint(rails, l.points[i] + Vec3{0, up, 0}));
                lineStarts[l.id] = l.points.empty() ? Vec3{} : l.points[0] + Vec3{0, up, 0};
            } else {
                waypoint(rails, t.pointAt(0) + Vec3{0, up, 0});
                // Point and distance are added together to keep lineWaypoints and lineDistances in
                // step, since lineTrain picks waypoints by comparing the distance at the same
                // index.
                for (float s : levels::sampleDistances(0, t.length(), L.spacing)) {
                    pts.emplace_back(&waypoint(rails, t.pointAt(s) + Vec3{0, up, 0}));
                    lineDistances[l.id].push_back(s);
                }
                lineStarts[l.id] = t.pointAt(0) + Vec3{0, up, 0};
            }
            lineWaypoints[l.id] = std::move(pts);
        }
    }

    // ---- 3. the player's train ------------------------------------------------------------
    void playerTrain() {
        float h = main->headingAt(L.trainStart);
        auto& train = S.create("Train");
        trainObj = &train;
        train.transform().setPosition(main->pointAt(L.trainStart));
        train.transform().setRotation(yaw(h));
        box(train, {3, 4.5f, kEngineLength}, true, 2.25f);
        auto& sound = train.addComponent<AudioSource>();
        sound.clip = clip("train_run", 2);
        sound.loop = true;
        auto& ts = train.addComponent<TrainScript>();
        ts.trainSound = &sound;
        ts.totalTurns = L.route;
        // Hands the script one waypoint list per route. The lists are copied, but the objects in
        // them are the ones made by track(), so routes with a common stretch point at the same
        // waypoints there.
        for (auto& [which, objs] : routeArrays) ts.waypoints(which) = objs;
        auto& pivot = S.create("Look_Obj");
        ts.Look_Obj = &pivot;

        bool india = SaveKeys::isIndia();
        auto& model = S.create("EngineModel", &train);
        mesh(model, india ? mesh::kEngineIndia : mesh::kEnginePakistan, {3, 4, kEngineLength},
             Color{0.2f, 0.2f, 0.22f, 1});
        auto& engineNew = S.create("Engine_New", &train);
        engineNew.transform().localPosition = {0, 0, kEngineLength / 2 - 1};
        // Covers the nose of the engine: centred at 7 and 2 long, it reaches from 6 to 8, flush
        // with the front of the 16 long train box.
        box(engineNew, {2.6f, 3, 2}, true, 1.5f);
        auto& cyl = S.create("cylenderObject", &train);
        cyl.transform().localPosition = {0, 3, kEngineLength / 2 - 2};
        cylender = &cyl;
        auto& fog = S.create("fogLight", &train);
        fog.transform().localPosition = {0, 2.5f, kEngineLength / 2 + 0.2f};
        fog.addComponent<Light>();
        // Starts dark. The object goes out through LevelWorld as the head light, so whoever holds
        // that can switch it on.
        fog.setActive(false);
        fogLight = &fog;
        levels::addNightHeadLamp(S, train, {0, 2.5f, kEngineLength / 2 + 0.3f}, L.look);
        float z = -kEngineLength / 2 - kCoupling - kCoachLength / 2;
        std::vector<GameObject*> coachModels;
        auto& doors = train.addComponent<TrainDoors>();
        for (int i = 0; i < L.trainCoaches; ++i, z -= kCoachLength + kCoupling) {
            auto& coach = S.create("TrainCoach" + std::to_string(i + 1), &train);
            coach.transform().localPosition = {0, 0, z};
            mesh(coach, mesh::kCoach, {3, 4, kCoachLength}, Color{0.3f, 0.3f, 0.3f, 1});
            coachModels.push_back(&coach);
            coachDoors(doors, coach);
        }
        // Driving views (train-local, the engine's middle at the origin, +z ahead):
        //  0 the cab: the driver's seat (moved into the country's engine at the start), level;
        //  1 chase: high behind the engine, over the first coach, the line ahead in view;
        //  2 tunnel: just ahead of the buffer beam, nothing of the train in the way;
        //  3 beside the line: the orbit view, behind and to the left (placed by its orbit).
        const Vec3 views[] = {{-0.75f, 3.45f, 5.7f}, {0, 12, -25}, {0, 3.2f, 8.6f}, {-12, 8, -26}};
        const Vec3 looks[] = {{-0.75f, 3.45f, 60}, {0, 2.5f, 45}, {0, 3, 60}, {0, 2, 0}};
        // The index is the view number, in the name as well as in drivingCameras, so views must
        // not be reordered without the list above. The cameras start disabled and are left for
        // others to switch on.
        for (int i = 0; i < 4; ++i) {
            auto& cam = S.create("variousTrainCamera" + std::to_string(i), &train);
            cam.transform().localPosition = views[i];
            // The viewing direction is the difference of the two points. In the cab both have the
            // same x and height, which leaves (0, 0, 54.3), straight ahead and level.
            cam.transform().localRotation = Quat::lookRotation(looks[i] - views[i]);
            auto& c = cam.addComponent<Camera>();
            c.enabled = false;
            drivingCameras.emplace_back(&c);
            if (i == 0) levels::addNightCabLamp(S, cam, L.look);
        }
        // The view while the train is held at the start.
        // By default ahead of the engine and to its right, looking back at the train and its
        // start signal.
        Vec3 off = L.startView ? L.startView->offset : Vec3{12, 5, 28};
        Vec3 look = L.startView ? L.startView->look : Vec3{0, 2.2f, -4};
        auto& startCam = S.create("cameraObject0");
        Vec3 base = main->pointAt(L.trainStart);
        // Offsets are measured to the right, up and ahead from the engine's middle, turned with
        // the line's heading. By default the camera is 28 ahead of the middle, which is 20 ahead
        // of the nose as the engine is 16 long, and it aims at a point 4 behind the middle.
        Vec3 camAt = base + rightOf(h) * off.x + Vec3{0, off.y, 0} + levels::forwardOf(h) * off.z;
        Vec3 lookAt = base + rightOf(h) * look.x + Vec3{0, look.y, 0} + levels::forwardOf(h) * look.z;
        startCam.transform().setPosition(camAt);
        startCam.transform().setRotation(Quat::lookRotation(lookAt - camAt));
        auto& sc = startCam.addComponent<Camera>();
        sc.enabled = false;
        // This must be the first camera added, which makes it entry 0 of stationCameras.
        // stations() names its cameras by the size of the list, so the first station with a view
        // gets "cameraObject1".
        stationCameras.emplace_back(&sc);
        // Engine model and paints by country and train, touch look in the cab (view 0),
        // the orbit view beside the line (view 3).
        dressPlayerTrain(S, {&train, &model, coachModels, train.findChild("variousTrainCamera0"),
                             train.findChild("variousTrainCamera3"), L.electrified});

        auto& blast = S.create("blastObject");
        blast.addComponent<ParticleEffect>().kind = "explosion";
        // A template kept inactive, so that the explosion does not show in the finished scene. It
        // leaves with the result, together with the point on the engine where the blast belongs.
        blast.setActive(false);
        blastObj = &blast;
    }

    // A leaf and a doorway at each of the coach's doors on both sides, hidden until a stop.
    void coachDoors(TrainDoors& doors, GameObject& coach) {
        const float leafHeight = mesh::kCoachDoorTop - mesh::kCoachDoorSill;
        for (float side : {-1.0f, 1.0f})
            for (float zc : mesh::coachDoorCentres(kCoachLength)) {
                TrainDoors::Door d;
                d.side = static_cast<int>(side);
                // The sign is opposite to the door's place along the coach: a door ahead of the
                // middle gets -1, one behind it gets +1.
                d.slide = zc > 0 ? -1.0f : 1.0f;
                // The leaf sits 5 mm further out than the doorway, so the shut leaf covers the
                // dark opening instead of flickering with it. `shut` is also the leaf's resting
                // place, to which it can return after sliding.
                d.shut = {side * (mesh::kCoachHalfWidth + 0.04f), mesh::kCoachDoorSill, zc};
                auto& way = S.create("CoachDoorway", &coach);
                // The doorway is a box centred on its origin and has to be raised by half its
                // height to stand on the sill. The leaf is placed at sill height directly.
                way.transform().localPosition = {side * (mesh::kCoachHalfWidth + 0.035f),
                                                 mesh::kCoachDoorSill + leafHeight / 2, zc};
                mesh(way, mesh::kBox, {0.02f, leafHeight, mesh::kCoachDoorWidth}, Color{0.05f, 0.05f, 0.06f, 1});
                auto& leaf = S.create("CoachDoor", &coach);
                leaf.transform().localPosition = d.shut;
                // Turned half round on the left side, so that the same face of the leaf looks
                // outwards on both sides of the coach.
                leaf.transform().localRotation = yaw(side > 0 ? 0.0f : 180.0f);
                mesh(leaf, mesh::kCoachDoor, {0.06f, leafHeight, mesh::kCoachDoorWidth}, Color{0.12f, 0.30f, 0.62f, 1});
                way.setActive(false);
                leaf.setActive(false);
                d.leaf = &leaf;
                d.doorway = &way;
                doors.doors.push_back(d);
            }
    }

    // ---- 4. markers, signals, stations, tunnels ------------------------------------------
    static Vec3 rightOf(float h) { return levels::rightOf(h); }

    // Common base of the triggers along the lines: an object at distance `at`, shifted sideways by
    // `offset`, turned with the line, its box standing on the rails. A negative offset is to the
    // left. If the line is unknown the object still exists with its trigger, but keeps its default
    // place.
    GameObject& placeMarker(const std::string& name, const std::string& lineId, float at, float offset, Vec3 size,
                            GameObject* parent = nullptr) {
        const TrackPath* line = net.find(lineId);
        auto& m = S.create(name, parent);
        if (line) {
            m.transform().setPosition(line->placeAt(at, offset));
            m.transform().setRotation(yaw(line->headingAt(at)));
        }
        box(m, size, false, size.y / 2);
        return m;
    }

    // A marker in the middle of the track with just the detecting script. What distinguishes one
    // detector from another is the object's name, so the names given by the callers must be kept.
    void detector(const std::string& name, const std::string& lineId, float at, Vec3 size = {6, 6, 3}) {
        placeMarker(name, lineId, at, 0, size).addComponent<TrainDetectingScript>();
    }

    void markers() {
        for (auto& m : L.markers) {
            auto& obj = placeMarker(m.name, m.line, m.at, m.offset, m.size);
            std::vector<std::string> list =
                m.behaviours.empty() ? std::vector<std::string>{"TrainDetectingScript"} : m.behaviours;
            // A marker that lists no behaviours counts as a plain detector. Several behaviours go
            // onto the same object and share its single trigger box.
            for (auto& b : list) addBehaviour(obj, b, m);
            // Boards are drawn just for these six names, because the marker's name is used below
            // as the name of the board's texture. Another name gets its trigger but no board.
            bool board = m.board && (m.name == "180" || m.name == "150" || m.name == "120" || m.name == "100" ||
                                     m.name == "80" || m.name == "50");
            if (board) {
                const TrackPath* line = net.find(m.line);
                auto& sign = S.create("SpeedBoard");
                sign.transform().setPosition(line->placeAt(m.at, -3.2f));
                // Half a turn from the line's heading, so that the face of the board meets the
                // approaching train.
                sign.transform().setRotation(yaw(line->headingAt(m.at) + 180));
                auto& r = mesh(sign, mesh::kSpeedBoard, {1.2f, 3, 1}, Color{1, 1, 1, 1});
                auto mats = r.materials();
                mats[0].texture = m.name;
                r.setMaterials(mats);
            }
        }
    }

    // Turns a behaviour's name from the level file into a component and copies the marker's fields
    // it uses. A name not listed here is passed over without any message, so a new behaviour has
    // to be added to this chain.
    void addBehaviour(GameObject& obj, const std::string& b, const MarkerDef& m) {
        if (b == "TrainDetectingScript")
            obj.addComponent<TrainDetectingScript>();
        else if (b == "STOP_TURN")
            obj.addComponent<STOP_TURN>();
        else if (b == "Turn_Signal_Ahead") {
            auto& t = obj.addComponent<Turn_Signal_Ahead>();
            t.Signal = m.Signal;
            t.Turn_Left = m.Turn_Left;
            t.Turn_Right = m.Turn_Right;
        } else if (b == "Signal_Missing") {
            // The signals do not exist yet at this point. The component and the signal's id are
            // remembered, and signals() fills in the green lamp once the posts have been built.
            signalChecks.emplace_back(&obj.addComponent<Signal_Missing>(), m.signal);
        } else if (b == "Min_SpeedLimit") {
            obj.addComponent<Min_SpeedLimit>().Min_Speed_Limit = m.Min_Speed_Limit;
        } else if (b == "Train_NextStation") {
            obj.addComponent<Train_NextStation>();
        } else if (b == "Tunnel_Camera") {
            auto& t = obj.addComponent<Tunnel_Camera>();
            t.Tunnel_Enter = m.Tunnel_Enter;
            t.Tunnel_Exit = m.Tunnel_Exit;
        } else if (b == "CrossingDetector") {
            hints.push_back(&addHint(obj));
        }
    }

    CrossingDetector& addHint(GameObject& obj) {
        auto& c = obj.addComponent<CrossingDetector>();
        auto& ps = obj.addComponent<ParticleEffect>();
        ps.kind = "sparkle";
        // The sparkles must not start with the scene. The effect is given to the detector instead,
        // which thereby holds what it needs to play it.
        ps.playOnAwake = false;
        c.ps = &ps;
        return c;
    }

    void junctions() {
        auto windows = levels::routeWindows(L.route);
        // Pairs junction k with the k-th window of the route and ends with the shorter list, so
        // spare junctions or spare windows are left alone.
        for (std::size_t k = 0; k < L.junctions.size() && k < windows.size(); ++k) {
            auto& j = L.junctions[k];
            std::string branch = "junction" + std::to_string(k + 1);
            // The window opens on the main line ahead of the junction and closes on the branch,
            // with two detectors of the same name. A junction at 30 with an opening distance of 50
            // would give -20, and the limit puts the detector at the start of the line instead.
            detector(windows[k], "main", std::max(0.0f, j.at - j.windowOpen));
            detector(windows[k], branch, levels::windowCloseAt(L, net, k));
            // Stands at the junction itself and carries the window's name too, but with STOP_TURN
            // in place of the detecting script.
            if (j.stopTurn) placeMarker(windows[k], "main", j.at, 0, {6, 6, 3}).addComponent<STOP_TURN>();
            // A blinking arrow beside the line where the window opens: the button to press.
            bool left = windows[k].find("Left") != std::string::npos;
            float signAt = std::max(0.0f, j.at - j.windowOpen);
            auto& sign = S.create("TurnSign");
            // The window's name decides the side: with "Left" in it the sign stands 3.6 to the
            // left of the track and shows the left arrow, otherwise both go to the right.
            sign.transform().setPosition(main->placeAt(signAt, left ? -3.6f : 3.6f));
            sign.transform().setRotation(yaw(main->headingAt(signAt) + 180));
            auto& board = mesh(sign, mesh::kSpeedBoard, {1.6f, 3.4f, 1}, Color{1, 0.85f, 0.1f, 1});
            auto mats = board.materials();
            mats[0].texture = left ? "arrow_left" : "arrow_right";  // shown from the start, then blinking
            board.setMaterials(mats);
            auto& blink = sign.addComponent<TurnIndication>();
            blink.indicator = TurnIndication::MyEnum::Arrow;
            const std::string arrow = left ? "arrow_left" : "arrow_right";
            blink.tIndicators = {arrow, arrow + "_lit"};  // the arrow stays, its lamps blink
        }
    }

    // A signal post beside the main line with its red and green lamps facing the oncoming train.
    std::pair<GameObject*, GameObject*> signalPost(const std::string& id, float at, float side) {
        float h = main->headingAt(at);
        auto& post = S.create("Signal_" + id);
        post.transform().setPosition(main->placeAt(at, side * 3.2f));
        post.transform().setRotation(yaw(h + 180));  // the lamps face the oncoming train
        mesh(post, mesh::kSignalPost, {1, 6, 1}, Color{0.15f, 0.15f, 0.15f, 1});
        auto& red = S.create("RedLight_" + id, &post);
        red.transform().localPosition = {0, 5.4f, 0.35f};
        // With signal shapes chosen the lamps say stop and proceed by shape as well as colour.
        const bool shapes = ComfortSettings::signalShapes();
        lampLens(mesh(red, mesh::kLamp, {0.4f, 0.4f, 0.4f}, Color{1, 0.1f, 0.05f, 1}), shapes ? "square" : "");
        red.addComponent<Halo>().color = Color{1, 0.2f, 0.1f, 1};
        auto& green = S.create("GreenLight_" + id, &post);
        green.transform().localPosition = {0, 4.8f, 0.35f};
        lampLens(mesh(green, mesh::kLamp, {0.4f, 0.4f, 0.4f}, Color{0.1f, 1, 0.3f, 1}), shapes ? "triangle" : "");
        green.addComponent<Halo>().color = Color{0.3f, 1, 0.4f, 1};
        // Put on the post and not on the lamp, because the green lamp is switched off and on while
        // the post stays active. The sound is a child of the post for the same reason.
        auto& cleared = post.addComponent<SignalClearSound>();
        cleared.greenLamp = &green;
        cleared.sound = &soundChild(S, post, "signalClearSound", clips::kSignalClear);
        return {&red, &green};
    }

    // The signal the train is held at, just ahead of the engine on the right, unless the
    // journey puts one of its own there.
    void startSignal() {
        // Measured from the engine's middle: 8 to the nose and 6 more, so 14 ahead of the start.
        // On a line too short for that there is no start signal.
        float at = L.trainStart + kEngineLength / 2 + 6;
        if (!main || at > main->length()) return;
        for (auto& s : L.signals)
            if (std::fabs(s.at - at) < 40) return;
        // A signal of the journey within 40 either way takes this one's place, so that the driver
        // does not face two signals close together with different lights.
        auto [red, green] = signalPost("Start", at, 1);
        green->setActive(false);
        // The component sits on the post, which is the parent of the red lamp. This signal is not
        // entered in `lamps`, so markers and computer trains cannot refer to it by id.
        auto& lights = red->parent()->addComponent<StartSignal>();
        lights.red = red;
        lights.green = green;
    }

    void signals() {
        startSignal();
        for (auto& s : L.signals) {
            auto [redLamp, greenLamp] = signalPost(s.id, s.at, s.side);
            GameObject& red = *redLamp;
            GameObject& green = *greenLamp;
            // Added whether or not the signal starts red, since the lamp may be lit later.
            // Deactivating the object just below leaves the component in place.
            red.addComponent<RedLight>();
            if (s.green)
                red.setActive(false);
            else
                green.setActive(false);
            // Filed by the signal's id for the checks below and for the computer trains. If two
            // signals had the same id, the later one would replace the earlier here.
            lamps[s.id] = {&red, &green};
            if (s.guard) {
                auto& guard = placeMarker("Signal", "main", s.at, 0, {6, 6, 3});
                guard.addComponent<Signal_Missing>().Green_Light = &green;
            }
            if (s.warn > 0) {
                // The warning lies `warn` before the signal and holds its green lamp, so it can
                // tell whether the signal ahead is clear. A value of zero or less means no
                // warning, and then no hint either.
                auto& warn = placeMarker("SignalAhead", "main", s.at - s.warn, 0, {6, 6, 3});
                auto& ahead = warn.addComponent<Turn_Signal_Ahead>();
                ahead.Signal = true;
                ahead.Green_Light = &green;
                if (s.hint) hints.push_back(&addHint(warn));
            }
        }
        // Completes the checks that addBehaviour could not finish. A check with an id that no
        // signal has is left as its component was created.
        for (auto& [check, id] : signalChecks)
            if (lamps.count(id)) check->Green_Light = lamps[id].second;
    }

    void stations() {
        for (std::size_t index = 0; index < L.stations.size(); ++index) {
            const StationDef& st = L.stations[index];
            const levels::StationDesign design = L.stationDesign(index);
            float h = main->headingAt(st.at);
            auto& obj = S.create(st.name);
            Vec3 centre = main->pointAt(st.at);
            obj.transform().setPosition(centre);
            obj.transform().setRotation(yaw(h));
            stationObjs.emplace_back(&obj);
            // One of a few wall colours (and town buildings), the same for a station on every run.
            unsigned pick = 0;
            // A plain running hash, with unsigned arithmetic so that overflow wraps in a defined
            // way. The cast keeps letters beyond ASCII from counting as negative on some
            // platforms. For "AB" it gives 65 * 31 + 66 = 2081. Changing it would change the look
            // of existing stations.
            for (char ch : st.name) pick = pick * 31u + static_cast<unsigned char>(ch);
            levels::addStationBuildings(S, obj, st, design, pick);
            // Name boards at both ends of the platform, along its back edge, facing the line.
            for (float end : {-1.0f, 1.0f}) {
                auto& board = S.create("StationNameBoard", &obj);
                // 6.4 out from the track on the platform's side, and 18 per cent of the length
                // either way from its middle: on a platform of 200 the boards stand at -36 and 36.
                board.transform().localPosition = {st.side * 6.4f, 0.9f, end * st.length * 0.18f};
                board.transform().localRotation = yaw(st.side < 0 ? 90.0f : -90.0f);
                auto& r = mesh(board, mesh::kNameBoard, {4, 2.2f, 1}, Color{1, 1, 1, 1});
                auto bm = r.materials();
                bm[0].texture = L.places.station(SaveKeys::isIndia(), Translator::current().language(), st.name);
                r.setMaterials(bm);
            }
            levels::addPlatformPeople(S, obj, st.side, st.length, static_cast<int>(stationObjs.size()));
            if (st.stop) {
                auto& stop = S.create("StationStop");
                stop.transform().setPosition(centre);
                stop.transform().setRotation(yaw(h));
                // The trigger is as long as the platform and centred on it, so it is entered well
                // before the stop mark is reached.
                box(stop, {6, 6, st.length}, false, 3);
                stop.addComponent<StationStopPoint>().stopMark = &stopMark(st);
                auto& speakers = stop.addComponent<StationChime>();
                speakers.chime = &soundChild(S, stop, "stationChime", clips::kStationChime);
                speakers.announcement = &soundChild(S, stop, "stationAnnouncement", clips::kAnnouncement);
                levels::TrainStand stand;
                // The waiting passengers need the train's standing place relative to the station's
                // middle, hence the subtraction. It comes from the same function as the painted
                // mark, which keeps doors and passengers together when the stopping rule changes.
                stand.frontAt = stopFrontAt(st) - st.at;
                stand.engineLength = kEngineLength;
                stand.coachLength = kCoachLength;
                stand.coupling = kCoupling;
                stand.coaches = L.trainCoaches;
                levels::addWaitingPassengers(S, obj, st, design, trainObj, stop, stand,
                                             static_cast<int>(stationObjs.size()));
                if (st.view) {
                    // Numbered by the cameras so far and not by the station, since a station
                    // without a view adds none. An entry's index in stationCameras therefore does
                    // not tell which station it shows.
                    auto& cam = S.create("cameraObject" + std::to_string(stationCameras.size()));
                    Vec3 o = st.view->offset, l = st.view->look;
                    Vec3 at = centre + rightOf(h) * o.x + Vec3{0, o.y, 0} + levels::forwardOf(h) * o.z;
                    Vec3 to = centre + rightOf(h) * l.x + Vec3{0, l.y, 0} + levels::forwardOf(h) * l.z;
                    cam.transform().setPosition(at);
                    cam.transform().setRotation(Quat::lookRotation(to - at));
                    auto& c = cam.addComponent<Camera>();
                    c.enabled = false;
                    stationCameras.emplace_back(&c);
                }
            }
            // Five beyond the far end of the platform, or at the end of the line if that comes
            // first. It is placed for stations without a stop as well.
            float next = std::min(main->length(), st.at + st.length / 2 + 5);
            placeMarker("NextStation", "main", next, 0, {6, 6, 3}).addComponent<Train_NextStation>();
        }
    }

    // Where the front of the train stands when the whole train is in the middle of the platform
    // (a long train: 5 m short of its end): a board beside the platform edge and a line across
    // the track. Its forward axis points the way the train runs.
    float stopFrontAt(const StationDef& st) const {
        float train = kEngineLength + static_cast<float>(L.trainCoaches) * (kCoachLength + kCoupling);
        // With four coaches the train is 16 + 4 * 22.8 = 107.2 long and its half 53.6. On a
        // platform of 200 the front stands 53.6 past the middle. On one of 80 the limit is 40 - 5
        // = 35. The inner maximum keeps a platform shorter than 10 from giving a place before its
        // middle.
        float at = st.at + std::min(train / 2, std::max(0.0f, st.length / 2 - 5));
        return std::min(at, main->length());
    }

    GameObject& stopMark(const StationDef& st) {
        float at = stopFrontAt(st);
        float h = main->headingAt(at);
        auto& mark = S.create("StopMark");
        mark.transform().setPosition(main->pointAt(at));
        mark.transform().setRotation(yaw(h));
        // The painted line is the parent object and keeps the line's heading, which
        // StationStopPoint receives through `stopMark`. Only the board below is turned round, so
        // turning the parent instead would reverse the mark's direction.
        mesh(mark, mesh::kBox, {3.2f, 0.06f, 0.3f}, Color{1, 0.85f, 0.1f, 1});
        auto& sign = S.create("StopMarkBoard", &mark);
        sign.transform().localPosition = {static_cast<float>(st.side) * 2.6f, 0, 0};
        sign.transform().localRotation = yaw(180);  // its face toward the oncoming train
        auto& board = mesh(sign, mesh::kSpeedBoard, {1.2f, 2.2f, 1}, Color{0.85f, 0.12f, 0.1f, 1});
        auto mats = board.materials();
        mats[0].texture = "stop_mark";
        board.setMaterials(mats);
        return mark;
    }

    // A hill prop standing on the main line over a tunnel is that tunnel's hill: the tunnel
    // builds it itself, rising from the portals, so that the openings stay clear.
    const PropDef* hillOver(const TunnelDef& t) const {
        // Returns the first match as a pointer into the level's own list, which isTunnelHill
        // relies on. Hills at a fixed position, on another line or in a repeated row do not count.
        for (auto& p : L.props) {
            if (p.mesh != mesh::kHill || p.position || p.line != "main" || p.every > 0) continue;
            // The fallback of 80 repeats the hill's width in defaultSize and has to change with
            // it. With that width a hill offset by 39 still covers the track, one offset by 40
            // does not.
            float width = p.size.x > 0 ? p.size.x : 80;
            if (p.at >= t.from - 20 && p.at <= t.from + t.length + 20 && std::fabs(p.offset) < width / 2) return &p;
        }
        return nullptr;
    }

    // Compares addresses, not contents, so `p` must be the element of the level's list and not a
    // copy. Of two equal hills over one tunnel the second is still built by props().
    bool isTunnelHill(const PropDef& p) const {
        for (auto& t : L.tunnels)
            if (hillOver(t) == &p) return true;
        return false;
    }

    void tunnels() {
        constexpr float kTubeHeight = 8, kPortalTop = kTubeHeight + 2;
        for (auto& t : L.tunnels) {
            float end = std::min(t.from + t.length, main->length());
            // Cuts the tunnel into equal pieces of at most 40, so that straight tubes can follow a
            // curve. A tunnel of 100 gives ceil(2.5) = 3 pieces of 33.3. The minimum of 1 guards
            // the division below.
            int pieces = std::max(1, static_cast<int>(std::ceil((end - t.from) / 40)));
            float len = (end - t.from) / static_cast<float>(pieces);
            const PropDef* hill = hillOver(t);
            float top = hill && hill->size.y > 0 ? hill->size.y : 14;
            // The hill's height over a point of the tunnel: the portals' top at the ends,
            // rising over the first and last stretch to the hill's top.
            float ramp = std::max(20.0f, std::min((end - t.from) / 2, top * 2.5f));
            auto cover = [&](float s) {
                // Uses the distance to the nearer end, so both portals are treated alike. The
                // cubic below has no slope at 0 and 1, which avoids a kink at the portal and at
                // the top. With a ramp of 35 and a top of 14 the cover is 10 at the portal, 12
                // after 17.5 and 14 from 35 on.
                float k = std::clamp(std::min(s - t.from, end - s) / ramp, 0.0f, 1.0f);
                return kPortalTop + (top - kPortalTop) * k * k * (3 - 2 * k);
            };
            for (int i = 0; i < pieces; ++i) {
                float s0 = t.from + len * static_cast<float>(i), s1 = s0 + len, mid = (s0 + s1) / 2;
                Vec3 a = main->pointAt(s0), b = main->pointAt(s1);
                auto& piece = S.create("Tunnel");
                piece.transform().setPosition((a + b) * 0.5f);
                // Along the chord, so that the tube climbs and falls with the line.
                piece.transform().setRotation(length(b - a) > 1e-3f ? Quat::lookRotation(b - a)
                                                                    : yaw(main->headingAt(mid)));
                auto& r =
                    mesh(piece, mesh::kTunnel, {9, kTubeHeight, distance(a, b) + 0.5f}, Color{0.5f, 0.47f, 0.42f, 1});
                auto mats = r.materials();
                // The materials carry shape data for the tunnel mesh besides colour. The first two
                // slots hold the cover at the near and the far end, the next three the land's
                // colours from foot to crest. The order of the entries must therefore stay as it
                // is.
                mats.push_back(mats[0]);
                // Names the ends that need an opening. The first piece has its portal at the back,
                // where the train comes in, the last at the front. Two pieces make one of each
                // with no "inside" between them.
                mats[0].texture = pieces == 1       ? "portals"
                                  : i == 0          ? "portal_back"
                                  : i + 1 == pieces ? "portal_front"
                                                    : "inside";
                mats[0].floatProperty = cover(s0);
                // The far end of one piece is the near end of the next, so both get the same
                // height from cover() and the hill's surface runs on without a step.
                mats[1].floatProperty = cover(s1);
                levels::HillColours land = levels::hillColours(L.look.landscape);
                for (Color c : {land.foot, land.flank, land.crest}) {
                    Material m;
                    m.color = c;
                    mats.push_back(m);
                }
                r.setMaterials(mats);
            }
            placeMarker("TunnelEnter", "main", t.from, 0, {6, 6, 3}).addComponent<Tunnel_Camera>().Tunnel_Enter = true;
            placeMarker("TunnelExit", "main", end, 0, {6, 6, 3}).addComponent<Tunnel_Camera>().Tunnel_Exit = true;
        }
    }

    void endPoint() {
        // A negative endAt stands for 20 before the end of the line: 980 on a line of 1000, and 0
        // on a line shorter than 20. The buffer stop below stands at the line's real end in either
        // case.
        float at = L.endAt >= 0 ? L.endAt : std::max(0.0f, main->length() - 20);
        detector("TrainEndPoint", "main", at, {L.endWidth, 8, 6});
        auto& stop = S.create("BufferStop");
        stop.transform().setPosition(main->pointAt(main->length()));
        stop.transform().setRotation(yaw(main->headingAt(main->length()) + 180));
        mesh(stop, mesh::kBufferStop, {3, 1.5f, 2}, Color{0.8f, 0.1f, 0.1f, 1});
    }

    // ---- 5. computer trains, boat, aircraft, racing opponent -----------------------------
    // Engine at `at` on its line, coaches behind it; each follows the line's waypoints
    // beyond its own starting point, the coaches stopping short of the engine's end.
    template <class EngineScript, class CoachScript>
    Train lineTrain(const std::string& lineId, float at, int coaches, const std::string& engineName, Color color,
                    bool india) {
        Train out;
        const TrackPath* line = net.find(lineId);
        const auto& wps = lineWaypoints[lineId];
        const auto& ds = lineDistances[lineId];
        // From the engine's middle to the tail of the last coach. With three coaches it is 8 +
        // 68.4 = 76.4, and a negative `at` then puts the engine at 78.4, leaving the tail 2 inside
        // the start of the line.
        float trainLen = kEngineLength / 2 + static_cast<float>(coaches) * (kCoachLength + kCoupling);
        if (at < 0) at = std::min(line->length(), trainLen + 2);
        auto placeOn = [&](GameObject& obj, float s) {
            // A coach that would stand before the beginning of the line is held at 0, because the
            // train may be placed with its engine near the start.
            obj.transform().setPosition(line->pointAt(std::max(0.0f, s)));
            obj.transform().setRotation(yaw(line->headingAt(std::max(0.0f, s))));
        };
        auto pathFrom = [&](float from, float to) {
            std::vector<Ref<GameObject>> p;
            for (std::size_t i = 0; i < ds.size(); ++i)
                if (ds[i] > from + 0.5f && ds[i] <= to + 0.5f) p.push_back(wps[i]);
            return p;
        };
        auto& engine = S.create(engineName);
        placeOn(engine, at);
        box(engine, {3, 4.5f, kEngineLength}, true, 2.25f);
        auto& script = engine.addComponent<EngineScript>();
        script.path = pathFrom(at, line->length());
        auto& look = S.create("Look_Obj");
        script.Look_Obj = &look;
        auto& body = S.create("Train_body", &engine);
        // A child with a box of the same size carries the detecting script and the visible engine,
        // while the parent has the box and the driving script. computerTrains() and racer() find
        // this child by its name to dress it.
        box(body, {3, 4.5f, kEngineLength}, true, 2.25f);
        body.addComponent<TrainDetectingScript>();
        mesh(body, india ? mesh::kEngineIndia : mesh::kEnginePakistan, {3, 4, kEngineLength}, color);
        out.engine = &engine;
        for (int i = 1; i <= coaches; ++i) {
            // Distance from the engine's middle to the middle of coach i: 19.8 for the first, 42.6
            // for the second, the same spacing as in the player's train.
            float back = kEngineLength / 2 + kCoupling + kCoachLength / 2 +
                         static_cast<float>(i - 1) * (kCoachLength + kCoupling);
            auto& coach = S.create("Coach");
            placeOn(coach, at - back);
            box(coach, {3, 4.5f, kCoachLength}, true, 2.25f);
            coach.addComponent<TrainDetectingScript>();
            mesh(coach, mesh::kCoach, {3, 4, kCoachLength}, color);
            auto& cs = coach.addComponent<CoachScript>();
            // The path ends `back` before the end of the line. If it ran to the very end, the
            // coaches would roll on into the standing engine.
            cs.path = pathFrom(at - back, line->length() - back);
            auto& clook = S.create("Look_Obj");
            cs.Look_Obj = &clook;
            script.Coach.emplace_back(&coach);
            out.coaches.push_back(&coach);
        }
        return out;
    }

    void computerTrains() {
        bool india = SaveKeys::isIndia();
        for (auto& t : L.aiTrains) {
            if (!net.find(t.line)) continue;
            Train train = lineTrain<AITrainScript, AI_Coach>(t.line, t.at, t.coaches, "AITrain", t.color, india);
            if (GameObject* body = train.engine->findChild("Train_body"))
                dressComputerTrain(*body, train.coaches, india, t.color);
            auto* script = train.engine->getComponent<AITrainScript>();
            // The lamps are there because signals() has already run. With an empty or unknown id
            // the train keeps no lamps and the script's own defaults hold.
            if (!t.signal.empty() && lamps.count(t.signal)) {
                script->redLight = lamps[t.signal].first;
                script->greenLight = lamps[t.signal].second;
            }
            aiTrainObjs.emplace_back(train.engine);
            // The detectors for start and stop lie on the main line, the one for the signal on the
            // computer train's own line. A negative distance means that the level wants no such
            // detector.
            if (t.start >= 0) detector("AITrainStart", "main", t.start);
            if (t.stop >= 0) detector("AITrainStop", "main", t.stop);
            if (t.signalOn >= 0) detector("SignalOn", t.line, t.signalOn);
        }
    }

    // Shared by the boat and the aircraft, which are driven by the same script as a computer train
    // but have no coaches or trigger box. The whole waypoint list is used, since the mover begins
    // at the line's start. Returns null if the line does not exist.
    GameObject* mover(const MoverDef& m, const char* name, std::string_view kind, Vec3 size, const char* marker) {
        if (!net.find(m.line)) return nullptr;
        auto& obj = S.create(name);
        obj.transform().setPosition(lineStarts[m.line]);
        const auto& wps = lineWaypoints[m.line];
        if (!wps.empty())
            obj.transform().setRotation(Quat::lookRotation(wps[0]->transform().position() - lineStarts[m.line]));
        mesh(obj, kind, size, Color{0.85f, 0.85f, 0.9f, 1});
        auto& script = obj.addComponent<AITrainScript>();
        script.path = wps;
        auto& look = S.create("Look_Obj");
        script.Look_Obj = &look;
        // The marker lies on the main line, although the mover itself travels on its own.
        detector(marker, "main", m.start);
        return &obj;
    }

    void movers() {
        // A river boat big enough to read from the cab across the water.
        if (L.boat) boatObj = mover(*L.boat, "Boat", mesh::kBoat, {7, 6, 21}, "BoatStart");
        if (L.aircraft) planeObj = mover(*L.aircraft, "Aircraft", mesh::kAircraft, {22, 5, 18}, "PlaneStart");  // big enough to read overhead
    }

    void racer() {
        if (!L.racer || !net.find(L.racer->line)) return;
        bool india = SaveKeys::isIndia();
        // The opponent shows the other country's engine.
        Train t = lineTrain<RACING_AITrainScript, RACING_AI_Coach>(
            L.racer->line, L.racer->at, L.racer->coaches, "RACING_AITrain", Color{0.75f, 0.2f, 0.15f, 1}, !india);
        auto* script = t.engine->getComponent<RACING_AITrainScript>();
        script->Train_Speed_MAX = L.racer->maxSpeed;
        // Random speeds are switched on with four values or more. A shorter list is ignored and
        // the fixed maximum set above stays in force.
        if (L.racer->randomSpeeds.size() >= 4) {
            script->RandomMAX_SPEED = true;
            script->Train_RandomSpeed = L.racer->randomSpeeds;
        }
        racerObj = t.engine;
        if (GameObject* body = t.engine->findChild("Train_body")) dressRacingTrain(S, *t.engine, *body, t.coaches);
    }

    // ---- 6. scenery ------------------------------------------------------------------------
    void props() {
        for (auto& p : L.props) {
            if (isTunnelHill(p)) continue;  // built by its tunnel
            const TrackPath* line = p.position ? nullptr : net.find(p.line);
            std::vector<float> spots;
            // A prop with a fixed position yields one object even if `every` is set. For it the
            // value pushed here merely makes the loop below run once.
            if (p.position || p.every <= 0)
                spots.push_back(p.at);
            else {
                float to = p.to < 0 ? line->length() : std::min(p.to, line->length());
                // Places are worked out from the index and not by repeated addition, so rounding
                // does not build up along a long row. The small allowance keeps the last one: from
                // 100 to 200 every 50 gives 100, 150 and 200.
                for (std::size_t i = 0; p.at + static_cast<float>(i) * p.every <= to + 1e-3f; ++i)
                    spots.push_back(p.at + static_cast<float>(i) * p.every);
            }
            for (float s : spots) {
                auto& obj = S.create(p.obstacle ? "Obstruct" : "Prop");
                if (p.position) {
                    obj.transform().setPosition(*p.position);
                    // With a fixed position the yaw is a direction in the world. Beside a line it
                    // is added to the line's heading, so the prop turns with the curve.
                    obj.transform().setRotation(yaw(p.yaw));
                } else {
                    obj.transform().setPosition(line->placeAt(s, p.offset));
                    obj.transform().setRotation(yaw(line->headingAt(s) + p.yaw));
                }
                Vec3 size = p.size;
                // The default applies if no dimension is given at all. A size with a single
                // positive value is used as it stands.
                if (size.x <= 0 && size.y <= 0 && size.z <= 0) size = defaultSize(p.mesh);
                // A hill without a colour of its own is of the landscape's land.
                Color fallback =
                    p.mesh == mesh::kHill ? levels::hillColours(L.look.landscape).foot : defaultColor(p.mesh);
                mesh(obj, p.mesh, size, p.color.value_or(fallback));
                if (p.mesh == mesh::kLevelCrossing) crossingBarriers(obj, size);
                if (p.obstacle) {
                    // The box mesh is centred on its origin, while the other meshes stand on
                    // theirs, so their trigger is raised by half the height to match what is seen.
                    box(obj, size, false, p.mesh == mesh::kBox ? 0 : size.y / 2);
                    obj.addComponent<TrainDetectingScript>();
                }
            }
        }
    }

    // The crossing's two arms, one at each post, lowered across the road while a train passes.
    void crossingBarriers(GameObject& crossing, Vec3 size) {
        auto& gate = crossing.addComponent<Crossing_Barrier>();
        for (float side : {-1.0f, 1.0f}) {
            auto& arm = S.create("BarrierArm", &crossing);
            // The arms stand at opposite corners. With a width of 8 one is at x -4.6, z -4.5 and
            // the other at x 4.6, z 4.5, so there is one on either side of the track, reaching in
            // from opposite edges of the road.
            arm.transform().localPosition = {side * (size.x / 2 + 0.6f), 1.2f, side * 4.5f};
            arm.transform().localRotation = yaw(side > 0 ? 180.0f : 0.0f);  // pointing across the road
            mesh(arm, mesh::kBarrierArm, {size.x, 0.15f, 0.1f}, Color{1, 1, 1, 1});
            gate.arms.emplace_back(&arm);
        }
        // The gate is told about engines only, not coaches. The list is taken once, here, so a
        // train created after props() would not lower the arms.
        if (trainObj) gate.trains.emplace_back(trainObj);
        for (auto& t : aiTrainObjs) gate.trains.push_back(t);
        if (racerObj) gate.trains.emplace_back(racerObj);
    }

    // Sizes for props that give none. Kinds not named here become a cube of 3.
    static Vec3 defaultSize(const std::string& kind) {
        if (kind == mesh::kTree) return {5, 8, 5};
        if (kind == mesh::kHill) return {80, 25, 80};
        if (kind == mesh::kWater) return {60, 1, 200};
        if (kind == mesh::kStation) return {10, 6, 30};
        if (kind == mesh::kLevelCrossing) return {8, 1, 30};
        return {3, 3, 3};
    }
    static Color defaultColor(const std::string& kind) {
        if (kind == mesh::kTree || kind == mesh::kHill) return {0.25f, 0.5f, 0.2f, 1};
        if (kind == mesh::kWater) return {0.2f, 0.4f, 0.7f, 1};
        return {0.6f, 0.6f, 0.6f, 1};
    }

    // ---- 7. what the HUD is wired to ----------------------------------------------------
    LevelWorld result() const {
        LevelWorld w;
        w.built = true;
        w.stationCameras = stationCameras;
        w.drivingCameras = drivingCameras;
        w.stationObjs = stationObjs;
        w.aiTrains = aiTrainObjs;
        w.hints = hints;
        w.train = trainObj;
        w.blastPoint = cylender;
        w.blastTemplate = blastObj;
        w.headLight = fogLight;
        w.boat = boatObj;
        w.plane = planeObj;
        w.racer = racerObj;
        w.ghost = ghostObj;
        w.electrified = L.electrified;
        return w;
    }

    const LevelDef& L;
    Scene& S;
    levels::TrackNet net;
    const TrackPath* main = nullptr;

    // Holds the waypoints in the order of the sampled path, without the one at the start. Branches
    // look up shared points here by index, so nothing may be inserted or dropped.
    std::vector<Ref<GameObject>> pathObjects;
    std::vector<std::pair<TrainPath, std::vector<Ref<GameObject>>>> routeArrays;
    std::map<std::string, std::vector<Ref<GameObject>>> lineWaypoints;
    std::map<std::string, std::vector<float>> lineDistances;
    std::map<std::string, Vec3> lineStarts;
    std::map<std::string, std::pair<GameObject*, GameObject*>> lamps;  // red, green
    // Waits between markers() and signals(): the component to complete and the id of the signal it
    // asks for.
    std::vector<std::pair<Signal_Missing*, std::string>> signalChecks;
    std::vector<CrossingDetector*> hints;
    std::vector<Ref<Camera>> stationCameras, drivingCameras;
    // Trains on an unknown line are skipped, so a position in aiTrainObjs need not be the position
    // in the level's list.
    std::vector<Ref<GameObject>> stationObjs, aiTrainObjs;
    GameObject *trainObj = nullptr, *cylender = nullptr, *fogLight = nullptr, *blastObj = nullptr;
    GameObject *boatObj = nullptr, *planeObj = nullptr, *racerObj = nullptr;
    GameObject* ghostObj = nullptr;
};

}  // namespace

// The compiler lives for this one call. What remains is in the scene, filled in place, and in the
// returned LevelWorld, which refers to objects of that scene and must not be used after it is
// gone.
LevelWorld compileLevelWorld(const LevelDef& level, Scene& scene) {
    return Compiler(level, scene).run();
}

}  // namespace ml
