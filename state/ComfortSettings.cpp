/*
 * Reads and writes the comfort choices as ints in the running game's settings store. The getters
 * and setters share three small helpers, which settle what happens without a runtime, with an
 * absent key and with an unlisted text scale.
 */
#include "state/ComfortSettings.h"

#include "platform/Runtime.h"
#include "state/SaveKeys.h"

namespace ml {

namespace {

bool flag(const std::string& key, bool whenAbsent) {
    if (!Runtime::exists()) return whenAbsent;
    const SettingsStore& s = rt().store();
    // has() tells a stored 0, a choice of off, from a key never written, which takes the default.
    return s.has(key) ? s.getInt(key) != 0 : whenAbsent;
}

void setFlag(const std::string& key, bool on) {
    if (Runtime::exists()) rt().store().setInt(key, on ? 1 : 0);
}

bool known(int percent) {
    for (int p : ComfortSettings::kTextScales)
        if (p == percent) return true;
    return false;
}

}  // namespace

bool ComfortSettings::signalShapes() {
    return flag(SaveKeys::kA11ySignalShapes, false);
}
bool ComfortSettings::leftHanded() {
    return flag(SaveKeys::kA11yLeftHanded, false);
}
int ComfortSettings::textScale() {
    if (!Runtime::exists()) return 100;
    int p = rt().store().getInt(SaveKeys::kA11yTextScale, 100);
    // A stored value outside the list, say 110, reads as 100.
    return known(p) ? p : 100;
}
bool ComfortSettings::haptics() {
    // This argument is evaluated before flag() makes its own runtime check, so it needs one too.
    return flag(SaveKeys::kA11yHaptics, Runtime::exists() && rt().device().canVibrate());
}
bool ComfortSettings::reducedMotion() {
    return flag(SaveKeys::kA11yReducedMotion, Runtime::exists() && rt().device().prefersReducedMotion());
}

void ComfortSettings::setSignalShapes(bool on) {
    setFlag(SaveKeys::kA11ySignalShapes, on);
}
void ComfortSettings::setLeftHanded(bool on) {
    setFlag(SaveKeys::kA11yLeftHanded, on);
}
void ComfortSettings::setTextScale(int percent) {
    if (Runtime::exists()) rt().store().setInt(SaveKeys::kA11yTextScale, known(percent) ? percent : 100);
}
void ComfortSettings::setHaptics(bool on) {
    setFlag(SaveKeys::kA11yHaptics, on);
}
void ComfortSettings::setReducedMotion(bool on) {
    setFlag(SaveKeys::kA11yReducedMotion, on);
}

int ComfortSettings::nextTextScale(int percent) {
    constexpr int n = sizeof kTextScales / sizeof kTextScales[0];
    // 150 sits at index 2, so (2 + 1) % 3 wraps round to 100.
    for (int i = 0; i < n; ++i)
        if (kTextScales[i] == percent) return kTextScales[(i + 1) % n];
    // An unlisted percent counts as 100, so the next is 125.
    return kTextScales[1];
}

}  // namespace ml
