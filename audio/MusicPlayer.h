#pragma once
// The home scene's music: the home-menu tune, and the loading tune once a journey starts.
#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace ml {

class MusicPlayer : public Behaviour {
public:
    static Ref<MusicPlayer> instance;

    std::vector<ClipRef> totalMusic;  // 0: home-menu music, 1: loading music
    Ref<AudioSource> audio;           // the source on this object, found at scene start

    void start() override;

    // Applies the music switch to the home music.
    void musicPlayerOnOff();
    // Switches to the loading music, or pauses when music is off.
    void loadingSceneMusic();
};

}  // namespace ml
