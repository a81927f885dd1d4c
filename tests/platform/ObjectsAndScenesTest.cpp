// Object lifetime, references, scene changes, persistent objects, scene lookup and async loads.
#include <gtest/gtest.h>

#include "platform/Behaviour.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// Counts updates and routine ticks and logs its lifecycle calls under the object's name, so a test
// can check both that a call came and in what order.
struct Life : Behaviour {
    // Belongs to the test. It may stay null, and then the calls are not logged.
    std::vector<std::string>* log = nullptr;
    int updates = 0;
    void onEnable() override { if (log) log->push_back(gameObject().name() + ":enable"); }
    void update() override { ++updates; }
    void onDisable() override { if (log) log->push_back(gameObject().name() + ":disable"); }
    void onDestroy() override { if (log) log->push_back(gameObject().name() + ":destroy"); }
    // Never ends by itself; at one tick per 0.1 s it gives about ten a second for as long as
    // something runs it.
    Routine tick() {
        for (;;) {
            co_await wait(0.1);
            ++ticks;
        }
    }
    int ticks = 0;
};

TEST(Objects, DestructionIsDeferredToTheEndOfTheFrame) {
    test::TestRuntime t;
    std::vector<std::string> log;
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        bool stillThere = false;
        void update() override {
            // The reference empties once the victim is gone, so later frames must not dereference
            // it.
            if (!victim) return;
            rt().destroy(*victim);
            // Within the same frame, lookup by name already misses the victim while the reference
            // still reaches it.
            stillThere = rt().find("Victim") == nullptr && victim.get() != nullptr;  // hidden but reachable
        }
    };
    Killer* k = nullptr;
    Life* v = nullptr;
    t.scene("S", [&](Scene& s) {
        v = &s.create("Victim").addComponent<Life>();
        v->log = &log;
        k = &s.create("Killer").addComponent<Killer>();
    });
    // Set after the scene has loaded but before the first frame, so the first update does the
    // destroying.
    k->victim = Ref<GameObject>(v->gameObject());
    Ref<Life> ref(v);
    t.frames(1);
    EXPECT_TRUE(k->stillThere);
    EXPECT_FALSE(ref);  // empty once the frame has ended
    EXPECT_EQ(log.back(), "Victim:destroy");
}

TEST(Objects, DeactivationCallsOnDisableAndReactivationOnEnable) {
    test::TestRuntime t;
    std::vector<std::string> log;
    Life* v = nullptr;
    t.scene("S", [&](Scene& s) {
        GameObject& parent = s.create("Parent");
        v = &s.create("Child", &parent).addComponent<Life>();
        v->log = &log;
    });
    t.frames(1);
    GameObject& parent = *t.runtime->find("Parent");
    // Only the parent is switched, yet the child's handler has already run when setActive returns,
    // with no frame between.
    parent.setActive(false);
    EXPECT_EQ(log.back(), "Child:disable");
    int updates = v->updates;
    t.frames(3);
    EXPECT_EQ(v->updates, updates);
    parent.setActive(true);
    EXPECT_EQ(log.back(), "Child:enable");
    // One frame adds exactly one update, so the three frames spent inactive are not made up for.
    t.frames(1);
    EXPECT_EQ(v->updates, updates + 1);
}

TEST(Scenes, ChangeEmptiesReferencesButPersistentObjectsSurviveAndKeepWorking) {
    test::TestRuntime t;
    Life* stays = nullptr;
    Life* goes = nullptr;
    t.runtime->scenes().add("Second", [](Scene& s) { s.create("Other"); });
    t.scene("First", [&](Scene& s) {
        stays = &s.create("SOUND").addComponent<Life>();
        goes = &s.create("Gone").addComponent<Life>();
    });
    // Has to come before the load, which clears away whatever is not marked persistent.
    t.runtime->dontDestroyOnLoad(stays->gameObject());
    stays->startRoutine("tick", stays->tick());
    Ref<Life> refStays(stays), refGoes(goes);
    Ref<GameObject> refObj(goes->gameObject());
    t.frames(1);
    // load only accepts the request here; the test steps a frame before it looks at the new scene.
    ASSERT_TRUE(t.runtime->scenes().load("Second"));
    t.frames(1);
    EXPECT_EQ(t.runtime->scenes().activeName(), "Second");
    EXPECT_FALSE(refGoes);
    EXPECT_FALSE(refObj);
    ASSERT_TRUE(refStays);
    EXPECT_EQ(t.runtime->find("SOUND"), &stays->gameObject());
    int updates = stays->updates, ticks = stays->ticks;
    t.seconds(1);
    EXPECT_GT(stays->updates, updates);
    // A second holds ten waits of 0.1 s. Nine are asked for, as the routine may be partway through
    // a wait when counting begins.
    EXPECT_GE(stays->ticks, ticks + 9);  // its routine went on across the change
}

TEST(Scenes, LookupIgnoresLetterCaseAndUnknownNamesAreRefused) {
    test::TestRuntime t;
    t.runtime->scenes().add("Level3", [](Scene& s) { s.create("X"); });
    t.runtime->scenes().add("HomeScene", [](Scene& s) { s.create("Y"); });
    struct Case {
        const char* asked;
        const char* found;
    };
    // Only letter case is forgiven: "Level03" does not find "Level3", and an empty name finds
    // nothing.
    for (Case c : {Case{"level3", "Level3"}, Case{"LEVEL3", "Level3"}, Case{"homescene", "HomeScene"},
                   Case{"Level03", nullptr}, Case{"", nullptr}}) {
        SCOPED_TRACE(c.asked);
        // Gives the name as it was registered, not as it was asked for, or an empty result when
        // there is no match.
        auto r = t.runtime->scenes().resolve(c.asked);
        if (c.found) {
            ASSERT_TRUE(r);
            EXPECT_EQ(*r, c.found);
        } else {
            EXPECT_FALSE(r);
            EXPECT_FALSE(t.runtime->scenes().load(c.asked));
        }
    }
    // Takes effect without stepping a frame, and the active name is again the registered spelling.
    t.runtime->loadSceneNow("homescene");
    EXPECT_EQ(t.runtime->scenes().activeName(), "HomeScene");
}

TEST(Scenes, AsyncLoadHoldsActivationUntilAllowed) {
    test::TestRuntime t;
    bool woke = false;
    struct Flag : Behaviour {
        bool* woke = nullptr;
        void awake() override { *woke = true; }
    };
    // The pointer is set after addComponent has returned, so awake must not run until the scene
    // has been built; it would write through null otherwise.
    t.runtime->scenes().add("Level1", [&](Scene& s) { s.create("A").addComponent<Flag>().woke = &woke; });
    t.scene("Loading", [](Scene& s) { s.create("Bar"); });
    auto op = t.runtime->scenes().loadAsync("level1");
    ASSERT_TRUE(op);
    // However many frames pass, progress waits at 0.9 and the old scene stays active until
    // activation is allowed.
    t.frames(30);
    EXPECT_FALSE(woke);
    EXPECT_FALSE(op->isDone);
    EXPECT_NEAR(op->progress, 0.9f, 1e-6);
    EXPECT_EQ(t.runtime->scenes().activeName(), "Loading");
    op->allowSceneActivation = true;
    t.frames(1);
    EXPECT_TRUE(woke);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(t.runtime->scenes().activeName(), "Level1");
}

// With two runtimes alive, a behaviour of the first one's scene runs its routines on that
// runtime, not on the last one made; while its scene is being built it has no live runtime,
// only the one the scene is built for.
TEST(Scenes, ABehaviourReachesTheRuntimeOfItsOwnScene) {
    test::TestRuntime first;
    Life* life = nullptr;
    // Starts out non-null, so finding null later proves that the builder ran and got that answer.
    Runtime* liveWhileBuilt = &*first;
    Runtime* builtFor = nullptr;
    first.scene("S", [&](Scene& s) {
        life = &s.create("Life").addComponent<Life>();
        liveWhileBuilt = life->liveRuntime();
        builtFor = s.builtFor();
        // Asking for routines must work even now, with no live runtime, and counts none.
        EXPECT_EQ(life->runningRoutines("tick"), 0);
    });
    EXPECT_EQ(liveWhileBuilt, nullptr);
    EXPECT_EQ(builtFor, &*first);
    test::TestRuntime second;  // now the last one made
    // Fatal on failure, because the routine started next would otherwise run on the wrong runtime
    // and make the tick counts meaningless.
    ASSERT_EQ(&life->runtime(), &*first);
    life->startRoutine("tick", life->tick());
    second.seconds(1);
    EXPECT_EQ(life->ticks, 0) << "the other runtime's frames must not run it";
    // The same second on the scene's own runtime does advance the routine, so the zero above was
    // not caused by a routine that failed to start.
    first.seconds(1);
    EXPECT_GE(life->ticks, 9);
    EXPECT_EQ(life->runningRoutines("tick"), 1);
}

}  // namespace
}  // namespace ml
