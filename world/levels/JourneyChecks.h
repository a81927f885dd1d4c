#pragma once
// Whole-journey checks of a level that is valid part by part: can a player who
// obeys every rule drive it from the start to the finish on its route?
//
//  - every siding (the branch not taken at a junction) ends the journey with a
//    "GameOver" marker before its buffer stop;
//  - the turn windows are only those the compiler places for the junctions (a
//    window marker of the file would open or close them out of turn);
//  - the computer trains are addressed in order: the controller acts on one
//    train at a time and only an "AITrainStop" moves it on to the next, so each
//    train's start and the signal it clears must fall while it is the current
//    one, and its start must come before that signal (or the player waits forever);
//  - every station stop and junction lies between the train's start and the end
//    point, and no minimum speed is in force at a stop or a red signal.
#include <string>
#include <vector>

#include "world/levels/LevelFile.h"

namespace ml {

// True when the journey can be driven; otherwise appends messages to `errors`.
bool checkWholeJourney(const LevelDef& level, std::vector<std::string>& errors);

}  // namespace ml
