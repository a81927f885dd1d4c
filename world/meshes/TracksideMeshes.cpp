// Beside the line: platforms, stations, signal posts, speed boards, level crossings, buffer stops.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/MeshKindRegistry.h"
#include "platform/render/MeshShape.h"
#include "world/meshes/MeshKinds.h"
#include "world/meshes/WorldMeshKinds.h"

namespace ml::meshes {

using namespace ml::render;

namespace {

// The slab is centred on x and z with its foot at y = 0, so the object's origin lies on the ground
// under the middle. The -x side faces the track, the same convention the station uses for its
// canopy.
void platformSlab(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color c = matColor(m, 0, {0.72f, 0.70f, 0.66f, 1});
    b.box({-s.x / 2, 0, -s.z / 2}, {s.x / 2, s.y, s.z / 2}, c);
    // The yellow edge line stands 0.02 proud of the slab; at the same height as the top face the
    // two would flicker against each other.
    b.box({-s.x / 2, s.y, -s.z / 2}, {-s.x / 2 + 0.35f, s.y + 0.02f, s.z / 2}, {0.95f, 0.80f, 0.15f, 1});
    // Lamp posts and benches along the slab.
    for (float z = -s.z / 2 + 8; z < s.z / 2 - 4; z += 16) {
        // Posts start 8 in from one end and repeat every 16. At the default length of 120 they run
        // from z = -52 to z = 44, seven in number; a slab of length 12 or less gets none. Heights
        // count from s.y, so lamps and benches rise with the platform.
        b.box({s.x * 0.1f - 0.08f, s.y, z - 0.08f}, {s.x * 0.1f + 0.08f, s.y + 4.2f, z + 0.08f},
              {0.2f, 0.22f, 0.25f, 1});
        b.box({s.x * 0.1f - 0.25f, s.y + 4.1f, z - 0.25f}, {s.x * 0.1f + 0.25f, s.y + 4.3f, z + 0.25f},
              {1, 0.95f, 0.8f, 1}, 0.8f);
        b.box({s.x * 0.25f, s.y, z + 3}, {s.x * 0.25f + 0.5f, s.y + 0.5f, z + 5}, {0.5f, 0.32f, 0.18f, 1});
    }
}

// Builds one of three buildings chosen by material 0's floatProperty, cut to a whole number and
// taken modulo 3, so 4.0 gives style 1. With no materials it is style 0. Styles 1 and 2 share a
// canopy block and leave early; the rest of the function is the gabled hall.
void station(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color wall = matColor(m, 0, {0.86f, 0.76f, 0.60f, 1});
    Color roof = matColor(m, 1, {0.62f, 0.22f, 0.16f, 1});
    float w = s.x, h = s.y, l = s.z;
    // Which of the buildings: 0 gabled hall, 1 flat roof with a clock tower, 2 arcaded with a hipped roof.
    int style = m.empty() ? 0 : static_cast<int>(m[0].floatProperty) % 3;
    if (style == 1) {
        b.box({-w / 2, 0, -l / 2}, {w / 2, h, l / 2}, wall);
        b.box({-w / 2 - 0.2f, h, -l / 2 - 0.2f}, {w / 2 + 0.2f, h + 0.5f, l / 2 + 0.2f},
              shade(wall, 0.85f));  // parapet
        // The tower is at most 5 wide and never wider than the building's x size. With h = 6 it
        // rises from 6 to 11.4, and the clocks sit at 9.9, each 0.02 off its wall so that it does
        // not sink into the tower's face.
        float tw = std::min(w, 5.0f);
        b.box({-tw / 2, h, -tw / 2}, {tw / 2, h * 1.9f, tw / 2}, shade(wall, 0.95f));  // tower
        b.discZ({0, h * 1.65f, -tw / 2 - 0.02f}, tw * 0.3f, 16, {0.95f, 0.95f, 0.9f, 1}, 0.3f);
        b.discZ({0, h * 1.65f, tw / 2 + 0.02f}, tw * 0.3f, 16, {0.95f, 0.95f, 0.9f, 1}, 0.3f);
        b.cone({0, h * 1.9f, 0}, tw * 0.75f, h * 0.5f, 4, roof);
    } else if (style == 2) {
        b.box({-w / 2, 0, -l / 2}, {w / 2, h * 0.8f, l / 2}, wall);
        // Hipped roof: four slopes to a short ridge.
        float y0 = h * 0.8f, y1 = h * 1.25f, o = 0.7f, r = l / 4;
        // The eaves reach 0.7 past the walls and the ridge covers the middle half of the length:
        // for l = 30 it runs from z = -7.5 to 7.5. The slopes to the ridge ends make the hips, so
        // r must stay below l / 2 + o.
        Vec3 a{-w / 2 - o, y0, -l / 2 - o}, c{w / 2 + o, y0, -l / 2 - o}, d{w / 2 + o, y0, l / 2 + o},
            e{-w / 2 - o, y0, l / 2 + o};
        Vec3 r0{0, y1, -r}, r1{0, y1, r};
        // Corner order matters in these faces: by the right-hand rule each normal points outwards.
        // Keep that winding when moving a corner.
        b.quad(a, e, r1, r0, roof);
        b.quad(c, r0, r1, d, shade(roof, 0.8f));
        b.tri(a, r0, c, shade(roof, 0.9f));
        b.tri(e, d, r1, shade(roof, 0.9f));
        // Each arch is a dark panel 2 wide with 1.2 of wall between it and the next, laid 0.06 in
        // front of the wall instead of cut into it.
        for (float z = -l / 2 + 2; z < l / 2 - 1.5f; z += 3.2f)  // arches on the track side
            b.box({-w / 2 - 0.06f, 0, z}, {-w / 2, h * 0.5f, z + 2}, shade(wall, 0.55f));
    }
    // The canopy for the flat and hipped buildings hangs at 0.62 h, lower than the gabled hall's
    // 0.72 h, which keeps it clear of the hipped building's walls, as they end at 0.8 h.
    if (style != 0) {
        b.box({-w / 2 - 4.5f, h * 0.62f, -l / 2 + 1}, {-w / 2, h * 0.66f, l / 2 - 1}, shade(roof, 0.9f));
        for (float z = -l / 2 + 2; z <= l / 2 - 2; z += 6)
            b.box({-w / 2 - 4.2f, 0, z - 0.1f}, {-w / 2 - 4.0f, h * 0.62f, z + 0.1f}, {0.9f, 0.9f, 0.88f, 1});
        // Without this return the gabled hall's walls and roof would be built over the finished
        // building.
        return;
    }
    b.box({-w / 2, 0, -l / 2}, {w / 2, h, l / 2}, wall);
    // Gabled roof along z.
    float rh = h * 0.45f;
    // The ridge stands 0.45 h above the walls, at 8.7 for h = 6. The roof reaches 0.6 past the
    // walls on all four sides, and the gable triangles close it at that outer edge, not in the
    // plane of the end walls.
    Vec3 a{-w / 2 - 0.6f, h, -l / 2 - 0.6f}, bb{w / 2 + 0.6f, h, -l / 2 - 0.6f}, c{0, h + rh, -l / 2 - 0.6f};
    Vec3 a2{a.x, a.y, l / 2 + 0.6f}, b2{bb.x, bb.y, l / 2 + 0.6f}, c2{0, h + rh, l / 2 + 0.6f};
    b.quad(a, a2, c2, c, roof);
    b.quad(c, c2, b2, bb, shade(roof, 0.8f));
    b.tri(a, c, bb, shade(wall, 0.9f));
    b.tri(a2, b2, c2, shade(wall, 0.9f));
    // Canopy towards the track (-x) on posts.
    b.box({-w / 2 - 4.5f, h * 0.72f, -l / 2 + 1}, {-w / 2, h * 0.76f, l / 2 - 1}, shade(roof, 0.9f));
    for (float z = -l / 2 + 2; z <= l / 2 - 2; z += 6)
        b.box({-w / 2 - 4.2f, 0, z - 0.1f}, {-w / 2 - 4.0f, h * 0.72f, z + 0.1f}, {0.9f, 0.9f, 0.88f, 1});
    // Doors and windows on the track side.
    for (float z = -l / 2 + 2.5f; z < l / 2 - 2; z += 4) {
        // Openings come every 4, and every third one is a door. For l = 30 the first z is -12.5,
        // and (−12.5 + 30) / 4 cuts to 4, whose remainder is 1: a door. The next two give 2 and 0,
        // windows, so doors fall at -12.5, -0.5 and 11.5. Adding l keeps the value positive, so
        // neither the cast nor the remainder meets a negative number.
        bool door = static_cast<int>((z + l) / 4) % 3 == 1;
        if (door)
            b.box({-w / 2 - 0.05f, 0, z}, {-w / 2, h * 0.5f, z + 1.6f}, {0.38f, 0.22f, 0.12f, 1});
        else
            b.box({-w / 2 - 0.05f, h * 0.25f, z}, {-w / 2, h * 0.55f, z + 1.6f}, kGlass, 0.25f);
    }
    // Name board.
    b.box({-w / 2 - 0.2f, h * 0.8f, -l * 0.2f}, {-w / 2 - 0.1f, h * 0.95f, l * 0.2f}, {0.95f, 0.85f, 0.2f, 1});
    // The dark panel is smaller than the yellow board and lies in front of it, leaving a yellow
    // rim. Both sit above the canopy, whose top is at 0.76 h.
    b.box({-w / 2 - 0.25f, h * 0.84f, -l * 0.16f}, {-w / 2 - 0.2f, h * 0.91f, l * 0.16f}, kDark);
}

// Only the height of the size is used; widths are fixed. Everything hangs from the top: for h = 6
// the head begins at 4.3 and the landing is at 3.85. The signal faces +z and the ladder is on the
// -z side. No lamps are drawn here.
void signalPost(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color mast = matColor(m, 0, {0.25f, 0.26f, 0.28f, 1});
    const Color concrete{0.58f, 0.57f, 0.54f, 1}, steel{0.62f, 0.63f, 0.65f, 1}, white{0.92f, 0.92f, 0.9f, 1};
    float h = s.y, head = h - 1.7f, landing = head - 0.45f;
    b.box({-0.4f, 0, -0.4f}, {0.4f, 0.4f, 0.4f}, concrete);
    // The mast, with a white band at eye height for drivers at night.
    b.cylinderY(0, 0, 0.1f, 0.4f, head, 8, mast);
    b.cylinderY(0, 0, 0.105f, 1.6f, 1.9f, 8, white);
    // The ladder up the back of the mast to a landing with a railing under the head.
    for (float x : {-0.2f, 0.2f}) b.box({x - 0.025f, 0.4f, -0.33f}, {x + 0.025f, landing, -0.28f}, steel);
    // Rungs are 0.3 apart and stop below the landing: from 0.7 to 3.7 for a landing at 3.85.
    for (float y = 0.7f; y < landing; y += 0.3f) b.box({-0.2f, y - 0.015f, -0.32f}, {0.2f, y + 0.015f, -0.29f}, steel);
    b.box({-0.45f, landing - 0.06f, -0.4f}, {0.45f, landing, 0.25f}, steel);
    // These are the left edges of rails 0.02 thick, hence 0.43 and not 0.45 on the right: the
    // outer faces then match the landing's edges.
    for (float x : {-0.45f, 0.43f}) {
        b.box({x, landing, -0.4f}, {x + 0.02f, landing + 0.9f, -0.38f}, steel);
        b.box({x, landing + 0.85f, -0.4f}, {x + 0.02f, landing + 0.9f, 0.25f}, steel);
    }
    b.box({-0.45f, landing + 0.85f, -0.4f}, {0.45f, landing + 0.9f, -0.38f}, steel);
    // The head: lamp housing, and behind the lamps a back plate, black with a white border
    // towards the train and plain grey behind, so that a signal is read from either side.
    b.box({-0.26f, head, 0}, {0.26f, h + 0.1f, 0.18f}, kDark);
    b.box({-0.26f, head, -0.15f}, {0.26f, h + 0.1f, 0}, {0.55f, 0.56f, 0.57f, 1});  // the housing's back
    b.box({-0.5f, head - 0.3f, 0.12f}, {0.5f, h + 0.4f, 0.16f}, {0.62f, 0.63f, 0.64f, 1});
    // The plate's black layer ends at z = 0.19, just past the housing's front at 0.18, and so
    // covers it. A lamp has to lie beyond 0.19 to be seen from the front, and the white border is
    // laid on from there to 0.2.
    b.box({-0.5f, head - 0.3f, 0.16f}, {0.5f, h + 0.4f, 0.19f}, {0.05f, 0.05f, 0.06f, 1});
    const float e = 0.06f;
    b.box({-0.5f, h + 0.4f - e, 0.19f}, {0.5f, h + 0.4f, 0.2f}, white);
    b.box({-0.5f, head - 0.3f, 0.19f}, {0.5f, head - 0.3f + e, 0.2f}, white);
    b.box({-0.5f, head - 0.3f, 0.19f}, {-0.5f + e, h + 0.4f, 0.2f}, white);
    b.box({0.5f - e, head - 0.3f, 0.19f}, {0.5f, h + 0.4f, 0.2f}, white);
    b.box({-0.3f, h + 0.1f, -0.2f}, {0.3f, h + 0.18f, 0.2f}, kDark);  // the cap
}

// The height is that of the post and of the board's lower edge, so the board stands on top of it:
// with w = 1.2 and h = 3 it spans 3 to 3.9. What it shows comes from material 0's texture string,
// or from the object's name when that is empty.
void speedBoard(Builder& b, Vec3 s, const std::vector<Material>& m, const std::string& name) {
    Color board = matColor(m, 0, {0.97f, 0.84f, 0.12f, 1});
    float w = s.x, h = s.y;
    std::string text = !m.empty() && !m[0].texture.empty() ? m[0].texture : name;
    b.box({-0.06f, 0, -0.06f}, {0.06f, h, 0.06f}, {0.3f, 0.3f, 0.32f, 1});
    float bh = w * 0.75f;
    // A dark frame round the board, and behind it the board's grey metal back.
    b.box({-w / 2 - 0.05f, h - 0.05f, 0}, {w / 2 + 0.05f, h + bh + 0.05f, 0.06f}, kDark);
    b.box({-w / 2 - 0.05f, h - 0.05f, -0.05f}, {w / 2 + 0.05f, h + bh + 0.05f, 0}, {0.47f, 0.48f, 0.5f, 1});
    for (float y : {h + bh * 0.25f, h + bh * 0.75f})
        b.box({-w / 2, y - 0.03f, -0.08f}, {w / 2, y + 0.03f, -0.05f}, {0.4f, 0.41f, 0.43f, 1});
    // A turn board blinks its lamps, never its arrow: "_lit" is the lamps on.
    const bool lit = text.size() > 4 && text.compare(text.size() - 4, 4, "_lit") == 0;
    // The suffix has to go before the comparisons below: "arrow_left_lit" becomes "arrow_left"
    // with lit set. On other boards the suffix is dropped too, but lit then changes nothing.
    if (lit) text.resize(text.size() - 4);
    const bool turn = text == "arrow_left" || text == "arrow_right";
    b.box({-w / 2, h, 0.06f}, {w / 2, h + bh, 0.1f}, turn && lit ? shade(board, 1.08f) : board,
          turn && lit ? 0.6f : 0.25f);
    if (turn) {
        // The warning lamps over the board's top corners.
        for (float sx : {-1.0f, 1.0f})
            b.discZ({sx * (w / 2 - 0.14f), h + bh + 0.16f, 0.1f}, 0.11f, 10,
                    lit ? Color{1.0f, 0.72f, 0.12f, 1} : Color{0.35f, 0.26f, 0.08f, 1}, lit ? 1.0f : 0.0f);
        b.box({-w / 2 + 0.02f, h + bh + 0.04f, 0.02f}, {w / 2 - 0.02f, h + bh + 0.3f, 0.08f}, kDark);
        // A black arrow pointing the way of the turn, as the driver sees it (from in front of
        // the +Z face local +X is on the viewer's left).
        float k = text == "arrow_left" ? 1.0f : -1.0f, cy = h + bh / 2, z = 0.12f, a = std::min(w, bh);
        Color ink{0.05f, 0.05f, 0.05f, 1};
        // The arrow is scaled by the shorter side of the face. For w = 1.2 that is 0.9, so
        // "arrow_left" has its shaft from x = -0.342 to 0.018 and its tip at 0.378; k = -1 mirrors
        // this for the right turn.
        b.quad({-k * a * 0.38f, cy - a * 0.1f, z}, {k * a * 0.02f, cy - a * 0.1f, z}, {k * a * 0.02f, cy + a * 0.1f, z},
               {-k * a * 0.38f, cy + a * 0.1f, z}, ink);
        b.tri({k * a * 0.02f, cy - a * 0.3f, z}, {k * a * 0.42f, cy, z}, {k * a * 0.02f, cy + a * 0.3f, z}, ink);
        return;
    }
    // The red must come from material 0, since the fallback colour for the face is yellow.
    if (text == "stop_mark") {
        // A stop board: a white bar across the red face.
        b.box({-w * 0.38f, h + bh * 0.4f, 0.1f}, {w * 0.38f, h + bh * 0.6f, 0.12f}, {0.97f, 0.97f, 0.97f, 1});
        return;
    }
    std::size_t digits = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }));
    // Digits take up to 0.6 of the board's height, less if they would not fit across 0.9 of its
    // width, reckoning 0.72 of a digit's height as its width. At w = 1.2 two digits get 0.54,
    // three get 0.5. The max keeps a text without digits from dividing by zero.
    float dh = std::min(bh * 0.6f, w * 0.9f / std::max<std::size_t>(1, digits) / 0.72f);
    b.digitsZ(text, {0, h + bh / 2, 0.12f}, dh, {0.05f, 0.05f, 0.05f, 1});
}

// The road runs along z with its width along x. Its top is fixed at 0.55, whatever height the size
// gives, and the centre dashes lie on that level.
void levelCrossing(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color road = matColor(m, 0, {0.28f, 0.28f, 0.30f, 1});
    float w = s.x, l = s.z;
    b.box({-w / 2, 0, -l / 2}, {w / 2, 0.55f, l / 2}, road);
    for (float z = -l / 2 + 1; z < l / 2 - 1; z += 3)
        b.box({-0.08f, 0.55f, z}, {0.08f, 0.56f, z + 1.5f}, {0.95f, 0.95f, 0.9f, 1});
    // One post per direction, at opposite corners: for w = 6 at (3.6, 4.5) and (-3.6, -4.5) in x
    // and z. The 4.5 does not follow the road's length, so separate arm objects must be placed to
    // match it.
    for (float side : {-1.0f, 1.0f}) {
        float zb = side * 4.5f;
        float xp = side * (w / 2 + 0.6f);
        // The posts stand beside the road; their arms are "barrier_arm" objects of their own.
        b.box({xp - 0.12f, 0, zb - 0.12f}, {xp + 0.12f, 1.3f, zb + 0.12f}, {0.3f, 0.3f, 0.3f, 1});
        b.box({xp - 0.2f, 1.3f, zb - 0.2f}, {xp + 0.2f, 1.4f, zb + 0.2f}, {0.25f, 0.25f, 0.25f, 1});
        b.discZ({xp, 1.6f, zb + side * 0.15f}, 0.12f, 8, {1, 0.2f, 0.1f, 1}, 0.6f);
    }
}

// The origin is the pivot: the arm runs from there to +x and the counterweight lies on the -x
// side, so a turn about the origin's z axis lifts one and lowers the other. Only the length is
// taken from the size.
void barrierArm(Builder& b, Vec3 s) {
    float l = s.x;
    for (int i = 0; i < 6; ++i) {
        // l is a float, so the product is one before the division and nothing is cut off.
        // Neighbouring bands share an edge; the first is red and the one at the tip white.
        float x0 = l * i / 6, x1 = l * (i + 1) / 6;
        b.box({x0, -0.07f, -0.05f}, {x1, 0.07f, 0.05f},
              i % 2 ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.85f, 0.1f, 0.1f, 1});
    }
    b.box({-0.9f, -0.14f, -0.12f}, {-0.1f, 0.14f, 0.12f}, {0.3f, 0.3f, 0.32f, 1});  // counterweight
}

// The origin is near the front, not in the middle. The frame reaches back to -d, the beam's face
// is at z = 0.3 and the buffers end at 0.7, towards the arriving train.
void bufferStop(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color c = matColor(m, 0, {0.80f, 0.12f, 0.10f, 1});
    float w = s.x, h = s.y, d = s.z;
    b.box({-w / 2, h * 0.45f, 0}, {w / 2, h * 0.8f, 0.3f}, c);
    for (float sx : {-1.0f, 1.0f}) {
        b.box({sx * w * 0.35f - 0.1f, 0, -d}, {sx * w * 0.35f + 0.1f, h * 0.8f, 0.2f}, kDark);
        b.cylinderZ(sx * w * 0.3f, h * 0.62f, 0.18f, 0.3f, 0.7f, 8, {0.3f, 0.3f, 0.3f, 1});
    }
    b.box({-w / 2, 0, -d}, {w / 2, 0.3f, 0}, shade(c, 0.4f));
}

// The far outlines.
void farPlatform(Builder& b, Vec3 size, const std::vector<Material>& m) {
    // The far builders receive the raw size and apply the fallback themselves. It must equal the
    // one given to the near builder at registration, or an object without a size would change its
    // dimensions with distance.
    Vec3 s = withDefault(size, {5, 1, 120});
    b.box({-s.x / 2, 0, -s.z / 2}, {s.x / 2, s.y, s.z / 2}, matColor(m, 0, {0.72f, 0.70f, 0.66f, 1}));
}

// The style is not read here: the gabled outline serves for each building. Walls, roof slopes and
// canopy repeat the near gabled hall's measures; gable ends, posts, doors and name board are left
// out.
void farStation(Builder& b, Vec3 size, const std::vector<Material>& m) {
    Vec3 s = withDefault(size, {10, 6, 30});
    Color wall = matColor(m, 0, {0.86f, 0.76f, 0.60f, 1}), roof = matColor(m, 1, {0.62f, 0.22f, 0.16f, 1});
    float w = s.x, h = s.y, l = s.z, rh = h * 0.45f;
    b.box({-w / 2, 0, -l / 2}, {w / 2, h, l / 2}, wall);
    Vec3 a{-w / 2 - 0.6f, h, -l / 2 - 0.6f}, bb{w / 2 + 0.6f, h, -l / 2 - 0.6f}, c{0, h + rh, -l / 2 - 0.6f};
    Vec3 a2{a.x, a.y, l / 2 + 0.6f}, b2{bb.x, bb.y, l / 2 + 0.6f}, c2{0, h + rh, l / 2 + 0.6f};
    b.quad(a, a2, c2, c, roof);
    b.quad(c, c2, b2, bb, shade(roof, 0.8f));
    b.box({-w / 2 - 4.5f, h * 0.72f, -l / 2 + 1}, {-w / 2, h * 0.76f, l / 2 - 1}, shade(roof, 0.9f));
}

void farSignalPost(Builder& b, Vec3 size, const std::vector<Material>& m) {
    Vec3 s = withDefault(size, {1, 6, 1});
    // The split between mast and head stays at 1.7 below the height, as in the near post, so the
    // outline keeps its proportions.
    b.box({-0.1f, 0, -0.1f}, {0.1f, s.y - 1.7f, 0.1f}, matColor(m, 0, {0.25f, 0.26f, 0.28f, 1}));
    b.box({-0.35f, s.y - 1.7f, -0.18f}, {0.35f, s.y + 0.1f, 0.18f}, kDark);
}

}  // namespace

// Ties each kind's name to a near builder and, for platform, station and signal post, a far one.
// Fallback sizes are set here, and a new far builder has to repeat its own.
void registerTracksideMeshes(MeshKindRegistry& r) {
    r.add(std::string(mesh::kPlatform),
          {[](Builder& b, const MeshInput& in) {
               platformSlab(b, withDefault(in.size, {5, 1, 120}), in.materials);
           },
           [](Builder& b, const MeshInput& in) { farPlatform(b, in.size, in.materials); }, false, GroundRole::Settles});
    r.add(std::string(mesh::kStation), {[](Builder& b, const MeshInput& in) {
                                            station(b, withDefault(in.size, {10, 6, 30}), in.materials);
                                        },
                                        [](Builder& b, const MeshInput& in) { farStation(b, in.size, in.materials); }});
    r.add(std::string(mesh::kSignalPost),
          {[](Builder& b, const MeshInput& in) {
               signalPost(b, withDefault(in.size, {1, 6, 1}), in.materials);
           },
           [](Builder& b, const MeshInput& in) { farSignalPost(b, in.size, in.materials); }});
    // This is the one kind here that passes on the object's name, which speedBoard falls back to
    // for its text. It has no far builder.
    r.add(std::string(mesh::kSpeedBoard),
          {[](Builder& b, const MeshInput& in) {
               speedBoard(b, withDefault(in.size, {1.2f, 3, 1}), in.materials, in.objectName);
           },
           nullptr, true});
    r.add(std::string(mesh::kLevelCrossing), {[](Builder& b, const MeshInput& in) {
              levelCrossing(b, withDefault(in.size, {6, 1, 10}), in.materials);
          }});
    r.add(std::string(mesh::kBarrierArm), {[](Builder& b, const MeshInput& in) {
              barrierArm(b, withDefault(in.size, {6, 0.15f, 0.1f}));
          }});
    r.add(std::string(mesh::kBufferStop), {[](Builder& b, const MeshInput& in) {
              bufferStop(b, withDefault(in.size, {3, 1.5f, 2}), in.materials);
          }});
}

}  // namespace ml::meshes
