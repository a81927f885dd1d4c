#pragma once
// The garage and the home-menu panels of the home scene: train choice within the country,
// purchase, the three upgrade tracks per train, the not-enough-XP dialog, the entry fee of
// a journey, the free-XP button; the back key, the country buttons, the settings and info
// panels and the exit dialog. Every decision re-reads the settings store, so the screen
// follows changes made elsewhere (a daily reward, a rewarded video) within one frame.
//
// Per frame: the back key first, then the garage refresh.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/render/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ml {

class SettingsStore;

class Engine_UPGRADE : public Behaviour {
public:
    // Number of the train on show, 1 to 6; class-wide, from "SELECTED_TRAIN" at scene start.
    static inline int TRAIN_INDEX = 1;

    float Price_speed = 215;
    float Price_brake = 287;
    float Price_Control = 250;
    float TOTAL_UPGRADE_SLOT = 6;
    float Speed_Val = 0, Brake_Val = 0, Control_Val = 0;
    int Train_Buy_Price = 0;
    Ref<GameObject> lastPanel;

    // Garage labels.
    Ref<Label> XP_TXT, XP_TXT2, XP_TXT3;
    std::vector<Ref<Label>> BUY_TXT_Value;  // 0 speed, 1 brake, 2 control
    Ref<Label> RangeSpeed, RangeBrake, RangeCont;
    Ref<Label> remSpeed, rembrake, remControl;
    Ref<Label> CurrentSpeed, CurrentBrake, CurrentCont;
    Ref<Label> Train_Buy_TXT, Train_Buy_Require_TXT;
    // Garage buttons and pictures.
    std::vector<Ref<Button>> Upgrade_BT;  // 0 speed, 1 brake, 2 control
    Ref<Button> Next_BT, Upgrade, Info, E_Next_BT, E_Prev_BT, FreeXP_BT, FreeXP_BT2;
    Ref<GameObject> Video_IMG;  // carries the pulsing animator
    Ref<GameObject> Train_Lock_Obj;
    Ref<Image> Train_Engine;
    std::vector<std::string> Train_Engine_IMG;  // six pictures, index = train number - 1
    // Dialogs as the garage flows open them (each is the same object as its back-key twin).
    Ref<GameObject> Buy_Canvas, LVL_Require_XP_Canvas, NotEnoughXp_Panel;
    Ref<ParticleEffect> TrainPurchse, TrainUpgrade;

    // Panels of the home menu.
    Ref<GameObject> home, trainSelect, trainUpgrade, upgradeObj, levelSelection;
    Ref<GameObject> puchaseTrain, levelEntry, notEnough, rateUs, moreGames, setting, exitPanel;
    Ref<GameObject> Setting_Canvas, Info_Canvas;
    Ref<Animation> Setting_Ani, Info_Ani;
    std::vector<Ref<GameObject>> Selection_Title;  // 0 India, 1 Pakistan

    void start() override;
    void update() override;

    // Garage buttons.
    void BT_NEXT();
    void BT_PREV();
    void BT_Train_Buy();
    void BT_Train_Buy_Claim();
    void BT_Upgrade_Speed();
    void BT_Upgrade_Brake();
    void BT_Upgrade_Control();
    void BT_LVL_Require_XP();
    void BT_LVL_Require_XP_Claim();
    void BT_notEnough_YesNo();
    // The free-XP video; true when it came on screen (only then does the wait start).
    bool BT_FreeXP();
    void SetNextValue();
    void giveFreeXp();
    void IncreaseXP() {}
    void Reset_Upgrade() {}
    void show_Banner_Ad();
    void hide_Banner_Ad();

    // Home-menu buttons.
    void BT_IndianTrain();
    void BT_PakistaniTrain();
    void BT_Setting_IN_Animation();
    void BT_Setting_OUT_Animation();
    void BT_Info_IN_Animation();
    void BT_Info_OUT_Animation();
    void BT_Exit_yes_click();
    void BT_Exit_no_click();
    void BT_Home_SC_Animation() {}
    void BT_Alert_Sound() {}

    // Price of train n by the purchase table; `previous` for numbers outside 1 to 6.
    static int trainPrice(int n, int previous);
    // Step of the next upgrade of a track: (max - current) / (6 - counter), 0 when full.
    int ShowNextUpgradeValue(const std::string& str1, const std::string& str2, const std::string& str3) const;
    // Shortest decimal text of a float (680 for 680.0, 12.5 for 12.5).
    static std::string shortest(float v);

private:
    SettingsStore& savedStore() const;
    void backKey();
    void refresh();
    void Calculate(const std::string& str1, const std::string& str2, const std::string& str3, float value);
    void Check_BUY_OR_NOT();
    void XP_NOT_Enough();
    void BT_Sound();
    void BT_BuySound();
    void chooseCountry(int type);
    Routine Setting_Close();
    Routine Info_Close();
};

}  // namespace ml
