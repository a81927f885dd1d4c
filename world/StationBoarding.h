#pragma once
// The passengers waiting on a stop's platform. They show once the player's train is near;
// when it stands in the platform its doors on this side open, each passenger walks to the
// nearest doorway and steps in; the doors shut when all are aboard or the train moves off.
// A passenger left behind by a train that leaves early stays on the platform.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "trackside/StationStopPoint.h"

namespace ml {

class StationBoarding : public Behaviour {
public:
    Ref<GameObject> train;                    // the player's train (its TrainDoors)
    Ref<StationStopPoint> stop;               // this station's stop
    std::vector<Ref<GameObject>> passengers;  // figures, children of the station object
    int side = -1;                            // the platform's side of the line: -1 left, +1 right
    float halfLength = 60;                    // half the platform's length
    float platformTop = 1;                    // the walking surface above the station's origin

    static constexpr float kShowWithin = 350;  // metres from the train at which they show
    static constexpr float kWalkSpeed = 2;     // metres a second, as the station's walkers
    static constexpr float kStagger = 0.6f;    // seconds between one passenger setting off and the next

    int waiting() const;  // passengers not yet aboard
    void update() override;

private:
    enum class Step { Waiting, Walking, Boarding, Aboard };
    struct Walk {
        Step step = Step::Waiting;
        Vec3 doorway{}, kerb{};  // world: the sill, and the platform's edge in front of it
        float boardingFor = 0;
    };
    void departed();
    bool called_ = false, departed_ = false, closed_ = false;
    double openedAt_ = -1, lastAboardAt_ = -1;
    std::vector<Walk> walks_;
};

}  // namespace ml
