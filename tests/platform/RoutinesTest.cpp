// Timed routines, delayed and repeating calls, and the time scale.
#include <gtest/gtest.h>

#include "platform/Behaviour.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// Trace entries carry the frame number, so tests can tell in which frame a routine began and
// resumed, not only that it did.
struct Probe : Behaviour {
    std::vector<std::string> trace;
    std::uint64_t frameAt(const char*) const { return rt().time().frameCount; }

    // The tag is taken by value on purpose: the coroutine keeps its own copy, while a reference to
    // the caller's temporary would dangle after the first wait.
    Routine steps(std::string tag, double seconds) {
        trace.push_back(tag + ":begin@" + std::to_string(rt().time().frameCount));
        co_await wait(seconds);
        trace.push_back(tag + ":end@" + std::to_string(rt().time().frameCount));
    }
    Routine oneFrame(std::string tag) {
        trace.push_back(tag + ":begin@" + std::to_string(rt().time().frameCount));
        co_await nextFrame();
        trace.push_back(tag + ":end@" + std::to_string(rt().time().frameCount));
    }
    // Each trace entry stands for one completed wait of 0.1 s, so counting entries shows how long
    // a copy stayed alive.
    Routine forever(std::string tag) {
        for (;;) {
            co_await wait(0.1);
            trace.push_back(tag);
        }
    }
};

struct Fixture {
    test::TestRuntime t;
    Probe* a = nullptr;
    Probe* b = nullptr;
    Fixture() {
        t.scene("S", [this](Scene& s) {
            a = &s.create("A").addComponent<Probe>();
            b = &s.create("B").addComponent<Probe>();
        });
        // Frame 1 is used up here, so whatever a test does next happens from frame 2 on.
        t.frames(1);
    }
    int count(const Probe& p, const std::string& s) const {
        return static_cast<int>(std::count(p.trace.begin(), p.trace.end(), s));
    }
};

TEST(Routines, RunAtOnceToTheFirstWaitAndNeverResumeInTheFrameThatStartedIt) {
    // A routine started from inside a frame (by an update) and from between frames.
    struct Starter : Behaviour {
        Probe* p = nullptr;
        double seconds = 0;
        bool useNextFrame = false;
        bool done = false;
        void update() override {
            if (done) return;
            // Set before starting, so later frames do not start the routine again and the trace
            // keeps one begin and one end.
            done = true;
            if (useNextFrame)
                p->startRoutine("r", p->oneFrame("r"));
            else
                p->startRoutine("r", p->steps("r", seconds));
        }
    };
    struct Case {
        const char* name;
        double seconds;
        bool nextFrame;
    };
    // wait(0) is due at once and wait(1e-9) is far shorter than a frame. Only the rule against
    // resuming in the starting frame puts their end in frame 3.
    for (Case c : {Case{"wait(0)", 0.0, false}, Case{"nextFrame", 0.0, true}, Case{"wait(tiny)", 1e-9, false}}) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto& s = f.a->gameObject().addComponent<Starter>();
        s.p = f.b;
        s.seconds = c.seconds;
        s.useNextFrame = c.nextFrame;
        f.t.frames(1);  // frame 2: the starter's first update starts the routine, before step 5
        ASSERT_EQ(f.b->trace.size(), 1u);
        EXPECT_EQ(f.b->trace[0], "r:begin@2");
        f.t.frames(1);
        ASSERT_EQ(f.b->trace.size(), 2u);
        EXPECT_EQ(f.b->trace[1], "r:end@3");
    }
}

TEST(Routines, WaitEndsAtTheFirstFramePastItsTarget) {
    Fixture f;
    f.a->startRoutine("r", f.a->steps("r", 0.5));
    // 29/60 is about 0.483 s, still short of the target.
    f.t.frames(29);  // 29/60 s
    EXPECT_EQ(f.a->trace.size(), 1u);
    f.t.frames(1);  // exactly 0.5 s
    // The extra frame allows for rounding: the summed time after 30 frames may fall just below
    // 0.5, in which case the wait ends one frame later.
    f.t.frames(1);
    EXPECT_EQ(f.a->trace.size(), 2u);
}

TEST(Routines, StoppingANameEndsEveryCopyOfItOnThatBehaviourOnly) {
    Fixture f;
    f.a->startRoutine("tick", f.a->forever("a1"));
    f.a->startRoutine("tick", f.a->forever("a2"));  // two independent copies
    f.a->startRoutine("other", f.a->forever("a3"));
    f.b->startRoutine("tick", f.b->forever("b1"));
    EXPECT_EQ(f.a->runningRoutines("tick"), 2);
    // 15 frames contain the ends of two waits, near 0.1 s and 0.2 s, hence two entries for each
    // copy.
    f.t.seconds(0.25);
    EXPECT_EQ(f.count(*f.a, "a1"), 2);
    EXPECT_EQ(f.count(*f.a, "a2"), 2);
    f.a->stopRoutines("tick");
    EXPECT_EQ(f.a->runningRoutines("tick"), 0);
    f.t.seconds(0.5);
    EXPECT_EQ(f.count(*f.a, "a1"), 2);
    EXPECT_EQ(f.count(*f.a, "a2"), 2);
    // 0.75 s has room for seven waits of 0.1 s. Six is asked for, in case the waits slip by a
    // frame.
    EXPECT_GE(f.count(*f.a, "a3"), 6);  // another name on the same behaviour goes on
    EXPECT_GE(f.count(*f.b, "b1"), 6);  // the same name on another behaviour goes on
}

TEST(Routines, TimeScaleZeroFreezesWaitsDelayedAndRepeatingCalls) {
    Fixture f;
    int delayed = 0, repeated = 0;
    f.a->startRoutine("r", f.a->steps("r", 1.0));
    f.a->invoke("once", 1.0, [&] { ++delayed; });
    f.a->invokeRepeating("again", 0.5, 0.5, [&] { ++repeated; });
    // The first repeat falls due at 0.5 s and the next at 1.0 s, so one has run by 0.6 s.
    f.t.seconds(0.6);
    EXPECT_EQ(repeated, 1);
    f.t.runtime->time().timeScale = 0;
    // Frames go on running, but scaled time stands at 0.6 s, so nothing that waits on it comes
    // due.
    f.t.seconds(10);
    EXPECT_EQ(f.t.runtime->time().deltaTime, 0.0f);
    EXPECT_EQ(f.a->trace.size(), 1u);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(repeated, 1);
    EXPECT_TRUE(f.a->isInvoking("once"));
    f.t.runtime->time().timeScale = 1;
    // Scaled time goes from 0.6 s to 1.1 s and passes 1.0 s, where the routine, the delayed call
    // and the second repeat are all due.
    f.t.seconds(0.5);
    EXPECT_EQ(f.a->trace.size(), 2u);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(repeated, 2);
    f.a->cancelInvoke("again");
    f.t.seconds(2);
    EXPECT_EQ(repeated, 2);
    // A delayed call gives up its name once it has run, without being cancelled.
    EXPECT_FALSE(f.a->isInvoking("once"));
}

TEST(Routines, DeactivatingOrDestroyingTheObjectEndsItsRoutinesAndCalls) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        Fixture f;
        int calls = 0;
        f.a->startRoutine("tick", f.a->forever("a"));
        f.a->invokeRepeating("rep", 0.1, 0.1, [&] { ++calls; });
        f.t.seconds(0.25);
        int before = f.count(*f.a, "a");
        int callsBefore = calls;
        if (destroy) {
            // From here on f.a points to a destroyed behaviour and its trace is gone too, so this
            // branch reads only the local counter.
            f.t.runtime->destroy(f.a->gameObject());
            f.t.seconds(1);
            EXPECT_EQ(calls, callsBefore);
        } else {
            f.a->gameObject().setActive(false);
            f.t.seconds(1);
            EXPECT_EQ(f.count(*f.a, "a"), before);
            EXPECT_EQ(f.a->runningRoutines("tick"), 0);
            f.a->gameObject().setActive(true);  // coming back does not restart it
            f.t.seconds(1);
            EXPECT_EQ(f.count(*f.a, "a"), before);
        }
    }
}

TEST(Routines, StartOnAnInactiveObjectIsRefused) {
    Fixture f;
    f.a->gameObject().setActive(false);
    // steps() is evaluated before startRoutine can refuse, so the empty trace also shows that
    // creating a routine runs none of its body.
    f.a->startRoutine("r", f.a->steps("r", 0.1));
    EXPECT_TRUE(f.a->trace.empty());
    EXPECT_EQ(f.a->runningRoutines("r"), 0);
}

TEST(GameTime, FramesAdvanceScaledAndUnscaledTime) {
    test::TestRuntime t;
    t.frames(60);
    EXPECT_NEAR(t.runtime->time().time, 1.0, 1e-9);
    t.runtime->time().timeScale = 0.5f;
    // Another 60 frames at half scale add 0.5 s of scaled time but a full second of unscaled time,
    // giving 1.5 and 2.0. The frame count ignores the scale.
    t.frames(60);
    EXPECT_NEAR(t.runtime->time().time, 1.5, 1e-9);
    EXPECT_NEAR(t.runtime->time().unscaledTime, 2.0, 1e-9);
    EXPECT_FLOAT_EQ(t.runtime->time().deltaTime, 0.5f / 60);
    EXPECT_EQ(t.runtime->time().frameCount, 120u);
}

}  // namespace
}  // namespace ml
