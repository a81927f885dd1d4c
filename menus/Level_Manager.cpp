/*
 * Keeps the level map in step with the store. Check_STAR_VALUE() recounts the stars, derives the
 * unlock from completed journeys and then redraws the locks; Unlock_Animation() runs it first and
 * sets a scroll target for the current journey. update() glides the strip there over several
 * frames while isnextpress is set, and moves the selection mark when the stored journey changes.
 */
#include "menus/Level_Manager.h"

#include <algorithm>
#include <string>

#include "platform/Runtime.h"
#include "platform/ui/Image.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace ml {

Ref<Level_Manager> Level_Manager::instance;

namespace {

float lerpClamped(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void Level_Manager::awake() {
    // The first manager to wake keeps the place; a later one does not replace it.
    if (!instance) instance = this;
}

std::size_t Level_Manager::mapSize() const {
    // Takes the longest of the three lists, so one left short in the scene does not cut the range.
    // The minimum of 1 keeps the last index at 0 or more, which the clamp in storedCurrentLevel()
    // needs.
    return std::max<std::size_t>({LVL_BTN.size(), SelectedLvl_Obj.size(), Lock_Obj.size(), std::size_t{1}});
}

int Level_Manager::storedCurrentLevel() const {
    int v = runtime().store().getInt(SaveKeys::currentLvl());
    int last = static_cast<int>(mapSize()) - 1;
    return std::clamp(v, 0, last);
}

float Level_Manager::scrollLeftTarget(int level) {
    // One button pitch (400) per journey, so that the chosen journey stands between its
    // neighbours, three whole cards on the screen; the first and the last three stay put.
    if (level < 1 || level > 11) return level > 11 ? -3600.0f : 0.0f;
    // Journey 5 gives -1600. The cap of 9 steps ends the strip at -3600, so journeys 10 and 11
    // share that position.
    return -400.0f * static_cast<float>(std::min(level - 1, 9));
}

// The unlock is written before the locks are redrawn. It equals the number of completions, so 3
// completed opens journeys 0 to 3, and with 12 buttons 12 completed is held at 11.
void Level_Manager::Check_STAR_VALUE() {
    SettingsStore& s = runtime().store();
    SettingsStore::Batch refresh(s);  // the star total, thresholds and unlock reach the file together
    const bool india = s.getInt(SaveKeys::kTrainType) == 1;
    // 1. current journey
    Current_LVL = storedCurrentLevel();
    GameManager::levelNo = Current_LVL;
    // 2. title
    if (Selection_Title.size() > 0 && Selection_Title[0]) Selection_Title[0]->setActive(india);
    if (Selection_Title.size() > 1 && Selection_Title[1]) Selection_Title[1]->setActive(!india);
    // 3. star total
    int sum = 0;
    for (std::size_t i = 0; i < starLevel.size(); ++i) sum += GameManager::getStarCalculate(static_cast<int>(i));
    Achive_Star = sum;
    s.setInt(SaveKeys::kAllLvlStar, sum);
    // 4. and 5. thresholds
    for (int i = 0; i < 12; ++i) s.setInt(SaveKeys::lvlNeedStar(i), kNeedStar[i]);
    for (std::size_t i = 0; i < NeedStar_TXT.size(); ++i)
        if (NeedStar_TXT[i])
            NeedStar_TXT[i]->setText(std::to_string(s.getInt(SaveKeys::lvlNeedStar(static_cast<int>(i)))));
    // 6. unlocks follow completions, capped at the last button
    const int completed = s.getInt(SaveKeys::lvlCompleted(india ? 1 : 2));
    // (only the final value is written: stepping through 0, 1, ... would lower it on the way)
    if (!LVL_BTN.empty() && completed >= 0)
        s.setInt(SaveKeys::unlockedLevel(india), std::min(completed, static_cast<int>(LVL_BTN.size()) - 1));
    // 7. locks
    starCalculate();
}

void Level_Manager::starCalculate() {
    for (int i = 0; i < 12; ++i) {
        const int u = GameManager::getLevelUnlocked();
        const auto idx = static_cast<std::size_t>(i);
        if (idx < Lock_Obj.size() && Lock_Obj[idx]) Lock_Obj[idx]->setActive(i > u);
        if (idx < LVL_BTN.size() && LVL_BTN[idx]) {
            // The unlocked number is itself playable, hence "up to and including"; buttons above
            // it are greyed and do not respond.
            LVL_BTN[idx]->interactable = i <= u;
            if (auto* img = LVL_BTN[idx]->gameObject().getComponent<Image>())
                img->color = i > u ? Color{0.8f, 0.8f, 0.8f, 1} : Color{1, 1, 1, 1};
        }
    }
}

void Level_Manager::Unlock_Animation() {
    Check_STAR_VALUE();
    lft_riht = scrollLeftTarget(Current_LVL);
    // For journey 5 the left edge is -1600 and this is -2000; update() negates it, placing the
    // right edge at 2000, which is 3600 from the left.
    rht_riht = -(lft_riht + 3600);  // the right edge keeps the strip 3600 wider than its frame
    isnextpress = true;
}

void Level_Manager::update() {
    Current_LVL = storedCurrentLevel();
    if (isnextpress && Level_Panel) {
        // The share of the remaining way covered this frame, 0.25 at 60 frames a second, so the
        // strip slows as it nears. The clamp in lerpClamped() stops a long frame from
        // overshooting.
        const float t = 15.0f * runtime().time().deltaTime;
        Vec2 mn = Level_Panel->offsetMin();
        Vec2 mx = Level_Panel->offsetMax();
        Level_Panel->setOffsetMax({lerpClamped(mx.x, -rht_riht, t), 0});
        Level_Panel->setOffsetMin({lerpClamped(mn.x, lft_riht, t), 0});
        const float left = Level_Panel->offsetMin().x;
        // Each step covers only a part of the way, so the glide ends within 10 units instead of
        // waiting for an exact match.
        if (left > lft_riht - 10 && left < lft_riht + 10) isnextpress = false;
    }
    const auto cur = static_cast<std::size_t>(Current_LVL);
    // Marks are switched only when the current one is off, so an unchanged choice costs no work.
    if (cur < SelectedLvl_Obj.size() && SelectedLvl_Obj[cur] && !SelectedLvl_Obj[cur]->activeSelf()) {
        for (auto& o : SelectedLvl_Obj)
            if (o) o->setActive(false);
        SelectedLvl_Obj[cur]->setActive(true);
    }
    // 36 is 12 journeys with 3 stars each.
    const std::string total = std::to_string(runtime().store().getInt(SaveKeys::kAllLvlStar)) + "/36";
    for (auto& l : Total_Star_TXT)
        if (l) l->setText(total);
}

Routine Level_Manager::Wait_Unlock_Animation() {
    co_await wait(0.1);
    // Read after the wait, so an unlock stored in the meantime counts.
    const int n = GameManager::getLevelUnlocked();
    SettingsStore& s = runtime().store();
    // The saved flag lets each unlocked number through once; later calls end here and leave the
    // strip alone.
    if (s.getInt(SaveKeys::levelAnimation(n)) != 0) co_return;
    s.setInt(SaveKeys::levelAnimation(n), 1);
    lft_riht = scrollLeftTarget(n);
    if (Level_Panel) Level_Panel->setOffsetMax({lft_riht + 3260, 0});
}

}  // namespace ml
