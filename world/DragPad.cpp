/*
 * Feeds drags and held arrow keys to the bindings as start, axis and end calls. Pointer events
 * arrive through a single hook in the UI system, claimed in onEnable(), while keys are polled in
 * update().
 */
#include "world/DragPad.h"

#include "platform/GameObject.h"
#include "platform/Runtime.h"

namespace ml {

void DragPad::onEnable() {
    // The lambda checks this reference before each call, since the hook can outlast the pad.
    Ref<DragPad> self(this);
    hookOwner_ = this;
    runtime().ui().onWorldPointer = [self](const PointerEvent& e) {
        if (self) self->pointer(e);
    };
}

// Runs on disable and again on destroy; the second call finds the ownership already cleared and
// stops.
void DragPad::release() {
    // Only our own hook: a pad of a later scene may have taken the driving view over.
    finger_ = -1;
    if (hookOwner_ != this) return;
    hookOwner_ = nullptr;
    runtime().ui().onWorldPointer = nullptr;
}

void DragPad::onDisable() {
    release();
}
void DragPad::onDestroy() {
    release();
}

void DragPad::update() {
    const Input& in = runtime().input();
    const float dir = (in.getKey(Key::Right) ? 1.0f : 0.0f) - (in.getKey(Key::Left) ? 1.0f : 0.0f);
    // With both arrows down the direction cancels to 0, yet the key drag stays open.
    const bool held = in.getKey(Key::Left) || in.getKey(Key::Right);
    if (held && !keyLook_) {
        keyLook_ = true;
        for (auto& b : bindings)
            if (live(b) && b.onDragStart) b.onDragStart();
    }
    if (!held && keyLook_) {
        keyLook_ = false;
        for (auto& b : bindings)
            if (live(b) && b.onDragEnd) b.onDragEnd();
    }
    const float h = dir * keyAxisPerSecond * runtime().time().deltaTime;
    if (h == 0) return;
    for (auto& b : bindings)
        if (live(b) && b.onAxis) b.onAxis(h, 0);
}

// Judged afresh at every call, so a camera change during a drag redirects the next axis values.
bool DragPad::live(const Binding& b) const {
    if (!b.whileLookingThrough) return true;
    Camera* c = b.whileLookingThrough.get();
    return c->enabled && c->gameObject().activeInHierarchy();
}

void DragPad::pointer(const PointerEvent& e) {
    using P = PointerEvent::Phase;
    if (e.phase == P::Down) {
        if (finger_ >= 0) return;  // one finger steers the view
        finger_ = e.id;
        last_ = e.position;
        for (auto& b : bindings)
            if (live(b) && b.onDragStart) b.onDragStart();
        return;
    }
    if (e.id != finger_) return;
    if (e.phase == P::Move) {
        Vec2 d = e.position - last_;
        last_ = e.position;
        if (unitsPerAxis <= 0) return;
        // With 20 units per axis, a move of 40 right and 10 down gives 2 and -0.5.
        float h = d.x / unitsPerAxis, v = -d.y / unitsPerAxis;  // screen y grows downward
        for (auto& b : bindings)
            if (live(b) && b.onAxis) b.onAxis(h, v);
        return;
    }
    // Any phase other than Down or Move ends the drag and frees the pad for another finger.
    finger_ = -1;
    for (auto& b : bindings)
        if (live(b) && b.onDragEnd) b.onDragEnd();
}

}  // namespace ml
