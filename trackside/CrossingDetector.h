#pragma once
// Shows the first-signal hint on the message panel, once per installation: the
// hint counts as shown only after it has run its full 5 s ("First_Signal" = 100).
#include <string>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/render/Animation.h"
#include "platform/ui/Label.h"

namespace ml {

class CrossingDetector : public Behaviour {
public:
    Ref<Label> msg;
    Ref<ParticleEffect> ps;

    void onTriggerEnter(GameObject& other) override;
    static constexpr double kHintSeconds = 5.0;

private:
    Routine waitForHintEnd();
    void setLabelUpdater(bool on);
};

}  // namespace ml
