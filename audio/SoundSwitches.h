#pragma once
// The sound and music switches of a HUD handler (GeneralFunctions in level scenes and in
// the home scene). The handler keeps the members and calls these with them:
//
//   SoundSwitches sw{soundButton, musicButton, changeSoundButtons, buttonClip, otherSoundEffect};
//   sw.soundOnOff(runtime());
//
// `changeSoundButtons`: 0 sound on, 1 sound off, 2 music on, 3 music off (sprite names).
// `otherSoundEffect`: the journey controller's effects source (empty in the home scene).
#include <string>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace ml {

class Runtime;

// `runtime`: the one the handler's scene runs in (which scene is active, the camera, the click).
struct SoundSwitches {
    Ref<GameObject> soundButton;
    Ref<GameObject> musicButton;
    std::vector<std::string> changeSoundButtons;
    ClipRef buttonClip;
    Ref<AudioSource> otherSoundEffect;

    // Shows the stored states in the switch pictures, then applies music to the home player.
    void onOffMusicSound() const;
    // Flips sound effects; in the rainy journeys "Level1" and "Level7" also the rain.
    void soundOnOff(Runtime& runtime) const;
    // Flips music; the home player in "HomeScene", the journey music elsewhere.
    void musicOnOff(Runtime& runtime) const;
    // The click, heard only while sound effects are on.
    void buttonSoundOnOff(Runtime& runtime) const;

private:
    void showSprite(const Ref<GameObject>& button, std::size_t index) const;
};

}  // namespace ml
