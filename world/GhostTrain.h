#pragma once
// The ghost of the best run: a see-through train beside the real one that runs the
// journey as the best run went. It follows the route's waypoints by the same law as
// the player's train, with the recorded speed and turns, so it is where the best run
// was at each moment of game time. It has no trigger volume: no marker, signal or
// score ever hears of it. Its place also shows as a mark on the route progress bar.
// It stays away when the "GHOST" setting is 0, when no best run is stored for this
// journey and country, and during a replay.
#include <cstdint>
#include <string>
#include <vector>

#include "journey/RunRecord.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace ml {

class GhostTrain : public Behaviour {
public:
    // Sideways from the line, so that it never shares the real train's place.
    static constexpr float kOffset = 5.0f;

    Ref<GameObject> playerTrain;
    Ref<Slider> progressBar;          // the player's route progress bar
    Ref<RectTransform> marker;        // the ghost's mark over it
    float barLeft = 0, barWidth = 0;  // where the bar's track lies in the mark's parent

    void start() override;
    void update() override;

    bool running() const { return running_; }
    // Metres along the line, the ghost's and the real train's.
    float travelled() const { return travelled_; }

private:
    void follow(float dt, int speed, const TurnFlags& flags);
    void showMarker();
    RunRecord run_;
    std::string route_;
    std::vector<std::vector<Ref<GameObject>>> arrays_;  // by TrainPath
    double startedAt_ = 0;
    std::size_t nextSpeed_ = 0, nextTurn_ = 0;
    int speed_ = 0;
    std::uint8_t flags_ = 0;
    int currentPoint_ = 0;
    float travelled_ = 0, playerTravelled_ = 0;
    Vec3 playerLast_{};
    bool running_ = false;
};

}  // namespace ml
