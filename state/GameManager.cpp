/*
 * Holds the game's shared state: the journey and level values live in memory, while progress and
 * options are read from and written to the settings store on each call. The store accessors pass
 * through one local helper that runs init() first.
 */
#include "state/GameManager.h"

#include "platform/Runtime.h"
#include "state/SaveKeys.h"

#ifndef MAINLINE_APP_DETAILS_URL
// The package id is appended directly, so a replacement set by the build must also end where the
// id belongs.
#define MAINLINE_APP_DETAILS_URL "https://play.example.com/store/apps/details?id="
#endif

namespace ml {

const char* GameManager::appDetailsAddress() {
    return MAINLINE_APP_DETAILS_URL;
}

void GameManager::init() {
    // Without a runtime the flag stays unset, so a later call tries again.
    if (urlComputed_ || !Runtime::exists()) return;
    gameURL = std::string(appDetailsAddress()) + rt().device().packageId();
    urlComputed_ = true;
}

void GameManager::startJourney() {
    journey_ = JourneyState{};
}

void GameManager::resetToInitialValues() {
    startJourney();
    levelNo = 0;
    fromStationName.clear();
    toStationName.clear();
    totalTimeDisplay.clear();
    totalStartion = 50;
    speedLimit = 50;
    gameURL.clear();
    // Cleared together with gameURL; otherwise init() would return early and leave the address
    // empty.
    urlComputed_ = false;
}

// The store accessors also complete a missed init(), so gameURL is set as soon
// as anything has used the shared state's accessors with a runtime present.
namespace {
SettingsStore& store() {
    GameManager::init();
    return rt().store();
}
}  // namespace

int GameManager::getLevelUnlocked() {
    return store().getInt(SaveKeys::unlockedLevel());
}
void GameManager::setLevelUnlocked(int val) {
    store().setInt(SaveKeys::unlockedLevel(), val);
}
int GameManager::getStarCalculate(int lvlNo) {
    return store().getInt(SaveKeys::levelStars(lvlNo));
}
void GameManager::setStarCalculate(int lvlNo, int star) {
    store().setInt(SaveKeys::levelStars(lvlNo), star);
}
bool GameManager::isMusicOnOff() {
    // Stored 0 means on, so setMusicOnOff(1) turns the music off. The sound key works the same
    // way.
    return store().getInt(SaveKeys::kMusicOnOff) == 0;
}
void GameManager::setMusicOnOff(int val) {
    store().setInt(SaveKeys::kMusicOnOff, val);
}
bool GameManager::isSoundOnOff() {
    return store().getInt(SaveKeys::kSoundOnOff) == 0;
}
void GameManager::setSoundOnOff(int val) {
    store().setInt(SaveKeys::kSoundOnOff, val);
}
bool GameManager::isFirstTimeRun() {
    return store().getInt(SaveKeys::kFirstTimeRun) == 0;
}
void GameManager::setFirstTimeRun() {
    // Ends the first run; later calls find a nonzero value and write nothing.
    if (isFirstTimeRun()) store().setInt(SaveKeys::kFirstTimeRun, 1);
}

}  // namespace ml
