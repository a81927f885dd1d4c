#pragma once
// The stop-distance card of the driving HUD: over the last 200 m before a platform's stop
// mark it counts the metres left to the front of the train ("STOP MARK 37 m", tenths in the
// last 10 m, "PAST 2.4 m" once over it), and during the stop it shows the verdict
// (journey/StopJudge.h). Hidden the rest of the time.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/ui/Label.h"

namespace ml {

class StationStopPoint;

class StopDistanceHud : public Behaviour {
public:
    static constexpr float kShownFrom = 200;   // metres before the mark
    static constexpr double kVerdictFor = 10;  // seconds: the length of a station stop

    Ref<GameObject> card;
    Ref<Label> label;

    void start() override;
    void update() override;

    // "STOP MARK 37 m", "STOP MARK 4.2 m", "ON THE MARK", "PAST 2.4 m" for a front `metres`
    // past the mark (negative: short of it).
    static std::string approachText(float metres);

private:
    std::vector<Ref<StationStopPoint>> points_;
    Ref<GameObject> train_;
    int verdictsSeen_ = 0;
    double verdictAt_ = -1;
    void show(const std::string& text, bool warn);
};

// Adds the card (named "stopDistance", its label "stopDistanceLbl") to the level HUD's canvas
// at hudStopDistancePlace().
void addStopDistanceHud(Scene& scene, GameObject& canvas);

}  // namespace ml
