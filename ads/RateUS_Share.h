#pragma once
// Links out of the game: rate it on its store page, share a recommendation,
// open the maker's list of games. Operations for scene-wired buttons.
#include <string>

#include "platform/Behaviour.h"

namespace ml {

class RateUS_Share : public Behaviour {
public:
    void User_RateUS_Click();
    void User_Share_TextURL();
    void shareApp();
    void User_MoreGame_Click();

    // Build settings: the store's page addresses up to and including "id=".
    static std::string appDetailsUrl();
    static std::string developerUrl();
    // "Download <product> from <app-details page><package id>&hl=en".
    static std::string shareTextFor(const std::string& productName, const std::string& packageId);
};

}  // namespace ml
