/*
 * Shows the current week's journey, difficulty and best result on a card, and shares the stored
 * run as a link. layout() leaves three of the labels empty, and update() writes them through the
 * label refs, passing over a ref that is not set. The challenge is worked out from the UTC clock
 * on each update and each share, so no copy of it can go stale when the week changes.
 */
#include "scenes/WeeklyChallengeCard.h"

#include <cstdio>

#include "scenes/UiStyle.h"
#include "journey/BestRun.h"
#include "platform/Runtime.h"
#include "state/Difficulty.h"
#include "state/PersonalBests.h"
#include "state/SaveKeys.h"
#include "state/WeeklyChallenge.h"

namespace ml {

namespace {
WeeklyChallenge thisWeek(Runtime& runtime) {
    return WeeklyChallenge::forUtcTicks(runtime.clock().nowUtcTicks());
}
}  // namespace

void WeeklyChallengeCard::update() {
    const WeeklyChallenge c = thisWeek(runtime());
    // Journeys count from 0 in the data and from 1 on screen: journey 0 reads "Journey 1".
    if (journeyLine) journeyLine->setText("Journey " + std::to_string(c.journey + 1));
    if (difficultyLine) difficultyLine->setText(Difficulty::name(c.difficulty));
    if (bestLine) {
        const PersonalBests::Record r = PersonalBests::read(SaveKeys::isIndia(), c.journey, c.difficulty);
        char buf[48];
        // 125 seconds at 90 accuracy give "Best 02:05", the dot and "90%". The text is dropped
        // below when there is no record.
        std::snprintf(buf, sizeof buf, "Best %02d:%02d \u00b7 %d%%", r.seconds / 60, r.seconds % 60, r.accuracy);
        bestLine->setText(r.any() ? std::string(buf) : std::string("No best yet"));
    }
}

std::string WeeklyChallengeCard::runLink(const std::string& runText) {
    std::string data = runText;
    // Plain base64 has characters with a meaning of their own in links, so "ab+/cd==" becomes
    // "ab-_cd". A reader has to undo this before decoding it as plain base64.
    for (char& ch : data) ch = ch == '+' ? '-' : ch == '/' ? '_' : ch;
    while (!data.empty() && data.back() == '=') data.pop_back();
    return linkBase + "#run=" + data;
}

void WeeklyChallengeCard::share() {
    const WeeklyChallenge c = thisWeek(runtime());
    SettingsStore& store = runtime().store();
    // The stored train type is part of the lookup, next to journey and difficulty.
    auto run = BestRun::load(store, c.journey, store.getInt(SaveKeys::kTrainType), c.difficulty);
    const std::string what = "journey " + std::to_string(c.journey + 1) + " on " + Difficulty::name(c.difficulty);
    if (!run) {
        runtime().device().showToast("Complete " + what + " to share your run");
        return;
    }
    runtime().device().shareText("Mainline: this week's challenge",
                                 "Race my run of " + what + " in Mainline: " + runLink(run->toText()));
}

UiNode WeeklyChallengeCard::layout() {
    using namespace style;
    UiNode card;
    card.name = "weeklyCard";
    card.kind = UiKind::Panel;
    // The last text line ends at 104 + 30 = 134 and the key starts at 240 - 10 - 90 = 140, so only
    // 6 units are free between them.
    card.place = at(kTop, {400, 346}, {250, 240});
    card.sprite = kCardSprite;
    card.color = kPanel;
    // Sizes a phone held sideways still reads (text 12 CSS px and more, the key 44 and more).
    card.children = {
        label("weeklyTitle", at(kTop, {0, 8}, {236, 32}), "THIS WEEK", 24, kGold),
        label("weeklyJourney", at(kTop, {0, 40}, {236, 34}), "", 26),
        label("weeklyDifficulty", at(kTop, {0, 74}, {236, 30}), "", 24, kMuted),
        label("weeklyBest", at(kTop, {0, 104}, {236, 30}), "", 24, kMuted),
        button("weeklyShareBtn", at(kBottom, {0, -10}, {220, 90}), "SHARE RUN", kBlue, 26),
    };
    return card;
}

}  // namespace ml
