/*
 * Reads the stored wait in seconds each frame and writes it to the label as text; nothing here
 * counts it down.
 */
#include "menus/Enable_Time_Lbl.h"

#include <cmath>
#include <cstdio>

#include "platform/Runtime.h"
#include "platform/ui/Label.h"
#include "state/SaveKeys.h"

namespace ml {

std::string Enable_Time_Lbl::format(float t) {
    // Written as a negation so that NaN gives the empty text too, like zero and below.
    if (!(t > 0)) return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02.0f:%02.0f", std::floor(t / 60.0f), std::fmod(t, 60.0f));
    return buf;
}

void Enable_Time_Lbl::update() {
    const float t = runtime().store().getFloat(SaveKeys::kFreecoinEnableTime);
    secTimer = t;
    minutes = std::floor(t / 60.0f);
    seconds = std::fmod(t, 60.0f);
    if (auto* label = gameObject().getComponent<Label>()) label->setText(format(t));
}

}  // namespace ml
