// The look of a journey: the "time", "weather" and "landscape" members of a level file, the
// air and light they give the scene, and the landscape's scenery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "world/levels/JourneyLook.h"
#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "world/levels/LevelGeometry.h"
#include "platform/GameObject.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Landform.h"
#include "world/meshes/MeshKinds.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

using levels::Landscape;
using levels::LevelLook;
using levels::TimeOfDay;
using levels::Weather;

// The text is not valid JSON until %LOOK% is replaced. The placeholder stands between "timer" and
// "lines", so a replacement has to end with its own comma, while an empty one leaves a correct
// file that names none of the look members.
const char* kLookLevel = R"({
  "route": "1L", "timer": 300, %LOOK%
  "lines": [{"id": "main", "start": [0, 0, 0], "segments": [{"straight": 600}, {"curve": 200, "radius": 400, "turn": "right"}, {"straight": 1200}]},
            {"id": "loop", "beside": "main", "offset": -7, "from": 900, "to": 1700}],
  "junctions": [{"at": 300, "branch": [{"straight": 300}]}],
  "markers": [{"name": "GameOver", "line": "junction1", "at": 250}, {"name": "Complet", "at": 1500}],
  "stations": [{"name": "A", "at": 1750, "length": 120, "view": {"offset": [-20, 8, -40]}}],
  "tunnels": [{"from": 1000, "length": 120}],
  "props": [{"mesh": "tree", "at": 20, "offset": 22, "every": 70}]
})";

std::string lookLevelWith(const std::string& look) {
    std::string text = kLookLevel;
    // The 6 is the length of "%LOOK%". The search has to succeed: with the placeholder gone, find
    // would give npos and replace would throw std::out_of_range.
    text.replace(text.find("%LOOK%"), 6, look);
    return text;
}

// The weights add up to 1, so a grey keeps its own value (0.5 in each channel gives 0.5) and white
// gives 1. Green counts most, blue least.
float luma(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

int countNamed(Scene& s, const std::string& name) {
    int n = 0;
    // The comparison yields a bool that adds 1 or 0. Names must match exactly, and a name that is
    // absent gives 0.
    for (auto& o : s.objects()) n += o->name() == name;
    return n;
}

TEST(JourneyLook, TheMembersAreReadAndDefaultToTheMiddayPlain) {
    struct Case {
        std::string members;
        LevelLook look;
    };
    // The first row gives no members and so pins all three defaults. The rows after it leave out
    // one or two members at a time, which shows that each default holds independently of the
    // others.
    const Case cases[] = {
        {"", {TimeOfDay::Day, Weather::Clear, Landscape::Plain}},
        {R"("time": "night",)", {TimeOfDay::Night, Weather::Clear, Landscape::Plain}},
        {R"("time": "dawn", "weather": "fog", "landscape": "river",)",
         {TimeOfDay::Dawn, Weather::Fog, Landscape::River}},
        {R"("weather": "rain", "landscape": "mountains",)", {TimeOfDay::Day, Weather::Rain, Landscape::Mountains}},
        {R"("time": "dusk", "landscape": "town",)", {TimeOfDay::Dusk, Weather::Clear, Landscape::Town}},
        {R"("landscape": "desert",)", {TimeOfDay::Day, Weather::Clear, Landscape::Desert}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        auto level = parseLevelText(lookLevelWith(c.members), "look.json", errors);
        // The message is built only when the assertion fails, so errors.front() is not touched on
        // an empty list after a good parse. It does rely on a refusal leaving at least one error.
        ASSERT_TRUE(level) << c.members << ": " << errors.front();
        EXPECT_EQ(level->look.time, c.look.time) << c.members;
        EXPECT_EQ(level->look.weather, c.look.weather) << c.members;
        EXPECT_EQ(level->look.landscape, c.look.landscape) << c.members;
    }
}

TEST(JourneyLook, AnUnknownValueIsRefusedWithTheChoices) {
    struct Case {
        std::string members, message;
    };
    // Values are matched by exact spelling, so "Rain" is refused although "rain" is a choice. An
    // empty string counts as a wrong value, not as a missing member, and a value of the wrong type
    // gets its own message instead of the list of choices.
    const Case cases[] = {
        {R"("time": "noon",)", R"(look.json: $.time: unknown time "noon"; use one of "dawn", "day", "dusk", "night")"},
        {R"("weather": "Rain",)", R"(look.json: $.weather: unknown weather "Rain"; use one of "clear", "rain", "fog")"},
        {R"("landscape": "",)",
         R"(look.json: $.landscape: unknown landscape ""; use one of "plain", "hills", "mountains", "river", "desert", "town")"},
        {R"("time": 3,)", R"(look.json: $.time: expected a string, found a whole number; write the text in double quotes)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(parseLevelText(lookLevelWith(c.members), "look.json", errors)) << c.members;
        // One mistake must give exactly one message, with no follow-up errors. The check is fatal
        // because the next line reads errors[0].
        ASSERT_EQ(errors.size(), 1u) << c.members;
        EXPECT_EQ(errors[0], c.message);
    }
}

TEST(JourneyLook, TheAirFollowsTheTimeAndTheWeather) {
    test::TestRuntime t;
    Scene& s = t.scene("Air", [](Scene&) {});
    // Each call makes a new object with its own Atmosphere, so looks can be compared side by side.
    // The day reference is still read after later calls, which needs components to stay in place
    // while objects are added. The landscape is held at Plain so that only time and weather vary.
    auto air = [&](TimeOfDay time, Weather weather) -> Atmosphere& {
        Atmosphere& a = s.create("Air").addComponent<Atmosphere>();
        levels::setAtmosphere(a, {time, weather, Landscape::Plain});
        return a;
    };
    // The midday clear look is the renderer's own: a level without the members looks as before.
    Atmosphere& day = air(TimeOfDay::Day, Weather::Clear);
    // A default-constructed Atmosphere supplies the expected values, so a change to the defaults
    // must be matched by the midday clear look.
    Atmosphere plain;
    EXPECT_EQ(day.horizon, plain.horizon);
    EXPECT_EQ(day.zenith, plain.zenith);
    EXPECT_FLOAT_EQ(day.fogEnd, plain.fogEnd);
    EXPECT_FLOAT_EQ(day.sunStrength, plain.sunStrength);
    EXPECT_NEAR(day.skyAmbient.g, plain.skyAmbient.g, 0.01f);
    // Rain at midday keeps the look the rainy journeys had: grey, dull, the far land lost.
    Atmosphere& rain = air(TimeOfDay::Day, Weather::Rain);
    // Worked out, the red of the horizon is 0.55 * 0.45 + 0.3 = 0.5475: the clear value scaled
    // down, then lifted towards grey.
    EXPECT_NEAR(rain.horizon.r, 0.55f * 0.45f + 0.3f, 1e-4f);
    EXPECT_NEAR(rain.sunStrength, 0.45f, 1e-4f);
    EXPECT_FLOAT_EQ(rain.fogEnd, 450);
    EXPECT_FLOAT_EQ(rain.cloudCover, 1);

    Atmosphere& night = air(TimeOfDay::Night, Weather::Clear);
    // Compared by brightness and not by channel, so the night may be tinted as long as it stays
    // under 30% of the day's ambient light.
    EXPECT_LT(luma(night.skyAmbient), luma(day.skyAmbient) * 0.3f) << "the night is dark";
    EXPECT_LT(luma(night.horizon), 0.15f);
    EXPECT_GT(night.stars, 0);
    EXPECT_GT(night.glow, day.glow) << "lamps stand out at night";
    EXPECT_GT(night.horizon.b, night.horizon.r);
    // This t hides the runtime of the same name inside the loop. The lambda reaches the scene
    // through s, so it is not affected.
    for (TimeOfDay t : {TimeOfDay::Dawn, TimeOfDay::Dusk}) {
        Atmosphere& low = air(t, Weather::Clear);
        EXPECT_GT(low.horizon.r, low.horizon.b + 0.2f) << levels::nameOf(t) << ": a warm horizon";
        EXPECT_LT(low.sunStrength, day.sunStrength);
        EXPECT_EQ(low.stars, 0);
    }
    // Fog closes in at any hour, and hides the stars.
    for (TimeOfDay t : {TimeOfDay::Day, TimeOfDay::Night}) {
        // The limit of 250 is well inside the 450 that rain gives by day. The night pass matters
        // for the stars, since a clear night has more than 0 of them.
        Atmosphere& fog = air(t, Weather::Fog);
        EXPECT_LE(fog.fogEnd, 250) << levels::nameOf(t);
        EXPECT_LT(fog.fogStart, 20);
        EXPECT_EQ(fog.stars, 0);
    }
}

// Builds a whole level from the look members and keeps its runtime alive. The scene pointer, and
// any object found through it, is good only as long as this struct lives.
struct BuiltLook {
    test::TestRuntime t;
    Scene* s = nullptr;
    LevelDef def;
    explicit BuiltLook(const std::string& members) {
        std::vector<std::string> errors;
        auto level = parseLevelText(lookLevelWith(members), "look.json", errors);
        // A constructor cannot use the fatal ASSERT macros, which return from the function. After
        // a failed parse the failure is recorded, def stays default and the scene is still built
        // from it.
        EXPECT_TRUE(level) << (errors.empty() ? "" : errors.front());
        if (level) def = *level;
        // The builder lambda holds its own copy of the definition, so it does not depend on the
        // def member.
        s = &t.scene("Journey", [d = def](Scene& sc) { buildLevelScene(d, sc); });
    }
};

TEST(JourneyLook, AtNightTheHeadLampLightsTheLineAheadAndTheLampsGlow) {
    BuiltLook night(R"("time": "night",)");
    GameObject* train = night.s->find("Train");
    ASSERT_TRUE(train);
    GameObject* lamp = night.s->find("HeadLamp");
    ASSERT_TRUE(lamp) << "a head lamp at night";
    // As a child of the train the lamp moves and turns with it, and its localPosition below is
    // measured from the train.
    EXPECT_EQ(lamp->transform().parent(), &train->transform());
    auto* beam = lamp->getComponent<Light>();
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->kind, Light::Kind::Spot);
    EXPECT_GE(beam->range, 150) << "reaching well down the line";
    Vec3 ahead = train->transform().forward(), dir = lamp->transform().forward();
    // For unit vectors a dot product above 0.99 means an angle under about 8 degrees, which leaves
    // room for the dip tested next.
    EXPECT_GT(dot(ahead, dir), 0.99f) << "along the line";
    EXPECT_LT(dir.y, 0) << "dipped towards the track";
    EXPECT_GT(lamp->transform().localPosition.z, 7) << "at the engine's front";
    // The platform lamps and the signals' halos glow.
    int lit = 0;
    // A lamp counts as lit when it has both a Light and a Halo. Comparing the sum with the number
    // of lamps then proves that none was missed.
    for (auto& o : night.s->objects())
        if (o->name() == "PostLamp") lit += o->getComponent<Light>() && o->getComponent<Halo>();
    EXPECT_GE(lit, 3) << "platform lamps lit";
    EXPECT_EQ(lit, countNamed(*night.s, "PostLamp"));

    BuiltLook day("");
    EXPECT_FALSE(day.s->find("HeadLamp"));
    EXPECT_GE(countNamed(*day.s, "PostLamp"), 3) << "the lamps stand by day too";
    for (auto& o : day.s->objects())
        if (o->name() == "PostLamp") {
            EXPECT_FALSE(o->getComponent<Light>()) << "unlit by day";
        }
    GameObject* sky = day.s->find("Sky");
    ASSERT_TRUE(sky && sky->getComponent<Atmosphere>()) << "the scene's air";
}

// Every landscape dresses the land its own way, and what it puts down keeps clear of the lines.
TEST(JourneyLook, EachLandscapeHasItsSceneryClearOfTheLines) {
    struct Case {
        const char* landscape;
        std::vector<const char*> has;
    };
    const Case cases[] = {
        {"plain", {}},
        {"hills", {}},
        {"town", {"House", "TownWall", "StreetLamp"}},
        {"desert", {"Scrub", "Rock"}},
        {"mountains", {"Boulder"}},
        {"river", {"Haystack"}},
    };
    // The scenery names of all the landscapes together. Each case is checked against the full
    // list, so scenery that belongs to another landscape fails the test as surely as missing
    // scenery does.
    const std::vector<std::string> all = {"House", "TownWall", "StreetLamp", "Scrub", "Rock", "Boulder", "Haystack"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landscape);
        BuiltLook b(std::string("\"landscape\": \"") + c.landscape + "\",");
        for (const std::string& name : all) {
            bool wanted = std::find(c.has.begin(), c.has.end(), name) != c.has.end();
            int n = countNamed(*b.s, name);
            if (wanted)
                EXPECT_GE(n, 3) << name;
            else
                EXPECT_EQ(n, 0) << name;
        }
        // The lines are laid out again from the definition, so the clearance is measured against
        // the track itself and not against objects in the scene.
        levels::TrackNet net = levels::buildTrackNet(b.def);
        for (auto& o : b.s->objects()) {
            if (std::find(all.begin(), all.end(), o->name()) == all.end()) continue;
            Vec3 p = o->transform().position();
            float nearest = 1e9f;
            auto measure = [&](const levels::TrackPath& line) {
                // The line is sampled every 2 m, in plan only, with height ignored. The closest
                // sample can lie 1 m along from the true nearest point, so on a straight a true
                // distance of 6 m reads as at most about 6.08.
                for (float d = 0; d <= line.length(); d += 2) {
                    Vec3 q = line.pointAt(d);
                    nearest = std::min(nearest, std::hypot(q.x - p.x, q.z - p.z));
                }
            };
            for (auto& [id, line] : net.lines) measure(*line);
            for (auto& line : net.branches) measure(*line);
            EXPECT_GT(nearest, 6) << o->name() << " at (" << p.x << ", " << p.z << ")";
        }
        auto* ground = b.s->find("Ground");
        ASSERT_TRUE(ground);
        EXPECT_TRUE(ground->getComponent<Landform>()) << "the land's look";
    }
}

// The desert's trees are dry and low, the mountains' dark pines; a tree given its own colour
// keeps it.
TEST(JourneyLook, TreesFollowTheLandscape) {
    auto treeOf = [](BuiltLook& b) -> MeshRenderer* {
        // Both the mesh and the name "Prop" must match, and the first such object is returned.
        // With none the result is nullptr, which the assertion below catches before sizes or
        // materials are read.
        for (auto& o : b.s->objects())
            if (auto* mr = o->getComponent<MeshRenderer>(); mr && mr->mesh == mesh::kTree && o->name() == "Prop")
                return mr;
        return nullptr;
    };
    // All three worlds stay alive together because the renderers found in them are compared with
    // one another.
    BuiltLook plain(""), desert(R"("landscape": "desert",)"), mountains(R"("landscape": "mountains",)");
    MeshRenderer *p = treeOf(plain), *d = treeOf(desert), *m = treeOf(mountains);
    ASSERT_TRUE(p && d && m);
    EXPECT_LT(d->size.y, p->size.y * 0.6f);
    EXPECT_GT(m->size.y, p->size.y);
    EXPECT_GT(d->material(0)->color.r, p->material(0)->color.r + 0.1f) << "dry";
    EXPECT_LT(luma(m->material(0)->color), luma(p->material(0)->color)) << "dark";
}

}  // namespace
}  // namespace ml
