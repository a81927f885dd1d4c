#include "audio/MusicPlayer.h"

#include "audio/Sound_Manager.h"
#include "platform/GameObject.h"
#include "state/GameManager.h"

namespace ml {

Ref<MusicPlayer> MusicPlayer::instance;

void MusicPlayer::start() {
    instance = this;
    audio = gameObject().getComponent<AudioSource>();
    if (audio) audio->play();
    if (Sound_Manager* sound = Sound_Manager::find()) sound->Rain_Sound_Stop();
}

void MusicPlayer::musicPlayerOnOff() {
    if (!audio) return;
    if (GameManager::isMusicOnOff()) {
        // Taking a new clip restarts the tune; the same clip keeps playing where it is.
        if (totalMusic.size() > 0 && audio->clip != totalMusic[0]) {
            audio->clip = totalMusic[0];
            audio->play();
        } else if (!audio->isPlaying()) {
            audio->play();
        }
        audio->setVolume(0.3f);
    } else {
        audio->setVolume(0.0f);  // keeps playing unheard
    }
}

void MusicPlayer::loadingSceneMusic() {
    if (!audio) return;
    if (!GameManager::isMusicOnOff()) {
        audio->pause();
        return;
    }
    if (totalMusic.size() > 1) audio->clip = totalMusic[1];
    audio->play();
}

}  // namespace ml
