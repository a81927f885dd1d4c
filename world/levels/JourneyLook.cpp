#include "world/levels/JourneyLook.h"

#include <algorithm>

#include "world/Shapes.h"
#include "platform/render/Animation.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Landform.h"
#include "world/meshes/MeshKinds.h"
#include "scenery/Sky_Rotation.h"

namespace ml::levels {

namespace {

Color rgb(float r, float g, float b) {
    return {r, g, b, 1};
}
Color mixed(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1};
}
Color plus(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, 1};
}

// How much daylight a time of day has, for greying its sky under cloud.
float daylight(TimeOfDay t) {
    switch (t) {
        case TimeOfDay::Dawn:
            return 0.75f;
        case TimeOfDay::Dusk:
            return 0.6f;
        case TimeOfDay::Night:
            return 0.12f;
        default:
            return 1;
    }
}

struct SunPlace {
    Vec3 euler;  // the light's rotation: pitch (height of the sun), heading
    Color colour;
    float intensity;
};

SunPlace sunOf(TimeOfDay t) {
    switch (t) {
        case TimeOfDay::Dawn:  // low in the east, rose-gold
            return {{9, -80, 0}, rgb(1.0f, 0.74f, 0.52f), 1};
        case TimeOfDay::Dusk:  // low in the west, deep orange
            return {{7, 100, 0}, rgb(1.0f, 0.56f, 0.32f), 1};
        case TimeOfDay::Night:  // the moon, high and cold
            return {{42, 150, 0}, rgb(0.55f, 0.62f, 0.85f), 1};
        default:
            return {{50, -30, 0}, rgb(1.0f, 0.95f, 0.8f), 1};
    }
}

}  // namespace

void setAtmosphere(Atmosphere& a, const LevelLook& look) {
    Color ambientBase = rgb(0.42f, 0.46f, 0.52f);
    switch (look.time) {
        case TimeOfDay::Dawn:
            a.horizon = rgb(0.98f, 0.73f, 0.56f);
            a.zenith = rgb(0.36f, 0.46f, 0.74f);
            a.sunStrength = 0.75f;
            ambientBase = rgb(0.36f, 0.35f, 0.42f);
            a.groundAmbient = rgb(0.27f, 0.23f, 0.21f);
            a.fogStart = 140, a.fogEnd = 1200;
            a.cloudCover = 0.3f;
            break;
        case TimeOfDay::Dusk:
            a.horizon = rgb(0.96f, 0.50f, 0.30f);
            a.zenith = rgb(0.20f, 0.20f, 0.44f);
            a.sunStrength = 0.65f;
            ambientBase = rgb(0.30f, 0.27f, 0.36f);
            a.groundAmbient = rgb(0.23f, 0.18f, 0.17f);
            a.fogStart = 120, a.fogEnd = 1100;
            a.cloudCover = 0.35f;
            a.glow = 1.35f;
            break;
        case TimeOfDay::Night:
            a.horizon = rgb(0.05f, 0.07f, 0.13f);
            a.zenith = rgb(0.01f, 0.015f, 0.05f);
            a.sunStrength = 0.22f;  // moonlight
            a.sunInSky = 0.25f;
            ambientBase = rgb(0.05f, 0.06f, 0.10f);
            a.groundAmbient = rgb(0.03f, 0.03f, 0.04f);
            a.fogStart = 60, a.fogEnd = 800;
            a.cloudCover = 0.12f;
            a.stars = 1;
            a.glow = 1.6f;
            break;
        default:
            break;
    }
    const float day = daylight(look.time);
    switch (look.weather) {
        case Weather::Rain:
            // Low cloud: a greyer, darker sky, dull light, the far land lost in the wet.
            a.horizon = plus(scaled(a.horizon, 0.45f), scaled(rgb(0.3f, 0.32f, 0.35f), day));
            a.zenith = plus(scaled(a.zenith, 0.3f), scaled(rgb(0.3f, 0.32f, 0.36f), day));
            a.sunStrength *= 0.45f / 0.85f;
            a.sunInSky = 0.2f;
            a.fogStart = 30, a.fogEnd = 450;
            a.cloudCover = 1;
            a.stars = 0;
            break;
        case Weather::Fog: {
            // Thick fog: the line fades out a couple of hundred metres ahead.
            Color grey = scaled(rgb(0.80f, 0.81f, 0.83f), day);
            a.horizon = mixed(a.horizon, grey, 0.8f);
            a.zenith = mixed(a.zenith, grey, 0.7f);
            a.sunStrength *= 0.55f;
            a.sunInSky = 0.3f;
            a.fogStart = 5, a.fogEnd = look.dark() ? 160.0f : 200.0f;
            a.cloudCover = 1;
            a.stars = 0;
            ambientBase = scaled(ambientBase, 1.1f);
            break;
        }
        default:
            break;
    }
    a.skyAmbient = plus(ambientBase, scaled(a.horizon, 0.15f));
}

void addSkyAndLight(Scene& s, const LevelLook& look) {
    auto& sky = s.create("Sky");
    Atmosphere& air = sky.addComponent<Atmosphere>();
    setAtmosphere(air, look);
    addShape(sky, mesh::kSky, {1, 1, 1}, air.zenith);
    SunPlace place = sunOf(look.time);
    auto& sun = s.create("Sun");
    sun.transform().setRotation(Quat::euler(place.euler));
    auto& light = sun.addComponent<Light>();
    light.kind = Light::Kind::Directional;
    light.color = place.colour;
    light.intensity = place.intensity;
    if (look.weather == Weather::Rain) {
        // The clouds turn, the rain's sound starts, and streaks fall around whichever camera
        // shows the world.
        sky.addComponent<Sky_Rotation>();
        auto& rain = s.create("Rain").addComponent<ParticleEffect>();
        rain.kind = "rain";
        rain.playOnAwake = true;
    }
}

void setLandform(Landform& f, Landscape landscape) {
    switch (landscape) {
        case Landscape::Hills:
            f.grassA = rgb(0.33f, 0.52f, 0.22f), f.grassB = rgb(0.42f, 0.56f, 0.25f);
            f.hillsFrom = 110, f.hillHeight = 120, f.roll = 2.5f, f.rockFrom = 60;
            break;
        case Landscape::Mountains:
            // Steep slopes close to the line, bare rock higher up, snow on the tops.
            f.grassA = rgb(0.27f, 0.50f, 0.22f), f.grassB = rgb(0.35f, 0.54f, 0.26f);
            f.dry = rgb(0.50f, 0.47f, 0.40f);
            f.hillsFrom = 90, f.hillHeight = 320, f.roll = 3, f.rockFrom = 35, f.snowFrom = 120;
            break;
        case Landscape::River:
            f.grassA = rgb(0.34f, 0.56f, 0.26f), f.grassB = rgb(0.44f, 0.60f, 0.28f);
            f.hillHeight = 30, f.roll = 0.6f, f.dryShare = 0.08f, f.fields = true;
            f.bed = rgb(0.40f, 0.42f, 0.28f);
            break;
        case Landscape::Desert:
            // Sand and dust, dunes far off, no green but the scrub.
            f.grassA = rgb(0.80f, 0.68f, 0.46f), f.grassB = rgb(0.86f, 0.74f, 0.52f);
            f.dry = rgb(0.70f, 0.58f, 0.40f), f.dryShare = 0.35f;
            f.rock = rgb(0.62f, 0.48f, 0.36f), f.bed = rgb(0.66f, 0.56f, 0.40f);
            f.hillsFrom = 180, f.hillHeight = 45, f.roll = 1.8f, f.rockFrom = 18;
            break;
        case Landscape::Town:
            // Trodden ground and dusty verges, flat all round.
            f.grassA = rgb(0.44f, 0.50f, 0.30f), f.grassB = rgb(0.52f, 0.52f, 0.36f);
            f.dry = rgb(0.58f, 0.52f, 0.42f), f.dryShare = 0.45f;
            f.bed = rgb(0.40f, 0.38f, 0.34f);
            f.hillHeight = 15, f.roll = 0.3f;
            break;
        default:
            break;
    }
}

HillColours hillColours(Landscape landscape) {
    Landform f;
    setLandform(f, landscape);
    switch (landscape) {
        case Landscape::Desert:
            return {f.grassA, f.dry, f.rock};  // sand, then rock
        case Landscape::Mountains:
            return {f.grassA, f.rock, f.snow};  // rock, then snow on the top
        default:
            return {f.grassA, f.grassB, f.dry};  // grass, then bare earth
    }
}

Color groundColour(Landscape landscape) {
    Landform f;
    setLandform(f, landscape);
    return f.grassA;
}

void shapeLand(GameObject& ground, const LevelLook& look) {
    setLandform(ground.addComponent<Landform>(), look.landscape);
}

void addNightHeadLamp(Scene& s, GameObject& train, Vec3 front, const LevelLook& look) {
    if (!look.dark()) return;
    // A beam reaching well down the line, dipped a little: the track ahead shows, the rest
    // stays dark.
    auto& lamp = s.create("HeadLamp", &train);
    lamp.transform().localPosition = front;
    lamp.transform().localRotation = Quat::euler(4, 0, 0);
    auto& l = lamp.addComponent<Light>();
    l.kind = Light::Kind::Spot;
    l.color = rgb(1.0f, 0.93f, 0.78f);
    l.intensity = 1.5f;
    l.range = look.weather == Weather::Fog ? 110.0f : 190.0f;
    l.spotAngle = 34;
}

void addNightCabLamp(Scene& s, GameObject& seat, const LevelLook& look) {
    if (!look.dark()) return;
    // A dim lamp over the desk: the gauge, the handles and the frame show, the line ahead
    // stays the head lamp's.
    auto& lamp = s.create("CabLamp", &seat);
    lamp.transform().localPosition = {0.25f, 0.3f, 0.45f};
    auto& l = lamp.addComponent<Light>();
    l.kind = Light::Kind::Point;
    l.color = rgb(1.0f, 0.88f, 0.68f);
    l.intensity = 0.9f;
    l.range = 3.0f;
}

}  // namespace ml::levels
