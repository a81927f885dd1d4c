// The level loader on any text: parse and validate, the whole-journey checks, then
// compile the scene and run two frames of it on the headless services. Nothing may
// crash, leak or hit undefined behaviour; a file that is refused must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/null/HeadlessGame.h"
#include "world/levels/JourneyChecks.h"
#include "scenes/LevelScene.h"
#include "world/levels/LevelFile.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ml;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    auto level = parseLevelText(text, "fuzz.json", errors);
    if (!level) {
        if (errors.empty()) std::abort();  // a refusal without a reason
        return 0;
    }
    if (!checkWholeJourney(*level, errors)) {
        if (errors.empty()) std::abort();
        return 0;
    }
    {
        HeadlessGame game;
        Runtime& rt = *game;
        rt.scenes().add("FuzzLevel", [&](Scene& s) { buildLevelScene(*level, s); });
        rt.loadSceneNow("FuzzLevel");
        rt.frame(1.0 / 60);
        rt.frame(1.0 / 60);
    }
    return 0;
}
