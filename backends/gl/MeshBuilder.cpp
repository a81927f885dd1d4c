// Shapes for the mesh kinds. Sections: matrices · builder primitives · trains ·
// track and trackside · scenery · ground · dispatch.
#include "backends/gl/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "backends/gl/Font.h"
#include "backends/gl/TextLayout.h"
#include "platform/render/MeshKinds.h"

namespace ml::gl {

// ---------------------------------------------------------------------------
// Matrices

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + rr] * b.m[c * 4 + k];
            r.m[c * 4 + rr] = s;
        }
    return r;
}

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
    std::fill(std::begin(r.m), std::end(r.m), 0.0f);
    r.m[0] = t / aspect;
    r.m[5] = t;
    r.m[10] = (f + n) / (n - f);
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    return r;
}

Mat4 Mat4::view(Vec3 eye, Quat rot) {
    // Into the camera's own axes (x right, y up, z forward), then z flipped for GL.
    Quat inv = rot.conjugate();
    Vec3 x = inv * Vec3{1, 0, 0}, y = inv * Vec3{0, 1, 0}, z = inv * Vec3{0, 0, 1};
    Mat4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = -x.z, r.m[3] = 0;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = -y.z, r.m[7] = 0;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = -z.z, r.m[11] = 0;
    Vec3 t = inv * (-eye);
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = -t.z, r.m[15] = 1;
    return r;
}

Vec3 Mat4::point(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::dir(Vec3 d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

void MeshData::append(const MeshData& other) {
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
}

// ---------------------------------------------------------------------------
// Builder primitives

namespace {

Color shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }
Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

}  // namespace

float cellHash(int x, int z) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

float valueNoise(float x, float z) {
    int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
    float fx = x - ix, fz = z - iz;
    fx = fx * fx * (3 - 2 * fx);
    fz = fz * fz * (3 - 2 * fz);
    float a = cellHash(ix, iz), b = cellHash(ix + 1, iz), c = cellHash(ix, iz + 1), d = cellHash(ix + 1, iz + 1);
    return a + (b - a) * fx + (c - a) * fz + (a - b - c + d) * fx * fz;
}

namespace {

Color matColor(const std::vector<Material>& m, std::size_t i, Color fallback) {
    if (i < m.size()) {
        const Color& c = m[i].color;
        if (!(c.r == 1 && c.g == 1 && c.b == 1)) return c;  // white means "not set"
    }
    return fallback;
}

}  // namespace

void Builder::tri(Vec3 a, Vec3 b, Vec3 c, Color col, float glow) {
    a = xf.point(a), b = xf.point(b), c = xf.point(c);
    Vec3 n = normalize(cross(b - a, c - a));
    for (Vec3 p : {a, b, c}) out_.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, col.r, col.g, col.b, glow});
}

void Builder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col, float glow) {
    tri(a, b, c, col, glow);
    tri(a, c, d, col, glow);
}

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

void Builder::cylinderY(float cx, float cz, float r, float y0, float y1, int n, Color col, float glow) {
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        Vec3 p0{cx + r * std::cos(a0), y0, cz + r * std::sin(a0)}, p1{cx + r * std::cos(a1), y0, cz + r * std::sin(a1)};
        Vec3 q0{p0.x, y1, p0.z}, q1{p1.x, y1, p1.z};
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
        tri(p0, top, p1, shade(col, 0.8f + 0.25f * std::cos(a0 - 0.8f)));
        tri(p0, p1, base, shade(col, 0.55f));
    }
}

void Builder::discZ(Vec3 c, float r, int n, Color col, float glow) {
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
        tri(c, {c.x + r * std::cos(a0), c.y + r * std::sin(a0), c.z}, {c.x + r * std::cos(a1), c.y + r * std::sin(a1), c.z}, col, glow);
    }
}

void Builder::digitsZ(const std::string& text, Vec3 c, float h, Color col, float glow) {
    // Seven segments: a top, b top-right, c bottom-right, d bottom, e bottom-left, f top-left, g middle.
    static const unsigned char kSeg[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    float w = h * 0.5f, t = h * 0.14f, gap = h * 0.22f;
    std::size_t n = 0;
    for (char ch : text)
        if (ch >= '0' && ch <= '9') ++n;
    if (n == 0) return;
    float total = n * w + (n - 1) * gap;
    float x = c.x - total / 2;
    for (char ch : text) {
        if (ch < '0' || ch > '9') continue;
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
    for (auto& p : kPaints)
        if (m.texture == p.name) return p.c;
    return m.color;
}

namespace {

Color paintOf(const std::vector<Material>& m, Color fallback) {
    if (m.size() > 1) {
        Color c = paintColor(m[1]);
        if (!(c.r == 1 && c.g == 1 && c.b == 1) || !m[1].texture.empty()) return c;
    }
    return fallback;
}

const Color kDark{0.13f, 0.13f, 0.14f, 1};
const Color kGlass{0.16f, 0.24f, 0.32f, 1};
const Color kStripe{0.95f, 0.80f, 0.25f, 1};
const Color kHeadLamp{1.0f, 0.95f, 0.75f, 1};

// ---------------------------------------------------------------------------
// Trains

void bogies(Builder& b, float w, float l, Color frame) {
    for (float zc : {-l * 0.34f, l * 0.34f}) {
        b.box({-w * 0.40f, 0.35f, zc - 1.4f}, {w * 0.40f, 0.95f, zc + 1.4f}, kDark);
        for (float dz : {-0.85f, 0.85f})
            for (float sx : {-1.0f, 1.0f}) {
                b.box({sx * w * 0.43f - 0.06f, 0.05f, zc + dz - 0.45f}, {sx * w * 0.43f + 0.06f, 0.95f, zc + dz + 0.45f}, shade(frame, 0.7f));
            }
    }
}

// A hollow cab with open windows, so a camera inside sees out. Front is +z. Inside, the walls
// are lined in a plain cab colour and the windscreen has a dark rubber frame, so that from the
// driver's seat the pillars and the header read as the frame of the window, not as paint.
// The driver's desk is a separate shape ("cab_desk"), placed from the seat.
void cabShell(Builder& b, Vec3 mn, Vec3 mx, Color paint, float wb, float wt) {
    const float t = 0.1f, p = 0.16f;
    const Color lining{0.58f, 0.60f, 0.56f, 1}, rubber{0.08f, 0.08f, 0.09f, 1};
    Color in = lining;
    b.box({mn.x, mn.y, mn.z}, {mx.x, mn.y + t, mx.z}, kDark);  // floor
    b.box({mn.x, mx.y - t, mn.z}, {mx.x, mx.y, mx.z}, paint);  // roof
    b.box({mn.x, mn.y, mn.z}, {mx.x, mx.y, mn.z + t}, in);     // back wall
    b.box({mn.x, mn.y, mx.z - t}, {mx.x, wb, mx.z}, paint);    // front, under the windscreen
    b.box({mn.x, wt, mx.z - t}, {mx.x, mx.y, mx.z}, paint);    // front, over it
    b.box({mn.x, wb, mx.z - t}, {mn.x + p, wt, mx.z}, paint);  // pillars
    b.box({mx.x - p, wb, mx.z - t}, {mx.x, wt, mx.z}, paint);
    b.box({-0.06f, wb, mx.z - t}, {0.06f, wt, mx.z}, paint);
    for (float x0 : {mn.x, mx.x - t}) {
        b.box({x0, mn.y, mn.z}, {x0 + t, wb, mx.z}, paint);
        b.box({x0, wt, mn.z}, {x0 + t, mx.y, mx.z}, paint);
        b.box({x0, wb, mn.z}, {x0 + t, wt, mn.z + p}, paint);
        b.box({x0, wb, mx.z - p}, {x0 + t, wt, mx.z}, paint);
        b.box({x0, wb, (mn.z + mx.z) / 2 - 0.1f}, {x0 + t, wt, (mn.z + mx.z) / 2 + 0.1f}, paint);
    }
    // The lining: ceiling, header and side walls seen from the seat.
    float zi = mx.z - t, xl = mn.x + t, xr = mx.x - t;
    b.box({xl, mx.y - t - 0.03f, mn.z + t}, {xr, mx.y - t, zi}, shade(lining, 1.1f));
    b.box({xl, wt, zi - 0.03f}, {xr, mx.y - t, zi}, in);
    b.box({xl, mn.y + t, zi - 0.03f}, {xr, wb, zi}, shade(in, 0.8f));
    for (float x0 : {xl, xr - 0.03f}) {
        b.box({x0, wt, mn.z + t}, {x0 + 0.03f, mx.y - t, zi}, in);
        b.box({x0, mn.y + t, mn.z + t}, {x0 + 0.03f, wb, zi}, shade(in, 0.85f));
    }
    // The windscreen's rubber frame, just inside the opening, and the pillars' inner faces.
    for (float x0 : {xl, 0.06f}) {
        float x1 = x0 == xl ? mn.x + p : xr - p + t;
        b.box({x0, wb - 0.04f, zi - 0.05f}, {x1, wb + 0.02f, zi}, rubber);
        b.box({x0, wt - 0.02f, zi - 0.05f}, {x1, wt + 0.04f, zi}, rubber);
    }
    for (float x : {mn.x + p, -0.06f, 0.06f, mx.x - p}) b.box({x - 0.03f, wb, zi - 0.05f}, {x + 0.03f, wt, zi}, rubber);
    b.box({mn.x + p - 0.02f, wb, zi - 0.04f}, {-0.06f + 0.02f, wb + 0.01f, zi}, rubber);
    b.box({xl, wb, zi - 0.05f}, {mn.x + p, wt, zi}, in);
    b.box({mx.x - p, wb, zi - 0.05f}, {xr, wt, zi}, in);
    b.box({-0.06f, wb, zi - 0.06f}, {0.06f, wt, zi - 0.05f}, in);
}

void engineIndia(Builder& b, Vec3 s, const std::vector<Material>& m) {
    float w = s.x, h = s.y, l = s.z;
    Color frame = matColor(m, 0, {0.22f, 0.22f, 0.24f, 1});
    Color paint = paintOf(m, {0.72f, 0.12f, 0.10f, 1});
    bogies(b, w, l, frame);
    b.box({-w / 2, 0.95f, -l / 2}, {w / 2, 1.35f, l / 2}, frame);                            // frame
    b.box({-w * 0.36f, 1.35f, -l / 2 + 0.4f}, {w * 0.36f, h * 0.78f, l / 2 - 3.6f}, paint);   // long hood
    b.box({-w * 0.365f, h * 0.46f, -l / 2 + 0.5f}, {w * 0.365f, h * 0.52f, l / 2 - 3.7f}, kStripe);
    cabShell(b, {-w / 2, 1.35f, l / 2 - 3.6f}, {w / 2, h, l / 2 - 1.2f}, paint, h * 0.645f, h * 0.845f);
    b.box({-w / 2 + 0.1f, h - 0.02f, l / 2 - 3.7f}, {w / 2 - 0.1f, h + 0.15f, l / 2 - 1.1f}, shade(paint, 0.7f));
    b.box({-w * 0.40f, 1.35f, l / 2 - 1.2f}, {w * 0.40f, h * 0.55f, l / 2 - 0.1f}, paint);    // short nose
    b.box({-w * 0.41f, h * 0.40f, l / 2 - 1.15f}, {w * 0.41f, h * 0.45f, l / 2 - 0.05f}, kStripe);
    b.discZ({0, h * 0.50f, l / 2 - 0.08f}, 0.22f, 10, kHeadLamp, 1);
    for (float sx : {-1.0f, 1.0f}) b.discZ({sx * w * 0.3f, 1.15f, l / 2 + 0.01f}, 0.12f, 8, {1, 0.9f, 0.6f, 1}, 1);
    b.box({-w * 0.5f, 0.5f, l / 2}, {w * 0.5f, 0.95f, l / 2 + 0.3f}, kDark);                // buffer beam
    b.box({-w * 0.5f, 0.5f, -l / 2 - 0.3f}, {w * 0.5f, 0.95f, -l / 2}, kDark);
    // Roof fans on the hood.
    for (int i = 0; i < 3; ++i) {
        float z = -l / 2 + 1.6f + i * 2.4f;
        b.cylinderY(0, z, w * 0.22f, h * 0.78f, h * 0.82f, 8, shade(frame, 1.2f));
    }
}

void enginePakistan(Builder& b, Vec3 s, const std::vector<Material>& m) {
    float w = s.x, h = s.y, l = s.z;
    Color frame = matColor(m, 0, {0.20f, 0.20f, 0.22f, 1});
    Color paint = paintOf(m, {0.10f, 0.45f, 0.25f, 1});
    bogies(b, w, l, frame);
    b.box({-w / 2, 0.95f, -l / 2}, {w / 2, 1.35f, l / 2}, frame);
    b.box({-w / 2, 1.35f, -l / 2 + 0.2f}, {w / 2, h * 0.9f, l / 2 - 2.6f}, paint);
    cabShell(b, {-w / 2, 1.35f, l / 2 - 2.6f}, {w / 2, h * 0.9f, l / 2 - 0.2f}, paint, h * 0.645f, h * 0.84f);
    b.box({-w * 0.44f, h * 0.9f, -l / 2 + 0.5f}, {w * 0.44f, h, l / 2 - 0.5f}, shade(paint, 0.75f));
    b.box({-w / 2 - 0.02f, h * 0.40f, -l / 2 + 0.3f}, {w / 2 + 0.02f, h * 0.47f, l / 2 - 0.3f}, {0.93f, 0.90f, 0.82f, 1});
    // The rear cab's windows (closed: nobody drives from there).
    b.box({-w * 0.40f, h * 0.60f, -l / 2 + 0.15f}, {w * 0.40f, h * 0.84f, -l / 2 + 0.2f}, kGlass);
    b.box({-w / 2 - 0.02f, h * 0.60f, -l / 2 + 0.6f}, {w / 2 + 0.02f, h * 0.82f, -l / 2 + 2.0f}, kGlass);
    for (float end : {-1.0f, 1.0f}) b.box({-w * 0.5f, 0.5f, end > 0 ? l / 2 : -l / 2 - 0.3f}, {w * 0.5f, 0.95f, end > 0 ? l / 2 + 0.3f : -l / 2}, kDark);
    // Grilles along the sides.
    for (int i = 0; i < 4; ++i) {
        float z = -l / 2 + 3.0f + i * (l - 6.0f) / 4;
        b.box({-w / 2 - 0.03f, h * 0.55f, z}, {w / 2 + 0.03f, h * 0.8f, z + (l - 6.0f) / 6}, shade(paint, 0.55f));
    }
    b.discZ({0, h * 0.88f, l / 2 - 0.1f}, 0.24f, 10, kHeadLamp, 1);
    for (float sx : {-1.0f, 1.0f}) b.discZ({sx * w * 0.32f, 1.2f, l / 2 + 0.01f}, 0.12f, 8, {1, 0.9f, 0.6f, 1}, 1);
}

void coach(Builder& b, Vec3 s, const std::vector<Material>& m) {
    float w = s.x, h = s.y, l = s.z;
    Color roof = matColor(m, 0, {0.35f, 0.36f, 0.38f, 1});
    Color paint = paintOf(m, {0.12f, 0.30f, 0.62f, 1});
    bogies(b, w, l, roof);
    b.box({-w / 2, 0.95f, -l / 2 + 0.3f}, {w / 2, 1.25f, l / 2 - 0.3f}, kDark);
    b.box({-w / 2, 1.25f, -l / 2 + 0.3f}, {w / 2, h * 0.9f, l / 2 - 0.3f}, paint);
    b.box({-w * 0.47f, h * 0.9f, -l / 2 + 0.4f}, {w * 0.47f, h * 0.97f, l / 2 - 0.4f}, roof);
    b.box({-w * 0.36f, h * 0.97f, -l / 2 + 0.5f}, {w * 0.36f, h, l / 2 - 0.5f}, shade(roof, 1.1f));
    b.box({-w / 2 - 0.02f, h * 0.42f, -l / 2 + 0.4f}, {w / 2 + 0.02f, h * 0.46f, l / 2 - 0.4f}, {0.93f, 0.88f, 0.70f, 1});
    int nWin = std::max(3, static_cast<int>((l - 4) / 1.8f));
    float span = (l - 4.0f) / nWin;
    for (int i = 0; i < nWin; ++i) {
        float z = -l / 2 + 2.0f + i * span + span * 0.2f;
        b.box({-w / 2 - 0.03f, h * 0.55f, z}, {w / 2 + 0.03f, h * 0.78f, z + span * 0.6f}, {0.55f, 0.62f, 0.55f, 1}, 0.35f);
    }
    for (float end : {-1.0f, 1.0f}) {  // doors and gangways
        float z0 = end > 0 ? l / 2 - 1.6f : -l / 2 + 0.6f;
        b.box({-w / 2 - 0.03f, 1.3f, z0}, {w / 2 + 0.03f, h * 0.82f, z0 + 1.0f}, shade(paint, 0.6f));
        b.box({-w * 0.3f, 1.25f, end > 0 ? l / 2 - 0.3f : -l / 2}, {w * 0.3f, h * 0.85f, end > 0 ? l / 2 : -l / 2 + 0.3f}, kDark);
    }
}

// ---------------------------------------------------------------------------
// The driver's cab, seen from the seat

void cabDesk(Builder& b, Vec3 s, const std::vector<Material>& m) {
    // In seat space: the origin is the driver's eye, +X right, +Y up, +Z ahead.
    Color body = matColor(m, 0, {0.30f, 0.31f, 0.33f, 1});
    const Color panel{0.14f, 0.15f, 0.17f, 1};
    float left = mesh::kCabDeskLeft, right = s.x - left, floor = -s.y, ws = s.z, top = mesh::kCabDeskTop;
    b.box({-left, floor, 0.45f}, {right, top, ws - 0.02f}, body);
    b.box({-left, top, ws - 0.12f}, {right, top + 0.02f, ws - 0.02f}, shade(body, 1.25f));
    // The instrument panel in front of the driver, square to the eye.
    Vec3 c{mesh::kCabGauge[0], mesh::kCabGauge[1], mesh::kCabGauge[2]};
    Vec3 f = normalize(c), u = normalize(Vec3{0, 1, 0} - f * f.y), r = cross(u, f);
    auto on = [&](float x, float y, float lift) { return c + r * x + u * y - f * lift; };
    b.quad(on(-0.2f, -0.17f, -0.01f), on(0.3f, -0.17f, -0.01f), on(0.3f, 0.15f, -0.01f), on(-0.2f, 0.15f, -0.01f),
           panel);
    Vec3 lo0 = on(-0.2f, -0.17f, -0.01f), lo1 = on(0.3f, -0.17f, -0.01f), hi0 = on(-0.2f, 0.15f, -0.01f),
         hi1 = on(0.3f, 0.15f, -0.01f);
    Vec3 back0 = hi0 + Vec3{0, 0, 0.25f}, back1 = hi1 + Vec3{0, 0, 0.25f};
    b.quad(hi0, hi1, back1, back0, shade(body, 0.85f));  // the hood over it
    b.quad(lo0, hi0, {hi0.x, top, hi0.z + 0.25f}, {lo0.x, top, lo0.z}, shade(body, 0.7f));
    b.quad(lo1, {lo1.x, top, lo1.z}, {hi1.x, top, hi1.z + 0.25f}, hi1, shade(body, 0.7f));
    // The speed gauge: a lit dial with a ring and marks every 20 km/h, 0 to 200 over 270 degrees.
    float rad = mesh::kCabGaugeRadius;
    const int segs = 24;
    for (int i = 0; i < segs; ++i) {
        float a0 = 2 * kPi * i / segs, a1 = 2 * kPi * (i + 1) / segs;
        Vec3 p0 = on(std::cos(a0) * rad, std::sin(a0) * rad, 0), p1 = on(std::cos(a1) * rad, std::sin(a1) * rad, 0);
        b.tri(on(0, 0, 0), p1, p0, {0.93f, 0.93f, 0.88f, 1}, 0.6f);
        Vec3 q0 = on(std::cos(a0) * rad * 1.15f, std::sin(a0) * rad * 1.15f, 0.003f);
        Vec3 q1 = on(std::cos(a1) * rad * 1.15f, std::sin(a1) * rad * 1.15f, 0.003f);
        b.quad(p0, p1, q1, q0, {0.62f, 0.63f, 0.66f, 1});
    }
    for (int k = 0; k <= 10; ++k) {
        float a = kPi * (1.25f - 1.5f * k / 10);
        Vec3 d{std::cos(a), std::sin(a), 0}, side{-d.y, d.x, 0};
        float r0 = rad * (k % 5 == 0 ? 0.7f : 0.8f), r1 = rad * 0.94f, tw = rad * (k % 5 == 0 ? 0.04f : 0.025f);
        Color mark = k >= 8 ? Color{0.8f, 0.1f, 0.08f, 1} : Color{0.08f, 0.08f, 0.1f, 1};
        b.quad(on(d.x * r0 - side.x * tw, d.y * r0 - side.y * tw, 0.002f),
               on(d.x * r0 + side.x * tw, d.y * r0 + side.y * tw, 0.002f),
               on(d.x * r1 + side.x * tw, d.y * r1 + side.y * tw, 0.002f),
               on(d.x * r1 - side.x * tw, d.y * r1 - side.y * tw, 0.002f), mark, 0.4f);
    }
    // Lamps beside the gauge.
    for (int i = 0; i < 3; ++i) {
        Vec3 q = on(rad * 1.5f + i * 0.045f, rad * 0.55f, 0.002f);
        Color lampC = i == 1 ? Color{0.95f, 0.7f, 0.2f, 1} : Color{0.3f, 0.9f, 0.4f, 1};
        b.quad(q + r * -0.014f + u * -0.014f, q + r * 0.014f + u * -0.014f, q + r * 0.014f + u * 0.014f,
               q + r * -0.014f + u * 0.014f, lampC, 0.9f);
    }
    // The quadrants the throttle and brake handles move in.
    for (const float* p : {mesh::kCabThrottle, mesh::kCabBrake})
        b.box({p[0] - 0.04f, top, p[2] - 0.12f}, {p[0] + 0.04f, top + 0.05f, p[2] + 0.12f}, kDark);
}

// Speed gauge needle: along +Y from its origin, flat on its local XY plane.
void gaugeNeedle(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color c = matColor(m, 0, {0.85f, 0.12f, 0.08f, 1});
    float len = s.y, w = s.x;
    b.tri({-w, 0, 0}, {w, 0, 0}, {0, len, 0}, c, 0.5f);
    b.tri({-w, 0, 0}, {0, -len * 0.2f, 0}, {w, 0, 0}, c, 0.5f);
    b.cylinderZ(0, 0, w * 1.6f, -0.004f, 0.004f, 8, {0.15f, 0.15f, 0.15f, 1});
}

// A control handle: a rod up +Y from its pivot with a knob on top.
void cabLever(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color knob = matColor(m, 0, {0.85f, 0.15f, 0.1f, 1});
    float len = s.y, r = s.x;
    b.cylinderY(0, 0, r * 0.35f, 0, len, 6, {0.55f, 0.56f, 0.58f, 1});
    b.cylinderY(0, 0, r, len, len + r * 1.8f, 10, knob);
    b.cylinderY(0, 0, r * 0.7f, len + r * 1.8f, len + r * 2.2f, 10, shade(knob, 1.2f));
}

// A wiper: an arm up +Y from its pivot and a rubber blade along it, flat against +Z glass.
void wiper(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color c = matColor(m, 0, {0.10f, 0.10f, 0.11f, 1});
    float len = s.y;
    b.box({-0.012f, 0, 0}, {0.012f, len * 0.95f, 0.02f}, c);
    b.box({-0.02f, len * 0.2f, 0.02f}, {0.02f, len, 0.035f}, shade(c, 0.7f));
    b.cylinderZ(0, 0, 0.03f, 0, 0.04f, 8, c);
}

// ---------------------------------------------------------------------------
// Track and trackside

// `skipHead` / `skipTail` waypoints at either end only shape the joins (a stretch of a longer line).
void railLine(Builder& b, Vec3 s, const std::vector<Material>& m, const std::vector<Vec3>& pts, bool far,
              float phase = 0, std::size_t skipHead = 0, std::size_t skipTail = 0) {
    if (pts.size() < 2) return;
    float g = 1.676f * (s.x > 0 ? s.x : 1);
    Color ballast = matColor(m, 0, {0.48f, 0.44f, 0.40f, 1});
    const Color rail{0.62f, 0.62f, 0.66f, 1}, railSide{0.36f, 0.30f, 0.26f, 1}, sleeper{0.58f, 0.56f, 0.52f, 1};
    std::size_t n = pts.size();
    std::vector<Vec3> side(n);
    auto segSide = [&](std::size_t i) {
        Vec3 d = pts[i + 1] - pts[i];
        d.y = 0;
        d = normalize(d);
        return Vec3{d.z, 0, -d.x};
    };
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 a = i > 0 ? segSide(i - 1) : segSide(0);
        Vec3 c = i + 1 < n ? segSide(i) : segSide(n - 2);
        Vec3 sd = normalize(a + c);
        if (length(sd) < 0.5f) sd = c;
        float k = std::max(0.5f, dot(sd, c));  // keep the width through bends
        side[i] = sd / k;
    }
    auto at = [&](std::size_t i, float off, float y) { return pts[i] + side[i] * off + Vec3{0, y, 0}; };
    float topW = g / 2 + 0.9f, botW = g / 2 + 1.9f;
    float carry = phase;
    for (std::size_t i = skipHead; i + 1 + skipTail < n; ++i) {
        if (distance(pts[i], pts[i + 1]) < 1e-4f) continue;
        // Ballast bed.
        b.quad(at(i, -topW, 0.25f), at(i + 1, -topW, 0.25f), at(i + 1, topW, 0.25f), at(i, topW, 0.25f), ballast);
        if (far) {
            // Far off: the bed's slopes and the rail tops; sleepers and rail sides are below a pixel.
            b.quad(at(i, -botW, -0.1f), at(i + 1, -botW, -0.1f), at(i + 1, -topW, 0.25f), at(i, -topW, 0.25f),
                   shade(ballast, 0.85f));
            b.quad(at(i, topW, 0.25f), at(i + 1, topW, 0.25f), at(i + 1, botW, -0.1f), at(i, botW, -0.1f),
                   shade(ballast, 0.85f));
            for (float c : {-g / 2, g / 2})
                b.quad(at(i, c - 0.05f, 0.52f), at(i + 1, c - 0.05f, 0.52f), at(i + 1, c + 0.05f, 0.52f),
                       at(i, c + 0.05f, 0.52f), rail);
            continue;
        }
        b.quad(at(i, -botW, -0.1f), at(i + 1, -botW, -0.1f), at(i + 1, -topW, 0.25f), at(i, -topW, 0.25f),
               shade(ballast, 0.85f));
        b.quad(at(i, topW, 0.25f), at(i + 1, topW, 0.25f), at(i + 1, botW, -0.1f), at(i, botW, -0.1f),
               shade(ballast, 0.85f));
        // Rails: top and both sides.
        for (float c : {-g / 2, g / 2}) {
            float r0 = c - 0.04f, r1 = c + 0.04f;
            b.quad(at(i, r0, 0.52f), at(i + 1, r0, 0.52f), at(i + 1, r1, 0.52f), at(i, r1, 0.52f), rail);
            b.quad(at(i, r0, 0.37f), at(i + 1, r0, 0.37f), at(i + 1, r0, 0.52f), at(i, r0, 0.52f), railSide);
            b.quad(at(i, r1, 0.52f), at(i + 1, r1, 0.52f), at(i + 1, r1, 0.37f), at(i, r1, 0.37f), railSide);
        }
        // Sleepers every 0.9 m of the line.
        Vec3 d = pts[i + 1] - pts[i];
        float len = length(d);
        Vec3 f = d / len;
        Vec3 sd = segSide(i);
        const float step = 0.9f;
        for (float t = carry; t < len; t += step) {
            Vec3 c = pts[i] + f * t;
            float hw = g / 2 + 0.45f, hd = 0.13f;
            Vec3 a0 = c - sd * hw - f * hd, a1 = c + sd * hw - f * hd, a2 = c + sd * hw + f * hd, a3 = c - sd * hw + f * hd;
            Vec3 up{0, 0.37f, 0}, lo{0, 0.25f, 0};
            b.quad(a0 + up, a3 + up, a2 + up, a1 + up, sleeper);
            b.quad(a0 + lo, a0 + up, a1 + up, a1 + lo, shade(sleeper, 0.8f));
            b.quad(a3 + lo, a2 + lo, a2 + up, a3 + up, shade(sleeper, 0.8f));
            carry = t + step - len;
        }
        if (carry < 0) carry = 0;
    }
}

void platformSlab(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color c = matColor(m, 0, {0.72f, 0.70f, 0.66f, 1});
    b.box({-s.x / 2, 0, -s.z / 2}, {s.x / 2, s.y, s.z / 2}, c);
    b.box({-s.x / 2, s.y, -s.z / 2}, {-s.x / 2 + 0.35f, s.y + 0.02f, s.z / 2}, {0.95f, 0.80f, 0.15f, 1});
    // Lamp posts and benches along the slab.
    for (float z = -s.z / 2 + 8; z < s.z / 2 - 4; z += 16) {
        b.box({s.x * 0.1f - 0.08f, s.y, z - 0.08f}, {s.x * 0.1f + 0.08f, s.y + 4.2f, z + 0.08f}, {0.2f, 0.22f, 0.25f, 1});
        b.box({s.x * 0.1f - 0.25f, s.y + 4.1f, z - 0.25f}, {s.x * 0.1f + 0.25f, s.y + 4.3f, z + 0.25f}, {1, 0.95f, 0.8f, 1}, 0.8f);
        b.box({s.x * 0.25f, s.y, z + 3}, {s.x * 0.25f + 0.5f, s.y + 0.5f, z + 5}, {0.5f, 0.32f, 0.18f, 1});
    }
}

// Capital letters as strokes on a 4 x 6 grid: "x0 y0 x1 y1" per stroke.
const char* letterStrokes(char c) {
    static const char* kLetters[26] = {
        "0004 0426 2644 4440 0343", "0006 0636 3645 4544 4433 0333 3342 4241 4130 3000", "4606 0600 0040",
        "0006 0636 3645 4541 4130 3000", "4606 0600 0040 0333", "4606 0600 0333", "4606 0600 0040 4043 4323",
        "0006 4046 0343", "0646 2620 0040", "0646 3630 3010 1001", "0006 0346 0340", "0600 0040",
        "0006 0623 2346 4640", "0006 0640 4046", "0006 0646 4640 4000", "0006 0646 4643 4303",
        "0006 0646 4640 4000 2240", "0006 0646 4643 4303 0340", "4606 0603 0343 4340 4000", "0646 2620",
        "0600 0040 4046", "0620 2046", "0610 1023 2330 3046", "0046 0640", "0623 4623 2320", "0646 4600 0040"};
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
    if (c == '-') return "0343";
    return "";
}

// A line of capitals centred at c on the plane z = c.z, read from +Z (front) or from -Z.
void lettersZ(Builder& b, const std::string& text, Vec3 c, float h, Color col, bool front) {
    float u = h / 6, t = h * 0.075f, adv = u * 5.5f;
    float x = -adv * static_cast<float>(text.size()) / 2 + u * 0.75f;
    for (char ch : text) {
        for (const char* p = letterStrokes(ch); p[0] && p[1] && p[2] && p[3]; p += p[4] ? 5 : 4) {
            Vec2 a{x + (p[0] - '0') * u, c.y - h / 2 + (p[1] - '0') * u}, e{x + (p[2] - '0') * u, c.y - h / 2 + (p[3] - '0') * u};
            Vec2 d = e - a;
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len < 1e-4f) continue;
            Vec2 n{-d.y / len * t, d.x / len * t}, k{d.x / len * t, d.y / len * t};
            Vec2 q[4] = {a - n - k, e - n + k, e + n + k, a + n - k};
            // Seen from in front of a +Z face, local +X runs to the viewer's left: mirror there.
            float sx = front ? -1.0f : 1.0f;
            b.quad({c.x + sx * q[0].x, q[0].y, c.z}, {c.x + sx * q[1].x, q[1].y, c.z}, {c.x + sx * q[2].x, q[2].y, c.z},
                   {c.x + sx * q[3].x, q[3].y, c.z}, col);
            if (!p[4]) break;
        }
        x += adv;
    }
}

Font* gLettering = nullptr;
bool gLetteringIncomplete = false;

bool plainAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// A line of text from the font, as bars of ink centred at c on the plane z = c.z (as lettersZ).
void inkZ(Builder& b, const Ink& ink, float metresPerPixel, Vec3 c, Color col, bool front) {
    float sx = front ? -1.0f : 1.0f, m = metresPerPixel;
    float left = -static_cast<float>(ink.width) * m / 2, top = c.y + static_cast<float>(ink.height) * m / 2;
    for (const InkSpan& s : ink.spans) {
        float x0 = left + static_cast<float>(s.x0) * m, x1 = left + static_cast<float>(s.x1) * m;
        float y1 = top - static_cast<float>(s.row) * m, y0 = y1 - m;
        b.quad({c.x + sx * x0, y0, c.z}, {c.x + sx * x1, y0, c.z}, {c.x + sx * x1, y1, c.z}, {c.x + sx * x0, y1, c.z}, col);
    }
}

// A station's name board on two posts, the name on both faces. size = {width, post height, 1}.
// Names in capitals are drawn in strokes; others (Hindi, Urdu) are lettered from the font.
void nameBoard(Builder& b, Vec3 s, const std::vector<Material>& m) {
    std::string text = m.empty() ? std::string() : m[0].texture;
    float bh = 1.3f, ph = s.y, textW = 0.75f * 5.5f / 6 * static_cast<float>(text.size());
    Ink ink;
    float metres = 0;
    if (!plainAscii(text) && gLettering) {
        constexpr float kPixels = 36;  // rows of ink per em: 2.5 cm each on a board
        ink = TextLayout::ink(*gLettering, text, kPixels);
        if (!ink.complete) gLetteringIncomplete = true;
        metres = std::min(0.9f / kPixels, 1.05f / std::max(1, ink.height));  // an em of 0.9 m, within the board
        textW = static_cast<float>(ink.width) * metres;
    }
    float w = std::max(s.x, textW + 1.0f);
    for (float x : {-w / 2 + 0.3f, w / 2 - 0.3f}) b.box({x - 0.07f, 0, -0.07f}, {x + 0.07f, ph, 0.07f}, {0.2f, 0.2f, 0.22f, 1});
    b.box({-w / 2 - 0.06f, ph - 0.06f, -0.06f}, {w / 2 + 0.06f, ph + bh + 0.06f, 0.06f}, kDark);
    b.box({-w / 2, ph, -0.07f}, {w / 2, ph + bh, 0.07f}, {0.97f, 0.82f, 0.12f, 1}, 0.2f);
    const Color inkColour{0.05f, 0.05f, 0.05f, 1};
    if (metres > 0) {
        inkZ(b, ink, metres, {0, ph + bh / 2, 0.075f}, inkColour, true);
        inkZ(b, ink, metres, {0, ph + bh / 2, -0.075f}, inkColour, false);
        return;
    }
    lettersZ(b, text, {0, ph + bh / 2, 0.075f}, 0.75f, inkColour, true);
    lettersZ(b, text, {0, ph + bh / 2, -0.075f}, 0.75f, inkColour, false);
}

void station(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color wall = matColor(m, 0, {0.86f, 0.76f, 0.60f, 1});
    Color roof = matColor(m, 1, {0.62f, 0.22f, 0.16f, 1});
    float w = s.x, h = s.y, l = s.z;
    // Which of the buildings: 0 gabled hall, 1 flat roof with a clock tower, 2 arcaded with a hipped roof.
    int style = m.empty() ? 0 : static_cast<int>(m[0].floatProperty) % 3;
    if (style == 1) {
        b.box({-w / 2, 0, -l / 2}, {w / 2, h, l / 2}, wall);
        b.box({-w / 2 - 0.2f, h, -l / 2 - 0.2f}, {w / 2 + 0.2f, h + 0.5f, l / 2 + 0.2f}, shade(wall, 0.85f));  // parapet
        float tw = std::min(w, 5.0f);
        b.box({-tw / 2, h, -tw / 2}, {tw / 2, h * 1.9f, tw / 2}, shade(wall, 0.95f));  // tower
        b.discZ({0, h * 1.65f, -tw / 2 - 0.02f}, tw * 0.3f, 16, {0.95f, 0.95f, 0.9f, 1}, 0.3f);
        b.discZ({0, h * 1.65f, tw / 2 + 0.02f}, tw * 0.3f, 16, {0.95f, 0.95f, 0.9f, 1}, 0.3f);
        b.cone({0, h * 1.9f, 0}, tw * 0.75f, h * 0.5f, 4, roof);
    } else if (style == 2) {
        b.box({-w / 2, 0, -l / 2}, {w / 2, h * 0.8f, l / 2}, wall);
        // Hipped roof: four slopes to a short ridge.
        float y0 = h * 0.8f, y1 = h * 1.25f, o = 0.7f, r = l / 4;
        Vec3 a{-w / 2 - o, y0, -l / 2 - o}, c{w / 2 + o, y0, -l / 2 - o}, d{w / 2 + o, y0, l / 2 + o}, e{-w / 2 - o, y0, l / 2 + o};
        Vec3 r0{0, y1, -r}, r1{0, y1, r};
        b.quad(a, e, r1, r0, roof);
        b.quad(c, r0, r1, d, shade(roof, 0.8f));
        b.tri(a, r0, c, shade(roof, 0.9f));
        b.tri(e, d, r1, shade(roof, 0.9f));
        for (float z = -l / 2 + 2; z < l / 2 - 1.5f; z += 3.2f)  // arches on the track side
            b.box({-w / 2 - 0.06f, 0, z}, {-w / 2, h * 0.5f, z + 2}, shade(wall, 0.55f));
    }
    if (style != 0) {
        b.box({-w / 2 - 4.5f, h * 0.62f, -l / 2 + 1}, {-w / 2, h * 0.66f, l / 2 - 1}, shade(roof, 0.9f));
        for (float z = -l / 2 + 2; z <= l / 2 - 2; z += 6) b.box({-w / 2 - 4.2f, 0, z - 0.1f}, {-w / 2 - 4.0f, h * 0.62f, z + 0.1f}, {0.9f, 0.9f, 0.88f, 1});
        return;
    }
    b.box({-w / 2, 0, -l / 2}, {w / 2, h, l / 2}, wall);
    // Gabled roof along z.
    float rh = h * 0.45f;
    Vec3 a{-w / 2 - 0.6f, h, -l / 2 - 0.6f}, bb{w / 2 + 0.6f, h, -l / 2 - 0.6f}, c{0, h + rh, -l / 2 - 0.6f};
    Vec3 a2{a.x, a.y, l / 2 + 0.6f}, b2{bb.x, bb.y, l / 2 + 0.6f}, c2{0, h + rh, l / 2 + 0.6f};
    b.quad(a, a2, c2, c, roof);
    b.quad(c, c2, b2, bb, shade(roof, 0.8f));
    b.tri(a, c, bb, shade(wall, 0.9f));
    b.tri(a2, b2, c2, shade(wall, 0.9f));
    // Canopy towards the track (-x) on posts.
    b.box({-w / 2 - 4.5f, h * 0.72f, -l / 2 + 1}, {-w / 2, h * 0.76f, l / 2 - 1}, shade(roof, 0.9f));
    for (float z = -l / 2 + 2; z <= l / 2 - 2; z += 6) b.box({-w / 2 - 4.2f, 0, z - 0.1f}, {-w / 2 - 4.0f, h * 0.72f, z + 0.1f}, {0.9f, 0.9f, 0.88f, 1});
    // Doors and windows on the track side.
    for (float z = -l / 2 + 2.5f; z < l / 2 - 2; z += 4) {
        bool door = static_cast<int>((z + l) / 4) % 3 == 1;
        if (door)
            b.box({-w / 2 - 0.05f, 0, z}, {-w / 2, h * 0.5f, z + 1.6f}, {0.38f, 0.22f, 0.12f, 1});
        else
            b.box({-w / 2 - 0.05f, h * 0.25f, z}, {-w / 2, h * 0.55f, z + 1.6f}, kGlass, 0.25f);
    }
    // Name board.
    b.box({-w / 2 - 0.2f, h * 0.8f, -l * 0.2f}, {-w / 2 - 0.1f, h * 0.95f, l * 0.2f}, {0.95f, 0.85f, 0.2f, 1});
    b.box({-w / 2 - 0.25f, h * 0.84f, -l * 0.16f}, {-w / 2 - 0.2f, h * 0.91f, l * 0.16f}, kDark);
}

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
    for (float y = 0.7f; y < landing; y += 0.3f) b.box({-0.2f, y - 0.015f, -0.32f}, {0.2f, y + 0.015f, -0.29f}, steel);
    b.box({-0.45f, landing - 0.06f, -0.4f}, {0.45f, landing, 0.25f}, steel);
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
    b.box({-0.5f, head - 0.3f, 0.16f}, {0.5f, h + 0.4f, 0.19f}, {0.05f, 0.05f, 0.06f, 1});
    const float e = 0.06f;
    b.box({-0.5f, h + 0.4f - e, 0.19f}, {0.5f, h + 0.4f, 0.2f}, white);
    b.box({-0.5f, head - 0.3f, 0.19f}, {0.5f, head - 0.3f + e, 0.2f}, white);
    b.box({-0.5f, head - 0.3f, 0.19f}, {-0.5f + e, h + 0.4f, 0.2f}, white);
    b.box({0.5f - e, head - 0.3f, 0.19f}, {0.5f, h + 0.4f, 0.2f}, white);
    b.box({-0.3f, h + 0.1f, -0.2f}, {0.3f, h + 0.18f, 0.2f}, kDark);  // the cap
}

void lamp(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color c = matColor(m, 0, {1.0f, 0.15f, 0.1f, 1});
    float r = (s == Vec3{1, 1, 1} || s.x <= 0 ? 0.4f : s.x) / 2;
    const std::string shape = m.empty() ? "" : m[0].texture;
    // A shaped lens reads without its colour: a square (stop) or a triangle pointing up (proceed),
    // each about the disc's area.
    auto polygon = [&](int n, float start, float radius) {
        Vec3 ctr{0, 0, 0.02f};
        for (int i = 0; i < n; ++i) {
            float a0 = start + 2 * kPi * i / n, a1 = start + 2 * kPi * (i + 1) / n;
            b.tri(ctr, {radius * std::cos(a0), radius * std::sin(a0), ctr.z},
                  {radius * std::cos(a1), radius * std::sin(a1), ctr.z}, c, 1);
        }
    };
    if (shape == "square")
        polygon(4, kPi / 4, r * 1.25f);
    else if (shape == "triangle")
        polygon(3, kPi / 2, r * 1.55f);
    else
        b.discZ({0, 0, 0.02f}, r, 14, c, 1);
    const float top = shape == "triangle" ? r * 1.6f : r * 0.9f;  // the hood clears the lens
    b.box({-r * 1.2f, top, 0}, {r * 1.2f, top + r * 0.2f, r * 1.4f}, kDark);  // hood
}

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
    b.box({-w / 2, h, 0.06f}, {w / 2, h + bh, 0.1f}, board, 0.25f);
    if (text == "arrow_left" || text == "arrow_right") {
        // A turn board: a black arrow pointing the way of the turn, as the driver sees it
        // (from in front of the +Z face local +X is on the viewer's left).
        float k = text == "arrow_left" ? 1.0f : -1.0f, cy = h + bh / 2, z = 0.12f, a = std::min(w, bh);
        Color ink{0.05f, 0.05f, 0.05f, 1};
        b.quad({-k * a * 0.38f, cy - a * 0.1f, z}, {k * a * 0.02f, cy - a * 0.1f, z}, {k * a * 0.02f, cy + a * 0.1f, z},
               {-k * a * 0.38f, cy + a * 0.1f, z}, ink);
        b.tri({k * a * 0.02f, cy - a * 0.3f, z}, {k * a * 0.42f, cy, z}, {k * a * 0.02f, cy + a * 0.3f, z}, ink);
        return;
    }
    if (text == "stop_mark") {
        // A stop board: a white bar across the red face.
        b.box({-w * 0.38f, h + bh * 0.4f, 0.1f}, {w * 0.38f, h + bh * 0.6f, 0.12f}, {0.97f, 0.97f, 0.97f, 1});
        return;
    }
    std::size_t digits = static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }));
    float dh = std::min(bh * 0.6f, w * 0.9f / std::max<std::size_t>(1, digits) / 0.72f);
    b.digitsZ(text, {0, h + bh / 2, 0.12f}, dh, {0.05f, 0.05f, 0.05f, 1});
}

void tunnel(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color stone = matColor(m, 0, {0.50f, 0.47f, 0.44f, 1});
    float w = s.x, h = s.y, l = s.z;
    // Which ends open as portals, and the hill's height over each end.
    std::string ends = m.empty() ? std::string() : m[0].texture;
    bool front = ends.empty() || ends == "portals" || ends == "portal_front";
    bool back = ends.empty() || ends == "portals" || ends == "portal_back";
    float ow = w / 2 + 2.0f, oh = h + 2.0f;
    float coverBack = std::max(oh, m.empty() ? 0.0f : m[0].floatProperty);
    float coverFront = std::max(oh, m.size() > 1 ? m[1].floatProperty : coverBack);

    // Profile: walls to the spring line, then a half circle.
    std::vector<Vec2> prof;
    float r = w / 2, spring = h - r;
    prof.push_back({-r, -0.3f});  // the walls reach under the floor: no seam
    prof.push_back({-r, spring});
    for (int i = 1; i < 10; ++i) {
        float a = kPi - kPi * i / 10;
        prof.push_back({r * std::cos(a), spring + r * std::sin(a)});
    }
    prof.push_back({r, spring});
    prof.push_back({r, -0.3f});
    // Inside it is dark: soot-black stone lit only by the lamps along the walls.
    Color inner{0.16f, 0.15f, 0.14f, 1};
    for (std::size_t i = 0; i + 1 < prof.size(); ++i) {
        Vec2 p = prof[i], q = prof[i + 1];
        b.quad({p.x, p.y, -l / 2}, {p.x, p.y, l / 2}, {q.x, q.y, l / 2}, {q.x, q.y, -l / 2}, shade(inner, 0.9f + 0.1f * (i % 2)));
    }
    // The floor, just under the ballast.
    b.quad({-r, -0.05f, -l / 2}, {-r, -0.05f, l / 2}, {r, -0.05f, l / 2}, {r, -0.05f, -l / 2}, {0.12f, 0.11f, 0.10f, 1});
    // Lamps along the walls, one side then the other.
    int lamps = std::max(1, static_cast<int>(l / 12));
    for (int i = 0; i < lamps; ++i) {
        float z = -l / 2 + (static_cast<float>(i) + 0.5f) * l / static_cast<float>(lamps);
        float x = i % 2 ? r - 0.08f : -r + 0.08f, dx = i % 2 ? -0.12f : 0.12f;
        b.box({std::min(x, x + dx), spring * 0.75f, z - 0.35f}, {std::max(x, x + dx), spring * 0.75f + 0.22f, z + 0.35f}, {1.0f, 0.86f, 0.55f, 1}, 1);
    }
    // Portals: a stone face between the arch and a rectangle, a coping stone on top.
    for (float z : {-l / 2, l / 2}) {
        if (!(z < 0 ? back : front)) continue;
        for (std::size_t i = 0; i + 1 < prof.size(); ++i) {
            Vec2 p = prof[i], q = prof[i + 1];
            auto outer = [&](Vec2 v) {
                float t = (v.y <= spring) ? 0.0f : 1.0f;
                Vec2 o{v.x < 0 ? -ow : ow, v.y};
                if (t > 0) o = {v.x / r * ow, v.y + (oh - v.y) * std::fabs(std::sin(std::acos(std::clamp(v.x / r, -1.0f, 1.0f))))};
                return o;
            };
            Vec2 po = outer(p), qo = outer(q);
            b.quad({p.x, p.y, z}, {q.x, q.y, z}, {qo.x, qo.y, z}, {po.x, po.y, z}, stone);
        }
        b.box({-ow - 0.3f, oh - 0.3f, z - 0.4f}, {ow + 0.3f, oh + 0.4f, z + 0.4f}, shade(stone, 1.1f));
        for (float sx : {-1.0f, 1.0f}) b.box({sx * ow - 0.5f, 0, z - 0.5f}, {sx * ow + 0.5f, oh - 0.3f, z + 0.5f}, shade(stone, 0.95f));
    }
    // The hill over the tube: a ridge from the portals' top up to the hill's height, its
    // slopes down to the land on both sides.
    Color grass{0.33f, 0.50f, 0.23f, 1};
    auto ridge = [&](float c) {
        float foot = ow + 6 + c * 2.2f;
        return std::array<Vec2, 6>{Vec2{-foot, -0.5f}, Vec2{-ow - c * 0.7f, c * 0.7f}, Vec2{-ow * 0.6f, c}, Vec2{ow * 0.6f, c},
                                   Vec2{ow + c * 0.7f, c * 0.7f}, Vec2{foot, -0.5f}};
    };
    auto pb = ridge(coverBack), pf = ridge(coverFront);
    for (std::size_t i = 0; i + 1 < pb.size(); ++i) {
        Color c = shade(grass, i == 2 ? 1.05f : i < 2 ? 0.9f : 0.82f);
        if (std::max(coverBack, coverFront) > 24 && i >= 1 && i <= 3) c = mix(c, {0.52f, 0.50f, 0.46f, 1}, 0.35f);
        b.quad({pb[i].x, pb[i].y, -l / 2}, {pb[i + 1].x, pb[i + 1].y, -l / 2}, {pf[i + 1].x, pf[i + 1].y, l / 2},
               {pf[i].x, pf[i].y, l / 2}, c);
    }
    // At a portal the hill's end closes on both sides of the stone face.
    for (float z : {-l / 2, l / 2}) {
        if (!(z < 0 ? back : front)) continue;
        auto& p = z < 0 ? pb : pf;
        Color end = shade(grass, 0.75f);
        for (float sx : {-1.0f, 1.0f}) {
            int o = sx < 0 ? 0 : 5, k = sx < 0 ? 1 : 4, t = sx < 0 ? 2 : 3;
            Vec3 base{sx * ow, 0, z}, top{sx * ow, oh, z};
            b.tri(base, {p[o].x, p[o].y, z}, {p[k].x, p[k].y, z}, end);
            b.tri(base, {p[k].x, p[k].y, z}, top, end);
            b.tri(top, {p[k].x, p[k].y, z}, {p[t].x, p[t].y, z}, end);
        }
        // Above the coping stone, between the ridge's top corners.
        if (p[2].y > oh + 0.3f) b.quad({-ow, oh, z}, {ow, oh, z}, {p[3].x, p[3].y, z}, {p[2].x, p[2].y, z}, end);
    }
}

// ---------------------------------------------------------------------------
// Scenery

void tree(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color crown = matColor(m, 0, {0.20f, 0.48f, 0.20f, 1});
    float h = s.y, r = std::max(0.5f, s.x) * 0.5f;
    b.cylinderY(0, 0, h * 0.05f, 0, h * 0.35f, 5, {0.42f, 0.28f, 0.16f, 1});
    b.cone({0, h * 0.25f, 0}, r * 1.5f, h * 0.45f, 7, crown);
    b.cone({0, h * 0.48f, 0}, r * 1.15f, h * 0.38f, 7, shade(crown, 1.1f));
    b.cone({0, h * 0.68f, 0}, r * 0.8f, h * 0.32f, 7, shade(crown, 1.2f));
}

void hill(Builder& b, Vec3 s, const std::vector<Material>& m, bool far = false) {
    Color grass = matColor(m, 0, {0.34f, 0.52f, 0.24f, 1});
    const int rings = 5, segs = 12;
    auto pt = [&](int ring, int seg) {
        float t = static_cast<float>(ring) / rings;
        float a = 2 * kPi * seg / segs;
        float wob = 0.8f + 0.4f * cellHash(seg * 7 + 3, ring * 13 + 1);
        float rad = (1 - t) * wob;
        float y = s.y * (ring == rings ? 1.0f : (1 - std::pow(1 - t, 2.0f)) * (0.9f + 0.2f * cellHash(seg, ring)));
        if (ring == 0) y = -0.5f;
        return Vec3{std::cos(a) * rad * s.x / 2, y, std::sin(a) * rad * s.z / 2};
    };
    if (far) {
        // The foot ring up to the top: the same outline as a cone.
        for (int seg = 0; seg < segs; ++seg)
            b.tri(pt(0, seg), pt(rings, seg), pt(0, seg + 1), shade(grass, 0.85f + 0.25f * cellHash(seg, 50)));
        return;
    }
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segs; ++seg) {
            Vec3 a = pt(ring, seg), c = pt(ring, seg + 1), d = pt(ring + 1, seg + 1), e = pt(ring + 1, seg);
            float t = static_cast<float>(ring) / rings;
            Color col = ring >= rings - 1 ? mix(grass, {0.55f, 0.52f, 0.48f, 1}, 0.5f) : shade(grass, 0.85f + 0.25f * cellHash(seg, ring + 50) - 0.1f * t);
            if (ring == rings - 1) {
                b.tri(a, e, c, col);
            } else {
                b.tri(a, e, d, col);
                b.tri(a, d, c, shade(col, 0.95f));
            }
        }
}

void water(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color c = matColor(m, 0, {0.20f, 0.45f, 0.65f, 1});
    const int n = 6;
    const float y = 0.35f;  // a boat on the line beneath floats with its hull just under
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            float x0 = -s.x / 2 + s.x * i / n, x1 = -s.x / 2 + s.x * (i + 1) / n;
            float z0 = -s.z / 2 + s.z * j / n, z1 = -s.z / 2 + s.z * (j + 1) / n;
            b.quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, shade(c, 0.92f + 0.16f * cellHash(i, j)), 0.15f);
        }
    // Banks along both long sides: earth up from the water's edge, grass down to the land.
    const Color earth{0.45f, 0.38f, 0.26f, 1}, grass{0.36f, 0.52f, 0.24f, 1};
    for (float sx : {-1.0f, 1.0f}) {
        // Low enough that a boat near the bank still shows over it from the line.
        float e = sx * s.x / 2, top = sx * (s.x / 2 + 3), foot = sx * (s.x / 2 + 8);
        for (int j = 0; j < n; ++j) {
            float z0 = -s.z / 2 + s.z * j / n, z1 = -s.z / 2 + s.z * (j + 1) / n;
            b.quad({e, y - 0.3f, z0}, {e, y - 0.3f, z1}, {top, 0.75f, z1}, {top, 0.75f, z0}, shade(earth, 0.9f + 0.1f * cellHash(j, 7)));
            b.quad({top, 0.75f, z0}, {top, 0.75f, z1}, {foot, -0.4f, z1}, {foot, -0.4f, z0}, shade(grass, 0.95f));
        }
    }
}

void boat(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color hull = matColor(m, 0, {0.60f, 0.18f, 0.14f, 1});
    float w = s.x, h = s.y, l = s.z;
    Vec3 p[6] = {{-w / 2, h * 0.35f, -l / 2}, {w / 2, h * 0.35f, -l / 2}, {0, h * 0.35f, l / 2}, {-w * 0.3f, 0, -l / 2 + 0.3f}, {w * 0.3f, 0, -l / 2 + 0.3f}, {0, 0, l / 2 - 1}};
    b.quad(p[0], p[3], p[5], p[2], hull);
    b.quad(p[1], p[2], p[5], p[4], shade(hull, 0.85f));
    b.quad(p[0], p[1], p[4], p[3], shade(hull, 0.7f));
    b.tri(p[0], p[2], p[1], {0.65f, 0.50f, 0.32f, 1});
    b.box({-w * 0.3f, h * 0.35f, -l * 0.35f}, {w * 0.3f, h * 0.7f, 0}, {0.92f, 0.92f, 0.9f, 1});
    b.cylinderY(0, l * 0.1f, 0.06f, h * 0.35f, h * 1.6f, 5, {0.4f, 0.3f, 0.2f, 1});
}

void aircraft(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color body = matColor(m, 0, {0.92f, 0.92f, 0.94f, 1});
    float span = s.x, h = s.y, l = s.z;
    float r = h * 0.22f;
    b.cylinderZ(0, 0, r, -l / 2, l / 2 - 0.6f, 8, body);
    b.cylinderZ(0, 0, r * 0.6f, l / 2 - 0.6f, l / 2, 8, shade(body, 0.8f));
    b.box({-span / 2, -0.08f, l * 0.02f}, {span / 2, 0.08f, l * 0.18f}, shade(body, 0.9f));
    b.box({-span * 0.18f, -0.05f, -l / 2}, {span * 0.18f, 0.05f, -l / 2 + 1.2f}, shade(body, 0.9f));
    b.box({-0.05f, 0, -l / 2}, {0.05f, h * 0.55f, -l / 2 + 1.3f}, {0.75f, 0.12f, 0.12f, 1});
    b.box({-r * 0.9f, r * 0.3f, l * 0.25f}, {r * 0.9f, r * 0.95f, l * 0.36f}, kGlass);
    b.box({-0.9f, -0.1f, l / 2}, {0.9f, 0.1f, l / 2 + 0.05f}, kDark);  // propeller
}

void levelCrossing(Builder& b, Vec3 s, const std::vector<Material>& m) {
    Color road = matColor(m, 0, {0.28f, 0.28f, 0.30f, 1});
    float w = s.x, l = s.z;
    b.box({-w / 2, 0, -l / 2}, {w / 2, 0.55f, l / 2}, road);
    for (float z = -l / 2 + 1; z < l / 2 - 1; z += 3) b.box({-0.08f, 0.55f, z}, {0.08f, 0.56f, z + 1.5f}, {0.95f, 0.95f, 0.9f, 1});
    for (float side : {-1.0f, 1.0f}) {
        float zb = side * 4.5f;
        float xp = side * (w / 2 + 0.6f);
        // The posts stand beside the road; their arms are "barrier_arm" objects of their own.
        b.box({xp - 0.12f, 0, zb - 0.12f}, {xp + 0.12f, 1.3f, zb + 0.12f}, {0.3f, 0.3f, 0.3f, 1});
        b.box({xp - 0.2f, 1.3f, zb - 0.2f}, {xp + 0.2f, 1.4f, zb + 0.2f}, {0.25f, 0.25f, 0.25f, 1});
        b.discZ({xp, 1.6f, zb + side * 0.15f}, 0.12f, 8, {1, 0.2f, 0.1f, 1}, 0.6f);
    }
}

void barrierArm(Builder& b, Vec3 s) {
    float l = s.x;
    for (int i = 0; i < 6; ++i) {
        float x0 = l * i / 6, x1 = l * (i + 1) / 6;
        b.box({x0, -0.07f, -0.05f}, {x1, 0.07f, 0.05f}, i % 2 ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.85f, 0.1f, 0.1f, 1});
    }
    b.box({-0.9f, -0.14f, -0.12f}, {-0.1f, 0.14f, 0.12f}, {0.3f, 0.3f, 0.32f, 1});  // counterweight
}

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

// Joint angles of a figure, in degrees; limbs hang down at 0, positive swings them forward.
// Index 0 is the left side, 1 the right.
struct FigurePose {
    bool seated = false;
    float bob = 0, yaw = 0, lean = 0, headYaw = 0, headNod = 0;
    float hip[2] = {0, 0}, knee[2] = {0, 0}, arm[2] = {0, 0}, armOut[2] = {6, 6};
};

FigurePose figurePose(const std::string& clip, float phase) {
    FigurePose p;
    const float a = 2 * kPi * phase;
    auto sitDown = [&] {
        p.seated = true;
        p.hip[0] = p.hip[1] = 90;
        p.knee[0] = p.knee[1] = 90;
        p.arm[0] = p.arm[1] = 35;  // hands on the knees
    };
    if (clip == "sitting") {
        sitDown();
    } else if (clip == "sit_talk") {
        sitDown();
        p.headYaw = 25 * std::sin(a);
        p.arm[1] = 35 + 30 * std::max(0.0f, std::sin(2 * a));
    } else if (clip == "talk") {
        p.arm[0] = 35 + 25 * std::sin(2 * a);
        p.arm[1] = 35 - 25 * std::sin(2 * a);
        p.headNod = 5 * std::sin(a);
    } else if (clip == "meeting") {
        p.yaw = 15;
        if (phase < 0.5f) p.arm[1] = 70 + 8 * std::sin(5 * a);  // a handshake, then rest
    } else if (clip == "talk_on_phone") {
        p.arm[1] = 150, p.armOut[1] = -20;  // the hand at the ear
        p.arm[0] = -10, p.armOut[0] = 35;   // the other on the hip
        p.yaw = 20 * std::sin(a);
    } else if (clip == "walking") {
        float s = std::sin(a);
        p.hip[0] = 30 * s, p.hip[1] = -30 * s;
        p.knee[0] = 35 * std::max(0.0f, -s), p.knee[1] = 35 * std::max(0.0f, s);
        p.arm[0] = -20 * s, p.arm[1] = 20 * s;
        p.bob = 0.03f * std::fabs(std::sin(a));
    }
    return p;
}

// Turns a limb forward by `deg` about the local X axis (the model faces +Z).
Quat swing(float forwardDeg, float outDeg = 0) {
    return Quat::euler(-forwardDeg, 0, outDeg);
}

void figure(Builder& b, Vec3 s, const std::vector<Material>& m, const std::string& clip, float phase) {
    const Color shirt = matColor(m, 0, {0.25f, 0.45f, 0.75f, 1});
    const Color trousers{0.2f, 0.2f, 0.26f, 1}, skin{0.76f, 0.56f, 0.4f, 1}, hair{0.12f, 0.1f, 0.08f, 1};
    const FigurePose p = figurePose(clip, phase);
    const float k = s.y > 0 ? s.y : 1;
    const Mat4 base = b.xf;
    const Mat4 root = base * Mat4::trs({0, p.bob * k, 0}, Quat::euler(0, p.yaw, 0), {k, k, k});
    // Seated on an invisible bench at knee height.
    const float hipY = p.seated ? 0.47f : 0.9f;
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        Mat4 hip = root * Mat4::trs({side * 0.1f, hipY, 0}, swing(p.hip[i]), {1, 1, 1});
        b.xf = hip;
        b.box({-0.075f, -0.45f, -0.08f}, {0.075f, 0.02f, 0.08f}, trousers);
        b.xf = hip * Mat4::trs({0, -0.45f, 0}, swing(-p.knee[i]), {1, 1, 1});
        b.box({-0.065f, -0.45f, -0.07f}, {0.065f, 0, 0.07f}, trousers);
    }
    const Mat4 torso = root * Mat4::trs({0, hipY, 0}, swing(p.lean), {1, 1, 1});
    b.xf = torso;
    b.box({-0.19f, 0, -0.11f}, {0.19f, 0.56f, 0.11f}, shirt);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        b.xf = torso * Mat4::trs({side * 0.25f, 0.53f, 0}, swing(p.arm[i], -side * p.armOut[i]), {1, 1, 1});
        b.box({-0.055f, -0.6f, -0.06f}, {0.055f, 0.02f, 0.06f}, i == 0 ? shirt : shade(shirt, 0.92f));
    }
    b.xf = torso * Mat4::trs({0, 0.6f, 0}, Quat::euler(-p.headNod, p.headYaw, 0), {1, 1, 1});
    b.box({-0.1f, 0, -0.1f}, {0.1f, 0.22f, 0.11f}, skin);
    b.box({-0.105f, 0.17f, -0.11f}, {0.105f, 0.25f, 0.09f}, hair);
    b.xf = base;
}

Vec3 withDefault(Vec3 s, Vec3 d) {
    // A size left at (1, 1, 1) means "the kind's usual size".
    if (s.x == 1 && s.y == 1 && s.z == 1) return d;
    return s;
}

// The far level of detail: the outline of each kind in a few triangles. False: the kind has none.
bool buildFar(Builder& b, const std::string& kind, Vec3 size, const std::vector<Material>& m,
              const std::vector<Vec3>& waypoints) {
    if (kind == mesh::kRailLine) {
        railLine(b, size, m, waypoints, true);
    } else if (kind == mesh::kTree) {
        Vec3 s = withDefault(size, {4, 8, 4});
        Color crown = matColor(m, 0, {0.20f, 0.48f, 0.20f, 1});
        float h = s.y, r = std::max(0.5f, s.x) * 0.5f;
        b.cylinderY(0, 0, h * 0.05f, 0, h * 0.3f, 3, {0.42f, 0.28f, 0.16f, 1});
        b.cone({0, h * 0.25f, 0}, r * 1.4f, h * 0.75f, 5, shade(crown, 1.05f));
    } else if (kind == mesh::kHill) {
        hill(b, withDefault(size, {80, 25, 80}), m, true);
    } else if (kind == mesh::kStation) {
        Vec3 s = withDefault(size, {10, 6, 30});
        Color wall = matColor(m, 0, {0.86f, 0.76f, 0.60f, 1}), roof = matColor(m, 1, {0.62f, 0.22f, 0.16f, 1});
        float w = s.x, h = s.y, l = s.z, rh = h * 0.45f;
        b.box({-w / 2, 0, -l / 2}, {w / 2, h, l / 2}, wall);
        Vec3 a{-w / 2 - 0.6f, h, -l / 2 - 0.6f}, bb{w / 2 + 0.6f, h, -l / 2 - 0.6f}, c{0, h + rh, -l / 2 - 0.6f};
        Vec3 a2{a.x, a.y, l / 2 + 0.6f}, b2{bb.x, bb.y, l / 2 + 0.6f}, c2{0, h + rh, l / 2 + 0.6f};
        b.quad(a, a2, c2, c, roof);
        b.quad(c, c2, b2, bb, shade(roof, 0.8f));
        b.box({-w / 2 - 4.5f, h * 0.72f, -l / 2 + 1}, {-w / 2, h * 0.76f, l / 2 - 1}, shade(roof, 0.9f));
    } else if (kind == mesh::kPlatform) {
        Vec3 s = withDefault(size, {5, 1, 120});
        b.box({-s.x / 2, 0, -s.z / 2}, {s.x / 2, s.y, s.z / 2}, matColor(m, 0, {0.72f, 0.70f, 0.66f, 1}));
    } else if (kind == mesh::kSignalPost) {
        Vec3 s = withDefault(size, {1, 6, 1});
        b.box({-0.1f, 0, -0.1f}, {0.1f, s.y - 1.7f, 0.1f}, matColor(m, 0, {0.25f, 0.26f, 0.28f, 1}));
        b.box({-0.35f, s.y - 1.7f, -0.18f}, {0.35f, s.y + 0.1f, 0.18f}, kDark);
    } else if (kind == mesh::kEngineIndia || kind == mesh::kEnginePakistan || kind == mesh::kCoach) {
        Vec3 s = withDefault(size, kind == mesh::kCoach ? Vec3{3, 4, 22} : Vec3{3, 4, 16});
        b.box({-s.x / 2, 0.3f, -s.z / 2}, {s.x / 2, s.y * 0.95f, s.z / 2},
              paintOf(m, matColor(m, 0, {0.5f, 0.5f, 0.5f, 1})));
    } else {
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Dispatch

float sleeperCarry(const std::vector<Vec3>& pts, std::size_t from, std::size_t to, float carry) {
    // The same steps as the track shape takes, so that the result matches it to the last bit.
    const float step = 0.9f;
    for (std::size_t i = from; i < to && i + 1 < pts.size(); ++i) {
        if (distance(pts[i], pts[i + 1]) < 1e-4f) continue;
        float len = length(pts[i + 1] - pts[i]);
        for (float t = carry; t < len; t += step) carry = t + step - len;
        if (carry < 0) carry = 0;
    }
    return carry;
}

MeshData buildFigure(Vec3 size, const std::vector<Material>& materials, const std::string& clip, float phase) {
    MeshData out;
    Builder b(out);
    figure(b, size, materials, clip, phase);
    return out;
}

float figureCycle(const std::string& clip) {
    if (clip == "sit_talk") return 3;
    if (clip == "talk") return 2.4f;
    if (clip == "meeting") return 4;
    if (clip == "talk_on_phone") return 6;
    if (clip == "walking") return 1;
    return 0;  // "sitting", "idle": still
}

MeshData buildTrack(Vec3 size, const std::vector<Material>& materials, const std::vector<Vec3>& waypoints,
                    float sleeperPhase, int detail, std::size_t leadIn, std::size_t leadOut) {
    MeshData out;
    Builder b(out);
    railLine(b, size, materials, waypoints, detail > 0, sleeperPhase, leadIn, leadOut);
    return out;
}

MeshData buildMesh(const MeshRenderer& r, const std::vector<Vec3>& waypoints, const std::string& objectName,
                   int detail) {
    std::vector<Material> mats;
    for (std::size_t i = 0; r.material(i); ++i) mats.push_back(*r.material(i));
    return buildMesh(r.mesh, r.size, mats, waypoints, objectName, detail);
}

MeshData buildMesh(const std::string& kind, Vec3 size, const std::vector<Material>& m,
                   const std::vector<Vec3>& waypoints, const std::string& objectName, int detail) {
    MeshData out;
    Builder b(out);
    // Rolling stock stands on the rail tops, which are this far above the waypoint line.
    if (kind == mesh::kEngineIndia || kind == mesh::kEnginePakistan || kind == mesh::kCoach) b.xf = Mat4::trs({0, 0.52f, 0}, {}, {1, 1, 1});
    if (detail > 0 && buildFar(b, kind, size, m, waypoints)) return out;
    if (kind == mesh::kEngineIndia) engineIndia(b, withDefault(size, {3, 4, 16}), m);
    else if (kind == mesh::kEnginePakistan) enginePakistan(b, withDefault(size, {3, 4, 16}), m);
    else if (kind == mesh::kCoach) coach(b, withDefault(size, {3, 4, 22}), m);
    else if (kind == mesh::kRailLine) railLine(b, size, m, waypoints, false);
    else if (kind == mesh::kPlatform) platformSlab(b, withDefault(size, {5, 1, 120}), m);
    else if (kind == mesh::kStation) station(b, withDefault(size, {10, 6, 30}), m);
    else if (kind == mesh::kSignalPost) signalPost(b, withDefault(size, {1, 6, 1}), m);
    else if (kind == mesh::kLamp) lamp(b, size, m);
    else if (kind == mesh::kSpeedBoard) speedBoard(b, withDefault(size, {1.2f, 3, 1}), m, objectName);
    else if (kind == mesh::kTunnel) tunnel(b, withDefault(size, {9, 8, 60}), m);
    else if (kind == mesh::kTree) tree(b, withDefault(size, {4, 8, 4}), m);
    else if (kind == mesh::kHill) hill(b, withDefault(size, {80, 25, 80}), m);
    else if (kind == mesh::kWater) water(b, withDefault(size, {100, 1, 100}), m);
    else if (kind == mesh::kBoat) boat(b, withDefault(size, {3, 3, 9}), m);
    else if (kind == mesh::kAircraft) aircraft(b, withDefault(size, {12, 3, 10}), m);
    else if (kind == mesh::kLevelCrossing) levelCrossing(b, withDefault(size, {6, 1, 10}), m);
    else if (kind == mesh::kNameBoard) nameBoard(b, withDefault(size, {4, 2.2f, 1}), m);
    else if (kind == mesh::kBarrierArm) barrierArm(b, withDefault(size, {6, 0.15f, 0.1f}));
    else if (kind == mesh::kBufferStop) bufferStop(b, withDefault(size, {3, 1.5f, 2}), m);
    else if (kind == mesh::kFigure)
        figure(b, size, m, "idle", 0);
    else if (kind == mesh::kCabDesk) cabDesk(b, withDefault(size, {2.8f, 1.48f, 1}), m);
    else if (kind == mesh::kGaugeNeedle) gaugeNeedle(b, withDefault(size, {0.006f, 0.075f, 1}), m);
    else if (kind == mesh::kCabLever) cabLever(b, withDefault(size, {0.022f, 0.2f, 1}), m);
    else if (kind == mesh::kWiper) wiper(b, withDefault(size, {1, 0.62f, 1}), m);
    else if (kind == mesh::kSky) {
        // Drawn by the sky pass, not as geometry.
    } else {
        Color c = matColor(m, 0, {0.8f, 0.8f, 0.8f, 1});
        if (!m.empty()) c = m[0].color;
        // A lit window or sign glows by its material's float property.
        float glow = m.empty() ? 0.0f : std::clamp(m[0].floatProperty, 0.0f, 1.0f);
        b.box(size * -0.5f, size * 0.5f, c, glow, true);
    }
    return out;
}

void setLetteringFont(Font* font) { gLettering = font; }
Font* letteringFont() { return gLettering; }
bool letteringIncomplete() { return gLetteringIncomplete; }
void clearLetteringIncomplete() { gLetteringIncomplete = false; }

}  // namespace ml::gl
