#pragma once
// A frame whose wide content a finger drags sideways and flings, as a phone's lists do.
// The frame (this object) must take touches; `content` is the strip inside it, wider than
// the frame, and the strip always covers the frame. A touch that starts on a key in the
// strip and travels sideways past kSlop becomes a drag: the key lets go without a click.
// After the finger lifts, the strip coasts on and slows down.
#include <functional>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace ml {

class ScrollArea final : public Behaviour {
public:
    static constexpr float kSlop = 16;        // reference units of travel before a touch drags
    static constexpr float kFriction = 3.5f;  // a fling's speed falls by e in 1 / kFriction s
    static constexpr float kMinSpeed = 20;    // units per second: slower than this, it stops

    Ref<RectTransform> content;
    // A player's drag begins (an automatic scroll of the content should stop).
    std::vector<std::function<void()>> onDragStart;

    bool dragging() const { return dragging_; }
    float velocity() const { return velocity_; }
    // Moves the content by dx, as far as it still covers the frame; returns the move made.
    float scrollBy(float dx);
    // Stops a fling (the content is about to be moved by other means).
    void stop() { velocity_ = 0; }

    // The UI system's side: a finger's x in reference units, at `time` seconds on the front
    // end's clock (0: not known, the frame's time is taken). Several moves may come in one
    // frame, so the speed is measured from the events' own times where they have them.
    void beginDrag(float x, double time = 0);
    void dragTo(float x, double time = 0);
    void endDrag(double time = 0);

    void update() override;

private:
    bool dragging_ = false;
    float lastX_ = 0;    // the finger at the last move
    float sampleX_ = 0;  // and where it was at lastTime_, the frame of the last speed sample
    double lastTime_ = 0;
    double lastMoveTime_ = 0;
    bool eventTimes_ = false;  // the times come from the events
    float velocity_ = 0;
};

}  // namespace ml
