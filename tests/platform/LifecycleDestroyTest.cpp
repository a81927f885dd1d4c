#include <gtest/gtest.h>

#include "platform/Behaviour.h"
#include "support/TestRuntime.h"

namespace ml {
namespace {

// A second copy of a persistent object removes itself while its scene wakes up.
struct SelfRemoving : Behaviour {
    static inline int awoken = 0;
    void awake() override {
        ++awoken;
        rt().destroy(gameObject());
    }
};
struct Neighbour : Behaviour {
    static inline int enabled = 0;
    void onEnable() override { ++enabled; }
};

TEST(Lifecycle, ObjectDestroyedInAwakeDuringSceneLoadGoesSafelyAfterTheWakePass) {
    test::TestRuntime t;
    SelfRemoving::awoken = 0;
    Neighbour::enabled = 0;
    t.scene("S", [](Scene& s) {
        GameObject& o = s.create("copy");
        o.addComponent<SelfRemoving>();
        o.addComponent<Neighbour>();  // on the same object, after the one that removes it
        s.create("other").addComponent<Neighbour>();
    });
    EXPECT_EQ(SelfRemoving::awoken, 1);
    EXPECT_EQ(t->find("copy"), nullptr);
    EXPECT_NE(t->find("other"), nullptr);
    EXPECT_EQ(Neighbour::enabled, 1);  // the removed object's behaviours are not enabled
    t.frames(2);
}

}  // namespace
}  // namespace ml
