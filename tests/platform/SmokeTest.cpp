/*
 * A minimal check that a routine runs to its first wait as soon as it is started and resumes once
 * the time has passed.
 */
#include <gtest/gtest.h>

#include "platform/Behaviour.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

struct Counter : Behaviour {
    int updates = 0;
    std::vector<std::string> trace;
    void start() override { trace.push_back("start"); }
    void update() override { ++updates; }
    Routine waitForTwo() {
        trace.push_back("begin");
        co_await wait(2.0);
        trace.push_back("end");
    }
};

TEST(RuntimeSmoke, RoutineRunsToFirstWaitAtOnceAndResumesLater) {
    test::TestRuntime t;
    Counter* c = nullptr;
    t.scene("S", [&](Scene& s) { c = &s.create("obj").addComponent<Counter>(); });
    // This frame gets start() out of the way, so that "begin" is the newest entry afterwards.
    t.frames(1);
    c->startRoutine("waitForTwo", c->waitForTwo());
    EXPECT_EQ(c->trace.back(), "begin");
    t.seconds(1.9);
    EXPECT_EQ(c->trace.back(), "begin");
    // 1.9 + 0.2 = 2.1 s, just past the wait of 2 s.
    t.seconds(0.2);
    EXPECT_EQ(c->trace.back(), "end");
}

}  // namespace
}  // namespace ml
