#pragma once
// The mesh kinds the renderer itself draws in a way of their own: a track along its
// children, the station name boards (lettered with the renderer's font), the lamps that
// glow, the plain box (and the ground box the land replaces), the posed station figures and
// the sky dome. Their builders are the renderer's; every other
// kind is a level object's (world/meshes/MeshKinds.h) and reaches the renderer through the
// registry (MeshKindRegistry.h).
//
// Conventions for every kind:
// - The object's transform places the shape; `size` is in metres (before the transform's scale).
// - The shape stands on its local origin (y = 0 is the ground under it) and faces +Z, unless
//   the kind says otherwise.
// - Materials: slot 0 is the main colour (Material::color tints the whole shape when no other
//   slot applies). Slot 1, where a kind names it, is the paint: Material::texture picks a named
//   paint scheme and Material::color its base colour. Unknown paint names fall back to the colour.
// - A mesh name the renderer does not know draws as a "box" and is reported once on standard error.
#include <string_view>

namespace ml::mesh {

// A track: two rails on sleepers and a ballast bed along the waypoint line formed by the
// object's children, in child order (their world positions). The gauge is 1.676 m times size.x
// (default 1); size.y and size.z are unused.
// Materials: [0] ballast colour. Static: rebuilt only when the waypoints move.
inline constexpr std::string_view kRailLine = "rail_line";
// A station's name board: a yellow board on two posts with the name in black capitals on both
// faces (A to Z, space and "-"). size = {least width, height of the board's foot, 1}, default
// {4, 2.2, 1}; the board widens to its name. Materials: [0].texture = the name.
inline constexpr std::string_view kNameBoard = "name_board";
// A signal lamp lens: a small disc facing +Z. size.x = diameter (default 0.4).
// Materials: [0] lamp colour (red, yellow, green); [0].texture = the lens shape: "square",
// "triangle" (pointing up) or a disc (anything else). The lamp glows while its object is active
// and its Halo (if any) is enabled, and dark while a RawImage on it is disabled (so a blinking
// animator, Image_Open_Close, blinks it); a lamp object that is inactive is not drawn.
inline constexpr std::string_view kLamp = "lamp";
// A plain box centred on its origin (not standing on it). size = edge lengths.
// Materials: [0] colour; [0].floatProperty = how much it glows, 0 … 1 (a lit window). A box on an object named "Ground"
// is the terrain's place: the renderer draws its generated terrain (grass, fields, hills towards the edge, flat near
// the tracks) over the box's top face instead of the box. Without such an object the terrain is laid under the tracks
// and trains on its own.
inline constexpr const char* kGroundObject = "Ground";
inline constexpr std::string_view kBox = "box";
// A station character: a low-poly person standing on its origin and facing +Z, about 1.75 m
// tall at size (1, 1, 1) (size.y scales it). The renderer poses it by the clip its object's
// Animation plays ("sitting", "walking", …, docs/animations.md); without one it stands idle.
// Materials: [0] shirt colour.
inline constexpr std::string_view kFigure = "figure";
// The sky dome around the camera: a gradient from Camera::background at the horizon to a deeper
// blue overhead, with a cloud layer. size unused. Materials: [0] colour = zenith colour,
// floatProperty = cloud-layer rotation in degrees (the scene's "_Rotation").
inline constexpr std::string_view kSky = "sky";

}  // namespace ml::mesh
