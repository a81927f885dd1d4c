/*
 * Builds the home scene from code: its layout trees, the behaviours behind them and what the
 * buttons do. The functions at the top return plain UiNode trees; buildHomeScene turns them into
 * objects, then finds those objects again by name to fill the behaviours' references and attach
 * click handlers. The names are therefore the contract between layout and wiring, and lookups must
 * come after buildUi. Going from page to page means hiding one named panel and showing another,
 * while the journey card reads the chosen journey from GameManager::levelNo. registerHomeScene
 * hands the builder to the scene manager.
 */
#include "scenes/HomeScene.h"

// Layout trees name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "ads/FBAds.h"
#include "ads/RateUS_Share.h"
#include "audio/ClipNames.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundSwitches.h"
#include "audio/Sound_Manager.h"
#include "scenes/ComfortCanvas.h"
#include "scenes/ComfortSection.h"
#include "scenes/GarageShed.h"
#include "scenes/GraphicsSection.h"
#include "scenes/LanguageKeys.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneWiring.h"
#include "scenes/UiLayout.h"
#include "scenes/UiStyle.h"
#include "scenes/WeeklyChallengeCard.h"
#include "journey/GeneralFunctions.h"
#include "journey/JourneyCatalogue.h"
#include "menus/Counter.h"
#include "menus/Country_change.h"
#include "menus/Daily_Reward.h"
#include "menus/DifficultyBadge.h"
#include "menus/DifficultyChoice.h"
#include "menus/EarnStarScript.h"
#include "menus/Enable_Time_Lbl.h"
#include "menus/Engine_UPGRADE.h"
#include "menus/GhostSwitch.h"
#include "menus/Level_Manager.h"
#include "platform/Runtime.h"
#include "platform/lang/Translator.h"
#include "platform/render/Camera.h"
#include "platform/ui/ScrollArea.h"
#include "scenery/Scalling.h"
#include "state/Difficulty.h"
#include "state/GameManager.h"
#include "state/Language.h"
#include "state/PersonalBests.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {

// ---- look: scenes/UiStyle.h --------------------------------------------------------

using namespace style;

// Keys are at least 90 units high: 48 CSS px on a landscape phone 390 px tall.
UiPlace leftButton() { return at(kBottom, {-150, -50}, {240, 90}); }
// The pair leaves a gap of 60 units: centred at -150 and 150 and 240 wide, the left one ends at
// -30 and the right one starts at 30. In the dialogs built here the left place holds the button
// that goes ahead and the right one the button that declines.
UiPlace rightButton() { return at(kBottom, {150, -50}, {240, 90}); }
UiPlace backButton() { return at(kTopLeft, {24, 24}, {160, 90}); }

// The icon's name is made from the label's, as XP_TXT3_Icon from XP_TXT3, so the badges of the
// three pages stay apart when looked up by name. Measured from the right edge the label covers 30
// to 220 and the icon 230 to 286, which leaves 10 units between them.
std::vector<UiNode> xpBadge(const std::string& labelName) {
    return {image(labelName + "_Icon", at(kTopRight, {-230, 30}, {56, 56}), "xp"),
            label(labelName, at(kTopRight, {-30, 30}, {190, 56}), "0", 34, {1, 1, 1, 1}, TextAlign::Left)};
}

// ---- panels ---------------------------------------------------------------------------

// A strip across the whole width, `height` high, `top` below the top edge (it keeps its
// height on a screen taller than 16:9).
UiPlace band(float top, float height) { return {{0, 0}, {1, 0}, {0.5f, 0}, {0, top}, {0, height}}; }

// Behind every panel: dusk sky, distant hills, the embankment and a line of track, so that
// a dialog opened over a hidden panel still sits on the game's own scenery.
UiNode backdrop() {
    // The list runs from far to near, and the track parts nest: ballast from 548 to 574, sleepers
    // from 554 to 572, rails from 556 to 560 and from 566 to 570. Moving one band means moving the
    // others, and the homeTrain picture too, whose lower edge is at 556. Nothing here takes
    // touches, as each node sets raycast to false.
    std::vector<UiNode> c = {
        {.name = "backdropGlow", .kind = UiKind::Image, .place = fill(0, 300, 0, 250), .color = {0.16f, 0.3f, 0.44f, 1},
         .raycast = false},
        {.name = "backdropHills", .kind = UiKind::Image, .place = fill(-80, 420, -80, 190),
         .color = {0.11f, 0.24f, 0.28f, 1}, .raycast = false},
        {.name = "backdropGround", .kind = UiKind::Image, .place = fill(0, 530, 0, 0), .color = {0.1f, 0.17f, 0.18f, 1},
         .raycast = false},
        {.name = "backdropBallast", .kind = UiKind::Image, .place = band(548, 26),
         .color = {0.24f, 0.23f, 0.24f, 1}, .raycast = false},
    };
    // At a pitch of 50 the last sleeper, i = 35, starts at 35 * 50 - 6 = 1744 and ends at 1766; a
    // wider canvas would need a higher count.
    for (int i = 0; i < 36; ++i)  // sleepers, as far as a 21:9 screen reaches
        c.push_back({.name = "backdropSleeper" + std::to_string(i), .kind = UiKind::Image,
                     .place = at(kTopLeft, {static_cast<float>(i) * 50.0f - 6, 554}, {22, 18}),
                     .color = {0.36f, 0.27f, 0.2f, 1}, .raycast = false});
    for (float y : {556.0f, 566.0f})
        c.push_back({.name = "backdropRail" + std::to_string(static_cast<int>(y)), .kind = UiKind::Image,
                     .place = band(y, 4), .color = {0.62f, 0.64f, 0.68f, 1}, .raycast = false});
    return {.name = "homeBackdrop", .kind = UiKind::Panel, .place = fill(), .color = {0.07f, 0.14f, 0.24f, 1},
            .raycast = false, .children = std::move(c)};
}

// homeTrain is hung by its lower edge (a pivot y of 1) at 556, the top of the first rail, so a
// change of its height keeps the wheels on the line. The bottom row holds five keys of 212 at a
// pitch of 232, from -464 to 464, which leaves gaps of 20.
UiNode homePanel() {
    std::vector<UiNode> c = {
        button("exitMenuBtn", backButton(), "EXIT", kQuiet, 26),
        label("homeTitle", at(kTop, {0, 36}, {900, 100}), "MAINLINE", 84),
        label("homeSubtitle", at(kTop, {0, 134}, {900, 44}), "Drive the express, mind the signals", 28, kMuted),
        // The country's train on the line; Country_change swaps the picture.
        image("homeTrain", at(kTop, {0, 556}, {460, 230}, {0.5f, 1}), "train_1"),
        button("playMenuBtn", at(kTop, {0, 200}, {380, 104}), "PLAY", kGo, 50),
        {.name = "FREE_XP_BTN",
         .kind = UiKind::Button,
         .place = at(kTop, {-400, 204}, {250, 96}),
         .text = "DAILY XP",
         .color = kAccent,
         .fontSize = 28,
         .children = {image("dailyBtnIcon", at(kLeft, {14, 0}, {44, 44}, {0, 0.5f}), "xp")}},
        {.name = "FreeXP_BT2",
         .kind = UiKind::Button,
         .place = at(kTop, {400, 204}, {250, 96}),
         .text = "FREE XP",
         .color = kAccent,
         .fontSize = 28,
         .children = {image("freeXpBtnIcon", at(kLeft, {14, 0}, {44, 44}, {0, 0.5f}), "coin")}},
        label("Enable_Time_Lbl", at(kTop, {400, 306}, {250, 36}), "", 26, kMuted),
        {.name = "settingBtn",
         .kind = UiKind::Button,
         .place = at(kBottom, {-464, -36}, {212, 90}),
         .text = "   SETTINGS",
         .color = kQuiet,
         .fontSize = 26,
         .children = {image("settingBtnIcon", at(kLeft, {14, 0}, {40, 40}, {0, 0.5f}), "settings")}},
        {.name = "countryBtn",
         .kind = UiKind::Button,
         .place = at(kBottom, {-232, -36}, {212, 90}),
         .text = "   COUNTRY",
         .color = kQuiet,
         .fontSize = 26,
         .children = {image("homeFlag", at(kLeft, {14, 0}, {48, 32}, {0, 0.5f}), "flag_india")}},
        button("rateBtn", at(kBottom, {0, -36}, {212, 90}), "RATE", kQuiet, 26),
        {.name = "shareBtn",
         .kind = UiKind::Button,
         .place = at(kBottom, {232, -36}, {212, 90}),
         .text = "   SHARE",
         .color = kQuiet,
         .fontSize = 26,
         .children = {image("shareBtnIcon", at(kLeft, {14, 0}, {40, 40}, {0, 0.5f}), "share")}},
        button("moreGamesBtn", at(kBottom, {464, -36}, {212, 90}), "MORE GAMES", kQuiet, 26),
    };
    // The card's layout has to contain an object named weeklyCard, since buildHomeScene finds it
    // by that name and attaches the card's behaviour to it directly.
    c.push_back(WeeklyChallengeCard::layout());
    for (auto& n : xpBadge("XP_TXT3")) c.push_back(n);
    return screen("home", kClear, std::move(c), true);
}

UiNode countryPanel() {
    // Makes one country card, with child names taken from the button's: indiaBtn gives
    // indiaBtn_Flag and indiaBtn_Name. The tick is named by the caller, and Country_change is
    // given it by a lookup of that name. Cards 400 wide at -230 and 230 stand 60 apart.
    auto country = [](const std::string& btn, const std::string& tick, const std::string& text,
                      const std::string& flag, float x) {
        return UiNode{.name = btn, .kind = UiKind::Button, .place = at(kCenter, {x, 40}, {400, 300}), .color = kPanel,
                      .children = {
                          image(btn + "_Flag", at(kTop, {0, 40}, {240, 160}), flag),
                          label(btn + "_Name", at(kBottom, {0, -34}, {360, 60}), text, 44),
                          image(tick, at(kTopRight, {-14, 14}, {56, 56}), "check", {1, 1, 1, 1}, false),
                      }};
    };
    return screen("trainSelect", kClear,
                  {label("trainSelectTitle", at(kTop, {0, 60}, {900, 70}), "CHOOSE YOUR COUNTRY", 52),
                   label("trainSelectHint", at(kTop, {0, 136}, {900, 40}), "The railway you will drive for", 28,
                         kMuted),
                   country("indiaBtn", "indTickMark", "INDIA", "flag_india", -230),
                   country("pakistanBtn", "pakTickMark", "PAKISTAN", "flag_pakistan", 230)});
}

UiNode garagePanel() {
    // The two titles lie in the same place and go to Engine_UPGRADE as a pair. The level map has
    // children with the same two names, so a lookup has to go through the panel. The price bar
    // starts 284 below the top of a card 380 high, which leaves 96 units for the BUY key of 88.
    std::vector<UiNode> c = {
        label("Selection_Title0", at(kTop, {0, 36}, {800, 60}), "INDIAN RAILWAYS", 44),
        label("Selection_Title1", at(kTop, {0, 36}, {800, 60}), "PAKISTAN RAILWAYS", 44),
        button("garageBackBtn", backButton(), "BACK", kQuiet, 26),
        {.name = "trainCard", .kind = UiKind::Panel, .place = at(kCenter, {0, -30}, {720, 380}), .color = kPanel,
         .children = {
             image("Train_Engine", at(kCenter, {0, -36}, {500, 250}), "train_1"),
             label("trainOwnedTxt", at(kBottom, {0, -22}, {600, 44}), "IN YOUR SHED", 28, {0.5f, 0.9f, 0.55f, 1}),
             // Shown while the train on show is not owned: a veil, the lock, the price and BUY.
             {.name = "Train_Lock_Obj", .kind = UiKind::Panel, .place = fill(), .color = {0.05f, 0.07f, 0.1f, 0.55f},
              .raycast = false,
              .children = {
                  image("Train_Lock_Icon", at(kCenter, {0, -50}, {120, 120}), "lock"),
                  {.name = "trainPriceBar", .kind = UiKind::Panel, .place = fill(0, 284, 0, 0),
                   .color = {0.12f, 0.15f, 0.22f, 1}, .raycast = false,
                   .children = {
                       image("trainPriceIcon", at(kLeft, {40, 0}, {48, 48}, {0, 0.5f}), "xp"),
                       label("Train_Buy_TXT", at(kLeft, {100, 0}, {200, 50}, {0, 0.5f}), "0", 36, {1, 1, 1, 1},
                             TextAlign::Left),
                       button("buyTrainBtn", at(kRight, {-16, 0}, {220, 88}, {1, 0.5f}), "BUY", kAccent, 30),
                   }},
              }},
         }},
        button("E_Prev_BT", at(kCenter, {-450, -30}, {96, 96}), "", kQuiet),
        button("E_Next_BT", at(kCenter, {450, -30}, {96, 96}), "", kQuiet),
        image("E_Prev_BT_Arrow", at(kCenter, {-450, -30}, {56, 56}), "arrow_left"),
        image("E_Next_BT_Arrow", at(kCenter, {450, -30}, {56, 56}), "arrow_right"),
        button("Upgrade", at(kBottom, {-280, -36}, {240, 90}), "UPGRADE", kQuiet),
        button("Info", at(kBottom, {0, -36}, {240, 90}), "INFO", kQuiet),
        button("Next_BT", at(kBottom, {280, -36}, {240, 90}), "NEXT", kGo),
        {.name = "FreeXP_BT", .kind = UiKind::Button, .place = at(kTopRight, {-24, 100}, {220, 90}),
         .text = "   FREE XP", .color = kAccent, .fontSize = 24,
         .children = {image("Video_IMG", at(kLeft, {12, 0}, {40, 40}, {0, 0.5f}), "video")}},
    };
    for (auto& n : xpBadge("XP_TXT")) c.push_back(n);
    return screen("trainUpgrade", kClear, std::move(c));
}

UiNode upgradeRow(const std::string& title, int index, const std::string& range, const std::string& rem,
                  const std::string& next) {
    // Rows 0, 1 and 2 land at -150, 0 and 150 from the centre; at 130 high they stand 20 apart.
    const float y = -150.0f + 150.0f * static_cast<float>(index);
    // The index ends the names of the row's title, button, coin and price, and buildHomeScene
    // fills Upgrade_BT and BUY_TXT_Value in that order. The three value labels take the caller's
    // names as given, so an odd spelling such as rembrake has to match its lookup exactly.
    const std::string i = std::to_string(index);
    return {.name = "upgradeRow" + i, .kind = UiKind::Panel, .place = at(kCenter, {0, y}, {1000, 130}),
            .color = kPanel,
            .children = {
                label("upgradeRowTitle" + i, at(kLeft, {30, -20}, {260, 50}, {0, 0.5f}), title, 34, {1, 1, 1, 1},
                      TextAlign::Left),
                label(range, at(kLeft, {30, 30}, {260, 40}, {0, 0.5f}), "", 26, kMuted, TextAlign::Left),
                label(rem, at(kCenter, {-60, 0}, {260, 80}), "", 24, kMuted),
                label(next, at(kCenter, {110, 0}, {120, 50}), "", 30, {0.5f, 0.9f, 0.55f, 1}),
                {.name = "Upgrade_BT" + i, .kind = UiKind::Button, .place = at(kRight, {-30, 0}, {230, 90}, {1, 0.5f}),
                 .color = kAccent,
                 .children = {image("upgradeCoin" + i, at(kLeft, {18, 0}, {40, 40}, {0, 0.5f}), "xp"),
                              label("BUY_TXT_Value" + i, fill(40, 0, 0, 0), "", 32)}},
            }};
}

UiNode upgradePanel() {
    std::vector<UiNode> c = {
        label("upgradeTitle", at(kTop, {0, 40}, {800, 60}), "UPGRADE YOUR TRAIN", 44),
        button("upgradeBackBtn", backButton(), "BACK", kQuiet, 26),
        upgradeRow("SPEED", 0, "RangeSpeed", "remSpeed", "CurrentSpeed"),
        upgradeRow("BRAKE", 1, "RangeBrake", "rembrake", "CurrentBrake"),
        upgradeRow("CONTROL", 2, "RangeCont", "remControl", "CurrentCont"),
        label("upgradeHint", at(kBottom, {0, -60}, {1000, 40}),
              "Six upgrades fill a track: top speed, brake strength and control", 26, kMuted),
    };
    for (auto& n : xpBadge("XP_TXT2")) c.push_back(n);
    return screen("upgradeObj", kClear, std::move(c));
}

UiNode levelButton(int i) {
    // Names count from 0 and the printed number from 1, so LVL_BTN0 shows 1 and LVL_BTN11 shows
    // 12. The last button is centred at 300 + 400 * 11 = 4700 and ends at 4850; with the strip
    // 3600 wider than its frame, a frame of 1250 units or more holds it.
    const std::string n = std::to_string(i);
    // The strip is its frame plus 3600 units wide; the twelve buttons sit 300 + 400 i from its left edge.
    return {.name = "LVL_BTN" + n, .kind = UiKind::Button,
            .place = at(kLeft, {300.0f + 400.0f * static_cast<float>(i), 0}, {300, 300}, {0.5f, 0.5f}),
            .color = kPanel,
            .children = {
                image("SelectedLvl_Obj" + n, fill(-10, -10, -10, -10), "", {0.95f, 0.66f, 0.18f, 0.45f}, false),
                // The map tints unlocked buttons white and locked ones grey: dark print reads on both.
                label("LVL_No" + n, at(kTop, {0, 30}, {260, 70}), std::to_string(i + 1), 64, {0.13f, 0.18f, 0.28f, 1}),
                image("starLevel" + n, at(kCenter, {0, 30}, {200, 60}), "star_empty"),
                image("needStarIcon" + n, at(kBottom, {-40, -34}, {40, 40}), "star"),
                label("NeedStar_TXT" + n, at(kBottom, {20, -34}, {80, 40}), "0", 28, {0.3f, 0.34f, 0.42f, 1}),
                image("Lock_Obj" + n, at(kCenter, {0, 0}, {110, 110}), "lock"),
            }};
}

UiNode levelPanel() {
    std::vector<UiNode> strip;
    // The count of 12 is repeated where buildHomeScene collects the buttons, their star pictures
    // and their click handlers, so the loops must change together.
    for (int i = 0; i < 12; ++i) strip.push_back(levelButton(i));
    // The strip lets touches through to levelFrame, which carries the ScrollArea. Its right inset
    // of -3600 is what makes it wider than the frame, and it has to grow by 400 for each journey
    // added.
    return screen("levelSelection", kClear,
                  {label("Selection_Title0", at(kTop, {0, 40}, {800, 60}), "INDIA: CHOOSE A JOURNEY", 40),
                   label("Selection_Title1", at(kTop, {0, 40}, {800, 60}), "PAKISTAN: CHOOSE A JOURNEY", 40),
                   button("mapBackBtn", backButton(), "BACK", kQuiet, 26),
                   label("mapDifficulty", at(kTop, {0, 100}, {760, 34}), "", 24, kMuted),
                   image("Total_Star_Icon", at(kTopRight, {-230, 30}, {56, 56}), "star"),
                   label("Total_Star_TXT0", at(kTopRight, {-30, 30}, {190, 56}), "0/36", 34, {1, 1, 1, 1},
                         TextAlign::Left),
                   // The frame takes touches: a drag on it, or on a journey, swipes the strip.
                   {.name = "levelFrame", .kind = UiKind::Panel, .place = fill(0, 140, 0, 200),
                    .color = {0, 0, 0, 0},
                    .children = {{.name = "Level_Panel", .kind = UiKind::Panel, .place = fill(0, 0, -3600, 0),
                                  .color = {0, 0, 0, 0}, .raycast = false, .children = std::move(strip)}}},
                   {.name = "journeyCard", .kind = UiKind::Panel, .place = at(kBottomLeft, {40, -24}, {760, 150}),
                    .color = kSheet, .raycast = false,
                    .children = {
                        label("journeyName", at(kTopLeft, {28, 16}, {400, 50}), "JOURNEY-1", 36, {1, 1, 1, 1},
                              TextAlign::Left),
                        label("journeyRoute", at(kTopLeft, {28, 68}, {460, 40}), "", 28, kMuted, TextAlign::Left),
                        label("journeyTimeCaption", at(kTopRight, {-28, 20}, {240, 36}), "JOURNEY TIME", 24, kMuted,
                              TextAlign::Right),
                        label("totalTimeDisplay", at(kTopRight, {-28, 56}, {240, 50}), "", 40, kAccent,
                              TextAlign::Right),
                        image("journeyStarIcon", at(kBottomLeft, {28, -12}, {30, 30}), "star"),
                        label("Total_Star_TXT1", at(kBottomLeft, {66, -10}, {300, 34}), "0/36", 24, kMuted,
                              TextAlign::Left),
                        label("journeyBest", at(kBottomRight, {-28, -10}, {400, 34}), "", 24, kAccent,
                              TextAlign::Right),
                    }},
                   button("playBtn", at(kBottomRight, {-40, -48}, {380, 104}), "PLAY", kGo, 48)});
}

// The difficulty row under the switches (menus/DifficultyChoice): its key, and what it means.
void addDifficultyRow(std::vector<UiNode>& box) {
    // The row continues the 105 unit step of the switches above it: -180, -75, 30 and now 135,
    // which leaves 15 units between keys 90 high.
    box.push_back(label("difficultyCaption", at(kCenter, {-120, 135}, {240, 50}), "DIFFICULTY", 30));
    box.push_back(button("difficultyButton", at(kCenter, {120, 135}, {220, 90}), "STANDARD", kQuiet, 26));
    // Lies between 184 and 216 below the centre of the box. CLOSE starts at 340 - 24 - 90 = 226,
    // so 10 units remain and a second line of text would not fit.
    box.push_back(label("difficultyHint", at(kCenter, {0, 200}, {600, 32}), "", 24, kMuted));
}

UiNode settingsPanel() {
    // Keep the top right corner of the box free: GraphicsSection::build adds its key there. The
    // title ends 250 right of the centre and that key begins at 450 - 16 - 176 = 258.
    std::vector<UiNode> box = {label("settingTitle", at(kTop, {0, 40}, {500, 60}), "SETTINGS", 44),
                               label("soundCaption", at(kCenter, {-120, -180}, {240, 50}), "SOUND", 30),
                               button("soundButton", at(kCenter, {120, -180}, {180, 90}), "", kQuiet),
                               label("musicCaption", at(kCenter, {-120, -75}, {240, 50}), "MUSIC", 30),
                               button("musicButton", at(kCenter, {120, -75}, {180, 90}), "", kQuiet),
                               label("ghostCaption", at(kCenter, {-120, 30}, {240, 50}), "GHOST", 30),
                               button("ghostButton", at(kCenter, {120, 30}, {180, 90}), "ON", kQuiet, 30),
                               button("settingCloseBtn", at(kBottom, {0, -24}, {240, 90}), "CLOSE", kAccent)};
    addDifficultyRow(box);
    return screen("setting", kDim,
                  {{.name = "settingBox",
                    .kind = UiKind::Panel,
                    .place = at(kCenter, {0, 0}, {900, 680}),
                    .color = kSheet,
                    .children = std::move(box)}});
}

UiNode infoPanel() {
    return screen("Info_Canvas", kDim,
                  {{.name = "infoBox", .kind = UiKind::Panel, .place = at(kCenter, {0, 0}, {760, 460}),
                    .color = kSheet,
                    .children = {label("infoTitle", at(kTop, {0, 50}, {600, 60}), "HOW TO DRIVE", 44),
                                 label("infoText", at(kCenter, {0, -10}, {680, 240}),
                                       "Throttle sets the speed. Brake before red signals and speed boards.\n"
                                       "Tap LEFT or RIGHT at junctions. Stop at stations.\n"
                                       "Upgrades raise top speed, brake strength and control.",
                                       26, kMuted),
                                 button("infoCloseBtn", at(kBottom, {0, -40}, {240, 90}), "CLOSE", kAccent)}}});
}

UiNode dailyPanel() {
    return screen("DailyXP_Canvas", kDim,
                  {{.name = "dailyBox", .kind = UiKind::Panel, .place = at(kCenter, {0, 0}, {640, 420}),
                    .color = kSheet,
                    .children = {label("dailyTitle", at(kTop, {0, 50}, {560, 60}), "DAILY REWARD", 44),
                                 image("dailyIcon", at(kCenter, {-90, -10}, {90, 90}), "xp"),
                                 label("XP_REWARD_TXT", at(kCenter, {60, -10}, {260, 90}), "+500", 56),
                                 button("claimBtn", at(kBottom, {-130, -50}, {220, 90}), "CLAIM", kGo),
                                 button("dailyCloseBtn", at(kBottom, {130, -50}, {220, 90}), "LATER", kQuiet)}}});
}

// ---- the level map's journey details ------------------------------------------------------

// The route of the chosen journey under its name. Journeys past the catalogue (10 and 11)
// have no catalogue row: they show their own number and no route, rather than the details
// of the journey chosen before them.
// The journey time is the journey's real limit where the scene knows it.
class JourneyRouteLabel : public Behaviour {
public:
    // Each label may be null: update tests it before writing, so the behaviour runs with part of
    // the card wired.
    Ref<Label> journeyName, journeyRoute, journeyTime, journeyBest;
    // Seconds allowed for a journey, given its number from 0. It may be left empty, and a negative
    // answer means the limit is not known; both fall back to the catalogue's time.
    JourneyLimit limit;
    JourneyRoute route;  // the country's own route, in the player's language

    void update() override {
        // The journey is read from GameManager on each update, so a choice made elsewhere shows on
        // the card without a call to this class.
        const int n = GameManager::levelNo;
        const JourneyDetails* d = journeyDetails(n);
        if (journeyBest) journeyBest->setText(PersonalBests::cardLine(PersonalBests::read(n)));
        if (journeyRoute) {
            std::string r = routeText(n);
            // The station names stand in when the scene was built without a route source or the
            // source gave an empty text.
            if (r.empty() && d) r = GameManager::fromStationName + " - " + GameManager::toStationName;
            journeyRoute->setText(r);
        }
        if (journeyTime) journeyTime->setText(timeText(n, d));
        // The label is also in the handler's detailsTxt, so this class writes to it only for
        // journeys without a catalogue row: n = 10 reads JOURNEY-11.
        if (!d && journeyName) journeyName->setText("JOURNEY-" + std::to_string(n + 1));
    }

private:
    // A negative answer is kept as well, so an unknown limit is not asked for again while this
    // behaviour lives.
    std::map<int, int> known_;  // journey -> seconds, asked once each
    std::map<std::string, std::string> routes_;  // journey, country and language -> route

    std::string routeText(int n) {
        if (!route) return "";
        const bool india = SaveKeys::isIndia();
        const std::string lang = Translator::current().language();
        // Country and language are part of the key because either may change while the scene
        // lives; journey 3 in India with the language "en" is kept under 3INen. The letters after
        // the number keep journey 1 apart from journey 11.
        const std::string key = std::to_string(n) + (india ? "IN" : "PK") + lang;
        auto it = routes_.find(key);
        // The source is called on a miss, and an empty answer is stored too, so update does not
        // repeat the call each frame.
        if (it == routes_.end()) it = routes_.emplace(key, route(n, india, lang)).first;
        return it->second;
    }

    std::string timeText(int n, const JourneyDetails* d) {
        if (limit) {
            auto it = known_.find(n);
            if (it == known_.end()) it = known_.emplace(n, limit(n)).first;
            if (it->second >= 0) {
                // The plain limit is what is cached and the difficulty is applied at each call, so
                // a change of difficulty in the settings shows without clearing known_.
                const int secs = Difficulty::timeLimit(it->second, Difficulty::current());
                char buf[16];
                // Minutes are not wrapped into hours: 125 seconds give 02:05 and 3725 give 62:05.
                std::snprintf(buf, sizeof buf, "%02d:%02d", secs / 60, secs % 60);
                return buf;
            }
        }
        // Reached without a limit source or with a negative answer. A journey without a catalogue
        // row shows dashes rather than a text left from another journey.
        return d ? GameManager::totalTimeDisplay : "--:--";
    }
};

// Hides its object a while after it was shown (the rising "+500" of a claimed reward).
class HideAfter : public Behaviour {
public:
    double seconds = 1.2;
    void onEnable() override {
        // Drops a hide still pending from an earlier showing. Without it an object shown at 0,
        // hidden and shown again at 1.0 could vanish at 1.2 instead of 2.2.
        cancelInvoke("hide");
        invoke("hide", seconds, [this] { gameObject().setActive(false); });
    }
};

using wiring::comp;
using wiring::onClick;
using wiring::click;
Ref<Label> lbl(Scene& s, const std::string& name) { return comp<Label>(s, name); }
Ref<Button> btn(Scene& s, const std::string& name) { return comp<Button>(s, name); }
Ref<GameObject> obj(Scene& s, const std::string& name) { return s.findAny(name); }

void alert(const Scene& s) {
    // A scene made by hand has no runtime, and a runtime may have no sound manager; either way the
    // alert is silent.
    Runtime* runtime = s.runtime();
    if (Sound_Manager* sound = runtime ? Sound_Manager::find(*runtime) : nullptr) sound->Alert_Open_Sound();
}
void setActive(Scene& s, const std::string& name, bool on) {
    // The object is looked up at each call, and opening a page relies on findAny reaching hidden
    // objects too. A missing name is passed over.
    if (GameObject* o = s.findAny(name)) o->setActive(on);
}
// A button that closes one panel and opens another.
void navigate(Scene& s, const std::string& btnName, const std::string& from, const std::string& to) {
    // The names are copied into the handler, since the arguments are gone when the key is tapped;
    // the scene is held by reference and must outlive its buttons. The old panel is hidden before
    // the new one is shown.
    onClick(s, btnName, [&s, from, to] {
        click(s);
        setActive(s, from, false);
        setActive(s, to, true);
    });
}

}  // namespace

// Works in a fixed order: sounds and camera, the object tree, the behaviours, their references,
// the click handlers, and last the sections that attach to finished panels. Later steps find by
// name what earlier ones made, so a lookup moved above buildUi would have nothing to find. An
// empty journeyLimit or journeyRoute is allowed, and the journey card then falls back to the
// catalogue.
void buildHomeScene(Scene& s, const JourneyLimit& journeyLimit, const JourneyRoute& journeyRoute) {
    Runtime* runtime = s.builtFor();  // null for a scene made by hand: no sounds then
    Language::apply();  // the stored or the device's language, for everything built here
    buildSoundObject(s);
    s.create("FBAds").addComponent<FBAds>();
    s.create("Main Camera").addComponent<Camera>();
    {
        GameObject& mp = s.create("MusicPlayer");
        auto& src = mp.addComponent<AudioSource>();
        src.loop = true;
        src.clip = runtime ? runtime->audio().clip(clips::kHomeMusic) : nullptr;
        auto& player = mp.addComponent<MusicPlayer>();
        player.totalMusic = {src.clip, runtime ? runtime->audio().clip(clips::kLoadingMusic) : nullptr};
    }

    GameObject& canvas = makeCanvas(s, "HomeCanvas");
    // The order of the list is the order in which the pages lie over each other: backdrop at the
    // bottom, pages above it, most dialogs after them. A dialog moved before a page could be
    // covered by it while both are active, as Info_Canvas and the garage are.
    buildUi(s, canvas,
            {backdrop(), homePanel(), countryPanel(), garagePanel(), upgradePanel(), levelPanel(),
             dialog("puchaseTrain", "BUY THIS TRAIN?", "", {button("buyYesBtn", leftButton(), "BUY", kGo),
                                                            button("buyNoBtn", rightButton(), "CANCEL", kQuiet)}),
             dialog("levelEntry", "ENTER THIS JOURNEY", "The first run costs 100 XP. Later runs are free.",
                    {button("entryYesBtn", leftButton(), "PAY 100", kGo),
                     button("entryNoBtn", rightButton(), "CANCEL", kQuiet)}),
             dialog("notEnough", "NOT ENOUGH XP", "Finish journeys, claim the daily reward or watch a video.",
                    {button("notEnoughOkBtn", at(kBottom, {0, -50}, {240, 90}), "OK", kAccent)}),
             dialog("rateUs", "ENJOYING THE RIDE?", "Rate us in the store.",
                    {button("rateYesBtn", leftButton(), "RATE", kGo),
                     button("rateNoBtn", rightButton(), "LATER", kQuiet)}),
             dialog("moreGames", "MORE GAMES", "See our other games in the store.",
                    {button("moreGamesYesBtn", leftButton(), "OPEN", kGo),
                     button("moreGamesNoBtn", rightButton(), "BACK", kQuiet)}),
             settingsPanel(), infoPanel(), dailyPanel(),
             dialog("exitPanel", "LEAVE THE GAME?", "", {button("exitYesBtn", leftButton(), "EXIT", kAccent),
                                                         button("exitNoBtn", rightButton(), "STAY", kGo)}),
             {.name = "Get_REWARD_Anim", .kind = UiKind::Empty, .place = at(kCenter, {0, -200}, {400, 80}),
              .active = false,
              .children = {label("Get_REWARD_Anim_TXT", fill(), "", 56, kAccent)}}});
    // The purchase dialog names the price.
    if (GameObject* body = s.findAny("puchaseTrain_Body")) body->setName("Train_Buy_Require_TXT");
    s.findAny("Get_REWARD_Anim")->addComponent<Animation>().clips = {"reward_rise"};
    s.findAny("Get_REWARD_Anim")->getComponent<Animation>()->loop = false;
    s.findAny("Get_REWARD_Anim")->addComponent<HideAfter>();
    s.findAny("settingBox")->addComponent<Animation>().clips = {"ScaleIn_Ani", "ScaleOut_Ani"};
    s.findAny("infoBox")->addComponent<Animation>().clips = {"ScaleIn_Ani", "ScaleOut_Ani"};
    // The effects stand outside the canvas and are found again by these names for TrainPurchse and
    // TrainUpgrade; the spelling must match in both places.
    for (const char* fx : {"TrainPurchse", "TrainUpgrade"}) s.create(fx).addComponent<ParticleEffect>().kind = "sparkle";

    // Behaviours.
    GameObject& scripts = s.create("GarageScripts");
    // The results of addComponent are held by reference here and captured by pointer further down,
    // so the components must stay in place as long as the buttons can be tapped.
    auto& e = scripts.addComponent<Engine_UPGRADE>();
    auto& cc = scripts.addComponent<Country_change>();
    auto& counter = s.create("Counter").addComponent<Counter>();
    s.findAny("Enable_Time_Lbl")->addComponent<Enable_Time_Lbl>();
    auto& daily = s.create("DailyReward").addComponent<Daily_Reward>();
    auto& links = s.create("RateUS_Share").addComponent<RateUS_Share>();
    auto& weekly = s.findAny("weeklyCard")->addComponent<WeeklyChallengeCard>();
    weekly.journeyLine = lbl(s, "weeklyJourney");
    weekly.difficultyLine = lbl(s, "weeklyDifficulty");
    weekly.bestLine = lbl(s, "weeklyBest");
    // Four behaviours share this object: Level_Manager, EarnStarScript, JourneyRouteLabel and
    // DifficultyBadge. The levelMapUnlockAnimation hook relies on the first being here, as it asks
    // the panel it is given for its Level_Manager.
    GameObject& map = *s.findAny("levelSelection");
    auto& lm = map.addComponent<Level_Manager>();
    auto& stars = map.addComponent<EarnStarScript>();
    auto& hud = s.create("AllScripts").addComponent<GeneralFunctions>();
    auto& route = map.addComponent<JourneyRouteLabel>();
    route.limit = journeyLimit;
    route.route = journeyRoute;
    auto& badge = map.addComponent<DifficultyBadge>();
    badge.mapText = lbl(s, "mapDifficulty");
    badge.cardText = lbl(s, "journeyTimeCaption");
    auto& choice = s.findAny("setting")->addComponent<DifficultyChoice>();
    // The label inside a button is found as the button's name with _Text added; the ghost switch
    // uses the same rule.
    choice.choiceText = lbl(s, "difficultyButton_Text");
    choice.hintText = lbl(s, "difficultyHint");

    // Engine_UPGRADE references.
    GameObject& garage = *s.findAny("trainUpgrade");
    GameObject& upgrade = *s.findAny("upgradeObj");
    e.XP_TXT = lbl(s, "XP_TXT");
    e.XP_TXT2 = lbl(s, "XP_TXT2");
    e.XP_TXT3 = lbl(s, "XP_TXT3");
    // Index 0 is speed, 1 brake and 2 control, here and in Upgrade_BT below, matching the rows of
    // upgradePanel.
    e.BUY_TXT_Value = {lbl(s, "BUY_TXT_Value0"), lbl(s, "BUY_TXT_Value1"), lbl(s, "BUY_TXT_Value2")};
    e.RangeSpeed = lbl(s, "RangeSpeed");
    e.RangeBrake = lbl(s, "RangeBrake");
    e.RangeCont = lbl(s, "RangeCont");
    e.remSpeed = lbl(s, "remSpeed");
    e.rembrake = lbl(s, "rembrake");
    e.remControl = lbl(s, "remControl");
    e.CurrentSpeed = lbl(s, "CurrentSpeed");
    e.CurrentBrake = lbl(s, "CurrentBrake");
    e.CurrentCont = lbl(s, "CurrentCont");
    e.Train_Buy_TXT = lbl(s, "Train_Buy_TXT");
    // Finds the body of the purchase dialog under the name it was given after buildUi; without
    // that renaming this lookup would find nothing.
    e.Train_Buy_Require_TXT = lbl(s, "Train_Buy_Require_TXT");
    e.Upgrade_BT = {btn(s, "Upgrade_BT0"), btn(s, "Upgrade_BT1"), btn(s, "Upgrade_BT2")};
    e.Next_BT = btn(s, "Next_BT");
    e.Upgrade = btn(s, "Upgrade");
    e.Info = btn(s, "Info");
    e.E_Next_BT = btn(s, "E_Next_BT");
    e.E_Prev_BT = btn(s, "E_Prev_BT");
    e.FreeXP_BT = btn(s, "FreeXP_BT");
    e.FreeXP_BT2 = btn(s, "FreeXP_BT2");
    e.Video_IMG = obj(s, "Video_IMG");
    if (GameObject* v = s.findAny("Video_IMG")) v->addComponent<Scalling>();  // pulses while free XP waits
    e.Train_Lock_Obj = obj(s, "Train_Lock_Obj");
    e.Train_Engine = comp<Image>(s, "Train_Engine");
    e.Train_Engine_IMG = {"train_1", "train_2", "train_3", "train_4", "train_5", "train_6"};
    e.home = obj(s, "home");
    e.trainSelect = obj(s, "trainSelect");
    e.trainUpgrade = &garage;
    e.upgradeObj = &upgrade;
    e.levelSelection = &map;
    // The same panel goes into two fields, and so it does for levelEntry, notEnough and setting;
    // change both together, or parts of Engine_UPGRADE would act on different objects.
    e.puchaseTrain = e.Buy_Canvas = obj(s, "puchaseTrain");
    e.levelEntry = e.LVL_Require_XP_Canvas = obj(s, "levelEntry");
    e.notEnough = e.NotEnoughXp_Panel = obj(s, "notEnough");
    e.rateUs = obj(s, "rateUs");
    e.moreGames = obj(s, "moreGames");
    e.setting = e.Setting_Canvas = obj(s, "setting");
    e.Info_Canvas = obj(s, "Info_Canvas");
    e.exitPanel = obj(s, "exitPanel");
    e.Setting_Ani = comp<Animation>(s, "settingBox");
    e.Info_Ani = comp<Animation>(s, "infoBox");
    // Looked up under the garage itself: the level map has titles with the same names, and a
    // search of the whole scene could return those. India is index 0 and Pakistan index 1.
    e.Selection_Title = {garage.findChild("Selection_Title0"), garage.findChild("Selection_Title1")};
    e.TrainPurchse = comp<ParticleEffect>(s, "TrainPurchse");
    e.TrainUpgrade = comp<ParticleEffect>(s, "TrainUpgrade");

    // ind and pak run parallel to imgs: entry 0 is for the train picture and entry 1 for the flag.
    // A picture added to one list needs its partner in the other two.
    cc.imgs = {comp<Image>(s, "homeTrain"), comp<Image>(s, "homeFlag")};
    cc.ind = {"train_1", "flag_india"};
    cc.pak = {"train_4", "flag_pakistan"};
    cc.indTickMark = obj(s, "indTickMark");
    cc.pakTickMark = obj(s, "pakTickMark");

    daily.XP_REWARD_TXT = lbl(s, "XP_REWARD_TXT");
    daily.Get_REWARD_Anim_TXT = lbl(s, "Get_REWARD_Anim_TXT");
    daily.Get_REWARD_Anim = comp<Animation>(s, "Get_REWARD_Anim");
    daily.DailyXP_Canvas = obj(s, "DailyXP_Canvas");
    daily.FREE_XP_BTN = obj(s, "FREE_XP_BTN");

    lm.Level_Panel = comp<RectTransform>(s, "Level_Panel");
    // The strip swipes and flings under a finger; a drag stops the automatic scroll to the
    // current journey.
    if (GameObject* frame = s.findAny("levelFrame")) {
        auto& area = frame->addComponent<ScrollArea>();
        area.content = lm.Level_Panel;
        Ref<Level_Manager> manager(&lm);
        area.onDragStart.push_back([manager] {
            if (manager) manager->isnextpress = false;
        });
    }
    // Each list gets its entry for journey i in the same pass, so index i means the same journey
    // throughout. The star picture goes to Level_Manager as an object and to EarnStarScript as an
    // image.
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i);
        lm.LVL_BTN.push_back(btn(s, "LVL_BTN" + n));
        lm.Lock_Obj.push_back(obj(s, "Lock_Obj" + n));
        lm.SelectedLvl_Obj.push_back(obj(s, "SelectedLvl_Obj" + n));
        lm.NeedStar_TXT.push_back(lbl(s, "NeedStar_TXT" + n));
        lm.starLevel.push_back(obj(s, "starLevel" + n));
        stars.starLevel.push_back(comp<Image>(s, "starLevel" + n));
    }
    lm.Total_Star_TXT = {lbl(s, "Total_Star_TXT0"), lbl(s, "Total_Star_TXT1")};
    lm.Selection_Title = {map.findChild("Selection_Title0"), map.findChild("Selection_Title1")};
    stars.totalStar = {"stars_0", "stars_1", "stars_2", "stars_3"};

    // The home scene's HUD handler: switches, return routing, journey choice and the loading step.
    hud.soundButton = obj(s, "soundButton");
    hud.musicButton = obj(s, "musicButton");
    hud.changeSoundButtons = {"sound_on", "sound_off", "music_on", "music_off"};
    hud.buttonClip = runtime ? runtime->audio().clip(clips::kClick) : nullptr;
    // The positions matter: the two null entries keep exitPanel at index 5. Code that walks the
    // list has to expect them.
    hud.popupBG = {obj(s, "home"), &garage, &map, nullptr, nullptr, obj(s, "exitPanel")};
    hud.detailsTxt = {lbl(s, "journeyName")};
    // The star display of a journey button shows once the journey has been completed.
    for (int i = 0; i < 12; ++i) hud.starLevel.push_back(obj(s, "starLevel" + std::to_string(i)));
    route.journeyName = lbl(s, "journeyName");
    route.journeyRoute = lbl(s, "journeyRoute");
    route.journeyTime = lbl(s, "totalTimeDisplay");
    route.journeyBest = lbl(s, "journeyBest");
    // The level map lives in the menus layer, above the handler's: its operations plug in here.
    GeneralFunctions::levelMapUnlockAnimation = [](GameObject& panel) {
        // The hooks are static and can outlive this scene, so they capture nothing from it: the
        // manager comes from the panel passed in, and the instance pointers are tested before use.
        if (auto* m = panel.getComponent<Level_Manager>()) {
            m->Unlock_Animation();
            m->startRoutine("Wait_Unlock_Animation", m->Wait_Unlock_Animation());
        }
        if (GeneralFunctions::instance) GeneralFunctions::instance->setLockUnlockButtons();
    };
    GeneralFunctions::levelMapSelect = [](int no) {
        if (!Level_Manager::instance) return;
        // Set before Unlock_Animation, so that the call already sees the new journey.
        Level_Manager::instance->Current_LVL = no;
        Level_Manager::instance->Unlock_Animation();
    };

    // ---- wiring: what each button does ----
    Engine_UPGRADE* E = &e;
    // These pointers are copied into the handlers below, because the local references end with
    // this function while the components stay in the scene.
    Level_Manager* LM = &lm;
    GeneralFunctions* H = &hud;
    Counter* C = &counter;
    Daily_Reward* D = &daily;
    RateUS_Share* R = &links;
    Scene* S = &s;

    // Home screen.
    navigate(s, "playMenuBtn", "home", "trainUpgrade");
    onClick(s, "weeklyShareBtn", [S, W = &weekly] {
        click(*S);
        W->share();
    });
    onClick(s, "settingBtn", [S, E] {
        click(*S);
        setActive(*S, "home", false);
        setActive(*S, "setting", true);
        E->BT_Setting_IN_Animation();
    });
    onClick(s, "settingCloseBtn", [S, E] {
        click(*S);
        // This handler does not hide the setting panel itself; it shows home and leaves the panel
        // to the closing animation call.
        E->BT_Setting_OUT_Animation();
        setActive(*S, "home", true);
    });
    onClick(s, "soundButton", [H] { H->soundOnOff(); });
    onClick(s, "musicButton", [H] { H->musicOnOff(); });
    {
        auto& ghost = s.create("GhostSwitch").addComponent<GhostSwitch>();
        ghost.stateLabel = lbl(s, "ghostButton_Text");
        Ref<GhostSwitch> G(&ghost);
        onClick(s, "ghostButton", [G] {
            if (G) G->toggle();
        });
    }
    onClick(s, "difficultyButton", [DC = &choice] { DC->BT_Difficulty(); });
    onClick(s, "FREE_XP_BTN", [S] {
        alert(*S);
        setActive(*S, "DailyXP_Canvas", true);
    });
    onClick(s, "claimBtn", [S, D] {
        // The rising text is switched on before the reward is accepted, so Daily_Reward finds its
        // animation on an active object. Switching it on also starts the 1.2 second count of
        // HideAfter.
        setActive(*S, "Get_REWARD_Anim", true);
        D->BT_RewardAccept();
        setActive(*S, "FREE_XP_BTN", false);  // claimed for today
    });
    navigate(s, "dailyCloseBtn", "DailyXP_Canvas", "home");
    // Free XP: the wait starts only with a video on screen; otherwise the player was told why
    // (offline, or the video still loading) and the offer stays open.
    auto freeXp = [E, C] {
        if (E->BT_FreeXP()) C->FreeCoin_Disable();
    };
    onClick(s, "FreeXP_BT", freeXp);
    onClick(s, "FreeXP_BT2", freeXp);
    onClick(s, "countryBtn", [S] {
        click(*S);
        setActive(*S, "home", false);
        setActive(*S, "trainSelect", true);
    });
    onClick(s, "rateBtn", [S, E] {
        alert(*S);
        setActive(*S, "home", false);
        setActive(*S, "rateUs", true);
        // A banner shown on opening has to be taken down on each way out: rateYesBtn and rateNoBtn
        // both call hide_Banner_Ad. The more games dialog follows the same pairing.
        E->show_Banner_Ad();
    });
    onClick(s, "rateYesBtn", [S, E, R] {
        click(*S);
        R->User_RateUS_Click();
        setActive(*S, "rateUs", false);
        setActive(*S, "home", true);
        E->hide_Banner_Ad();
    });
    onClick(s, "shareBtn", [S, R] {
        click(*S);
        R->User_Share_TextURL();
    });
    onClick(s, "moreGamesBtn", [S, E] {
        alert(*S);
        setActive(*S, "home", false);
        setActive(*S, "moreGames", true);
        E->show_Banner_Ad();
    });
    onClick(s, "moreGamesYesBtn", [S, E, R] {
        click(*S);
        R->User_MoreGame_Click();
        setActive(*S, "moreGames", false);
        setActive(*S, "home", true);
        E->hide_Banner_Ad();
    });
    // One handler serves both refusals. It hides both dialogs, and the one that was not open stays
    // hidden.
    for (const char* no : {"rateNoBtn", "moreGamesNoBtn"})
        onClick(s, no, [S, E] {
            click(*S);
            setActive(*S, "rateUs", false);
            setActive(*S, "moreGames", false);
            setActive(*S, "home", true);
            E->hide_Banner_Ad();
        });
    onClick(s, "exitMenuBtn", [S, E] {
        alert(*S);
        setActive(*S, "home", false);
        setActive(*S, "exitPanel", true);
        E->show_Banner_Ad();
    });
    onClick(s, "exitYesBtn", [E] { E->BT_Exit_yes_click(); });
    onClick(s, "exitNoBtn", [E] { E->BT_Exit_no_click(); });

    // Country choice: choose, then on to the home screen.
    onClick(s, "indiaBtn", [S, E] {
        E->BT_IndianTrain();
        setActive(*S, "trainSelect", false);
        setActive(*S, "home", true);
        E->hide_Banner_Ad();
    });
    onClick(s, "pakistanBtn", [S, E] {
        E->BT_PakistaniTrain();
        setActive(*S, "trainSelect", false);
        setActive(*S, "home", true);
        E->hide_Banner_Ad();
    });

    // Garage.
    navigate(s, "garageBackBtn", "trainUpgrade", "home");
    onClick(s, "E_Next_BT", [E] { E->BT_NEXT(); });
    onClick(s, "E_Prev_BT", [E] { E->BT_PREV(); });
    onClick(s, "buyTrainBtn", [E] { E->BT_Train_Buy(); });
    onClick(s, "buyYesBtn", [E] { E->BT_Train_Buy_Claim(); });
    onClick(s, "buyNoBtn", [S, E] {
        click(*S);
        setActive(*S, "puchaseTrain", false);
        setActive(*S, "trainUpgrade", true);
        E->hide_Banner_Ad();
    });
    onClick(s, "Upgrade", [S, E] {
        click(*S);
        setActive(*S, "trainUpgrade", false);
        setActive(*S, "upgradeObj", true);
        E->SetNextValue();
    });
    onClick(s, "Info", [S, E] {
        click(*S);
        // The garage stays active underneath, so infoCloseBtn has no page to bring back.
        setActive(*S, "Info_Canvas", true);
        E->BT_Info_IN_Animation();
    });
    onClick(s, "infoCloseBtn", [S, E] {
        click(*S);
        E->BT_Info_OUT_Animation();
    });
    onClick(s, "Next_BT", [S, LM, H] {
        click(*S);
        setActive(*S, "trainUpgrade", false);
        setActive(*S, "levelSelection", true);
        // The map is shown first, then the manager is run and the locks are set, in the same order
        // as in the levelMapUnlockAnimation hook. The hook also starts a waiting routine, which
        // this way in does not.
        LM->Unlock_Animation();
        H->setLockUnlockButtons();
    });
    navigate(s, "upgradeBackBtn", "upgradeObj", "trainUpgrade");
    onClick(s, "Upgrade_BT0", [E] { E->BT_Upgrade_Speed(); });
    onClick(s, "Upgrade_BT1", [E] { E->BT_Upgrade_Brake(); });
    onClick(s, "Upgrade_BT2", [E] { E->BT_Upgrade_Control(); });
    onClick(s, "notEnoughOkBtn", [E] { E->BT_notEnough_YesNo(); });

    // Level map.
    navigate(s, "mapBackBtn", "levelSelection", "trainUpgrade");
    // i is copied into each handler, so LVL_BTN4 chooses journey 4, the fifth. The choice goes
    // first because detailsOfLevels is given no journey number and has to work from what was
    // chosen.
    for (int i = 0; i < 12; ++i) onClick(s, "LVL_BTN" + std::to_string(i), [S, H, i] {
        click(*S);
        H->levelSelect(i);
        H->detailsOfLevels();
    });
    onClick(s, "playBtn", [S, E] {
        click(*S);
        E->BT_LVL_Require_XP();
    });
    // Paying the fee goes straight on to the journey.
    onClick(s, "entryYesBtn", [E] {
        // The claim must come first: the second call is the one PLAY makes, and before the claim
        // it would meet the unpaid journey again.
        E->BT_LVL_Require_XP_Claim();
        E->BT_LVL_Require_XP();
    });
    navigate(s, "entryNoBtn", "levelEntry", "levelSelection");

    // Urdu mirrors the menus; the level map's strip keeps its journeys in order from the left.
    auto& comfort = canvas.addComponent<ComfortCanvas>();
    comfort.mirrorForRightToLeft = true;
    // Matched by object name, so renaming Level_Panel in the layout needs the same change here and
    // in the lookup for lm.Level_Panel.
    comfort.keepLeftToRight = {"Level_Panel"};
    ComfortSection::build(s, canvas);
    // Needs the settings panel in place: it hangs its key on settingBox and keeps a reference to
    // setting, both made by buildUi above.
    GraphicsSection::build(s, canvas);
    LanguageKeys::build(s);
    GarageShed::build(s);
    // Where the keyboard and pad focus starts on each page: going on, or the safe answer.
    markMainActions(s, {"indiaBtn", "playMenuBtn", "Next_BT", "playBtn", "entryYesBtn", "buyYesBtn", "claimBtn", "exitNoBtn",
                        "rateYesBtn", "moreGamesYesBtn", "notEnoughOkBtn", "infoCloseBtn"});
}

void registerHomeScene(SceneManager& scenes, JourneyLimit journeyLimit, JourneyRoute journeyRoute) {
    // Both sources are captured by value, since the scene manager keeps this function and may run
    // it long after the arguments are gone.
    scenes.add("HomeScene", [journeyLimit, journeyRoute](Scene& s) { buildHomeScene(s, journeyLimit, journeyRoute); });
}

}  // namespace ml
