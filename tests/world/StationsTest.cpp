// Stations by design, the passengers who board at a stop through the coaches' doors, and the
// overhead line of an electrified journey.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/LevelScene.h"
#include "state/FirstRunValues.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"
#include "world/Autopilot.h"
#include "world/StationBoarding.h"
#include "world/TrainDoors.h"
#include "world/levels/LevelFile.h"
#include "world/levels/LevelGeometry.h"
#include "world/levels/OverheadLine.h"
#include "world/meshes/MeshKinds.h"
#include "support/SceneQueries.h"

namespace ml {
namespace {

using test::named;

// Looks at direct children only; a piece nested deeper is not found.
bool hasChild(GameObject& o, const std::string& name) {
    for (Transform* c : o.transform().children())
        if (c->gameObject().name() == name) return true;
    return false;
}

// A level text parsed and built into a scene, with the runtime that the scene runs in. Keep the
// object alive for as long as `s` or anything found through it is used.
struct Built {
    test::TestRuntime t;
    Scene* s = nullptr;
    LevelDef def;
    // The game state and the store are set up before the scene is built, so that its objects start
    // from them. `driven` adds the first-run values and clears the speed and the two flags, which
    // are static and could otherwise carry over from an earlier test.
    explicit Built(const std::string& text, bool driven = false) {
        GameManager::init();
        if (driven) {
            seedFirstRun(t.store);
            GameManager::speed = 0;
            GameManager::isGameOver = false;
            GameManager::isTrainStop = false;
        }
        // Written after the seeding, so this value stands whatever seedFirstRun puts in the store.
        t.store.setInt(SaveKeys::kFirstTimeTutorial, 100);
        std::vector<std::string> errors;
        auto level = parseLevelText(text, "stations.json", errors);
        // A constructor cannot use the ASSERT macros, which return from the function. After a
        // failed parse the scene is therefore still built, from an empty LevelDef.
        EXPECT_TRUE(level) << (errors.empty() ? "" : errors.front());
        if (level) def = *level;
        s = &t.scene("Journey", [d = def](Scene& sc) { buildLevelScene(d, sc); });
    }
};

// Gives an empty string when the file cannot be opened, so a missing level shows up as a parse
// failure in Built.
std::string readFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string text;
    if (!f) return text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    return text;
}

const std::string kStationsLevel = MAINLINE_SOURCE_DIR "/tests/levels/stations.json";

// Three stations without a design of their own: a stop, one the train runs through, the last stop.
const char* kDefaults = R"({
  "route": "1L", "timer": 600, %ELECTRIFIED%
  "lines": [{"id": "main", "start": [0, 0, 0], "segments": [{"straight": 700}, {"curve": 300, "radius": 300, "turn": "right"}, {"straight": 1400}]},
            {"id": "loop", "beside": "main", "offset": 7, "from": 1000, "to": 1500}],
  "junctions": [{"at": 400, "branch": [{"straight": 300}]}],
  "markers": [{"name": "GameOver", "line": "junction1", "at": 250}, {"name": "Complet", "at": 2000}],
  "tunnels": [{"from": 1700, "length": 100}],
  "stations": [{"name": "A", "at": 300, "view": {"offset": [-20, 8, -40]}},
               {"name": "B", "at": 1250, "stop": false, "side": "right"},
               {"name": "C", "at": 2200, "view": {"offset": [-20, 8, -40]}}]
})";

// The marker is 13 characters long with its percent signs. The member put in brings its own comma,
// so the JSON is well formed with it and without it.
std::string defaultsLevel(bool electrified) {
    std::string text = kDefaults;
    text.replace(text.find("%ELECTRIFIED%"), 13, electrified ? R"("electrified": true,)" : "");
    return text;
}

// The one piece of furniture that marks each design; a Terminus takes the default branch.
const char* furnitureOf(levels::StationDesign d) {
    switch (d) {
        case levels::StationDesign::Halt:
            return "StationShelter";
        case levels::StationDesign::Town:
            return "PlatformCanopy";
        default:
            return "TrainShed";
    }
}

TEST(Stations, EachDesignBuildsItsOwnPlatformFurnitureAndTheDefaultFollowsTheStationsPart) {
    using levels::StationDesign;
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, StationDesign>> stations;
    };
    // The first level names no design, so the station's part decides: A is a stop and gets Town, B
    // is run through and gets Halt, C is the last stop and gets Terminus. The second level is read
    // from its file.
    const std::vector<Case> cases = {
        {defaultsLevel(false),
         {{"A", StationDesign::Town}, {"B", StationDesign::Halt}, {"C", StationDesign::Terminus}}},
        {readFile(kStationsLevel),
         {{"HALT", StationDesign::Halt}, {"TOWN", StationDesign::Town}, {"CITY", StationDesign::Terminus}}},
    };
    const char* all[] = {"StationShelter", "PlatformCanopy", "TrainShed"};
    for (const Case& c : cases) {
        Built b(c.text);
        ASSERT_EQ(b.def.stations.size(), c.stations.size());
        for (std::size_t i = 0; i < c.stations.size(); ++i) {
            const auto& [name, design] = c.stations[i];
            EXPECT_EQ(b.def.stationDesign(i), design) << name;
            GameObject* st = b.s->find(name);
            ASSERT_TRUE(st) << name;
            // Every piece is looked for at every station, so furniture of a wrong design fails as
            // well as a missing one. For A only PlatformCanopy may be there.
            for (const char* piece : all)
                EXPECT_EQ(hasChild(*st, piece), std::string(piece) == furnitureOf(design)) << name << ": " << piece;
            EXPECT_TRUE(hasChild(*st, "Platform") && hasChild(*st, "StationNameBoard")) << name;
            // Passengers wait only where the train stops.
            EXPECT_EQ(st->getComponent<StationBoarding>() != nullptr, b.def.stations[i].stop) << name;
        }
    }
}

TEST(Stations, AnUnknownOrMistypedDesignIsRefusedSayingHowToMendIt) {
    // The quotes inside the first raw string make it a JSON string with an unknown design; the
    // second is a number, the wrong type.
    for (const char* design : {R"("palace")", "3"}) {
        std::string text = R"({"route": "100", "timer": 60,
          "lines": [{"id": "main", "start": [0, 0, 0], "segments": [{"straight": 500}]}],
          "stations": [{"name": "A", "at": 200, "stop": false, "design": )" +
                           std::string(design) + "}]}";
        std::vector<std::string> errors;
        EXPECT_FALSE(parseLevelText(text, "d.json", errors)) << design;
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find("$.stations[0].design"), std::string::npos) << errors[0];
    }
}

// The masts in the order of the line: where each stands and its span.
struct Mast {
    Vec3 at;
    float span;
    // True for a piece whose first material has the "wire" texture: it carries the wire on without
    // a mast of its own.
    bool wireOnly;
};

// Keeps the order in which named() returns the objects; the span checks below need that to be the
// order along the line.
std::vector<Mast> masts(Scene& s) {
    std::vector<Mast> out;
    for (GameObject* o : named(s, "OverheadMast")) {
        auto* r = o->getComponent<MeshRenderer>();
        if (!r || r->mesh != mesh::kCatenaryMast) continue;
        out.push_back({o->transform().position(), r->size.z, r->materials()[0].texture == "wire"});
    }
    return out;
}

TEST(OverheadLine, TheWireRunsTheWholeMainLineWithMastsClearOfOtherTracksAndNoneInTheTunnel) {
    Built b(defaultsLevel(true));
    levels::TrackNet net = levels::buildTrackNet(b.def);
    const levels::TrackPath& main = *net.find("main");
    std::vector<Mast> ms = masts(*b.s);
    ASSERT_GT(ms.size(), 20u);
    // Each span reaches the next mast: the wire has no gap and the spans add up to the line.
    float total = 0;
    // The last mast has no next one to measure to, so its span counts only in the total.
    for (std::size_t i = 0; i < ms.size(); ++i) {
        total += ms[i].span;
        EXPECT_LE(ms[i].span, levels::kMastSpan + 0.01f);
        if (i + 1 < ms.size()) {
            EXPECT_NEAR(distance(ms[i].at, ms[i + 1].at), ms[i].span, 0.05f) << i;
        }
    }
    // The spans are straight and cut the curve slightly short, hence the tolerance of 2 m.
    EXPECT_NEAR(total, main.length(), 2.0f);
    // On the curve the wire stays over the track: each span's middle within half a metre of it.
    std::vector<Vec3> line;
    // One sample every 0.25 m, so sample k lies k * 0.25 m along the line; nearestOnLine relies on
    // this same step.
    for (float d = 0; d <= main.length(); d += 0.25f) line.push_back(main.pointAt(d));
    // The distance along the main line of its nearest point, and how far `p` is from it.
    auto nearestOnLine = [&](Vec3 p, float& along) {
        float best = 1e9f;
        for (std::size_t k = 0; k < line.size(); ++k) {
            float d = std::hypot(line[k].x - p.x, line[k].z - p.z);
            if (d < best) best = d, along = static_cast<float>(k) * 0.25f;
        }
        return best;
    };
    // The tracks a mast must keep clear of: the loop and the junction branches, sampled every 2 m.
    // The main line is left out, as its own masts stand beside it.
    std::vector<Vec3> others;
    for (float d = 0; d <= net.find("loop")->length(); d += 2) others.push_back(net.find("loop")->pointAt(d));
    for (auto& br : net.branches)
        for (float d = 0; d <= br->length(); d += 2) others.push_back(br->pointAt(d));
    int inTunnel = 0;
    // Shares the index i with `ms`, which holds only while masts() leaves none of these objects
    // out.
    std::vector<GameObject*> objs = named(*b.s, "OverheadMast");
    for (std::size_t i = 0; i + 1 < ms.size(); ++i) {
        float along = 0;
        // A straight span on a curve strays most at its middle, by about span² / (8 * radius). At
        // a radius of 300 m a span of 34 m strays 0.48 m, so one much longer would fail here.
        EXPECT_LT(nearestOnLine((ms[i].at + ms[i + 1].at) * 0.5f, along), 0.5f) << "span " << i;
        nearestOnLine(ms[i].at, along);
        // The tunnel of kDefaults starts at 1700 and is 100 long.
        if (along >= 1700 && along <= 1800) {
            EXPECT_TRUE(ms[i].wireOnly) << "no mast inside the tunnel, at " << along << " m";
            ++inTunnel;
        }
        // The mesh's size.x is the sideways offset of the foot in the mast's own frame. Turned
        // into world space, it gives the spot where the pole stands, not the point over the track.
        Vec3 foot = objs[i]->transform().transformPoint({objs[i]->getComponent<MeshRenderer>()->size.x, 0, 0});
        // Without a pole there is nothing to stand on another track. The tunnel check has to come
        // before this.
        if (ms[i].wireOnly) continue;
        float nearest = 1e9f;
        for (Vec3 q : others) nearest = std::min(nearest, std::hypot(q.x - foot.x, q.z - foot.z));
        EXPECT_GT(nearest, 2.5f) << "mast " << i << " stands on another track";
    }
    // Without this the tunnel check would pass even if no piece fell inside it.
    EXPECT_GT(inTunnel, 0);

    Built plain(defaultsLevel(false));
    EXPECT_TRUE(masts(*plain.s).empty()) << "no overhead line unless electrified";
}

TEST(Boarding, PassengersWalkToTheOpenDoorsAndBoardAndTheDoorsAreShutWhileTheTrainMoves) {
    Built b(readFile(kStationsLevel), true);
    GameObject* train = b.s->find("Train");
    ASSERT_TRUE(train);
    auto* doors = train->getComponent<TrainDoors>();
    ASSERT_TRUE(doors);
    ASSERT_EQ(doors->doors.size(), 3u * 4u) << "two doors a side on each of three coaches";
    GameObject* halt = b.s->find("HALT");
    ASSERT_TRUE(halt);
    auto* boarding = halt->getComponent<StationBoarding>();
    ASSERT_TRUE(boarding);
    const int before = boarding->waiting();
    // With nobody waiting at the start, the boarding checks below would prove nothing.
    ASSERT_GT(before, 0);

    Autopilot pilot(*b.t);
    bool sawOpen = false, boardedWhileOpen = false;
    double movingFor = 0;
    // At most 60 * 75 = 4500 frames of 1/60 s, which is 75 s of game time.
    for (int frame = 0; frame < 60 * 75 && !GameManager::isGameOver; ++frame) {
        // The pilot acts before each frame, so the frame runs with its input.
        pilot.beforeFrame();
        b.t->frame(1.0 / 60);
        const bool moving = GameManager::speed > 0;
        // Seconds since the train last stood still; any stop sets it back to zero.
        movingFor = moving ? movingFor + 1.0 / 60 : 0;
        if (moving) {
            EXPECT_FALSE(doors->opening()) << "doors opening at " << GameManager::speed << " km/h";
        }
        // Doors may still be closing as the train pulls away. They get their full kSeconds and a
        // margin of 0.1 s before they must be shut.
        if (movingFor > TrainDoors::kSeconds + 0.1) {
            ASSERT_EQ(doors->openness(), 0) << "doors still open while running";
            for (auto& d : doors->doors) ASSERT_FALSE(d.leaf->activeSelf()) << "a shut door costs nothing";
        }
        if (doors->openness() >= 1) {
            sawOpen = true;
            EXPECT_EQ(doors->side(), -1) << "the platform's side";
            // Looked at only while the doors are fully open, so a count that drops at some other
            // time does not pass for boarding.
            if (boarding->waiting() < before) boardedWhileOpen = true;
        }
        // The train also moves for more than 3 s before the halt, so the doors must have been seen
        // open first.
        if (sawOpen && movingFor > 3) break;  // left the halt
    }
    EXPECT_GT(b.t->time().time, 20) << "driven to the halt";
    EXPECT_TRUE(sawOpen) << "the doors opened at the stop";
    EXPECT_TRUE(boardedWhileOpen);
    EXPECT_EQ(boarding->waiting(), 0) << "everyone boarded within the stop";
    // Boarded passengers stay in the list and are only made inactive.
    for (auto& p : boarding->passengers)
        EXPECT_FALSE(p->activeSelf()) << "a boarded passenger is gone from the platform";
}

}  // namespace
}  // namespace ml
