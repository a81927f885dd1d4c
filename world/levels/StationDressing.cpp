/*
 * Builds what stands at a station as children of the station object, in its local frame: X across
 * the track, Y up, Z along it. addStationBuildings lays the platform and then the pieces of one
 * design. addWaitingPassengers adds hidden figures near the expected coach doors and hands them to
 * a StationBoarding component. Both use the same platform height, so the figures stand on the slab
 * that is drawn.
 */
#include "world/levels/StationDressing.h"

#include <algorithm>
#include <string>

#include "platform/render/Animation.h"
#include "platform/render/MeshRenderer.h"
#include "trackside/StationStopPoint.h"
#include "world/Shapes.h"
#include "world/StationBoarding.h"
#include "world/meshes/CoachDoors.h"
#include "world/meshes/MeshKinds.h"

namespace ml::levels {

namespace {

// Centred 4.6 m out and 5 m wide, the slab runs from 2.1 m to 7.1 m from the track's centre line.
constexpr float kPlatformOffset = 4.6f, kPlatformWidth = 5, kPlatformTop = 1;

const Color kStationWalls[] = {
    {0.85f, 0.75f, 0.55f, 1}, {0.80f, 0.45f, 0.35f, 1}, {0.90f, 0.88f, 0.80f, 1}, {0.72f, 0.78f, 0.62f, 1}};
const Color kPassengerShirts[] = {{0.85f, 0.3f, 0.25f, 1}, {0.95f, 0.75f, 0.2f, 1}, {0.25f, 0.5f, 0.8f, 1},
                         {0.9f, 0.9f, 0.88f, 1},  {0.35f, 0.65f, 0.4f, 1}, {0.6f, 0.35f, 0.65f, 1},
                         {0.75f, 0.45f, 0.2f, 1}};

// An object beside the track at `across` metres on the platform's side, turned so that its
// -X faces the track, as the station's shapes expect.
GameObject& besideTrack(Scene& s, GameObject& station, const std::string& name, const StationDef& st, float across,
                        float up = 0, float along = 0) {
    GameObject& o = s.create(name, &station);
    o.transform().localPosition = {static_cast<float>(st.side) * across, up, along};
    // For side -1 the half turn swings local -X round to point back at the track.
    o.transform().localRotation = Quat::euler(0, st.side < 0 ? 180.0f : 0.0f, 0);
    return o;
}

void building(Scene& s, GameObject& station, const StationDef& st, float across, Vec3 size, int style, Color wall) {
    GameObject& b = besideTrack(s, station, "StationBuilding", st, across);
    MeshRenderer& r = addShape(b, mesh::kStation, size, wall);
    // The materials are copied, changed and set back; slot 0's floatProperty carries the building
    // style to the station mesh.
    auto m = r.materials();
    m[0].floatProperty = static_cast<float>(style);
    r.setMaterials(m);
}

}  // namespace

void addStationBuildings(Scene& s, GameObject& station, const StationDef& st, StationDesign design, unsigned pick) {
    GameObject& platform = besideTrack(s, station, "Platform", st, kPlatformOffset);
    addShape(platform, mesh::kPlatform, {kPlatformWidth, kPlatformTop, st.length}, Color{0.75f, 0.72f, 0.68f, 1});
    // The low two bits of pick choose the wall and the next one the town building: pick 5 gives
    // wall 1 and, as 5 / 4 is odd, style 2.
    Color wall = kStationWalls[pick % 4];
    switch (design) {
        case StationDesign::Halt: {
            // A shelter with its bench and ticket window on the bare slab, nothing more.
            GameObject& shelter =
                besideTrack(s, station, "StationShelter", st, kPlatformOffset + 0.9f, kPlatformTop, -st.length * 0.08f);
            addShape(shelter, mesh::kStationShelter, {2.6f, 2.7f, std::min(8.0f, st.length * 0.1f)}, wall);
            break;
        }
        case StationDesign::Town: {
            GameObject& canopy = besideTrack(s, station, "PlatformCanopy", st, kPlatformOffset, kPlatformTop);
            addShape(canopy, mesh::kPlatformCanopy, {4.4f, 3.6f, std::min(72.0f, st.length * 0.5f)},
                     Color{0.24f, 0.34f, 0.30f, 1});
            building(s, station, st, 13, {10, 6, std::min(30.0f, st.length * 0.6f)}, pick / 4 % 2 ? 2 : 0, wall);
            break;
        }
        case StationDesign::Terminus: {
            // The hall spans the track and the platform, from 4 m beyond the track to the
            // building's wall.
            GameObject& shed = besideTrack(s, station, "TrainShed", st, 4);
            // 16 m wide about 4 m, it covers -4 to 12 m, where the 12 m wide building centred at
            // 18 begins.
            addShape(shed, mesh::kTrainShed, {16, 12, std::min(160.0f, st.length * 0.9f)},
                     Color{0.28f, 0.30f, 0.33f, 1});
            building(s, station, st, 18, {12, 9, std::min(50.0f, st.length * 0.45f)}, 1, wall);
            break;
        }
    }
}

int waitingPassengers(StationDesign design) {
    switch (design) {
        case StationDesign::Halt:
            return 3;
        case StationDesign::Town:
            return 5;
        default:
            return 7;
    }
}

void addWaitingPassengers(Scene& s, GameObject& station, const StationDef& st, StationDesign design, GameObject* train,
                          GameObject& stopPoint, const TrainStand& stand, int seed) {
    // Leaving here adds no StationBoarding at all, and keeps the coach count from being a zero
    // divisor below.
    if (stand.coaches <= 0) return;
    auto& boarding = station.addComponent<StationBoarding>();
    boarding.train = train;
    boarding.stop = stopPoint.getComponent<StationStopPoint>();
    boarding.side = st.side;
    boarding.halfLength = st.length / 2;
    boarding.platformTop = kPlatformTop;
    const float sx = static_cast<float>(st.side);
    const int n = waitingPassengers(design);
    const auto doors = mesh::coachDoorCentres(stand.coachLength);
    for (int i = 0; i < n; ++i) {
        // Spread over the coaches' doors, a few paces off each, some nearer the edge.
        int coach = i % stand.coaches;
        // Measured back from the train's front: with the default stand the coach centres lie at
        // -27.8, -50.6 and -73.4 m.
        float centre = stand.frontAt - stand.engineLength - stand.coupling - stand.coachLength / 2 -
                       static_cast<float>(coach) * (stand.coachLength + stand.coupling);
        // Passengers go round the coaches first and change door on each new round: with three
        // coaches, figures 0 to 2 share one door index and 3 to 5 take the other. The seed must
        // not be negative, or the index would leave the array.
        float door = doors[static_cast<std::size_t>((i / stand.coaches + seed) % 2)];
        // The offset is -4 to 4 m from the door, and the clamp keeps 2 m clear of the platform
        // ends, which needs a platform at least 4 m long.
        float along = std::clamp(centre + door + static_cast<float>((i * 7 + seed) % 9 - 4), -st.length / 2 + 2,
                                 st.length / 2 - 2);
        float across = 3.2f + 0.5f * static_cast<float>((i + seed) % 3);
        GameObject& p = s.create("Passenger", &station);
        p.transform().localPosition = {sx * across, kPlatformTop, along};
        p.transform().localRotation = Quat::euler(0, st.side > 0 ? -90.0f : 90.0f, 0);  // facing the track
        float height = 0.92f + 0.05f * static_cast<float>((seed + i * 5) % 4);
        p.transform().localScale = {height, height, height};
        addShape(p, mesh::kFigure, {1, 1, 1}, kPassengerShirts[static_cast<std::size_t>(seed * 3 + i) % std::size(kPassengerShirts)]);
        auto& anim = p.addComponent<Animation>();
        anim.clips = {"idle", "walking"};
        anim.play("idle");
        p.setActive(false);  // until the train is near
        boarding.passengers.emplace_back(&p);
    }
}

}  // namespace ml::levels
