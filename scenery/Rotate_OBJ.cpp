/*
 * Turns its object by a fixed angle each frame, while an optional routine flips the direction
 * flags that update() reads.
 */
#include "scenery/Rotate_OBJ.h"

#include "platform/Runtime.h"

namespace ml {

void Rotate_OBJ::start() {
    DelayTime = runtime().random().range(2, 5);  // 2, 3 or 4
    if (Random_Rotation) startRoutine("Circle_LeftRight", Circle_LeftRight());
}

void Rotate_OBJ::update() {
    Vec3 axis;
    if (Rot_Z)
        axis = {0, 0, 1};
    else if (Rot_Y)
        axis = {0, 1, 0};
    else if (Rot_X)
        axis = {1, 0, 0};
    else
        return;
    // Left wins when both flags are set; with neither, the object stands still.
    float angle = Left ? Speed : (right ? -Speed : 0.0f);
    if (angle == 0) return;
    transform().rotate(axis * angle);
}

Routine Rotate_OBJ::Circle_LeftRight() {
    co_await wait(DelayTime);
    DelayTime = runtime().random().range(2, 5);
    if (Left) {
        Left = false;
        right = true;
    } else {
        // With neither flag set, the first swap lands here and starts the object turning.
        Left = true;
        right = false;
    }
    startRoutine("Circle_LeftRight", Circle_LeftRight());
}

}  // namespace ml
