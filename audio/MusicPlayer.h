#pragma once
// The home scene's music: the home-menu tune, and the loading tune once a journey starts.
// The loading tune goes along into the loading scene and ends when the scene after it begins;
// while it plays it is the loading scene's one tune (the loading sound keeps quiet).
#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace ml {

class MusicPlayer : public Behaviour {
public:
    static Ref<MusicPlayer> instance;
    // Whether a player carried out of the home scene is playing the loading tune now.
    static bool loadingTunePlaying();

    std::vector<ClipRef> totalMusic;  // 0: home-menu music, 1: loading music
    Ref<AudioSource> audio;           // the source on this object, found at scene start

    void start() override;
    void update() override;

    // Applies the music switch to the home music.
    void musicPlayerOnOff();
    // Switches to the loading music, or pauses when music is off.
    void loadingSceneMusic();

private:
    static Ref<MusicPlayer> carried;  // the player carried into the loading scene, if any
    bool carried_ = false;      // kept alive past the home scene for the loading tune
    bool seenLoading_ = false;  // the loading scene has been active since
};

}  // namespace ml
