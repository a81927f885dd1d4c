/*
 * Builds the real home scene over a prepared store and reads the garage shed back through its
 * objects: which ones are active, the engine's mesh and paint, how far it has slid and how far the
 * deck has turned. Settings go into the store and the motion switch before the scene loads; after
 * that a test acts by clicking buttons, dragging or writing the store. Effects are read only after
 * frames or seconds have run, because the shed follows those changes as time passes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "menus/Engine_UPGRADE.h"
#include "platform/render/Animation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollArea.h"
#include "scenes/GarageShed.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "state/ComfortSettings.h"
#include "state/FirstRunValues.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"
#include "world/meshes/MeshKinds.h"

namespace ml {
namespace {

// The home scene of a player of India's trains, past the first run.
struct Shed {
    test::TestRuntime t;
    explicit Shed(bool calm = false) {
        // The seeding comes first so that the writes below have the last word on any key that it
        // also sets.
        seedFirstRun(t.store);
        t.store.setInt(SaveKeys::kFirstTimeValues, 1);
        t.store.setInt(SaveKeys::kTrainType, 1);
        t.store.setInt(SaveKeys::kSelectedTrain, 1);
        // This switch is reached without the fixture, so it is shared by every Shed alive. Each
        // one sets it either way, and a test builds its calm shed only when it has finished with
        // the moving one.
        ComfortSettings::setReducedMotion(calm);
        registerHomeScene(t->scenes());
        registerLoadingScene(t->scenes());
        t->loadSceneNow("HomeScene");
        t.frames(2);
    }
    GarageShed& shed() { return *t->findAny("GarageShed")->getComponent<GarageShed>(); }
    bool shown(const char* name) { return t->findAny(name)->activeInHierarchy(); }
    void press(const char* name) {
        t->findAny(name)->getComponent<Button>()->click();
        t.frames(1);
    }
    const MeshRenderer& engine() { return *t->findAny("ShedEngine")->getComponent<MeshRenderer>(); }
    float slide() { return t->findAny("ShedEngine")->transform().localPosition.z; }
    // The remainder brings the difference into -180 to 180, so a turn across the wrap still reads
    // right: from 350 to 10 gives 20, not -340. Keep the time short enough for less than half a
    // turn.
    float turnOver(double s) {
        float a = shed().deckYaw();
        t.seconds(s);
        return std::remainder(shed().deckYaw() - a, 360.0f);
    }
};

TEST(GarageShed, StandsInForTheTrainPicturesOnTheHomeScreenAndInTheGarageOnly) {
    Shed h;
    EXPECT_TRUE(h.shown("ShedView"));
    EXPECT_FALSE(h.shown("homeBackdrop"));
    EXPECT_FALSE(h.shown("homeTrain"));
    h.press("playMenuBtn");
    EXPECT_TRUE(h.shown("ShedView"));
    EXPECT_FALSE(h.shown("Train_Engine"));
    EXPECT_EQ(h.engine().mesh, mesh::kEngineIndia);
    // On the level map the painted backdrop is back and nothing of the shed is drawn.
    h.press("Next_BT");
    EXPECT_FALSE(h.shown("ShedView"));
    EXPECT_TRUE(h.shown("homeBackdrop"));
}

TEST(GarageShed, TurnsByItselfByADragAndStandsStillUnderCalmerMotion) {
    Shed h;
    EXPECT_NEAR(h.turnOver(1), GarageShed::kTurnDegreesPerSecond, 1);
    // A drag to the right turns the near side with the finger, and the turning waits after it.
    h.press("playMenuBtn");
    auto* area = h.t->findAny("trainUpgrade")->getComponent<ScrollArea>();
    ASSERT_TRUE(area);
    float before = h.shed().deckYaw();
    area->beginDrag(600);
    area->dragTo(700);
    h.t.frames(1);
    area->endDrag();
    h.t.frames(1);
    // The finger moved from 600 to 700, so the deck should turn by 100 units' worth, with the sign
    // reversed. The margin of 8 degrees allows for other movement during the two frames.
    EXPECT_NEAR(std::remainder(h.shed().deckYaw() - before, 360.0f), -100 * GarageShed::kDragDegreesPerUnit, 8);
    h.t.seconds(2);  // (the fling coasts and stops)
    EXPECT_NEAR(h.turnOver(0.3), 0, 0.01) << "turning again right after a drag";

    Shed calm(true);
    EXPECT_EQ(calm.turnOver(2), 0);
}

TEST(GarageShed, TheNextKeyRollsTheNextEngineOnTheDeck) {
    Shed h;
    h.press("playMenuBtn");
    h.press("E_Next_BT");
    h.t.seconds(0.2);
    // At 0.2 seconds the engine has moved but still wears the first train's paint, so the swap
    // must not happen before the roll-off. A second later the new one stands at exactly 0.
    EXPECT_GT(h.slide(), 1) << "the first engine rolls off";
    EXPECT_EQ(h.engine().material(1)->texture, "paint_blue");
    h.t.seconds(1);
    EXPECT_EQ(h.shed().shownTrain(), 2);
    EXPECT_EQ(h.slide(), 0);
    EXPECT_EQ(h.engine().material(1)->texture, "paint_red");
    EXPECT_EQ(h.engine().material(1)->floatProperty, 1) << "the second engine's own shape";

    // Under calmer motion the next engine is simply there.
    Shed calm(true);
    calm.press("playMenuBtn");
    calm.press("E_Next_BT");
    calm.t.frames(1);
    EXPECT_EQ(calm.shed().shownTrain(), 2);
    EXPECT_EQ(calm.slide(), 0);
}

TEST(GarageShed, WhatThePlayerBoughtShowsOnTheEngine) {
    struct Case {
        int train;
        bool owned;
        float speedSlots;
        bool lamp, plume, pantographUp;
    };
    const Case cases[] = {
        {1, true, 0, true, false, false},    // owned: lit
        {1, true, 6, true, true, false},     // a stronger diesel runs with exhaust
        {2, false, 6, false, false, false},  // not bought yet: dark, pantograph down
        {2, true, 6, true, false, true},     // the electric: pantograph up, no exhaust
    };
    for (const Case& c : cases) {
        Shed h;
        // The store is changed under a scene that is already running, so this also proves that the
        // shed follows it. The 1.5 seconds leave time for a change of engine to finish before
        // anything is read.
        h.t.store.setInt(SaveKeys::kSelectedTrain, c.train);
        h.t.store.setInt(SaveKeys::trainBuy(c.train), c.owned ? 1 : 0);
        h.t.store.setFloat(SaveKeys::trainSpeedSlot(c.train), c.speedSlots);
        h.t.seconds(1.5);
        SCOPED_TRACE("train " + std::to_string(c.train) + (c.owned ? " owned" : " not owned"));
        EXPECT_EQ(h.shed().shownTrain(), c.train);
        EXPECT_EQ(h.shown("ShedHeadLamp"), c.lamp);
        EXPECT_EQ(h.t->findAny("ShedExhaust")->getComponent<ParticleEffect>()->isPlaying(), c.plume);
        // The pantograph has no object of its own to look up: its state is read from a number on
        // the engine's first material, where 0.5 or more counts as up.
        EXPECT_EQ(h.engine().material(0)->floatProperty >= 0.5f, c.pantographUp);
    }
}

}  // namespace
}  // namespace ml
