/*
 * Advances the static index that Station_Distance_Count measures to.
 */
#include "trackside/Train_NextStation.h"

#include "trackside/Station_Distance_Count.h"

namespace ml {

namespace {
bool isPlayerTrain(const GameObject& other) {
    return other.name() == "Train";
}
}  // namespace

void Train_NextStation::onTriggerEnter(GameObject& other) {
    if (!isPlayerTrain(other)) return;
    // Stops at the last station: with 4 of them the index climbs to 3 and stays there.
    if (Station_Distance_Count::NextStation < Station_Distance_Count::TotalStation - 1)
        Station_Distance_Count::NextStation += 1;
}

}  // namespace ml
