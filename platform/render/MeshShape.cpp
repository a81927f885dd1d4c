// The geometry toolkit of the mesh kinds. Sections: matrices · builder primitives · colours.
#include "platform/render/MeshShape.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ml::render {

// ---------------------------------------------------------------------------
// Matrices

Mat4 operator*(const Mat4& a, const Mat4& b) {
    // Column c of the result is a applied to column c of b, so in a * b the right-hand matrix acts
    // on a point first. Swapping the factors changes the result.
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + rr] * b.m[c * 4 + k];
            r.m[c * 4 + rr] = s;
        }
    return r;
}

// The columns are the rotated unit axes, each stretched by its own scale, then the translation. A
// point is therefore scaled, turned and moved in that order: with no rotation, scale 2 and t = (5,
// 0, 0), the point (1, 0, 0) lands at (7, 0, 0).
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
    r.m[0] = x.x * s.x, r.m[1] = x.y * s.x, r.m[2] = x.z * s.x, r.m[3] = 0;
    r.m[4] = y.x * s.y, r.m[5] = y.y * s.y, r.m[6] = y.z * s.y, r.m[7] = 0;
    r.m[8] = z.x * s.z, r.m[9] = z.y * s.z, r.m[10] = z.z * s.z, r.m[11] = 0;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
    return r;
}

Mat4 Mat4::perspective(float fovyDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovyDeg * kDeg2Rad * 0.5f);
    // A new Mat4 is the identity, so it is cleared first; a 1 left in m[15] would spoil the divide
    // by w.
    std::fill(std::begin(r.m), std::end(r.m), 0.0f);
    r.m[0] = t / aspect;
    r.m[5] = t;
    // With m[11] = -1, w becomes -z. Eye depth z = -n then comes out at -1 after the divide and z
    // = -f at +1, so n and f must differ.
    r.m[10] = (f + n) / (n - f);
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    return r;
}

Mat4 Mat4::view(Vec3 eye, Quat rot) {
    // Into the camera's own axes (x right, y up, z forward), then z flipped for GL.
    Quat inv = rot.conjugate();
    // The conjugate undoes the rotation only for a unit quaternion. The third row is negated
    // throughout, translation included: with no rotation and the eye at (0, 0, -10), the world
    // origin lies ahead and maps to z = -10.
    Vec3 x = inv * Vec3{1, 0, 0}, y = inv * Vec3{0, 1, 0}, z = inv * Vec3{0, 0, 1};
    Mat4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = -x.z, r.m[3] = 0;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = -y.z, r.m[7] = 0;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = -z.z, r.m[11] = 0;
    Vec3 t = inv * (-eye);
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = -t.z, r.m[15] = 1;
    return r;
}

// Takes w as 1 and leaves out the fourth row, so it suits matrices made of moves, turns and
// scales; a perspective matrix would still need its divide by w.
Vec3 Mat4::point(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation, since a direction has no position. Any scale in the matrix stays in
// the result, so a unit vector may come back with another length.
Vec3 Mat4::dir(Vec3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

// Builds the table of cofactors, already transposed, and divides it by the determinant. This
// handles any invertible matrix, perspective included, not just rigid moves.
Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // The determinant reuses the cofactors found above, expanded along the first column of a.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix that flattens space, such as one with a zero scale, has no inverse; the caller gets
    // the identity instead of infinities and no other sign of it.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// The other mesh must not be this one, as a vector may not insert a range of its own elements.
// Vertices are copied as they stand, with no transform applied.
void MeshData::append(const MeshData& other) {
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
}

// ---------------------------------------------------------------------------
// Builder primitives

Color shade(Color c, float k) {
    // Only the upper end is clamped, so k should not be negative. Alpha passes through unchanged.
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}
Color mix(Color a, Color b, float t) {
    // t is not clamped: 0 gives a, 1 gives b, and values outside that range run past the two
    // colours.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

float cellHash(int x, int z) {
    // Unsigned arithmetic wraps by definition, so large and negative cells hash the same way each
    // time; signed overflow would be undefined.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 24 bits fit a float exactly, and dividing by their largest value makes both 0 and 1
    // possible results.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

float valueNoise(float x, float z) {
    // Floor rather than a plain cast, which rounds towards zero: x = -0.25 belongs to cell -1 with
    // fx = 0.75, so the noise runs on unbroken across the axes.
    int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
    float fx = x - ix, fz = z - iz;
    // Eases the fraction so that the slope is zero at cell borders and no crease shows there; 0.25
    // becomes about 0.156, while 0, 0.5 and 1 stay put.
    fx = fx * fx * (3 - 2 * fx);
    fz = fz * fz * (3 - 2 * fz);
    float a = cellHash(ix, iz), b = cellHash(ix + 1, iz), c = cellHash(ix, iz + 1), d = cellHash(ix + 1, iz + 1);
    // Bilinear blend of the four corner hashes. At fx = fz = 1 the terms cancel to d, which the
    // next cell uses as its own corner.
    return a + (b - a) * fx + (c - a) * fz + (a - b - c + d) * fx * fz;
}

Color matColor(const std::vector<Material>& m, std::size_t i, Color fallback) {
    // A missing slot counts as unset, like a white one. Alpha plays no part in the test, so a
    // see-through white also yields the fallback.
    if (i < m.size()) {
        const Color& c = m[i].color;
        if (!(c.r == 1 && c.g == 1 && c.b == 1)) return c;  // white means "not set"
    }
    return fallback;
}

// The points go through xf before the normal is taken, so the normal stays right under uneven
// scales. The order a, b, c decides which way it points, and a mirroring xf turns it round.
// Vertices carry no alpha, so col.a is dropped.
void Builder::tri(Vec3 a, Vec3 b, Vec3 c, Color col, float glow) {
    a = xf.point(a), b = xf.point(b), c = xf.point(c);
    Vec3 n = normalize(cross(b - a, c - a));
    for (Vec3 p : {a, b, c}) out_.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, col.r, col.g, col.b, glow});
}

// Splits along the diagonal a–c. Corners that are not in one plane give two faces with different
// normals, and so a visible fold.
void Builder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, float glow) {
    tri(a, b, c, col, glow);
    tri(a, c, d, col, glow);
}

// The side shades are baked into the vertex colours, on top of any lighting. Without the bottom a
// box is 10 triangles, with it 12. mn must be the lower corner on each axis, or faces turn
// inwards.
void Builder::box(Vec3 mn, Vec3 mx, Color col, float glow, bool bottom) {
    Vec3 p000{mn.x, mn.y, mn.z}, p100{mx.x, mn.y, mn.z}, p010{mn.x, mx.y, mn.z}, p110{mx.x, mx.y, mn.z};
    Vec3 p001{mn.x, mn.y, mx.z}, p101{mx.x, mn.y, mx.z}, p011{mn.x, mx.y, mx.z}, p111{mx.x, mx.y, mx.z};
    quad(p010, p011, p111, p110, shade(col, 1.0f), glow);   // top
    quad(p001, p101, p111, p011, shade(col, 0.92f), glow);  // +z
    quad(p100, p000, p010, p110, shade(col, 0.92f), glow);  // -z
    quad(p101, p100, p110, p111, shade(col, 0.85f), glow);  // +x
    quad(p000, p001, p011, p010, shade(col, 0.85f), glow);  // -x
    if (bottom) quad(p000, p100, p101, p001, shade(col, 0.6f), glow);
}

// Each of the n sides adds a wall quad and a wedge of both end caps, four triangles in all, so n =
// 8 costs 32. z0 must be below z1 for the wall and caps to face outwards.
void Builder::cylinderZ(float cx, float cy, float r, float z0, float z1, int n, Color col, float glow) {
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        Vec3 p0{cx + r * std::cos(a0), cy + r * std::sin(a0), z0}, p1{cx + r * std::cos(a1), cy + r * std::sin(a1), z0};
        Vec3 q0{p0.x, p0.y, z1}, q1{p1.x, p1.y, z1};
        quad(p0, p1, q1, q0, col, glow);
        tri({cx, cy, z1}, q0, q1, shade(col, 0.8f), glow);
        tri({cx, cy, z0}, p1, p0, shade(col, 0.8f), glow);
    }
}

// Closed at the top but not at y0, so the underside is open when seen from below. y0 must be below
// y1 for the faces to point outwards.
void Builder::cylinderY(float cx, float cz, float r, float y0, float y1, int n, Color col, float glow) {
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        Vec3 p0{cx + r * std::cos(a0), y0, cz + r * std::sin(a0)}, p1{cx + r * std::cos(a1), y0, cz + r * std::sin(a1)};
        Vec3 q0{p0.x, y1, p0.z}, q1{p1.x, y1, p1.z};
        // The baked shade swings between 0.70 and 1.0, brightest at 0.6 radians from +X towards
        // +Z. The angle is local, so the bright side turns with xf.
        quad(p0, q0, q1, p1, shade(col, 0.85f + 0.15f * std::cos(a0 - 0.6f)), glow);
        tri({cx, y1, cz}, q1, q0, col, glow);
    }
}

void Builder::cone(Vec3 base, float r, float h, int n, Color col) {
    Vec3 top{base.x, base.y + h, base.z};
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        Vec3 p0{base.x + r * std::cos(a0), base.y, base.z + r * std::sin(a0)};
        Vec3 p1{base.x + r * std::cos(a1), base.y, base.z + r * std::sin(a1)};
        // The factor runs from 0.55 to 1.05; where it passes 1, shade clamps the channels. The
        // base below gets a flat dark tone.
        tri(p0, top, p1, shade(col, 0.8f + 0.25f * std::cos(a0 - 0.8f)));
        tri(p0, p1, base, shade(col, 0.55f));
    }
}

// One-sided: the wedges run counter-clockwise from +X to +Y, which puts the normal on +Z.
void Builder::discZ(Vec3 c, float r, int n, Color col, float glow) {
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        tri(c, {c.x + r * std::cos(a0), c.y + r * std::sin(a0), c.z},
            {c.x + r * std::cos(a1), c.y + r * std::sin(a1), c.z}, col, glow);
    }
}

void Builder::digitsZ(const std::string& text, Vec3 c, float h, Color col, float glow) {
    // Seven segments: a top, b top-right, c bottom-right, d bottom, e bottom-left, f top-left, g middle.
    static const unsigned char kSeg[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    float w = h * 0.5f, t = h * 0.14f, gap = h * 0.22f;
    std::size_t n = 0;
    // Digits are counted first so that the row can be centred. Other characters are skipped and
    // leave no space, so "1-2" is laid out like "12".
    for (char ch : text)
        if (ch >= '0' && ch <= '9') ++n;
    // n is unsigned, so with no digits n - 1 below would wrap to a huge number.
    if (n == 0) return;
    // For two digits of height 1 the width is 2 * 0.5 + 0.22 = 1.22, so the row starts 0.61 before
    // the centre.
    float total = n * w + (n - 1) * gap;
    float x = c.x - total / 2;
    for (char ch : text) {
        if (ch < '0' || ch > '9') continue;
        // Bit 0 is segment a and bit 6 is g. The digit 1 is 0x06, bits 1 and 2, which draws b and
        // c, the two right-hand bars.
        unsigned s = kSeg[ch - '0'];
        float x0 = x, x1 = x + w, y0 = c.y - h / 2, y1 = c.y + h / 2, ym = c.y, z = c.z;
        // Seen from in front of a +Z face, local +X runs to the viewer's left: mirror about the centre.
        auto bar = [&](float ax, float ay, float bx, float by) {
            ax = 2 * c.x - ax, bx = 2 * c.x - bx;
            quad({ax, ay, z}, {bx, ay, z}, {bx, by, z}, {ax, by, z}, col, glow);
        };
        if (s & 0x01) bar(x0, y1 - t, x1, y1);
        if (s & 0x02) bar(x1 - t, ym, x1, y1);
        if (s & 0x04) bar(x1 - t, y0, x1, ym);
        if (s & 0x08) bar(x0, y0, x1, y0 + t);
        if (s & 0x10) bar(x0, y0, x0 + t, ym);
        if (s & 0x20) bar(x0, ym, x0 + t, y1);
        if (s & 0x40) bar(x0, ym - t / 2, x1, ym + t / 2);
        x += w + gap;
    }
}

Color paintColor(const Material& m) {
    struct Named {
        const char* name;
        Color c;
    };
    static const Named kPaints[] = {
        {"paint_red", {0.72f, 0.12f, 0.10f, 1}},    {"paint_blue", {0.12f, 0.30f, 0.62f, 1}},
        {"paint_green", {0.10f, 0.45f, 0.25f, 1}},  {"paint_maroon", {0.45f, 0.08f, 0.12f, 1}},
        {"paint_orange", {0.90f, 0.45f, 0.10f, 1}}, {"paint_yellow", {0.92f, 0.75f, 0.15f, 1}},
        {"paint_white", {0.90f, 0.90f, 0.88f, 1}},  {"paint_grey", {0.50f, 0.52f, 0.55f, 1}},
        {"paint_brown", {0.45f, 0.28f, 0.15f, 1}},  {"paint_cream", {0.93f, 0.87f, 0.70f, 1}},
        {"paint_teal", {0.08f, 0.50f, 0.52f, 1}},   {"paint_purple", {0.40f, 0.20f, 0.55f, 1}},
    };
    // The match is on the exact texture name. An empty or unlisted one, such as a picture's name,
    // falls through to the material's own colour.
    for (auto& p : kPaints)
        if (m.texture == p.name) return p.c;
    return m.color;
}

Color paintOf(const std::vector<Material>& m, Color fallback) {
    if (m.size() > 1) {
        Color c = paintColor(m[1]);
        // White counts as unset only while no texture is named. A slot with a picture and a white
        // colour returns white, not the fallback.
        if (!(c.r == 1 && c.g == 1 && c.b == 1) || !m[1].texture.empty()) return c;
    }
    return fallback;
}

Vec3 withDefault(Vec3 s, Vec3 d) {
    // A size left at (1, 1, 1) means "the kind's usual size".
    if (s.x == 1 && s.y == 1 && s.z == 1) return d;
    // The test takes all three axes together, so (1, 1, 2) is kept as given and its ones are not
    // replaced.
    return s;
}

}  // namespace ml::render
