#pragma once
// A top-down plan of a level: every line, the junctions and their sidings,
// stations, signals, speed boards, markers, tunnels and the computer trains'
// paths, with a legend. Drawn by a small rasteriser into an RGBA buffer and
// written as PNG (`mainline levels draw FILE --out FILE.png`).
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "world/levels/LevelFile.h"
#include "platform/NamedOutputFile.h"

namespace ml::levels {

struct PlanImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;           // row-major, top row first
    std::uint32_t pixel(int x, int y) const;  // 0xRRGGBBAA
};

// The plan is `width` pixels wide (legend included); the height follows the level's shape.
PlanImage drawLevelPlan(const LevelDef& level, int width = 1800);
bool writePng(const PlanImage& image, const std::string& path, std::string& error,
              const NamedOutputFile::Options& options = {});

// `mainline levels draw FILE --out FILE.png [--width N] [--force]`: 0 on success, 2 on bad
// arguments or an invalid level (the loader's messages go to `err`). `guarded`: files the
// picture may never replace (the saved progress).
int runLevelsDraw(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const std::vector<std::string>& guarded = {});

}  // namespace ml::levels
