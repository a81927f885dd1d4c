#pragma once
// A computer train's look: its coaches wear the country's other livery, so that a passing train
// reads apart from the player's own; its engine is one of the country's diesels in the level's
// colour for that train.
#include <vector>

#include "platform/GameObject.h"

namespace ml {

// The coach paints the player's train does not wear.
extern const char* const kIndiaOtherCoachPaint;
extern const char* const kPakistanOtherCoachPaint;

// `engineBody` and `coaches` carry the engine's and the coaches' mesh renderers.
void dressComputerTrain(GameObject& engineBody, const std::vector<GameObject*>& coaches, bool india, Color paint);

}  // namespace ml
