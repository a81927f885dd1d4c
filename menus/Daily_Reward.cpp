#include "menus/Daily_Reward.h"

#include "audio/Sound_Manager.h"
#include "platform/Runtime.h"
#include "state/SaveKeys.h"
#include "state/SaveStamps.h"

namespace ml {

int Daily_Reward::amountOfDay(int n, int previous) { return n >= 1 && n <= 7 ? kAmounts[n - 1] : previous; }

void Daily_Reward::start() {
    SettingsStore& s = runtime().store();
    Current_Day = weekdayNameToday(runtime().clock());
    Accept_Day = s.getString(SaveKeys::kAcceptDay);
    if (s.getInt(SaveKeys::kFirsttimeSet) == 0) {
        SettingsStore::Batch batch(s);
        s.setInt(SaveKeys::kIncValue, 1);
        s.setInt(SaveKeys::kFirsttimeSet, 100);
    }
    if (FREE_XP_BTN) FREE_XP_BTN->setActive(Current_Day != Accept_Day);
}

void Daily_Reward::refresh() {
    SettingsStore& s = runtime().store();
    Current_Day = weekdayNameToday(runtime().clock());
    Accept_Day = s.getString(SaveKeys::kAcceptDay);
    Increse_Val = s.getInt(SaveKeys::kIncValue);
    XP_Reward_Value = amountOfDay(Increse_Val, XP_Reward_Value);
}

void Daily_Reward::update() {
    refresh();
    const std::string text = "+" + std::to_string(XP_Reward_Value);
    if (XP_REWARD_TXT) XP_REWARD_TXT->setText(text);
    if (Get_REWARD_Anim_TXT) Get_REWARD_Anim_TXT->setText(text);
}

void Daily_Reward::BT_RewardAccept() {
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->BT_GetReward_Sound();
    startRoutine("Reward_Plus", Reward_Plus());
    if (Get_REWARD_Anim && !Get_REWARD_Anim->clips.empty()) Get_REWARD_Anim->play(Get_REWARD_Anim->clips.front());
    if (DailyXP_Canvas) DailyXP_Canvas->setActive(false);
}

Routine Daily_Reward::Reward_Plus() {
    co_await wait(1.0);
    // The per-frame refresh has kept the copies current; read them fresh all the same, so a
    // claim made in the frame the behaviour started sees the stored day.
    refresh();
    const int n = Increse_Val;
    if (n < 1 || n > 7 || Current_Day == Accept_Day) co_return;
    SettingsStore& s = runtime().store();
    SettingsStore::Batch claim(s);  // the day, the XP and the streak land together or not at all
    s.setInt(SaveKeys::kIncValue, n == 7 ? 1 : n + 1);
    s.setString(SaveKeys::kAcceptDay, Current_Day);
    s.setInt(SaveKeys::kTotalXp, s.getInt(SaveKeys::kTotalXp) + XP_Reward_Value);
    s.setInt(SaveKeys::kTickVal, n);
}

}  // namespace ml
