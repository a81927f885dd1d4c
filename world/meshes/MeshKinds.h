#pragma once
// The level objects' shapes, by the name a scene puts in MeshRenderer::mesh. Their builders
// are in world/meshes/ and registered by registerWorldMeshKinds() (WorldMeshKinds.h); the
// engine's own kinds (track, lamp, box, figure, sky) are platform/render/EngineMeshes.h.
//
// Conventions for every kind:
// - The object's transform places the shape; `size` is in metres (before the transform's scale).
// - The shape stands on its local origin (y = 0 is the ground under it) and faces +Z, unless
//   the kind says otherwise.
// - Materials: slot 0 is the main colour (Material::color tints the whole shape when no other
//   slot applies). Slot 1, where a kind names it, is the paint: Material::texture picks a named
//   paint scheme and Material::color its base colour. Unknown paint names fall back to the colour.
// - A mesh name the renderer does not know draws as a "box" and is reported once on standard error.
#include <array>
#include <string_view>

#include "platform/render/EngineMeshes.h"

namespace ml::mesh {

// Rolling stock (engines, coaches): the origin is the track centre at waypoint height, midway
// along the vehicle; the shape is lifted onto the rail tops. The driver's cab is at the +Z end
// and hollow with open windows, so a cab camera inside it (about 3.6 m up, 2 m behind the front)
// sees out.
// Locomotive of the India set. size = {width, height, length}, default {3, 4, 16}.
// Materials: [0] frame colour; [0].floatProperty >= 0.5 raises an electric's pantograph (the
// line is wired; folded otherwise, and diesels have none). [1] body paint (texture = paint
// scheme, e.g. "paint_red", "paint_blue", "paint_green"; colour = base colour when the name is
// unknown; the band and stripes take the scheme's second colour); [1].floatProperty = which
// engine: 0 a long-hood diesel, 1 an electric with cabs at both ends, 2 a wide-bodied diesel
// with a sloping nose. Every one has its driving cab in the same place.
inline constexpr std::string_view kEngineIndia = "engine_india";
// Locomotive of the Pakistan set: size and materials as kEngineIndia; [1].floatProperty:
// 0 a boxy diesel with cabs at both ends, 1 a hood diesel with walkways, 2 a streamlined electric.
inline constexpr std::string_view kEnginePakistan = "engine_pakistan";
// Passenger coach: bogies, barred windows, a shut door near each end on both sides (centred
// 1.1 m from the ends, 1 m wide), vestibules and roof ventilators. size = {width, height, length},
// default {3, 4, 22}. Materials: [0] roof and underframe, [1] body paint (texture = paint scheme,
// colour = base; the band takes the scheme's second colour).
inline constexpr std::string_view kCoach = "coach";
// Station platform slab alongside the track. size = {width, height, length}, default {5, 1, 120}.
// Materials: [0] slab colour; the yellow edge line is built in.
inline constexpr std::string_view kPlatform = "platform";
// Station building with roof and canopy. size = {width, height, length}, default {10, 6, 30}.
// Materials: [0] wall colour, [0].floatProperty = which building (0 a gabled hall, 1 a flat roof
// with a clock tower, 2 arcaded under a hipped roof), [1] roof colour. The long side faces -X
// (towards the track).
inline constexpr std::string_view kStation = "station";
// The platform furniture of the station designs. Each stands on the platform's top and, like
// the station building, turns its -X side towards the track; x = 0 is the platform's middle.
// A halt's shelter: back and end walls, a bench, a roof sloping to the back, a ticket window.
// size = {depth, height, length}, default {2.6, 2.7, 6}. Materials: [0] frame, [1] roof.
inline constexpr std::string_view kStationShelter = "station_shelter";
// A town station's canopy along the platform on a row of columns, lamps hung under it.
// size = {width, height, length}, default {4.4, 3.6, 60}. Materials: [0] columns, [1] roof.
inline constexpr std::string_view kPlatformCanopy = "platform_canopy";
// A terminus's hall: an arched roof on columns over the track and the platform, glazed along
// its crown and across its ends above the trains. size = {span, height, length}, default
// {16, 12, 120}; the arch's feet stand at x = ±span/2. Materials: [0] ironwork, [1] roof.
inline constexpr std::string_view kTrainShed = "train_shed";
// One leaf of a coach's door, lying on the coach's side in its local YZ plane, its outside
// towards +X (turn it half round for the coach's other side); the origin is the bottom of the
// leaf's middle. size = {thickness, height, width}, default {0.06, 1.98, 1}. Materials as
// kCoach's (the leaf takes [1], the body paint, or else the colour of [0]).
inline constexpr std::string_view kCoachDoor = "coach_door";
// An overhead-line mast with its arm and the contact wire of one span. The mast stands at
// x = size.x beside the track centre, the wire hangs over the centre at height size.y and runs
// along +Z for size.z metres (to the next mast). default {3.4, 5.6, 50}. Materials: [0] mast
// colour; [0].texture "wire" leaves out the mast (the wire hangs from a bracket overhead, as in
// a tunnel).
inline constexpr std::string_view kCatenaryMast = "catenary_mast";
// Signal mast with its head box. size.y = the height of the head's top (default 6); the head
// spans from size.y - 1.7 to size.y + 0.1 with its face at z = 0.18, so lamps go at heights in
// that span and z = 0.2 to 0.35. Materials: [0] mast colour.
// The lamps are separate "lamp" objects (children) so that each can be switched.
inline constexpr std::string_view kSignalPost = "signal_post";
// Line-side speed board on a post, showing a number. size = {width, height, 1}, default {1.2, 3}.
// Materials: [0] board colour; Material::texture = the number to show (e.g. "120"); when empty
// the object's own name is shown if it is a number. "arrow_left" / "arrow_right" make it a turn
// board with an arrow pointing that way as seen from in front of it, and warning lamps over it
// (lit with "arrow_left_lit" / "arrow_right_lit"); "stop_mark" a station's stop
// board (a white bar across it).
inline constexpr std::string_view kSpeedBoard = "speed_board";
// Tunnel: an arched tube along Z, centred on the track, dark inside with a floor and lamps along
// the walls, under a hill. size = {width, height, length}, default {9, 8, 60}.
// Materials: [0] stone colour; [0].texture = which ends are portals: "portals" (both, also when
// empty), "portal_back" (-Z), "portal_front" (+Z) or "inside" (none: a piece of a longer tunnel);
// [0].floatProperty and [1].floatProperty = the hill's height over the -Z and +Z end (at least
// the portals' top, height + 2); [2], [3], [4] the hill's colour at its foot (the land's), on
// its flanks and on its top (green and earth when absent).
inline constexpr std::string_view kTunnel = "tunnel";
// A tree: trunk and layered crown. size.y = height (default 8), size.x = crown width.
// Materials: [0] crown colour.
inline constexpr std::string_view kTree = "tree";
// A hill: a low-poly mound. size = {width, height, depth}, default {80, 25, 80}.
// Materials: [0] grass colour (darker slopes and rock tops are derived from it).
inline constexpr std::string_view kHill = "hill";
// A flat body of water, a gently waving sheet. size = {width, 1, depth}. Materials: [0] colour.
inline constexpr std::string_view kWater = "water";
// A boat with a cabin and a mast. size = {width, height, length}, default {3, 3, 9}.
// Materials: [0] hull colour.
inline constexpr std::string_view kBoat = "boat";
// A propeller aircraft, nose along +Z. size = {span, height, length}, default {12, 3, 10}.
// Materials: [0] body colour.
inline constexpr std::string_view kAircraft = "aircraft";
// Road crossing: the road across the track and a barrier post beside the road on each side of
// the track (at z = ±4.5, x = ±(road width / 2 + 0.6)). size = {road width, 1, road length}.
// Materials: [0] road colour. The arms are "barrier_arm" objects, so that they can move.
inline constexpr std::string_view kLevelCrossing = "level_crossing";
// A crossing's barrier arm, red and white, from its pivot (the origin) along +X, with a
// counterweight behind the pivot. size.x = length (default 6). Materials unused.
inline constexpr std::string_view kBarrierArm = "barrier_arm";
// Buffer stop at the end of a line, facing +Z (the incoming train comes from +Z).
// size = {width, height, depth}, default {3, 1.5, 2}. Materials: [0] colour.
inline constexpr std::string_view kBufferStop = "buffer_stop";
// The driver's cab, seen from the seat. These shapes are in seat space: the origin is the
// driver's eye, +X right, +Y up, +Z ahead; the places below are in metres from the eye.
// The desk under the windscreen, with the instrument panel and its speed gauge (0 to 200 km/h
// clockwise over 270 degrees, 0 at the lower left). size = {width, floor below the eye,
// windscreen ahead of the eye}, default {2.8, 1.48, 1}. Materials: [0] desk colour.
inline constexpr std::string_view kCabDesk = "cab_desk";
inline constexpr float kCabDeskLeft = 0.65f;                    // the desk reaches this far left of the eye
inline constexpr float kCabDeskTop = -0.42f;                    // height of the desk's top
inline constexpr float kCabGauge[3] = {-0.30f, -0.28f, 0.70f};  // the dial's centre; it faces the eye
inline constexpr float kCabGaugeRadius = 0.085f;
inline constexpr float kCabThrottle[3] = {0.36f, -0.42f, 0.66f};  // handle pivots on the desk
inline constexpr float kCabBrake[3] = {0.20f, -0.42f, 0.66f};
inline constexpr float kCabWipers[2][3] = {{0.08f, -0.37f, 0.93f}, {1.45f, -0.37f, 0.93f}};
// The gauge's needle: along +Y from its origin, flat on its local XY plane (turn it about Z).
// size = {half width, length, 1}. Materials: [0] colour.
inline constexpr std::string_view kGaugeNeedle = "gauge_needle";
// A throttle or brake handle: a rod up +Y from its pivot with a knob. size = {knob radius,
// rod length, 1}. Materials: [0] knob colour.
inline constexpr std::string_view kCabLever = "cab_lever";
// A windscreen wiper: an arm up +Y from its pivot, its blade on the +Z side. size.y = length.
// Materials: [0] colour.
inline constexpr std::string_view kWiper = "wiper";

// The garage's engine shed around a turntable pit at its origin (the floor at y = 0, open
// towards -Z): walls, roof, stalls with tracks, lamps. size = {pit radius, wall height, floor
// width}, default {11, 10, 48}. Materials: [0] wall colour.
inline constexpr std::string_view kEngineShed = "engine_shed";
// The turntable's deck, along Z, centred on its pivot; the rails' tops at 0.52 like the line's,
// so rolling stock stands on it at its origin. size = {width, 1, length}, default {4.4, 1, 21}.
// Materials: [0] girder colour.
inline constexpr std::string_view kTurntable = "turntable";

// The countryside (world/meshes/CountrysideMeshes.cpp). Materials: [0] the main colour; where a
// kind has variants, [0].floatProperty picks one.
// A crop in rows inside its earth banks; the land is laid level under it. size = {width, 1, depth},
// default {30, 1, 24}. floatProperty: 0 wheat, 1 rice (standing in water), 2 mustard,
// 3 sugar cane (tall), 4 fallow (ploughed furrows).
inline constexpr std::string_view kField = "field";
// An irrigation ditch along Z between raised banks. size = {water width, 1, length}.
inline constexpr std::string_view kDitch = "ditch";
// A road or farm track along Z with its verges. size = {width, 1, length}. floatProperty > 0
// lifts its -Z end that high (a crossing's deck), ramping down over 8 m.
inline constexpr std::string_view kCountryRoad = "country_road";
// A road vehicle, nose along +Z, at its real size (size unused). floatProperty: 0 a car, 1 an auto
// rickshaw, 2 a lorry, 3 a bullock cart, 4 a tractor, 5 a motorbike and rider.
inline constexpr std::string_view kRoadVehicle = "road_vehicle";
// A village house facing +Z. size = {width, wall height, depth}, default {7, 3, 6}.
// floatProperty: 0 flat roof with a parapet, 1 thatched hut, 2 farmstead (a walled yard and a
// haystack on its +X side, as wide again).
inline constexpr std::string_view kVillageHouse = "village_house";
// A water tank on four legs. size = {tank width, height, -}, default {6, 16, 6}.
inline constexpr std::string_view kWaterTower = "water_tower";
// A brick kiln: its chimney at the origin in a long firing bed, brick stacks on its +X side.
// size = {bed width, chimney height, bed depth}, default {14, 24, 9}.
inline constexpr std::string_view kBrickKiln = "brick_kiln";
// A temple with its spire and pennant, porch towards +Z. size = {width, height, -}, default {7, 12, 7}.
inline constexpr std::string_view kTemple = "temple";
// A mosque: prayer hall, dome and two minarets at the +Z corners. size default {10, 12, 8}.
inline constexpr std::string_view kMosque = "mosque";
// A wayside shrine with a pennant. size = {width, height, -}, default {1.6, 2.4, 1.6}.
inline constexpr std::string_view kShrine = "shrine";
// A wooden pole with a cross arm; its three wires run along +Z for size.z metres (0: none).
// size = {-, height, span}, default {1, 7, 0}.
inline constexpr std::string_view kLinePole = "line_pole";
// Posts and two strands along Z. size = {-, height, length}, default {1, 1.2, 20}.
inline constexpr std::string_view kFence = "fence";
// Trees of the plains. size = {crown width, height, -}.
inline constexpr std::string_view kPalmTree = "palm_tree";      // default {6, 10}
inline constexpr std::string_view kMangoTree = "mango_tree";    // dense and dark, default {9, 9}
inline constexpr std::string_view kNeemTree = "neem_tree";      // light and tall, default {7, 11}
inline constexpr std::string_view kBanyanTree = "banyan_tree";  // wide, on many trunks, default {18, 12}
// Grazing animals, head down along +Z. size.x = height at the shoulder (cow about 1.3, goat 0.7).
inline constexpr std::string_view kCow = "cow";
inline constexpr std::string_view kGoat = "goat";

inline constexpr std::array<std::string_view, 51> kAll = {
    kEngineIndia, kEnginePakistan, kCoach,      kRailLine,      kPlatform,   kStation, kNameBoard, kSignalPost,
    kLamp,        kSpeedBoard,     kTunnel,     kTree,          kHill,       kWater,   kBoat,      kAircraft,
    kLevelCrossing, kBarrierArm,   kBufferStop, kBox,           kFigure,     kSky,
    kCabDesk,     kGaugeNeedle,    kCabLever,   kWiper,         kEngineShed, kTurntable,
    kStationShelter, kPlatformCanopy, kTrainShed, kCoachDoor, kCatenaryMast,
    kField, kDitch, kCountryRoad, kRoadVehicle, kVillageHouse, kWaterTower, kBrickKiln, kTemple, kMosque, kShrine,
    kLinePole, kFence, kPalmTree, kMangoTree, kNeemTree, kBanyanTree, kCow, kGoat};

inline bool isKnown(std::string_view name) {
    for (auto k : kAll)
        if (k == name) return true;
    return false;
}

}  // namespace ml::mesh
