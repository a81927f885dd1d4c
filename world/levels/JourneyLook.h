#pragma once
// The sky, light and land of a compiled level, by its look (time of day, weather, landscape):
//  - addSkyAndLight(): "Sky" (the sky mesh and the scene's Atmosphere), "Sun" (the sun or, at
//    night, the moon) and in the rain the falling rain "Rain" with its turning clouds and sound;
//  - shapeLand(): the colours and relief of the generated land, on the "Ground" object;
//  - addNightHeadLamp(): at night the engine's head lamp "HeadLamp", a long beam down the line.
#include "world/levels/LevelLook.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace ml {
class Atmosphere;
class Landform;
}  // namespace ml

namespace ml::levels {

void addSkyAndLight(Scene& s, const LevelLook& look);
void shapeLand(GameObject& ground, const LevelLook& look);
// `front` is the engine's front in the train's frame (+Z ahead).
void addNightHeadLamp(Scene& s, GameObject& train, Vec3 front, const LevelLook& look);
// At night a dim lamp "CabLamp" in the cab over the desk, carried by the seat `seat`.
void addNightCabLamp(Scene& s, GameObject& seat, const LevelLook& look);

// The air of a look (sky colours, light, fog), and the land of a landscape, each set on a
// component that still has its defaults.
void setAtmosphere(Atmosphere& a, const LevelLook& look);
void setLandform(Landform& f, Landscape landscape);
// Colour of the flat ground box (seen only where the generated land does not reach).
Color groundColour(Landscape landscape);
// The colours of a hill in the landscape: at its foot (the land's own), on its flanks, on top.
struct HillColours {
    Color foot, flank, crest;
};
HillColours hillColours(Landscape landscape);

}  // namespace ml::levels
