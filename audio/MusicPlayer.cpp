#include "audio/MusicPlayer.h"

#include <string>

#include "audio/Sound_Manager.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "state/GameManager.h"

namespace ml {

Ref<MusicPlayer> MusicPlayer::instance;
Ref<MusicPlayer> MusicPlayer::carried;

bool MusicPlayer::loadingTunePlaying() {
    MusicPlayer* p = carried.get();
    return p && p->audio && p->audio->isPlaying() && p->audio->volume() > 0;
}

void MusicPlayer::start() {
    instance = this;
    audio = gameObject().getComponent<AudioSource>();
    if (audio) audio->play();
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) sound->Rain_Sound_Stop();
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
    // The home scene goes in a frame; the tune is for the loading scene that follows it.
    // Its scene is going, so for the switches there is no music player any more.
    if (!carried_) runtime().dontDestroyOnLoad(gameObject());
    carried_ = true;
    carried = this;
    if (instance.get() == this) instance.reset();
}

void MusicPlayer::update() {
    if (!carried_) return;
    const std::string& scene = runtime().scenes().activeName();
    if (scene == "Loading") {
        seenLoading_ = true;
    } else if (seenLoading_) {
        // The journey (or the home scene again) has begun: the loading tune is over.
        carried_ = false;
        if (audio) audio->stop();
        runtime().destroy(gameObject());
    }
}

}  // namespace ml
