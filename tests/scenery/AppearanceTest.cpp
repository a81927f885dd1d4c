// Train appearance: engine model and cab camera by country, paints by train and country,
// and the HUD picture by journey number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "scenery/Couch_Texture.h"
#include "scenery/Player_EngineType_Check.h"
#include "scenery/Texture_Change.h"
#include "scenery/Train_Img.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// Runs the components that dress a train and reads back what they changed: material slots on a
// renderer, active flags and camera position, or a picture's texture. Each test stores settings,
// builds a small scene, lets frames run and then checks the objects. The paint tests share one
// helper that adds the component beside a two-slot renderer, while the engine and picture tests
// build their own scenes. Settings go in before the frame that is meant to read them.
Material paint(const std::string& name) {
    Material m;
    m.name = name;
    m.texture = name;
    return m;
}

// A renderer with frame and body slots, and the behaviour `T` beside it.
template <class T, class Setup>
MeshRenderer& painted(test::TestRuntime& t, int trainType, int selected, Setup setup) {
    // Settings are stored before the scene exists, so the component finds them whenever it first
    // reads them.
    t.store.setInt(SaveKeys::kTrainType, trainType);
    t.store.setInt(SaveKeys::kSelectedTrain, selected);
    MeshRenderer* r = nullptr;
    t.scene("level0", [&](Scene& s) {
        GameObject& o = s.create("Engine_New");
        r = &o.addComponent<MeshRenderer>();
        r->setMaterials({paint("frame"), paint("body")});
        // The caller fills in the component's fields here, before the frame below gives it a
        // chance to act on them.
        setup(o.addComponent<T>());
    });
    t.frames(1);
    // The renderer belongs to the scene held by `t`, so the reference is good only while the
    // caller's runtime lives.
    return *r;
}

TEST(Texture_Change, PaintFollowsTheSelectedTrainWithinItsCountry) {
    struct Case {
        int trainType, selected;
        const char* paint;
    };
    // Pakistan's numbers are shifted down by three: train 5 gives 5 - 3 = 2, so p2. Train 9 would
    // give 6, past the three paints, and train 1 would give -2; both fall back to p1.
    const Case cases[] = {
        {1, 1, "p1"},
        {1, 2, "p2"},
        {1, 3, "p3"},  // India: trains 1 to 3
        {2, 4, "p1"},
        {2, 5, "p2"},
        {2, 6, "p3"},  // Pakistan: trains 4 to 6
        {0, 5, "p2"},  // TRAIN_TYPE 0 counts as Pakistan
        {1, 0, "p1"},
        {2, 3, "p1"},  // nothing chosen: 0 becomes 1
        // Numbers of the other country's trains take the first paint, not a slot past the list.
        {1, 4, "p1"},
        {1, 6, "p1"},
        {2, 1, "p1"},
        {2, 2, "p1"},
        {2, 9, "p1"},
        {1, -3, "p1"},
    };
    for (const Case& c : cases) {
        test::TestRuntime t;
        MeshRenderer& r = painted<Texture_Change>(t, c.trainType, c.selected, [](Texture_Change& tc) {
            tc.NEW_Matirial = {paint("p1"), paint("p2"), paint("p3")};
        });
        EXPECT_EQ(r.material(1)->name, c.paint) << "TRAIN_TYPE " << c.trainType << " SELECTED_TRAIN " << c.selected;
        // Slot 0 must keep its material: with Matirial_POS left at its default, only the body in
        // slot 1 is repainted.
        EXPECT_EQ(r.material(0)->name, "frame");
    }
}

// India's limit is the length of the list, not the number three: train 5 falls back to p1 with
// three paints but takes p5 here.
TEST(Texture_Change, ALongerPaintListServesEveryTrainNumberOnIt) {
    test::TestRuntime t;
    MeshRenderer& r = painted<Texture_Change>(t, 1, 5, [](Texture_Change& tc) {
        tc.NEW_Matirial = {paint("p1"), paint("p2"), paint("p3"), paint("p4"), paint("p5")};
    });
    EXPECT_EQ(r.material(1)->name, "p5");
}

TEST(Texture_Change, ExtraEngineDrawsOneOfTheFirstThreePaintsAndSlotIsChosen) {
    // Indexed by the digit in the paint's name, so entry 0 stays unused.
    std::vector<int> seen(4, 0);
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        test::TestRuntime t;
        // The seed must be set before painted() runs its frame, since the paint is drawn there.
        // Fixed seeds make the counts the same on each run.
        t.random = SeededRandom(seed);
        MeshRenderer& r = painted<Texture_Change>(t, 1, 1, [](Texture_Change& tc) {
            // A fourth paint is offered to show that the draw stops at three even when the list is
            // longer.
            tc.NEW_Matirial = {paint("p1"), paint("p2"), paint("p3"), paint("p4")};
            tc.Extra_Engine = true;
            tc.Matirial_POS = 0;
        });
        std::string name = r.material(0)->name;
        // This has to stop the test before the count below: an unpainted slot named "frame" would
        // turn its 'r' into an index far outside `seen`.
        ASSERT_TRUE(name == "p1" || name == "p2" || name == "p3") << name;
        ++seen[static_cast<std::size_t>(name[1] - '0')];
        EXPECT_EQ(r.material(1)->name, "body");
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

TEST(Texture_Change, ASlotBeyondTheRenderersListChangesNothing) {
    test::TestRuntime t;
    MeshRenderer& r = painted<Texture_Change>(t, 1, 2, [](Texture_Change& tc) {
        tc.NEW_Matirial = {paint("p1"), paint("p2"), paint("p3")};
        // The renderer has slots 0 and 1, so 2 is the first one past the end. The list must
        // neither grow nor lose its body material.
        tc.Matirial_POS = 2;
    });
    EXPECT_EQ(r.materials().size(), 2u);
    EXPECT_EQ(r.material(1)->name, "body");
}

TEST(Couch_Texture, CoachesWearTheirCountryAndTheOpponentsTheOther) {
    struct Case {
        int trainType;
        bool extra;
        const char* paint;
    };
    // Extra_Couch swaps the choice: TRAIN_TYPE 1 gives india for the player's coaches and pakistan
    // for the opponent's. TRAIN_TYPE 0 goes with Pakistan, as it does for the engine paints.
    for (Case c : {Case{1, false, "india"}, Case{1, true, "pakistan"}, Case{2, false, "pakistan"},
                   Case{2, true, "india"}, Case{0, false, "pakistan"}}) {
        test::TestRuntime t;
        MeshRenderer& r = painted<Couch_Texture>(t, c.trainType, 1, [&](Couch_Texture& ct) {
            ct.NEW_Matirial = {paint("india"), paint("pakistan")};
            ct.Extra_Couch = c.extra;
        });
        EXPECT_EQ(r.material(1)->name, c.paint) << c.trainType << " " << c.extra;
    }
}

TEST(Player_EngineType_Check, EngineModelAndCabCameraFollowTheCountry) {
    struct Case {
        int trainType;
        bool racing;
        bool indiaShown;
        float camX;  // 0: the camera stays where it was
    };
    const Case cases[] = {
        {1, false, true, 10},  {2, false, false, 20},
        {0, false, false, 20}, {1, true, false, 0},  // the opponent in an India journey shows the Pakistan engine
        {2, true, true, 0},
    };
    for (const Case& c : cases) {
        test::TestRuntime t;
        t.store.setInt(SaveKeys::kTrainType, c.trainType);
        GameObject *india = nullptr, *pakistan = nullptr, *cam = nullptr;
        t.scene("level0", [&](Scene& s) {
            GameObject& train = s.create("Train");
            india = &s.create("Engine_India", &train);
            pakistan = &s.create("Engine_Pakistan", &train);
            // Both engines start in the opposite state to the expected one, so a component that
            // does nothing, or switches only one of them, fails.
            india->setActive(!c.indiaShown);
            pakistan->setActive(c.indiaShown);
            GameObject& posIndia = s.create("Cam_POS0", india);
            posIndia.transform().setPosition({10, 3, 5});
            GameObject& posPak = s.create("Cam_POS1", pakistan);
            posPak.transform().setPosition({20, 4, 6});
            cam = &s.create("Intiriar_CAMERA_Obj");
            // A turn that neither camera mark has, so copying a mark's rotation along with its
            // position would show.
            cam->transform().localRotation = Quat::euler(0, 45, 0);
            auto& check = train.addComponent<Player_EngineType_Check>();
            // Both lists run India first, then Pakistan, so one index picks an engine and its
            // camera mark together.
            check.TrainEngine = {india, pakistan};
            check.Cam_POS = {&posIndia, &posPak};
            check.Intiriar_CAMERA_Obj = cam;
            check.AI_Racing = c.racing;
        });
        t.frames(1);
        EXPECT_EQ(india->activeSelf(), c.indiaShown) << c.trainType << " " << c.racing;
        EXPECT_EQ(pakistan->activeSelf(), !c.indiaShown) << c.trainType << " " << c.racing;
        EXPECT_EQ(cam->transform().position().x, c.camX) << c.trainType << " " << c.racing;
        EXPECT_EQ(cam->transform().localRotation, Quat::euler(0, 45, 0));  // position only
    }
}

TEST(Train_Img, PictureShowsTheTrainBeingDrivenNotTheJourney) {
    test::TestRuntime t;
    // levelNo is static and outlives the runtime, which is why the test puts it back to 0 at the
    // end.
    GameManager::levelNo = 1;
    t.store.setInt(SaveKeys::kSelectedTrain, 5);
    RawImage* raw = nullptr;
    t.scene("level1", [&](Scene& s) {
        GameObject& o = s.create("Train_Img");
        raw = &o.addComponent<RawImage>("none");
        o.addComponent<Train_Img>().Train_Engine_IMG = {"t1", "t2", "t3", "t4", "t5", "t6"};
    });
    t.frames(1);
    // Train numbers start at 1 and the list at 0, so train 5 is the entry at index 4.
    EXPECT_EQ(raw->texture, "t5");
    GameManager::levelNo = 3;
    t.frames(1);
    EXPECT_EQ(raw->texture, "t5") << "another journey, the same train";
    t.store.setInt(SaveKeys::kSelectedTrain, 2);
    t.frames(1);
    EXPECT_EQ(raw->texture, "t2");
    // These are the numbers just outside the six pictures, one on each side. The t2 set before
    // must survive both.
    for (int none : {0, 7}) {  // no such train: the picture stays
        t.store.setInt(SaveKeys::kSelectedTrain, none);
        t.frames(1);
        EXPECT_EQ(raw->texture, "t2") << none;
    }
    GameManager::levelNo = 0;
}

}  // namespace
}  // namespace ml
