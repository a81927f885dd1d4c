#pragma once
// The loading scene: loads the level scene of the chosen journey in the background and
// shows a fixed 99-step progress count; the level scene takes over after the 99th step.
#include <memory>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace ml {

class Loading_Script : public Behaviour {
public:
    std::shared_ptr<AsyncLoad> async;
    Ref<Image> Fill_Bar;
    float counter = 0;
    Ref<Label> Count_TXT;

    void start() override;
    void update() override;

private:
    Routine LoadNewScene();
    void showProgress();
};

}  // namespace ml
