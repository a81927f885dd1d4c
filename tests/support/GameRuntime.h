#pragma once
// A TestRuntime for tests of the game above the platform: the shared game state
// (GameManager) is a fresh process's when it is made, and again once it has gone, so
// that no test starts inside another's journey. A test that wants a fresh state in the
// middle of its own game still resets it itself.
#include "state/GameManager.h"
#include "support/TestRuntime.h"

namespace ml::test {

struct GameRuntime : TestRuntime {
    GameRuntime() { GameManager::resetToInitialValues(); }
    ~GameRuntime() {
        runtime.reset();  // whatever its objects write on their way out is cleared too
        GameManager::resetToInitialValues();
    }
};

}  // namespace ml::test
