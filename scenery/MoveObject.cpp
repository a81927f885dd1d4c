#include "scenery/MoveObject.h"

#include "platform/Runtime.h"

namespace ml {

void MoveObject::onEnable() {
    // On the first activation start() adds a second copy; both set Move in step.
    startRoutine("Delay_Move", Delay_Move());
}

void MoveObject::start() {
    st = transform().localPosition.x;
    if (Left)
        end = st + Distance;
    else if (right)
        end = st - Distance;
    startRoutine("Delay_Move", Delay_Move());
}

Routine MoveObject::Delay_Move() {
    Move = false;
    co_await wait(delay_Time);
    Move = true;
    co_await wait(delay_Time);
    startRoutine("Delay_Move", Delay_Move());
}

void MoveObject::update() {
    Vec3 p = transform().localPosition;
    Vec3 target{Move ? st : end, p.y, p.z};
    transform().localPosition = lerp(p, target, runtime().time().deltaTime * Speed);
}

}  // namespace ml
