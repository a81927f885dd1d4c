#pragma once
// Where a passenger coach's doors are, in the coach's own frame (the origin is the track
// centre at waypoint height, midway along the coach, +Z ahead): the coach's shape, its door
// leaves and the passengers who board all take them from here.
#include <array>

namespace ml::mesh {

inline constexpr float kCoachDoorWidth = 1.0f;  // one leaf, along the coach
inline constexpr float kCoachDoorSill = 1.82f;  // the floor of the doorway above the origin
inline constexpr float kCoachDoorTop = 3.8f;    // the doorway's top above the origin
inline constexpr float kCoachHalfWidth = 1.5f;  // the body side's face, either side of the centre
inline constexpr float kCoachDoorInset = 1.1f;  // a door's centre from its end of the coach

// The centres (z) of the doors along one side of a coach of this length; both sides alike.
inline constexpr std::array<float, 2> coachDoorCentres(float coachLength) {
    return {-(coachLength / 2 - kCoachDoorInset), coachLength / 2 - kCoachDoorInset};
}

// How far a leaf slides when open: its own width and a hand's breadth, towards the coach's middle.
inline constexpr float kCoachDoorSlide = kCoachDoorWidth + 0.1f;

}  // namespace ml::mesh
