// The level loader as the browser build compiles it (no exception catching), run
// under Node.js on real files: `node mainline-levels.js FILE...` prints each file's
// first error, or "ok", and exits 1 when any file was refused. The browser tests
// use it to show that a broken level file is reported, not an abort.
#include <cstdio>
#include <string>
#include <vector>

#include "world/levels/LevelFile.h"

int main(int argc, char** argv) {
    int refused = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::string> errors;
        auto level = ml::loadLevelFile(argv[i], errors);
        if (level) {
            std::printf("%s: ok\n", argv[i]);
        } else {
            ++refused;
            std::printf("%s\n", errors.empty() ? (std::string(argv[i]) + ": refused").c_str() : errors.front().c_str());
        }
    }
    return refused > 0 ? 1 : 0;
}
