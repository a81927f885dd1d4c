#pragma once
// The home screen's card of the weekly challenge (state/WeeklyChallenge.h): this week's
// journey and difficulty with the player's best there, and SHARE, which sends the best
// run of it as a link (`#run=`, docs/editor.md) that races its ghost.
#include <string>

#include "scenes/UiLayout.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/Label.h"

namespace ml {

class WeeklyChallengeCard : public Behaviour {
public:
    // The game's page that a shared link opens; the browser build puts its own address here.
    static inline std::string linkBase = "https://play.example.com/mainline/index.html";

    Ref<Label> journeyLine, difficultyLine, bestLine;

    void update() override;
    // Shares the best run of this week's journey on its difficulty, or says there is none yet.
    void share();
    // The link of `runText` (a run's base64): linkBase + "#run=" + base64url.
    static std::string runLink(const std::string& runText);

    // The card's layout: at the right under FREE XP and its countdown, clear of PLAY, the
    // train and the full-screen prompt at the left edge of the browser build.
    static UiNode layout();
};

}  // namespace ml
