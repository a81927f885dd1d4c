/*
 * Works out what grows and stands beside a line by taking the landscape's own numbers and laying
 * the level file's choices over them. countrysideMix() starts from defaultMix(), replaces the
 * values the file names and then settles the seed. The result is plain data; nothing is placed in
 * the scene here.
 */
#include "world/levels/CountrysideMix.h"

namespace ml::levels {

CountrysideMix defaultMix(Landscape landscape) {
    using C = Crop;
    using T = CountryTree;
    CountrysideMix m;
    switch (landscape) {
        case Landscape::Plain:
            // Values go in by position, in the order CountrysideMix declares them, so a field
            // added in the middle of that struct shifts these lists. The seed is left off and
            // stays 0. A crop named twice is drawn twice as often: Wheat is two of the five here,
            // so 40% of draws.
            m = {0.75f,
                 0.7f,
                 16,
                 1.6f,
                 0.6f,
                 0.3f,
                 true,
                 {C::Wheat, C::Mustard, C::SugarCane, C::Wheat, C::Fallow},
                 {T::Neem, T::Mango, T::Banyan, T::Palm, T::Neem}};
            break;
        case Landscape::River:
            m = {0.85f,
                 0.6f,
                 14,
                 1.4f,
                 0.5f,
                 0.4f,
                 true,
                 {C::Rice, C::Rice, C::SugarCane, C::Wheat, C::Fallow},
                 {T::Palm, T::Mango, T::Palm, T::Banyan, T::Neem}};
            break;
        case Landscape::Hills:
            m = {0.4f,
                 0.4f,
                 14,
                 1.4f,
                 0.7f,
                 0.1f,
                 true,
                 {C::Wheat, C::Mustard, C::Fallow},
                 {T::Neem, T::Mango, T::Pine, T::Banyan}};
            break;
        case Landscape::Mountains:
            m = {0.2f, 0.3f, 18, 1.5f, 0.6f, 0, true, {C::Fallow, C::Wheat, C::Mustard}, {T::Pine}};
            break;
        case Landscape::Desert:
            m = {0.12f, 0.3f, 6, 1.2f, 0.4f, 0.15f, true, {C::Fallow, C::Mustard}, {T::Scrub, T::Palm, T::Scrub}};
            break;
        case Landscape::Town:
            // The town's own houses stand by the line; beyond them, temples, mosques, tanks.
            m = {0.08f, 0, 6, 0.6f, 1.2f, 0, true, {C::Wheat, C::Fallow}, {T::Neem, T::Palm}};
            break;
    }
    return m;
}

CountrysideMix countrysideMix(Landscape landscape, const CountrysideDef& def, unsigned levelSeed) {
    CountrysideMix m = defaultMix(landscape);
    m.fields = def.fields.value_or(m.fields);
    m.villages = def.villages.value_or(m.villages);
    m.trees = def.trees.value_or(m.trees);
    m.herds = def.herds.value_or(m.herds);
    m.worship = def.worship.value_or(m.worship);
    m.kilns = def.kilns.value_or(m.kilns);
    m.poles = def.poles.value_or(m.poles);
    // An empty list keeps the landscape's crops, whereas a number given as 0 does replace the
    // default.
    if (!def.crops.empty()) m.crops = def.crops;
    if (!def.treeKinds.empty()) m.treeKinds = def.treeKinds;
    // A seed of 0 in the file still counts as given, because the test is for presence, not value.
    m.seed = def.seed ? static_cast<unsigned>(*def.seed) : levelSeed;
    return m;
}

}  // namespace ml::levels
