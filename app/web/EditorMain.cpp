// The level tools of the journey editor page (web/editor.html), as a module of its own:
// the loader and validator of `levels check`, the plan of `levels draw` and the careful
// drive. Each function takes the level file's text and answers JSON (or a plan image).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/LevelDrive.h"
#include "app/web/LevelTools.h"
#include "state/GameManager.h"

namespace {

std::string gAnswer;  // the last answer, alive until the next call
std::vector<std::uint8_t> gImage;

const char* answer(const nlohmann::json& j) {
    gAnswer = j.dump();
    return gAnswer.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ml_editor_check(const char* text) {
    nlohmann::json out;
    ml::web::checkLevelText(text ? text : "", out, true);
    return answer(out);
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* ml_editor_plan(const char* text, int width) {
    return ml::web::planLevelText(text ? text : "", width, gImage) ? gImage.data() : nullptr;
}

// The careful drive on `difficulty` (0 relaxed, 1 standard, 2 expert), as `levels check` drives.
EMSCRIPTEN_KEEPALIVE const char* ml_editor_drive(const char* text, int difficulty) {
    nlohmann::json out;
    auto level = ml::web::checkLevelText(text ? text : "", out, true);
    if (!level) return answer(out);
    ml::LevelDrive d = ml::driveLevel(*level, -1, 0, std::clamp(difficulty, 0, 2));
    out["completed"] = d.completed;
    out["failed"] = d.failed;
    out["failure"] = d.failure;
    out["accuracy"] = d.accuracy;
    out["timer"] = d.timer;
    out["timeUsed"] = d.timeUsed;
    out["along"] = d.along;
    out["line"] = d.line;
    out["marker"] = d.marker;
    out["describe"] = d.describe();
    out["drivable"] = d.completed && d.accuracy == 100 && d.timeUsed <= d.timer;
    ml::GameManager::resetToInitialValues();
    return answer(out);
}

}  // extern "C"

int main() {
    return 0;
}
