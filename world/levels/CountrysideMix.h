#pragma once
// What the land beside a line is used for: how much of it is under crops and which, how many
// villages, trees, herds, places of worship and brick kilns a kilometre, and whether poles carry
// wires along the line. Each landscape has its own mix; a level file's "countryside" changes any
// part of it, and its "seed" the layout (by default the level's own).
#include <optional>
#include <string>
#include <vector>

#include "world/levels/LevelLook.h"

namespace ml::levels {

enum class Crop { Wheat, Rice, Mustard, SugarCane, Fallow };
enum class CountryTree { Palm, Mango, Neem, Banyan, Pine, Scrub };

inline constexpr std::array<std::string_view, 5> kCropNames = {"wheat", "rice", "mustard", "sugarcane", "fallow"};
inline constexpr std::array<std::string_view, 6> kCountryTreeNames = {"palm",   "mango", "neem",
                                                                      "banyan", "pine",  "scrub"};

struct CountrysideMix {
    float fields = 0;    // share of the land 15 to 75 m from the line under crops, 0 … 1
    float villages = 0;  // a kilometre of line
    float trees = 0;
    float herds = 0;    // cattle or goats grazing
    float worship = 0;  // temples, mosques and shrines
    float kilns = 0;    // brick kilns (and ponds where there are fields)
    bool poles = true;  // poles and wires along the line
    std::vector<Crop> crops;
    std::vector<CountryTree> treeKinds;
    unsigned seed = 0;
};

// What a level file says; anything it leaves out is the landscape's.
struct CountrysideDef {
    std::optional<float> fields, villages, trees, herds, worship, kilns;
    std::optional<bool> poles;
    std::vector<Crop> crops;
    std::vector<CountryTree> treeKinds;
    std::optional<int> seed;
};

// The mix of a landscape, before a level file changes it (seed 0).
CountrysideMix defaultMix(Landscape landscape);
// The landscape's mix with the file's changes; `levelSeed` seeds it unless the file names a seed.
CountrysideMix countrysideMix(Landscape landscape, const CountrysideDef& def, unsigned levelSeed);

}  // namespace ml::levels
