// The countryside along the lines: every journey of the game gets its landscape's mix, nothing
// stands on the track, the platforms or the roads, the same seed lays out the same land, and
// the level file's "countryside" changes the mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/LevelScene.h"
#include "support/TestRuntime.h"
#include "world/levels/LevelFile.h"
#include "world/levels/LevelGeometry.h"
#include "world/meshes/MeshKinds.h"

namespace ml {
namespace {

using levels::Landscape;

// The marker text stands between two members, so whatever replaces it must end with a comma. An
// empty replacement leaves the JSON valid.
const char* kLevel = R"({
  "route": "1L", "timer": 300, %MORE%
  "lines": [{"id": "main", "start": [0, 0, 0], "segments": [{"straight": 900}, {"curve": 300, "radius": 500, "turn": "right"}, {"straight": 1300}]}],
  "junctions": [{"at": 400, "branch": [{"straight": 300}]}],
  "markers": [{"name": "GameOver", "line": "junction1", "at": 250}, {"name": "Complet", "at": 2300}],
  "stations": [{"name": "A", "at": 1800, "length": 120, "view": {"offset": [-25, 8, -40]}}],
  "signals": [{"id": "s1", "at": 1000, "green": true}],
  "props": [{"mesh": "level_crossing", "at": 1400, "yaw": 90}]
})";

std::string levelWith(const std::string& more) {
    std::string text = kLevel;
    // 6 is the length of the placeholder, which has to be removed whole.
    text.replace(text.find("%MORE%"), 6, more);
    return text;
}

// What the countryside puts down (vehicles and people at a crossing stand on its road).
const std::set<std::string> kLand = {
    "Field",      "Ditch",  "Fence",  "VillageHouse", "VillageLane", "WaterTower", "Pond",      "VillageHaystack",
    "Shrine",     "Temple", "Mosque", "BrickKiln",    "LinePole",    "PalmTree",   "MangoTree", "NeemTree",
    "BanyanTree", "Pine",   "Scrub",  "Cow",          "Goat",        "Herder"};
const std::set<std::string> kOnTheRoad = {"CountryRoad", "WaitingVehicle", "CrossingPerson"};

struct BuiltCountry {
    test::TestRuntime t;
    Scene* s = nullptr;
    LevelDef def;
    BuiltCountry(const LevelDef& level, render::QualityLevel quality = render::QualityLevel::High) : def(level) {
        // The quality is set before the scene is built, because the clutter is placed during the
        // build.
        t.runtime->quality().level = quality;
        s = &t.scene("Journey", [d = def](Scene& sc) { buildLevelScene(d, sc); });
    }
    std::map<std::string, int> counts() const {
        std::map<std::string, int> n;
        // Objects are counted by name. A test that later asks its copy for a name that never
        // occurred gets 0.
        for (auto& o : s->objects()) ++n[o->name()];
        return n;
    }
};

LevelDef parsed(const std::string& more) {
    std::vector<std::string> errors;
    auto level = parseLevelText(levelWith(more), "land.json", errors);
    EXPECT_TRUE(level) << (errors.empty() ? "" : errors.front());
    // A text that fails to parse is recorded as a test failure, and an empty definition is
    // returned so that the caller does not dereference nothing.
    return level ? *level : LevelDef{};
}

// Points every 2 m along every line of the level.
std::vector<Vec3> linePoints(const LevelDef& def) {
    // The branches are walked as well as the named lines, so land standing on a junction's side
    // track is caught too.
    levels::TrackNet net = levels::buildTrackNet(def);
    std::vector<Vec3> out;
    auto add = [&](const levels::TrackPath& line) {
        for (float d = 0; d <= line.length(); d += 2) out.push_back(line.pointAt(d));
    };
    for (auto& [id, line] : net.lines) add(*line);
    for (auto& line : net.branches) add(*line);
    return out;
}

float nearestLine(const std::vector<Vec3>& line, Vec3 p) {
    float nearest = 1e9f;
    // Samples are 2 m apart, so a point can lie up to 1 m along from the nearest one and measure
    // slightly too far: a true gap of 10 m then reads about 10.05 m. Height is left out.
    for (Vec3 q : line) nearest = std::min(nearest, std::hypot(q.x - p.x, q.z - p.z));
    return nearest;
}

// Inside the footprint (size x by z, grown by `margin`) of object `o`.
bool inside(const GameObject& o, Vec3 p, float margin) {
    // The object must have a MeshRenderer, since its size is read without a check. The caller
    // passes only objects for which it has found one.
    auto* mr = o.getComponent<MeshRenderer>();
    // The conjugate undoes the object's rotation, so the point is compared in the object's own
    // axes. A platform turned along a curve is tested by its real outline and not by a box around
    // it.
    Vec3 local = o.transform().rotation().conjugate() * (p - o.transform().position());
    return std::fabs(local.x) < mr->size.x / 2 + margin && std::fabs(local.z) < mr->size.z / 2 + margin;
}

// Nothing of the land within 10 m of a line (its poles 8 m), on a platform, station or road;
// what waits at a crossing keeps off the track.
void expectClear(Scene& s, const LevelDef& def) {
    const std::vector<Vec3> net = linePoints(def);
    // The platforms, stations and roads are gathered first, so land created before them in the
    // scene is checked against them as well.
    std::vector<const GameObject*> keepOff;
    for (auto& o : s.objects()) {
        auto* mr = o->getComponent<MeshRenderer>();
        if (!mr) continue;
        if (mr->mesh == mesh::kPlatform || mr->mesh == mesh::kStation || mr->mesh == mesh::kLevelCrossing ||
            mr->mesh == mesh::kCountryRoad)
            keepOff.push_back(o.get());
    }
    int checked = 0;
    for (auto& o : s.objects()) {
        const std::string& name = o->name();
        Vec3 p = o->transform().position();
        // What waits at a crossing may stand on the road, so it skips the footprint checks and has
        // only to keep off the track. The road itself belongs to neither check.
        if (kOnTheRoad.count(name) && name != "CountryRoad") {
            EXPECT_GT(nearestLine(net, p), 5.5f) << name << " on the track at (" << p.x << ", " << p.z << ")";
            continue;
        }
        if (!kLand.count(name)) continue;
        ++checked;
        // The gap is measured from the object's position, not from its edge, so a wide field may
        // reach nearer to the line than this figure.
        float gap = nearestLine(net, p);
        EXPECT_GT(gap, name == "LinePole" ? 8.0f : 10.0f) << name << " at (" << p.x << ", " << p.z << ")";
        for (const GameObject* k : keepOff) {
            // A piece of land can itself wear one of the collected meshes, and would then always
            // lie inside its own footprint.
            if (k == o.get()) continue;
            EXPECT_FALSE(inside(*k, p, 0.5f)) << name << " at (" << p.x << ", " << p.z << ") on " << k->name();
        }
    }
    // A landscape that placed hardly anything would satisfy every check above, so a minimum is
    // demanded.
    EXPECT_GT(checked, 50);
}

// Every journey of the game is dressed by its landscape without a word in its file: fields
// (most by the river, fewest in the mountains and the desert), poles, the landscape's trees,
// villages on the plains; all of it clear of the line.
TEST(Countryside, EveryJourneyGetsItsLandscapesMixClearOfTheLineAndRoads) {
    // Journeys differ in length, so fields are compared per kilometre. Directory order is not
    // fixed, and therefore the landscapes are compared after all files have been read.
    std::map<Landscape, std::vector<float>> fieldsPerKm;
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(std::string(MAINLINE_SOURCE_DIR) + "/levels")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<std::string> errors;
        auto level = loadLevelFile(entry.path().string(), errors);
        ASSERT_TRUE(level);
        BuiltCountry b(*level);
        auto n = b.counts();
        float km = levels::buildTrackNet(*level).find("main")->length() / 1000;
        Landscape land = level->look.landscape;
        fieldsPerKm[land].push_back(static_cast<float>(n["Field"]) / km);
        // The product is cut to a whole number: a line of 2.6 km needs at least 15 poles.
        EXPECT_GE(n["LinePole"], static_cast<int>(km * 6)) << "poles along the line";
        // Pines are left out of this sum, which lets the mountains be held to none of these trees
        // while still needing their pines.
        int trees = n["PalmTree"] + n["MangoTree"] + n["NeemTree"] + n["BanyanTree"];
        switch (land) {
            case Landscape::Plain:
            case Landscape::River:
                EXPECT_GE(n["VillageHouse"], 3);
                EXPECT_GE(trees, static_cast<int>(km * 5));
                EXPECT_GE(n["Cow"] + n["Goat"], 2);
                break;
            case Landscape::Mountains:
                EXPECT_GE(n["Pine"], 2);
                EXPECT_EQ(trees, 0) << "no palms in the mountains";
                break;
            case Landscape::Desert:
                EXPECT_GE(n["Scrub"], 3);
                break;
            case Landscape::Town:
                EXPECT_GE(n["Temple"] + n["Mosque"] + n["Shrine"], 1);
                break;
            case Landscape::Hills:
                EXPECT_GE(n["Goat"] + n["Cow"], 2);
                break;
        }
        // Not every journey has a level crossing, so a queue is expected only where a country road
        // was laid.
        if (n["CountryRoad"] > 0) {
            EXPECT_GE(n["WaitingVehicle"], 4) << "a crossing queue";
        }
        expectClear(*b.s, *level);
    }
    // This catches files that are not found or not read. Adding a journey means raising the
    // number.
    EXPECT_EQ(files, 12);
    auto mean = [&](Landscape l) {
        auto& v = fieldsPerKm[l];
        float sum = 0;
        for (float x : v) sum += x;
        // A landscape without any journey has a mean of 0, which avoids dividing by zero.
        return v.empty() ? 0 : sum / static_cast<float>(v.size());
    };
    EXPECT_GT(mean(Landscape::River), mean(Landscape::Hills));
    // The plain has to exceed twice the mountains' density: with 4 fields per km there, it needs
    // more than 8.
    EXPECT_GT(mean(Landscape::Plain), mean(Landscape::Mountains) * 2);
    EXPECT_GT(mean(Landscape::Plain), mean(Landscape::Desert) * 2);
}

// A level crossing's road runs on into the land with vehicles queued at both barriers; nothing
// else stands on it.
TEST(Countryside, ACrossingHasItsRoadAndWaitingVehicles) {
    LevelDef def = parsed("");
    BuiltCountry b(def);
    auto n = b.counts();
    EXPECT_EQ(n["CountryRoad"], 2) << "one each way";
    EXPECT_GE(n["WaitingVehicle"], 4);
    EXPECT_GE(n["CrossingPerson"], 2);
    expectClear(*b.s, def);
}

std::vector<std::string> layout(Scene& s) {
    std::vector<std::string> out;
    for (auto& o : s.objects()) {
        if (!kLand.count(o->name()) && !kOnTheRoad.count(o->name())) continue;
        Vec3 p = o->transform().position();
        // Positions are rounded to a tenth of a unit, so 12.34 becomes 123 and tiny differences do
        // not count. The scene's order is kept, so the same land created in another order compares
        // as different.
        out.push_back(o->name() + " " + std::to_string(std::lround(p.x * 10)) + " " +
                      std::to_string(std::lround(p.z * 10)));
    }
    return out;
}

TEST(Countryside, TheSameSeedLaysOutTheSameLand) {
    BuiltCountry a(parsed("")), again(parsed(""));
    BuiltCountry other(parsed(R"("countryside": {"seed": 99},)"));
    auto first = layout(*a.s);
    // Two empty layouts would also be equal, so the comparison needs a land of some size to mean
    // anything.
    EXPECT_GT(first.size(), 50u);
    EXPECT_EQ(first, layout(*again.s));
    EXPECT_NE(first, layout(*other.s));
}

// The file's members change the landscape's mix; what it leaves out stays the landscape's.
TEST(Countryside, TheLevelFileChangesTheMix) {
    // Each amount is set to its lowest value and the poles are switched off. The crossing's road
    // is not part of this mix and has to survive.
    BuiltCountry bare(parsed(
        R"("countryside": {"fields": 0, "villages": 0, "trees": 0, "herds": 0, "worship": 0, "kilns": 0, "poles": false},)"));
    auto n = bare.counts();
    for (const char* name :
         {"Field", "VillageHouse", "LinePole", "NeemTree", "MangoTree", "Cow", "Temple", "BrickKiln"})
        EXPECT_EQ(n[name], 0) << name;
    EXPECT_EQ(n["CountryRoad"], 2) << "a crossing keeps its road";

    BuiltCountry mustard(parsed(
        R"("landscape": "desert", "countryside": {"fields": 1, "crops": ["mustard"], "treeKinds": ["banyan"]},)"));
    int fields = 0;
    for (auto& o : mustard.s->objects()) {
        if (o->name() != "Field") continue;
        ++fields;
        EXPECT_EQ(o->getComponent<MeshRenderer>()->material(0)->floatProperty, 2.0f) << "mustard";
    }
    n = mustard.counts();
    // A desert has few fields by default, so this many can only come from the file's own setting.
    EXPECT_GT(fields, 30) << "the desert under crops";
    EXPECT_GT(n["BanyanTree"], 0);
    EXPECT_EQ(n["PalmTree"], 0) << "only the trees named";
}

TEST(Countryside, AWrongMemberIsRefusedWithHowToMendIt) {
    struct Case {
        const char* members;
        const char* message;
    };
    // The cases are a number above its range, one below it, an unknown word and an unknown member.
    // The expected path leads to the exact spot, down to the index within a list.
    const Case cases[] = {
        {R"("countryside": {"fields": 1.5},)",
         "land.json: $.countryside.fields: out of range; give a number from 0 to 1"},
        {R"("countryside": {"trees": -3},)",
         "land.json: $.countryside.trees: out of range; give a number from 0 to 100"},
        {R"("countryside": {"crops": ["maize"]},)",
         R"(land.json: $.countryside.crops[0]: unknown crops "maize"; use one of "wheat", "rice", "mustard", "sugarcane", "fallow")"},
        {R"("countryside": {"orchards": 2},)", "land.json: $.countryside.orchards: unknown member \"orchards\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(parseLevelText(levelWith(c.members), "land.json", errors)) << c.members;
        ASSERT_FALSE(errors.empty()) << c.members;
        // The first error has to begin with the expected text but may go on after it, so wording
        // added at the end does not break the test.
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    }
}

// The low quality level places less of the clutter (trees, animals), the same poles.
TEST(Countryside, LowQualityPlacesLessClutter) {
    // Both scenes come from the same level and seed, so the quality level is the only difference
    // between them.
    BuiltCountry high(parsed("")), low(parsed(""), render::QualityLevel::Low);
    auto h = high.counts(), l = low.counts();
    // The map is taken by a non-const reference because operator[] adds an entry of 0 for a name
    // that is absent.
    auto clutter = [](std::map<std::string, int>& n) {
        return n["NeemTree"] + n["MangoTree"] + n["BanyanTree"] + n["PalmTree"] + n["Cow"] + n["Goat"];
    };
    // If high quality places 100 of these, low must stay under 70 but above 0: the clutter is
    // thinned, not removed.
    EXPECT_LT(clutter(l), clutter(h) * 0.7f);
    EXPECT_GT(clutter(l), 0);
    EXPECT_EQ(l["LinePole"], h["LinePole"]);
}

}  // namespace
}  // namespace ml
