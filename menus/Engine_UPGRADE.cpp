/*
 * Runs the garage and home panels from the settings store: button handlers write keys, and
 * refresh() redraws labels, prices and locks from those keys each frame. TRAIN_INDEX picks whose
 * keys are read. Speed_Val, Brake_Val, Control_Val and Train_Buy_Price carry prices from refresh()
 * to the handlers that charge them. Train purchases and upgrades check the balance again before
 * taking XP. A flow that finds too little XP must set lastPanel before calling XP_NOT_Enough(),
 * because that panel is hidden there and shown again when the dialog closes.
 */
#include "menus/Engine_UPGRADE.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads/FBAds.h"
#include "audio/Sound_Manager.h"
#include "journey/GeneralFunctions.h"
#include "menus/Country_change.h"
#include "platform/Runtime.h"
#include "state/FirstRunValues.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {

// These helpers skip references that are not set, so a scene may leave out a panel, label or
// button without breaking the flows below.
void setShown(const Ref<GameObject>& o, bool on) {
    if (o) o->setActive(on);
}
bool showing(const Ref<GameObject>& o) { return o && o->activeSelf(); }
void setText(const Ref<Label>& l, const std::string& text) {
    if (l) l->setText(text);
}
void usable(const Ref<Button>& b, bool on) {
    if (b) b->interactable = on;
}
// Switches the label's whole scene object, not just its text.
void showLabel(const Ref<Label>& l, bool on) {
    if (l) l->gameObject().setActive(on);
}

}  // namespace

std::string Engine_UPGRADE::shortest(float v) {
    // Whole numbers take their own path because %g would shorten them to an exponent: 2000 at
    // precision 1 prints as 2e+03, which reads back as equal and would end the loop below. The
    // size limit keeps the conversion to an integer in range.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f) {
        return std::to_string(static_cast<long long>(v));
    }
    char buf[32];
    // Tries more digits until the text reads back as the same float: 12.5 fails as "1e+01" and
    // "12", then passes at precision 3. Nine significant digits are enough for any finite float,
    // and NaN, which equals nothing, simply runs to the last try.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

// Numbers 1 to 3 belong to one country and 4 to 6 to the other, with the same prices in both; the
// first train of each costs nothing.
int Engine_UPGRADE::trainPrice(int n, int previous) {
    switch (n) {
        case 1:
        case 4: return 0;
        case 2:
        case 5: return 2000;
        case 3:
        case 6: return 3000;
        default: return previous;
    }
}

// ---- scene start and frame ----------------------------------------------------------

void Engine_UPGRADE::start() {
    // Time scale outlives a scene, so a scene left while paused would otherwise keep this one
    // frozen.
    runtime().time().timeScale = 1;
    Price_Control = 250;
    Price_speed = 215;
    TOTAL_UPGRADE_SLOT = 6;
    Price_brake = 287;
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->Game_PlaySound_Stop();
    // Seeding comes before the reads of the train type and selected train below, so that a first
    // run sees the seeded values.
    if (savedStore().getInt(SaveKeys::kFirstTimeValues) == 0) seedFirstRun(savedStore());
    // Country check.
    if (savedStore().getInt(SaveKeys::kTrainType) == 0) {
        // Type 0 means that no country has been chosen yet, so the choice panel replaces home.
        setShown(home, false);
        setShown(trainSelect, true);
        show_Banner_Ad();
    } else {
        hide_Banner_Ad();
        // The garage is titled with the country chosen on an earlier run.
        bool india = SaveKeys::isIndia(savedStore().getInt(SaveKeys::kTrainType));
        if (Selection_Title.size() > 0) setShown(Selection_Title[0], india);
        if (Selection_Title.size() > 1) setShown(Selection_Title[1], !india);
    }
    TRAIN_INDEX = savedStore().getInt(SaveKeys::kSelectedTrain);
}

void Engine_UPGRADE::update() {
    backKey();
    refresh();
}

// Closes at most one panel per press: the table is searched from the top and the first panel on
// screen decides what is shown in its place. A panel without a row, such as trainSelect, does not
// react to the key.
void Engine_UPGRADE::backKey() {
    if (!runtime().input().getKeyDown(Key::Back)) return;  // once per press, not per frame held
    enum class Banner { Show, Hide, Keep };
    // The rows point at the fields rather than copy them; for the not-enough dialog the panel to
    // return to is whatever lastPanel holds at the time of the press.
    struct Rule {
        const Ref<GameObject>* showingPanel;
        const Ref<GameObject>* shows;
        Banner banner;
    };
    const Rule rules[] = {
        {&home, &exitPanel, Banner::Show},
        {&exitPanel, &home, Banner::Hide},
        {&setting, &home, Banner::Hide},
        {&moreGames, &home, Banner::Hide},
        {&rateUs, &home, Banner::Hide},
        {&trainUpgrade, &home, Banner::Keep},
        {&upgradeObj, &trainUpgrade, Banner::Hide},
        {&levelSelection, &trainUpgrade, Banner::Keep},
        {&puchaseTrain, &trainUpgrade, Banner::Hide},
        {&levelEntry, &levelSelection, Banner::Hide},
        {&notEnough, &lastPanel, Banner::Hide},
    };
    // Returning after the first match matters, because the panel just shown may have a row of its
    // own further down and would be closed by the same press.
    for (const Rule& r : rules) {
        if (!showing(*r.showingPanel)) continue;
        Ref<GameObject> closing = *r.showingPanel;
        setShown(*r.shows, true);
        setShown(closing, false);
        if (r.banner == Banner::Show) show_Banner_Ad();
        if (r.banner == Banner::Hide) hide_Banner_Ad();
        return;
    }
}

// Redraws the whole garage for TRAIN_INDEX and also sets the price fields that the buy and upgrade
// handlers use, so it is more than display. It writes nothing to the store.
void Engine_UPGRADE::refresh() {
    const int n = TRAIN_INDEX;
    SettingsStore& s = savedStore();
    const float speedSlot = s.getFloat(SaveKeys::trainSpeedSlot(n));
    const float brakeSlot = s.getFloat(SaveKeys::trainBrakeSlot(n));
    const float controlSlot = s.getFloat(SaveKeys::trainControlSlot(n));

    // 1. remaining upgrades
    auto remaining = [](const Ref<Label>& label, float slot) {
        // Each track has six slots; with 2 filled the label reads "4 UPGRADE REMAINING", and with
        // 6 it is hidden.
        float r = 6.0f - std::trunc(slot);
        if (r > 0) {
            showLabel(label, true);
            setText(label, shortest(r) + " UPGRADE\nREMAINING");
        } else {
            showLabel(label, false);
        }
    };
    remaining(remSpeed, speedSlot);
    remaining(rembrake, brakeSlot);
    remaining(remControl, controlSlot);

    // 2. XP balance
    const std::string xp = std::to_string(s.getInt(SaveKeys::kTotalXp));
    setText(XP_TXT, xp);
    setText(XP_TXT2, xp);
    setText(XP_TXT3, xp);

    // 3. and 4. prices of the next upgrades
    Speed_Val = Price_speed * speedSlot + 250;
    // Prices rise in a straight line with the filled slots. For speed with 2 slots filled, 215 * 2
    // + 250 gives 680; an untouched brake track costs its base of 230.
    Brake_Val = Price_brake * brakeSlot + 230;
    Control_Val = Price_Control * controlSlot + 220;
    const float slots[3] = {speedSlot, brakeSlot, controlSlot};
    const float prices[3] = {Speed_Val, Brake_Val, Control_Val};
    for (std::size_t i = 0; i < BUY_TXT_Value.size() && i < 3; ++i)
        setText(BUY_TXT_Value[i], slots[i] >= 6 ? std::string() : shortest(prices[i]));

    // 5. ranges
    auto range = [&](const Ref<Label>& label, const std::string& cur, const std::string& max, float slot,
                     const char* suffix) {
        int m = s.getInt(max);
        // A full track shows its maximum on both sides, whatever the current value key holds.
        int c = slot >= 6 ? m : s.getInt(cur);
        setText(label, std::to_string(c) + "/" + std::to_string(m) + suffix);
    };
    range(RangeSpeed, SaveKeys::trainSpeed(n), SaveKeys::trainSpeedMax(n), speedSlot, "");
    range(RangeBrake, SaveKeys::trainBrake(n), SaveKeys::trainBrakeMax(n), brakeSlot, "");
    range(RangeCont, SaveKeys::trainControl(n), SaveKeys::trainControlMax(n), controlSlot, " per sec");

    // 6. purchase price
    Train_Buy_Price = trainPrice(n, Train_Buy_Price);
    // Both texts show the field that BT_Train_Buy() and its claim compare with the balance, so the
    // price on screen is the price charged.
    setText(Train_Buy_TXT, std::to_string(Train_Buy_Price));
    setText(Train_Buy_Require_TXT, std::to_string(Train_Buy_Price));

    // 7. picture
    if (Train_Engine && n >= 1 && static_cast<std::size_t>(n) <= Train_Engine_IMG.size())
        Train_Engine->sprite = Train_Engine_IMG[static_cast<std::size_t>(n - 1)];

    // 8. ownership
    Check_BUY_OR_NOT();

    // 9. free XP
    if (FreeXP_BT) {
        // The wait counts as over at zero or below; until then the buttons are disabled and the
        // pulsing stops with them.
        bool available = s.getFloat(SaveKeys::kFreecoinEnableTime) <= 0;
        usable(FreeXP_BT, available);
        usable(FreeXP_BT2, available);
        if (Video_IMG)
            for (Behaviour* animator : Video_IMG->behaviours()) runtime().setBehaviourEnabled(*animator, available);
    }
}

void Engine_UPGRADE::Check_BUY_OR_NOT() {
    // Only the value 1 counts as owned. Everything that would use or improve the train is locked
    // together, while the previous and next arrows are left alone so that locked trains can still
    // be viewed.
    bool owned = savedStore().getInt(SaveKeys::trainBuy(TRAIN_INDEX)) == 1;
    setShown(Train_Lock_Obj, !owned);
    usable(Next_BT, owned);
    for (auto& b : Upgrade_BT) usable(b, owned);
    usable(Upgrade, owned);
    usable(Info, owned);
}

// ---- train choice --------------------------------------------------------------------

void Engine_UPGRADE::BT_NEXT() {
    BT_Sound();
    usable(E_Next_BT, true);
    usable(E_Prev_BT, true);
    // The last train of the country: 3 for type 1, otherwise 6. At that number the index stays
    // put, so the choice cannot run on into the other country.
    int upper = savedStore().getInt(SaveKeys::kTrainType) == 1 ? 3 : 6;
    if (TRAIN_INDEX < upper) ++TRAIN_INDEX;
    if (TRAIN_INDEX == 3 || TRAIN_INDEX == 6) {
        usable(E_Next_BT, false);
        usable(E_Prev_BT, true);
    }
    savedStore().setInt(SaveKeys::kSelectedTrain, TRAIN_INDEX);
}

void Engine_UPGRADE::BT_PREV() {
    BT_Sound();
    usable(E_Next_BT, true);
    usable(E_Prev_BT, true);
    // The lowest number from which a step back is allowed, one above the country's first train: 2
    // goes to 1, but 1 stays 1; likewise 5 goes to 4 and 4 stays.
    int lower = savedStore().getInt(SaveKeys::kTrainType) == 1 ? 2 : 5;
    if (TRAIN_INDEX >= lower) --TRAIN_INDEX;
    if (TRAIN_INDEX == 1 || TRAIN_INDEX == 4) {
        usable(E_Next_BT, true);
        usable(E_Prev_BT, false);
    }
    // Saved at once, since start() restores TRAIN_INDEX from this key.
    savedStore().setInt(SaveKeys::kSelectedTrain, TRAIN_INDEX);
}

// ---- purchase ------------------------------------------------------------------------

void Engine_UPGRADE::BT_Train_Buy() {
    BT_Sound();
    SettingsStore& s = savedStore();
    // Opens the confirmation without taking any XP; the charge is made in BT_Train_Buy_Claim().
    if (s.getInt(SaveKeys::trainBuy(TRAIN_INDEX)) == 0 && s.getInt(SaveKeys::kTotalXp) >= Train_Buy_Price) {
        setShown(trainUpgrade, false);
        setShown(Buy_Canvas, true);
    } else {
        // Has to be set before the call, which hides lastPanel and leaves it as the panel to come
        // back to.
        lastPanel = trainUpgrade;
        XP_NOT_Enough();
    }
    show_Banner_Ad();
}

void Engine_UPGRADE::BT_Train_Buy_Claim() {
    SettingsStore& s = savedStore();
    int xp = s.getInt(SaveKeys::kTotalXp);
    // Checked again because the store may have changed while the dialog was open. A second tap
    // finds the train already owned and is not charged.
    if (s.getInt(SaveKeys::trainBuy(TRAIN_INDEX)) != 0 || xp < Train_Buy_Price) return;
    {
        SettingsStore::Batch purchase(s);  // the price and the train land together
        s.setInt(SaveKeys::kTotalXp, xp - Train_Buy_Price);
        s.setInt(SaveKeys::trainBuy(TRAIN_INDEX), 1);
    }
    // The same controls refresh() would unlock, set here so that the garage is already open when
    // its panel returns.
    usable(Next_BT, true);
    setShown(Train_Lock_Obj, false);
    BT_BuySound();
    setShown(Buy_Canvas, false);
    setShown(trainUpgrade, true);
    if (TrainPurchse) TrainPurchse->play();
    usable(Upgrade, true);
    usable(Info, true);
}

// ---- not enough XP -------------------------------------------------------------------

void Engine_UPGRADE::XP_NOT_Enough() {
    setShown(lastPanel, false);
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->BT_XP_NOT_Sound();
    setShown(NotEnoughXp_Panel, true);
}

void Engine_UPGRADE::BT_notEnough_YesNo() {
    BT_Sound();
    // Going back to upgradeObj leaves the banner as it is; any other return hides it.
    if (!(lastPanel && lastPanel == upgradeObj)) hide_Banner_Ad();
    setShown(lastPanel, true);
    setShown(notEnough, false);
}

// ---- upgrades ------------------------------------------------------------------------

void Engine_UPGRADE::BT_Upgrade_Speed() {
    BT_Sound();
    int n = TRAIN_INDEX;
    // The price passed on is the one refresh() last worked out for this track; Calculate() does
    // not derive it again from the slot count.
    Calculate(SaveKeys::trainSpeed(n), SaveKeys::trainSpeedMax(n), SaveKeys::trainSpeedSlot(n), Speed_Val);
}

void Engine_UPGRADE::BT_Upgrade_Brake() {
    BT_Sound();
    int n = TRAIN_INDEX;
    Calculate(SaveKeys::trainBrake(n), SaveKeys::trainBrakeMax(n), SaveKeys::trainBrakeSlot(n), Brake_Val);
}

void Engine_UPGRADE::BT_Upgrade_Control() {
    BT_Sound();
    int n = TRAIN_INDEX;
    Calculate(SaveKeys::trainControl(n), SaveKeys::trainControlMax(n), SaveKeys::trainControlSlot(n),
              Control_Val);
}

// Buys one slot of a track: str1 is the key of the current value, str2 of its maximum and str3 of
// the filled slots. A full track does nothing, even with enough XP, and a missing balance opens
// the dialog with upgradeObj as the panel to return to.
void Engine_UPGRADE::Calculate(const std::string& str1, const std::string& str2, const std::string& str3,
                               float value) {
    SettingsStore& s = savedStore();
    int xp = s.getInt(SaveKeys::kTotalXp);
    float counter = s.getFloat(str3);
    if (value <= static_cast<float>(xp) && counter < 6) {
        {
            SettingsStore::Batch upgrade(s);  // the price, the value and the slot land together
            s.setInt(SaveKeys::kTotalXp, xp - static_cast<int>(value));
            int remaining = static_cast<int>(6 - counter);
            int current = s.getInt(str1);
            // Dividing what is left by the slots left spreads the rounding, and the last slot
            // lands exactly on the maximum. From 100 to 150 the steps are 8, 8, 8, 8, 9, 9. The
            // zero test covers a slot count between 5 and 6, where the cast gives 0.
            int step = remaining != 0 ? (s.getInt(str2) - current) / remaining : 0;
            s.setInt(str1, current + step);
            s.setFloat(str3, counter + 1);
        }
        BT_BuySound();
        // Runs after the batch, so the "+" labels show the step that follows the one just bought.
        SetNextValue();
        if (TrainUpgrade) TrainUpgrade->play();
    } else if (counter < 6) {
        lastPanel = upgradeObj;
        XP_NOT_Enough();
        show_Banner_Ad();
    }
}

SettingsStore& Engine_UPGRADE::savedStore() const {
    return runtime().store();
}

int Engine_UPGRADE::ShowNextUpgradeValue(const std::string& str1, const std::string& str2,
                                         const std::string& str3) const {
    // Previews a step without buying it: with 2 whole slots filled, current 116 and maximum 150,
    // 34 / 4 gives 8. A gap smaller than the slots left gives 0.
    SettingsStore& s = savedStore();
    float counter = s.getFloat(str3);
    if (counter >= 6) return 0;
    int divisor = static_cast<int>(6 - std::trunc(counter));
    if (divisor == 0) return 0;
    return (s.getInt(str2) - s.getInt(str1)) / divisor;
}

void Engine_UPGRADE::SetNextValue() {
    int n = TRAIN_INDEX;
    // A step of 0 clears the label, so no "+0" appears on a full track.
    auto put = [](const Ref<Label>& label, int step) { setText(label, step == 0 ? "" : "+" + std::to_string(step)); };
    put(CurrentSpeed,
        ShowNextUpgradeValue(SaveKeys::trainSpeed(n), SaveKeys::trainSpeedMax(n), SaveKeys::trainSpeedSlot(n)));
    put(CurrentBrake,
        ShowNextUpgradeValue(SaveKeys::trainBrake(n), SaveKeys::trainBrakeMax(n), SaveKeys::trainBrakeSlot(n)));
    put(CurrentCont, ShowNextUpgradeValue(SaveKeys::trainControl(n), SaveKeys::trainControlMax(n),
                                          SaveKeys::trainControlSlot(n)));
}

// ---- entry fee and free XP -----------------------------------------------------------

void Engine_UPGRADE::BT_LVL_Require_XP() {
    SettingsStore& s = savedStore();
    // An entry already paid for goes straight to loading, with no fee dialog and no look at the
    // balance.
    if (s.getInt(SaveKeys::levelFreeEntry(GameManager::levelNo)) != 0) {
        // Through the HUD handler's loading step, so that the home music makes way for the
        // loading music; straight to the loading scene when the scene has no handler.
        if (GeneralFunctions* h = GeneralFunctions::instance.get())
            h->buttonClicked("playBtn");
        else
            runtime().scenes().load("Loading");
        return;
    }
    // Opens the fee dialog only when the 100 XP are there; the charge itself waits for
    // BT_LVL_Require_XP_Claim().
    if (s.getInt(SaveKeys::kTotalXp) >= 100) {
        setShown(levelSelection, false);
        setShown(LVL_Require_XP_Canvas, true);
    } else {
        lastPanel = levelSelection;
        XP_NOT_Enough();
    }
    show_Banner_Ad();
}

void Engine_UPGRADE::BT_LVL_Require_XP_Claim() {
    SettingsStore& s = savedStore();
    int xp = s.getInt(SaveKeys::kTotalXp);
    if (xp < 100) return;
    // Lives to the end of the function, so the fee and the paid entry are written together. The
    // entry belongs to GameManager::levelNo and is what BT_LVL_Require_XP() looks for on the next
    // press.
    SettingsStore::Batch entryFee(s);
    s.setInt(SaveKeys::kTotalXp, xp - 100);
    s.setInt(SaveKeys::levelFreeEntry(GameManager::levelNo), 1);
}

// Starts the video but adds no XP; that is done by giveFreeXp(). Without a HUD handler nothing is
// started and the result is false.
bool Engine_UPGRADE::BT_FreeXP() {
    BT_Sound();
    GeneralFunctions* h = GeneralFunctions::instance.get();
    if (!h) return false;
    bool shown = h->ShowVideo();
    h->reward = GeneralFunctions::Reward::freexp;
    return shown;
}

// Adds to the balance as it stands at the moment of the call; refresh() brings the new total to
// the labels.
void Engine_UPGRADE::giveFreeXp() { savedStore().setInt(SaveKeys::kTotalXp, savedStore().getInt(SaveKeys::kTotalXp) + 500); }

void Engine_UPGRADE::show_Banner_Ad() {
    if (FBAds::instance) FBAds::instance->Show_Banner_ADS();
}

void Engine_UPGRADE::hide_Banner_Ad() {
    if (FBAds::instance) FBAds::instance->HideBanner_ADS();
}

void Engine_UPGRADE::BT_Sound() {
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->BT_CLICK_Sound();
}

void Engine_UPGRADE::BT_BuySound() {
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->BT_BUY_CLICK_Sound();
}

// ---- home menu -----------------------------------------------------------------------

void Engine_UPGRADE::chooseCountry(int type) {
    BT_Sound();
    savedStore().setInt(SaveKeys::kTrainType, type);
    TRAIN_INDEX = type == 1 ? 1 : 4;
    savedStore().setInt(SaveKeys::kSelectedTrain, TRAIN_INDEX);
    usable(E_Next_BT, true);
    usable(E_Prev_BT, false);
    if (Selection_Title.size() > 0) setShown(Selection_Title[0], type == 1);
    if (Selection_Title.size() > 1) setShown(Selection_Title[1], type != 1);
    if (Country_change::instance) Country_change::instance->Country_Change(type);
}

void Engine_UPGRADE::BT_IndianTrain() { chooseCountry(1); }
void Engine_UPGRADE::BT_PakistaniTrain() { chooseCountry(2); }

// Opening again within the close animation's 0.4 s cancels the pending hide, or it would
// hide the panel just opened and leave nothing on screen.
void Engine_UPGRADE::BT_Setting_IN_Animation() {
    stopRoutines("Setting_Close");
    if (Setting_Ani) Setting_Ani->play("ScaleIn_Ani");
}

void Engine_UPGRADE::BT_Setting_OUT_Animation() {
    if (Setting_Ani) Setting_Ani->play("ScaleOut_Ani");
    // The panel is hidden by the routine rather than here, so the closing animation can be seen.
    // The name must match the one stopped in BT_Setting_IN_Animation(), or reopening could not
    // cancel the hide.
    startRoutine("Setting_Close", Setting_Close());
}

void Engine_UPGRADE::BT_Info_IN_Animation() {
    stopRoutines("Info_Close");
    if (Info_Ani) Info_Ani->play("ScaleIn_Ani");
}

void Engine_UPGRADE::BT_Info_OUT_Animation() {
    if (Info_Ani) Info_Ani->play("ScaleOut_Ani");
    // Tied by its name to BT_Info_IN_Animation() in the same way.
    startRoutine("Info_Close", Info_Close());
}

Routine Engine_UPGRADE::Setting_Close() {
    co_await wait(0.4);
    setShown(Setting_Canvas, false);
}

Routine Engine_UPGRADE::Info_Close() {
    co_await wait(0.4);
    setShown(Info_Canvas, false);
}

void Engine_UPGRADE::BT_Exit_yes_click() {
    BT_Sound();
    runtime().device().quitApp();
    runtime().requestQuit();
}

// Does by button what the back key does on the exit panel, so a change to one belongs in the
// other.
void Engine_UPGRADE::BT_Exit_no_click() {
    BT_Sound();
    setShown(exitPanel, false);
    setShown(home, true);
    hide_Banner_Ad();
}

}  // namespace ml
