#pragma once
// The route of journey N (from 0) as the player of a country reads it in a language
// ("LAHORE - MULTAN", "लाहौर - मुल्तान"), from the journey's level file; "" where the file names none.
#include <functional>
#include <string>

namespace ml {

using JourneyRoute = std::function<std::string(int journey, bool india, const std::string& language)>;

}  // namespace ml
