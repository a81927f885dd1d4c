#pragma once
// The platform speakers of a station: the arrival chime as the train comes to a stand, then
// the announcement tone. Heard only while sound effects are on.
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace ml {

class StationChime : public Behaviour {
public:
    Ref<AudioSource> chime;
    Ref<AudioSource> announcement;
    // From the chime's start to the announcement's: the chime's last bell has rung out.
    float announcementDelay = 2.2f;

    // The train has stopped at this platform.
    void arrive();
};

}  // namespace ml
