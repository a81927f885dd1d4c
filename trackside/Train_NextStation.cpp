/*
 * Raises the shared station index by one as the player's train enters, up to the last: with
 * TotalStation 4 it stays at 3.
 */
#include "trackside/Train_NextStation.h"

#include "trackside/Station_Distance_Count.h"
#include "trackside/TrackContext.h"

namespace ml {

void Train_NextStation::onTriggerEnter(GameObject& other) {
    if (!trackside::isPlayerTrain(other)) return;
    if (Station_Distance_Count::NextStation < Station_Distance_Count::TotalStation - 1)
        Station_Distance_Count::NextStation += 1;
}

}  // namespace ml
