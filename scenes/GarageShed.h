#pragma once
// The train in 3-D on the home screen and in the garage: the selected engine on a turntable in
// an engine shed, lit, turning slowly by itself (standing still under calmer motion) and by a
// drag on the view; a change of train rolls the old engine off the deck and the new one on.
// What the upgrades bought shows on the engine: an owned engine has its lamps lit (an electric
// its pantograph up), a diesel with kPlumeUpgrades or more upgrades runs with exhaust rising.
// While neither the home screen nor the garage shows, the shed is put away and the painted
// backdrop stands behind the panels again.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/ui/ScrollArea.h"

namespace ml {

class GarageShed : public Behaviour {
public:
    static constexpr float kTurnDegreesPerSecond = 12;
    static constexpr float kDragDegreesPerUnit = 0.35f;  // a drag across the whole width: a turn and a quarter
    static constexpr double kResumeAfterDrag = 2.5;      // seconds before the turning starts again
    static constexpr double kSwapSeconds = 0.9;          // one engine off the deck, the next on
    static constexpr int kPlumeUpgrades = 6;

    Ref<GameObject> view;    // the shed, its turntable and the engine (shown or put away)
    Ref<GameObject> deck;    // turns
    Ref<GameObject> engine;  // on the deck; carries the engine's mesh renderer
    Ref<GameObject> headLamp, plume;
    Ref<GameObject> camera;
    Ref<GameObject> home, garage, backdrop;
    std::vector<Ref<GameObject>> pictures;  // the 2-D train pictures this view stands in for

    // The shed's objects in `s` and the behaviour that drives them, wired to the home scene's
    // panels (by their names) and its main camera.
    static GarageShed& build(Scene& s);

    void update() override;

    std::vector<Ref<ScrollArea>> strips;  // the pages' drags (the home screen's, the garage's)

    // A drag on the view: `units` of the reference layout to the right.
    void drag(float units);

    // The train number (1 to 6) on the deck, 0 before the first frame.
    int shownTrain() const { return shown_; }
    float deckYaw() const { return yaw_; }
    bool showing() const;

private:
    int wanted() const;
    void dress(int train);
    void frame(bool inGarage, float dt);
    void followStrips();

    int shown_ = 0, next_ = 0, dressed_ = -1;
    float yaw_ = 240;  // the engine three-quarters on, its nose to the left
    double swapStarted_ = -1, draggedAt_ = -1e9;
    bool cameraPlaced_ = false;
    std::vector<float> stripAt_;
    float swapSign_ = 1;
};

}  // namespace ml
