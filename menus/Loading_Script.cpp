#include "menus/Loading_Script.h"

#include <string>

#include "audio/Sound_Manager.h"
#include "platform/Runtime.h"
#include "state/GameManager.h"
#include "state/LinkedJourney.h"

namespace ml {

void Loading_Script::start() {
    runtime().time().timeScale = 1;
    runtime().audio().setListenerVolume(1);
    if (Sound_Manager* sound = Sound_Manager::find(runtime())) {
        sound->Rain_Sound_Stop();
        sound->Loading_SC_Sound();
    }
    // A journey from a link or file is tried again as itself, not as the map's journey.
    async = runtime().scenes().loadAsync(LinkedJourney::active() ? std::string(LinkedJourney::kScene)
                                                                 : "level" + std::to_string(GameManager::levelNo));
    GameManager::startJourney();
    startRoutine("LoadNewScene", LoadNewScene());
    if (async) async->allowSceneActivation = false;
    showProgress();  // the first frame already reads 0 %
}

Routine Loading_Script::LoadNewScene() {
    co_await wait(0.003);
    counter += 1;
    showProgress();  // drawn this frame: the level scene may replace this one before the next step
    if (counter >= 99) {
        if (async)
            async->allowSceneActivation = true;
        else
            runtime().scenes().load("HomeScene");  // no level scene for this journey: back to the menus
        co_return;
    }
    startRoutine("LoadNewScene", LoadNewScene());
}

void Loading_Script::update() { showProgress(); }

void Loading_Script::showProgress() {
    if (Count_TXT) Count_TXT->setText(std::to_string(static_cast<int>(counter)) + " %");
    if (Fill_Bar) Fill_Bar->fillAmount = counter / 100.0f;
}

}  // namespace ml
