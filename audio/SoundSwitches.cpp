/*
 * Flips the stored sound and music settings, then brings the button pictures and the running
 * sources into line with them. Each flip is stored first, because the steps after it read the new
 * state back through GameManager. The sources belong to MusicPlayer and Sound_Manager and are
 * skipped when those instances are empty.
 */
#include "audio/SoundSwitches.h"

#include "audio/MusicPlayer.h"
#include "audio/Sound_Manager.h"
#include "platform/Runtime.h"
#include "platform/ui/Image.h"
#include "state/GameManager.h"

namespace ml {

void SoundSwitches::showSprite(const Ref<GameObject>& button, std::size_t index) const {
    // With only two sprites listed, the music indexes 2 and 3 leave the picture as it was.
    if (!button || index >= changeSoundButtons.size()) return;
    if (auto* img = button->getComponent<Image>()) img->sprite = changeSoundButtons[index];
}

void SoundSwitches::onOffMusicSound() const {
    if (soundButton && musicButton) {
        showSprite(soundButton, GameManager::isSoundOnOff() ? 0 : 1);
        showSprite(musicButton, GameManager::isMusicOnOff() ? 2 : 3);
    }
    if (MusicPlayer::instance) MusicPlayer::instance->musicPlayerOnOff();
}

void SoundSwitches::soundOnOff(Runtime& runtime) const {
    if (GameManager::isSoundOnOff()) {
        // The setter takes 1 for off and 0 for on, the reverse of what isSoundOnOff() answers.
        GameManager::setSoundOnOff(1);
        showSprite(soundButton, 1);
    } else {
        GameManager::setSoundOnOff(0);
        showSprite(soundButton, 0);
    }
    // Comes after the flip, so switching on clicks and switching off is silent.
    buttonSoundOnOff(runtime);
    const std::string& scene = runtime.scenes().activeName();
    if ((scene == "Level1" || scene == "Level7") && Sound_Manager::instance) {
        auto& rain = Sound_Manager::instance->Rain_Sound;
        if (!rain) return;
        if (GameManager::isSoundOnOff()) {
            // Rain_Sound_Start does nothing while sound is off, so the rain may need starting, not
            // just its volume back.
            rain->play();
            rain->setVolume(1.0f);
        } else {
            rain->setVolume(0.0f);  // keeps playing unheard
        }
    }
}

void SoundSwitches::musicOnOff(Runtime& runtime) const {
    if (GameManager::isMusicOnOff()) {
        GameManager::setMusicOnOff(1);
        showSprite(musicButton, 3);
    } else {
        GameManager::setMusicOnOff(0);
        showSprite(musicButton, 2);
    }
    if (runtime.scenes().activeName() == "HomeScene") {
        if (MusicPlayer::instance) MusicPlayer::instance->musicPlayerOnOff();
    } else if (Sound_Manager::instance) {
        auto& bg = Sound_Manager::instance->Playarea_BG;
        if (!bg) return;
        if (GameManager::isMusicOnOff()) {
            // A journey begun with music off never started this source, so raising the volume
            // alone could stay silent.
            bg->play();
            bg->setVolume(0.3f);
        } else {
            bg->setVolume(0.0f);
        }
    }
}

void SoundSwitches::buttonSoundOnOff(Runtime& runtime) const {
    if (!GameManager::isSoundOnOff() || !buttonClip) return;
    if (runtime.scenes().activeName() != "HomeScene") {
        if (otherSoundEffect) otherSoundEffect->playOneShot(buttonClip, 1.0f);
        return;
    }
    // Without a Main Camera the click plays at the default position.
    Vec3 at{};
    if (GameObject* cam = runtime.find("Main Camera")) at = cam->transform().position();
    runtime.audio().playClipAtPoint(buttonClip, at, 1.0f);
}

}  // namespace ml
