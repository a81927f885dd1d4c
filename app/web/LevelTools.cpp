/*
 * Turns a level file's text into JSON facts and errors, or into a picture. Both functions refuse
 * text over kMaxLevelTextBytes before parsing it. checkLevelText also returns the parsed level,
 * while planLevelText answers only whether it filled the buffer.
 */
#include "app/web/LevelTools.h"

#include <algorithm>
#include <cstring>

#include "app/LevelText.h"
#include "world/levels/JourneyChecks.h"
#include "world/levels/LevelContentKey.h"
#include "world/levels/LevelGeometry.h"
#include "world/levels/LevelPlan.h"

namespace ml::web {

std::optional<LevelDef> checkLevelText(const std::string& text, nlohmann::json& out, bool wholeJourney) {
    std::vector<std::string> errors;
    std::optional<LevelDef> level;
    if (text.size() > kMaxLevelTextBytes) {
        errors.push_back("journey: $: is " + std::to_string(text.size()) + " bytes long; a level file has at most " +
                         std::to_string(kMaxLevelTextBytes));
    } else {
        level = parseLevelText(text, "journey", errors);
        // Clearing the level makes everything below treat a failed journey check like a failed
        // parse: ok is false, key is empty and no title or length is given.
        if (level && wholeJourney && !checkWholeJourney(*level, errors)) level.reset();
    }
    out["ok"] = level.has_value();
    out["errors"] = errors;
    out["key"] = level ? levelContentKey(text) : "";
    if (level) {
        out["title"] = level->title;
        out["route"] = level->route;
        out["timer"] = level->timer;
        levels::TrackNet net = levels::buildTrackNet(*level);
        const levels::TrackPath* main = net.find("main");
        out["length"] = main ? main->length() : 0.0f;
    }
    return level;
}

bool planLevelText(const std::string& text, int width, std::vector<std::uint8_t>& buffer) {
    if (text.size() > kMaxLevelTextBytes) return false;
    std::vector<std::string> errors;
    auto level = parseLevelText(text, "journey", errors);
    if (!level) return false;
    levels::PlanImage img = levels::drawLevelPlan(*level, std::clamp(width, 200, 2400));
    // The buffer starts with width and height, four bytes each in the machine's byte order, so the
    // pixels begin at byte 8.
    buffer.assign(8, 0);
    std::memcpy(buffer.data(), &img.width, 4);
    std::memcpy(buffer.data() + 4, &img.height, 4);
    buffer.insert(buffer.end(), img.rgba.begin(), img.rgba.end());
    return true;
}

}  // namespace ml::web
