#include "app/JourneyStart.h"

#include "platform/Runtime.h"
#include "state/FirstRunValues.h"
#include "state/GameManager.h"
#include "state/SaveKeys.h"

namespace ml {

std::string startFirstScene(Runtime& rt, const RunOptions& o) {
    SettingsStore& store = rt.store();
    // A journey started from the command line finds the trains as a player who passed
    // through the garage would: seeded on first run. The seeding selects train 1, so a
    // country or train chosen here is applied after it, as the garage's buttons would
    // leave them: the country's first train, or the train named, under its own country.
    if ((o.level || o.levelFile || o.country || o.train) && needsFirstRunSeeding(store)) seedFirstRun(store);
    if (o.country || o.train) {
        bool india = o.country ? *o.country == "india" : *o.train <= 3;
        store.setInt(SaveKeys::kTrainType, india ? 1 : 2);
        store.setInt(SaveKeys::kSelectedTrain, o.train ? *o.train : india ? 1 : 4);
    }

    if (o.scene) {
        if (!rt.scenes().has(*o.scene)) return "--scene: there is no scene named '" + *o.scene + "'";
        rt.loadSceneNow(*o.scene);
        return {};
    }
    if (o.levelFile) {
        if (!rt.scenes().has(kLevelFileScene)) return "--level-file: the level could not be loaded";
        GameManager::startJourney();
        rt.loadSceneNow(kLevelFileScene);
        return {};
    }
    if (o.level) {
        std::string levelScene = "level" + std::to_string(*o.level);
        if (!rt.scenes().has(levelScene)) return "--level: there is no journey " + std::to_string(*o.level);
        // As the play button does: the journey number, time scale 1, then the loading scene,
        // which starts the journey.
        GameManager::levelNo = *o.level;
        store.setInt(SaveKeys::currentLvl(), *o.level);
        rt.time().timeScale = 1;
        if (rt.scenes().has("Loading")) {
            rt.loadSceneNow("Loading");
        } else {
            GameManager::startJourney();
            rt.loadSceneNow(levelScene);
        }
        return {};
    }
    for (const char* name : {"HomeScene", "TestLevel"})
        if (rt.scenes().has(name)) {
            rt.loadSceneNow(name);
            return {};
        }
    return "no scene is registered to start with";
}

}  // namespace ml
