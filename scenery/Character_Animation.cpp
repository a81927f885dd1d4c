#include "scenery/Character_Animation.h"

#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/render/Animation.h"

namespace ml {

void Character_Animation::start() {
    s = transform().localScale.z;
    const char* clip = "idle";
    bool walk = false;
    if (Setting)
        clip = "sitting";
    else if (Setting_Talk)
        clip = "sit_talk";
    else if (Idle)
        clip = "idle";
    else if (Stand_Talk)
        clip = "talk";
    else if (Mitting)
        clip = "meeting";
    else if (Phone_Talk)
        clip = "talk_on_phone";
    else if (Walk) {
        clip = "walking";
        walk = true;
    }
    if (auto* anim = gameObject().getComponent<Animation>()) anim->play(clip);
    if (walk) startRoutine("waitFor_Walk", waitFor_Walk());
}

void Character_Animation::update() {
    // Only Walk is tested here: a walker whose pose rule picked an earlier clip
    // keeps walking forward and never turns (no "waitFor_Walk" runs).
    if (!Walk) return;
    float step = kWalkSpeed * runtime().time().deltaTime;
    transform().translate({0, 0, isForward ? step : -step});
    // A negative z scale mirrors the figure so that it faces the way it walks.
    transform().localScale = {s, s, isForward ? s : -s};
}

Routine Character_Animation::waitFor_Walk() {
    // Whole seconds 7, 8 or 9: the platform's draw excludes its upper bound.
    co_await wait(runtime().random().range(7, 10));
    isForward = !isForward;
    startRoutine("waitFor_Walk", waitFor_Walk());
}

}  // namespace ml
