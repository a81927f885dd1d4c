// Signal lamps, turn signs, the indicator and the route-progress display.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "state/GameManager.h"
#include "support/GameRuntime.h"
#include "trackside/Indicator.h"
#include "trackside/RedLight.h"
#include "trackside/SignalControlScript.h"
#include "trackside/Station_Distance_Count.h"
#include "trackside/TurnIndication.h"

namespace ml {
namespace {

// Each test gets its own fixture, so the shared GameManager state is reset around it; the XP that
// the last test writes does not reach another.
struct Lamps : ::testing::Test {
    test::GameRuntime t;
};

// Samples `probe` every 0.25 s for `seconds` (60 frames per second).
template <class Probe>
std::string timeline(test::TestRuntime& t, double seconds, Probe probe) {
    std::string out;
    // 15 frames at 60 per second make 0.25 s, and they run before the probe, so the first sample
    // falls 0.25 s after the call. Three seconds give 12 characters.
    for (int i = 0; i < static_cast<int>(seconds * 4); ++i) {
        t.frames(15);
        out += probe() ? '#' : '.';
    }
    return out;
}

TEST_F(Lamps, SignalAndHaloBlinkHalfASecondEachWay) {
    GameObject* blinking = nullptr;
    Halo* halo = nullptr;
    t.scene("Level0", [&](Scene& s) {
        blinking = &s.create("signal");
        s.create("post").addComponent<SignalControlScript>().signalObject = blinking;
        auto& lamp = s.create("lamp");
        halo = &lamp.addComponent<Halo>();
        // RedLight is handed no reference: the halo it switches is the one on its own object,
        // whereas the signal script above switches another object.
        lamp.addComponent<RedLight>();
    });
    // Samples at 0.35 s, 0.6 s, …: shown from 0.5 s to 1.0 s, hidden to 1.5 s, and so on.
    t.seconds(0.1);
    // The 0.1 s lead keeps each sample at least 0.1 s from a switch, as switches fall on half
    // seconds. The run opens with three marks because the 0.35 s sample still sees the object
    // active before the first switch.
    EXPECT_EQ(timeline(t, 3, [&] { return blinking->activeSelf(); }), "###..##..##.");
    t.seconds(0.25);                                                       // the halo runs the same cycle
    EXPECT_EQ(timeline(t, 2, [&] { return halo->enabled; }), "##..##..");  // 3.6 s, 3.85 s, …
    t->time().timeScale = 0;
    bool before = halo->enabled;
    t.seconds(2);
    EXPECT_EQ(halo->enabled, before);  // paused: frozen
}

TEST_F(Lamps, TurnSignArrowsAndBorder) {
    TurnIndication* arrow = nullptr;
    TurnIndication* border = nullptr;
    MeshRenderer* arrowMesh = nullptr;
    MeshRenderer* borderMesh = nullptr;
    t.scene("Level0", [&](Scene& s) {
        auto& a = s.create("arrowSign");
        arrowMesh = &a.addComponent<MeshRenderer>();
        arrow = &a.addComponent<TurnIndication>();
        arrow->indicator = TurnIndication::MyEnum::Arrow;
        arrow->tIndicators = {"arrow0", "arrow1", "arrow2"};
        auto& b = s.create("borderSign");
        borderMesh = &b.addComponent<MeshRenderer>();
        // The kind is left at its default, which the checks below expect to change the material's
        // colour.
        border = &b.addComponent<TurnIndication>();
    });
    t.seconds(4.9);
    EXPECT_EQ(arrowMesh->material(0)->texture, "");
    std::vector<std::string> pictures, colours;
    for (int i = 0; i < 6; ++i) {
        // The first step goes from 4.9 s to 5.1 s, just past the first change; the rest land at
        // 5.6 s, 6.1 s and so on to 7.6 s, one change apart. The pictures therefore begin at
        // arrow1 and wrap from arrow2 to arrow0.
        t.seconds(i == 0 ? 0.2 : 0.5);
        pictures.push_back(arrowMesh->material(0)->texture);
        // Only opaque black is matched; any other colour is recorded as green.
        colours.push_back(borderMesh->material(0)->color == Color{0, 0, 0, 1} ? "black" : "green");
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"arrow1", "arrow2", "arrow0", "arrow1", "arrow2", "arrow0"}));
    EXPECT_EQ(colours, (std::vector<std::string>{"black", "green", "black", "green", "black", "green"}));
}

TEST_F(Lamps, IndicatorWaitsTwentySecondsThenBlinks) {
    MeshRenderer* r = nullptr;
    t.scene("Level0", [&](Scene& s) {
        auto& o = s.create("indicator");
        r = &o.addComponent<MeshRenderer>();
        // Starting hidden makes the first switch, at twenty seconds, visible as a change.
        r->enabled = false;
        o.addComponent<Indicator>();
    });
    t.seconds(19.9);
    EXPECT_FALSE(r->enabled);  // as the scene set it
    t.seconds(0.2);
    EXPECT_TRUE(r->enabled);
    // Now at 20.6 s, then 21.1 s: each check stays 0.1 s past a half-second switch.
    t.seconds(0.5);
    EXPECT_FALSE(r->enabled);
    t.seconds(0.5);
    EXPECT_TRUE(r->enabled);
}

TEST_F(Lamps, RouteProgressDistanceBarsAndXp) {
    EXPECT_EQ(Station_Distance_Count::metres(532.6f), "533 mtr");
    EXPECT_EQ(Station_Distance_Count::metres(532.4f), "532 mtr");
    EXPECT_EQ(Station_Distance_Count::metres(0), "0 mtr");

    Station_Distance_Count* sdc = nullptr;
    GameObject *player = nullptr, *ai = nullptr;
    Label *dist = nullptr, *xp = nullptr;
    Slider *pBar = nullptr, *aBar = nullptr;
    t.scene("Level0", [&](Scene& s) {
        std::vector<Ref<GameObject>> stations;
        // The order matters: NextStation indexes this list, so 0 is the station at 1000 and 1 the
        // one at 2500.
        for (float z : {1000.0f, 2500.0f}) {
            auto& st = s.create("station");
            st.transform().setPosition({0, 0, z});
            stations.emplace_back(&st);
        }
        player = &s.create("Train");
        ai = &s.create("RACING_AITrain");
        ai->transform().setPosition({5, 0, 0});
        sdc = &s.create("RouteProgress").addComponent<Station_Distance_Count>();
        sdc->Station = stations;
        sdc->PlayerTrain = player;
        sdc->AiTrain = ai;
        dist = &s.create("Distance_TXT").addComponent<Label>();
        xp = &s.create("LVL_XP_TXT").addComponent<Label>();
        pBar = &s.create("playerSlider").addComponent<Slider>();
        aBar = &s.create("AiSlider").addComponent<Slider>();
        sdc->Distance_TXT = dist;
        sdc->LVL_XP_TXT = xp;
        sdc->playerSlider = pBar;
        sdc->AiSlider = aBar;
    });
    // The counter is static and outlives any one component. 5 is out of range for two stations,
    // and since it is set after the scene has loaded, the next frame must be what puts it back to
    // 0.
    Station_Distance_Count::NextStation = 5;  // reset when the scene starts
    t.frames(1);
    EXPECT_EQ(Station_Distance_Count::NextStation, 0);
    EXPECT_EQ(Station_Distance_Count::TotalStation, 2);
    // The bar's full length is the distance from the train's start at 0 to the first station at
    // 1000.
    EXPECT_FLOAT_EQ(pBar->maxValue, 1000);
    // 1000 - 467.4 leaves 532.6, shown rounded as 533, while the bar shows the 467.4 already
    // covered.
    player->transform().setPosition({0, 0, 467.4f});
    GameManager::Lvl_XP = 1000;
    t.frames(1);
    EXPECT_EQ(dist->text(), "533 mtr");
    EXPECT_NEAR(pBar->value(), 467.4f, 0.01f);
    EXPECT_EQ(xp->text(), "1000");
    // The next station lies farther away than the first did: the bar shows its minimum.
    Station_Distance_Count::NextStation = 1;
    // 2500 - 467.4 leaves 2032.6, shown as 2033. Taken from the first leg's 1000 that would be
    // -1032.6, so the bar stops at 0.
    t.frames(1);
    EXPECT_EQ(pBar->value(), 0);
    EXPECT_EQ(dist->text(), "2033 mtr");
}

}  // namespace
}  // namespace ml
