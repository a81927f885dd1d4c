#pragma once
// A station's platform and buildings by its design (StationDesign.h), and the passengers who
// wait to board at a stop. All are children of the station object, which stands on the track
// at the platform's middle facing the way the line runs.
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "world/levels/LevelFile.h"

namespace ml::levels {

// The platform, the design's furniture and building. `pick` varies the wall colour and,
// for a town station, the building.
void addStationBuildings(Scene& s, GameObject& station, const StationDef& st, StationDesign design, unsigned pick);

// The waiting passengers and their StationBoarding behaviour on `station`: a few figures
// near where the coaches' doors will stand when the train halts as `stand` says.
struct TrainStand {
    float frontAt = 0;  // the front of the train, metres past the station's middle
    float engineLength = 16, coachLength = 22, coupling = 0.8f;
    int coaches = 3;
};
void addWaitingPassengers(Scene& s, GameObject& station, const StationDef& st, StationDesign design, GameObject* train,
                          GameObject& stopPoint, const TrainStand& stand, int seed);

// How many figures wait at a stop of each design (a halt's few, a terminus's crowd).
int waitingPassengers(StationDesign design);

}  // namespace ml::levels
