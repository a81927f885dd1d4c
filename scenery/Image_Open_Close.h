#pragma once
// Fades the raw image (white) or the text label (yellow) of its object in and out
// once a second; optionally blinks the raw image every half second as well.
#include "platform/Behaviour.h"

namespace ml {

class Image_Open_Close : public Behaviour {
public:
    bool RAW_IMG = true;
    bool TXT = false;
    bool RAW_IMG_ON_OFF = false;

    void onEnable() override;
    void start() override;
    void update() override;

private:
    Routine waitForBlink();
};

}  // namespace ml
