/*
 * Fills the weekly challenge card and shares the player's best run of that challenge as a link.
 * Both update() and share() work out the challenge afresh from the UTC clock, so the card moves on
 * by itself when the week changes and no challenge is stored here. The layout leaves the journey
 * and best labels empty, and update() writes their text.
 */
#include "content/WeeklyChallengeCard.h"

#include "content/UiStyle.h"
#include "journey/BestRun.h"
#include "platform/Runtime.h"
#include "state/Difficulty.h"
#include "state/PersonalBests.h"
#include "state/SaveKeys.h"
#include "state/WeeklyChallenge.h"

namespace ml {

namespace {
WeeklyChallenge thisWeek() {
    return WeeklyChallenge::forUtcTicks(rt().clock().nowUtcTicks());
}
}  // namespace

void WeeklyChallengeCard::update() {
    const WeeklyChallenge c = thisWeek();
    // The journey index counts from 0 and is shown from 1: index 4 reads "Journey 5".
    if (journeyLine)
        journeyLine->setText("Journey " + std::to_string(c.journey + 1) + ", " + Difficulty::name(c.difficulty));
    if (bestLine)
        bestLine->setText(PersonalBests::cardLine(PersonalBests::read(SaveKeys::isIndia(), c.journey, c.difficulty)));
}

std::string WeeklyChallengeCard::runLink(const std::string& runText) {
    std::string data = runText;
    // Turns base64 into its URL-safe form, since '+', '/' and '=' can be altered or escaped in a
    // link: "ab+/cQ==" becomes "ab-_cQ".
    for (char& ch : data) ch = ch == '+' ? '-' : ch == '/' ? '_' : ch;
    while (!data.empty() && data.back() == '=') data.pop_back();
    return linkBase + "#run=" + data;
}

void WeeklyChallengeCard::share() {
    const WeeklyChallenge c = thisWeek();
    SettingsStore& store = rt().store();
    auto run = BestRun::load(store, c.journey, store.getInt(SaveKeys::kTrainType), c.difficulty);
    const std::string what = "journey " + std::to_string(c.journey + 1) + " on " + Difficulty::name(c.difficulty);
    // No best run that reads well for this journey, country and difficulty: say what to complete
    // and share nothing.
    if (!run) {
        rt().device().showToast("Complete " + what + " to share your run");
        return;
    }
    rt().device().shareText("Mainline: this week's challenge",
                            "Race my run of " + what + " in Mainline: " + runLink(run->toText()));
}

UiNode WeeklyChallengeCard::layout() {
    using namespace style;
    UiNode card;
    card.name = "weeklyCard";
    card.kind = UiKind::Panel;
    card.place = at(kTop, {-400, 316}, {250, 214});
    card.sprite = kCardSprite;
    card.color = kPanel;
    card.children = {
        label("weeklyTitle", at(kTop, {0, 8}, {236, 34}), "THIS WEEK", 24, kGold),
        label("weeklyJourney", at(kTop, {0, 44}, {236, 32}), "", 22),
        label("weeklyBest", at(kTop, {0, 78}, {236, 32}), "", 20, kMuted),
        button("weeklyShareBtn", at(kBottom, {0, -12}, {200, 72}), "SHARE RUN", kBlue, 24),
    };
    return card;
}

}  // namespace ml
