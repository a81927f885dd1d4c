/*
 * Measures the straight-line distance from both trains to the station at the static index
 * NextStation and shows it on the label and bars. start() resets that index and sets each bar's
 * maximum from its train's distance to station 0. Train_NextStation then moves the index on as the
 * journey proceeds.
 */
#include "trackside/Station_Distance_Count.h"

#include <cmath>
#include <string>

#include "platform/Math.h"
#include "state/GameManager.h"

namespace ml {

namespace {
float between(const GameObject& a, const GameObject& b) {
    return distance(a.transform().position(), b.transform().position());
}
}  // namespace

std::string Station_Distance_Count::metres(float d) {
    // A cast alone would cut 99.7 to 99; rounding first gives "100 mtr".
    return std::to_string(static_cast<long long>(std::round(d))) + " mtr";
}

GameObject* Station_Distance_Count::nextStation() const {
    if (NextStation < 0 || NextStation >= static_cast<int>(Station.size())) return nullptr;
    return Station[static_cast<std::size_t>(NextStation)].get();
}

void Station_Distance_Count::start() {
    // The static counters outlive a scene, so each start has to reset them.
    NextStation = 0;
    TotalStation = static_cast<int>(Station.size());
    // A scene without stations or trains leaves the bars alone rather than failing.
    GameObject* first = Station.empty() ? nullptr : Station[0].get();
    if (first && PlayerTrain && playerSlider) playerSlider->maxValue = between(*first, *PlayerTrain);
    if (first && AiTrain && AiSlider) AiSlider->maxValue = between(*first, *AiTrain);
}

void Station_Distance_Count::update() {
    if (Distance_TXT) {
        if (GameObject* next = nextStation()) {
            if (PlayerTrain) {
                distance1 = between(*next, *PlayerTrain);
                // With a maximum of 800 and 300 still to run, the bar stands at 500.
                if (playerSlider) playerSlider->setValue(playerSlider->maxValue - distance1);
            }
            if (AiTrain) {
                distance2 = between(*next, *AiTrain);
                if (AiSlider) AiSlider->setValue(AiSlider->maxValue - distance2);
            }
            Distance_TXT->setText(metres(distance1));
        }
    }
    if (LVL_XP_TXT) LVL_XP_TXT->setText(std::to_string(GameManager::Lvl_XP));
}

}  // namespace ml
