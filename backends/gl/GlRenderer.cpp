// OpenGL ES 3.0 renderer. Sections: GL helpers · shaders · scene gathering and static
// batching · sky · world · effects (halos, rain, explosions) · UI · the frame.
#include "backends/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "backends/gl/Font.h"
#include "backends/gl/MeshBuilder.h"
#include "backends/gl/Terrain.h"
#include "backends/gl/UiPainter.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshKinds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace ml::gl {

namespace {

// ---------------------------------------------------------------------------
// GL helpers

GLuint compile(GLenum type, const char* src, std::string& err) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        err += std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint program(const char* vs, const char* fs, std::string& err) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, err), f = compile(GL_FRAGMENT_SHADER, fs, err);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        err += std::string("link: ") + log;
        return 0;
    }
    return p;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    void release() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        vao = vbo = 0;
        count = 0;
    }
};

void worldLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(36));
}

void upload(GpuMesh& g, const std::vector<Vertex>& v, GLenum usage = GL_STATIC_DRAW) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        worldLayout();
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.empty() ? nullptr : v.data(), usage);
    g.count = static_cast<GLsizei>(v.size());
}

// Billboard and UI streams share this vertex.
struct FxVertex {
    float x, y, z, u, v, r, g, b, a;
};

// ---------------------------------------------------------------------------
// Shaders (GLSL ES 3.00, the same text for the desktop and WebGL2)

const char* kWorldVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in float aGlow;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
out float vGlow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uModel) * aNormal;
    vColor = aColor;
    vGlow = aGlow;
    gl_Position = uViewProj * w;
}
)";

const char* kWorldFs = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
in float vGlow;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uSpotPos;
uniform vec3 uSpotDir;
uniform vec3 uSpotColor;
uniform vec2 uSpot;
uniform float uGlow;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    if (dot(n, toEye) < 0.0) n = -n;
    float diff = max(dot(n, uSunDir), 0.0);
    vec3 amb = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 light = amb + uSunColor * diff;
    if (uSpot.x > 0.0) {
        vec3 d = vWorld - uSpotPos;
        float dist = length(d);
        float cone = smoothstep(uSpot.y, uSpot.y + 0.08, dot(d / max(dist, 0.001), uSpotDir));
        float att = clamp(1.0 - dist / uSpot.x, 0.0, 1.0);
        light += uSpotColor * cone * att * att * (0.35 + 0.65 * max(dot(n, -d / max(dist, 0.001)), 0.0));
    }
    vec3 col = vColor * light;
    col = mix(col, vColor * uGlow, clamp(vGlow, 0.0, 1.0));
    float dist = length(toEye);
    float f = clamp((dist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    col = mix(col, uFogColor, f * f * (3.0 - 2.0 * f));
    fragColor = vec4(col, 1.0);
}
)";

const char* kSkyVs = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vDir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* kSkyFs = R"(#version 300 es
precision highp float;
in vec3 vDir;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uRotation;
uniform float uCloudCover;
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
float fbm(vec2 p) {
    float v = 0.0, a = 0.5;
    for (int i = 0; i < 4; ++i) { v += a * noise(p); p = p * 2.03 + vec2(1.7, 9.2); a *= 0.5; }
    return v;
}
void main() {
    vec3 d = normalize(vDir);
    float h = d.y;
    vec3 col = mix(uHorizon, uZenith, pow(clamp(h, 0.0, 1.0), 0.55));
    if (h < 0.0) col = uHorizon * (1.0 + h * 0.3);
    float s = max(dot(d, uSunDir), 0.0);
    col += uSunColor * (pow(s, 600.0) * 3.0 + pow(s, 14.0) * 0.22);
    if (h > 0.0) {
        vec2 p = d.xz / (h + 0.12);
        float a = radians(uRotation);
        p = mat2(cos(a), -sin(a), sin(a), cos(a)) * p;
        float c = fbm(p * 1.3);
        float cover = smoothstep(0.62 - uCloudCover * 0.3, 0.9 - uCloudCover * 0.2, c);
        vec3 cloud = mix(vec3(1.0), uHorizon * 0.85, 0.25 + uCloudCover * 0.5);
        cloud += uSunColor * pow(s, 6.0) * 0.2;
        col = mix(col, cloud, cover * smoothstep(0.0, 0.25, h) * 0.9);
    }
    fragColor = vec4(col, 1.0);
}
)";

const char* kFxVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec2 uFog;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    float f = clamp((length(aPos - uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    vColor = vec4(aColor.rgb, aColor.a * (1.0 - f));
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFxFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a = vColor.a * (1.0 - smoothstep(0.0, 1.0, r));
    fragColor = vec4(vColor.rgb, a);
}
)";

const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uCanvas;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uCanvas.x * 2.0 - 1.0, 1.0 - aPos.y / uCanvas.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

struct Plane {
    float a, b, c, d;
};

std::string meshKey(const MeshRenderer& mr, const GameObject& obj) {
    std::string k = mr.mesh;
    char buf[96];
    std::snprintf(buf, sizeof buf, "|%.3f,%.3f,%.3f", mr.size.x, mr.size.y, mr.size.z);
    k += buf;
    for (std::size_t i = 0; const Material* m = mr.material(i); ++i) {
        std::snprintf(buf, sizeof buf, "|%.3f,%.3f,%.3f,", m->color.r, m->color.g, m->color.b);
        k += buf;
        k += m->texture;
    }
    if (mr.mesh == mesh::kSpeedBoard) k += "|" + obj.name();
    return k;
}

bool sameMatrix(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) return false;
    return true;
}

float hashf(unsigned n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return static_cast<float>(n & 0xffffff) / static_cast<float>(0xffffff);
}

}  // namespace

// ---------------------------------------------------------------------------
// State

struct GlRenderer::Impl {
    std::string fontPath, error;
    bool ready = false;
    GLuint world = 0, sky = 0, fx = 0, uiProg = 0;
    GLuint skyVao = 0, atlasTex = 0;
    GpuMesh lampStream, fxStreamMesh, uiStream;
    GLuint fxVao = 0, fxVbo = 0, uiVao = 0, uiVbo = 0;
    Font font;
    RenderStats stats;
    std::set<std::string> warned;

    struct Cached {
        MeshData data;
        GpuMesh gpu;
        Vec3 centre;
        float radius = 0;
        std::uint64_t usedFrame = 0;
    };
    std::unordered_map<std::string, Cached> meshes;

    struct Tracked {
        std::string key;
        Mat4 m;
        int still = 0;
        bool isStatic = true;
        long long cell = 0;
        std::uint64_t seen = 0;
        std::weak_ptr<GameObject> owner;
    };
    std::unordered_map<const MeshRenderer*, Tracked> tracked;

    struct Cell {
        GpuMesh gpu;
        Vec3 centre;
        float radius = 0;
        bool dirty = true;
        std::size_t triangles = 0;
    };
    std::map<long long, Cell> cells;

    const Scene* groundScene = nullptr;
    std::string groundSceneName;
    GpuMesh ground;
    std::size_t groundTris = 0;
    std::uint64_t frame = 0;

    // `pose`: the clip and phase of a figure.
    Cached& cached(const std::string& key, const MeshRenderer& mr, const GameObject& obj,
                   const std::vector<Vec3>& waypoints, const std::pair<std::string, float>* pose = nullptr);
    void rebuildCell(long long id, Cell& cell);
    void buildGround(const std::vector<Scene*>& scenes);
    void drawFrame(Runtime& rt, int w, int h, const std::function<DeviceOverlay()>& overlay);
};

GlRenderer::Impl::Cached& GlRenderer::Impl::cached(const std::string& key, const MeshRenderer& mr,
                                                   const GameObject& obj, const std::vector<Vec3>& waypoints,
                                                   const std::pair<std::string, float>* pose) {
    auto it = meshes.find(key);
    if (it != meshes.end()) return it->second;
    if (!mesh::isKnown(mr.mesh) && warned.insert(mr.mesh).second)
        std::fprintf(stderr, "renderer: unknown mesh kind \"%s\" on object \"%s\": drawn as a box (the known kinds are in platform/render/MeshKinds.h)\n",
                     mr.mesh.c_str(), obj.name().c_str());
    Cached c;
    if (pose) {
        std::vector<Material> mats;
        for (std::size_t i = 0; mr.material(i); ++i) mats.push_back(*mr.material(i));
        c.data = buildFigure(mr.size, mats, pose->first, pose->second);
    } else {
        c.data = buildMesh(mr, waypoints, obj.name());
    }
    Vec3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    for (auto& v : c.data.vertices) {
        mn = {std::min(mn.x, v.px), std::min(mn.y, v.py), std::min(mn.z, v.pz)};
        mx = {std::max(mx.x, v.px), std::max(mx.y, v.py), std::max(mx.z, v.pz)};
    }
    if (!c.data.vertices.empty()) {
        c.centre = (mn + mx) * 0.5f;
        c.radius = length(mx - mn) * 0.5f;
    }
    return meshes.emplace(key, std::move(c)).first->second;
}

namespace {

constexpr float kCellSize = 200;
constexpr int kStillFrames = 90;  // a moved object is drawn on its own until it rests this long

long long cellOf(Vec3 p) {
    long long x = static_cast<long long>(std::floor(p.x / kCellSize)), z = static_cast<long long>(std::floor(p.z / kCellSize));
    return ((x & 0xfffffff) << 28) | (z & 0xfffffff);
}

void transformInto(std::vector<Vertex>& out, const MeshData& in, const Mat4& m) {
    out.reserve(out.size() + in.vertices.size());
    for (const Vertex& v : in.vertices) {
        Vec3 p = m.point({v.px, v.py, v.pz}), n = normalize(m.dir({v.nx, v.ny, v.nz}));
        out.push_back({p.x, p.y, p.z, n.x, n.y, n.z, v.r, v.g, v.b, v.glow});
    }
}

}  // namespace

void GlRenderer::Impl::rebuildCell(long long id, Cell& cell) {
    std::vector<Vertex> verts;
    Vec3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    for (auto& [mr, t] : tracked) {
        if (!t.isStatic || t.cell != id) continue;
        auto it = meshes.find(t.key);
        if (it == meshes.end()) continue;
        std::size_t from = verts.size();
        transformInto(verts, it->second.data, t.m);
        for (std::size_t i = from; i < verts.size(); ++i) {
            mn = {std::min(mn.x, verts[i].px), std::min(mn.y, verts[i].py), std::min(mn.z, verts[i].pz)};
            mx = {std::max(mx.x, verts[i].px), std::max(mx.y, verts[i].py), std::max(mx.z, verts[i].pz)};
        }
    }
    upload(cell.gpu, verts);
    cell.triangles = verts.size() / 3;
    cell.centre = verts.empty() ? Vec3{} : (mn + mx) * 0.5f;
    cell.radius = verts.empty() ? 0 : length(mx - mn) * 0.5f;
    cell.dirty = false;
}

void GlRenderer::Impl::buildGround(const std::vector<Scene*>& scenes) {
    ground.count = 0;
    groundTris = 0;
    Terrain land = Terrain::build(Terrain::gather(scenes));
    if (land.mesh().vertices.empty()) return;
    upload(ground, land.mesh().vertices);
    groundTris = land.mesh().triangles();
}

// ---------------------------------------------------------------------------
// The frame

void GlRenderer::Impl::drawFrame(Runtime& rt, int w, int h, const std::function<DeviceOverlay()>& overlay) {
    ++frame;
    stats = {};
    std::vector<Scene*> scenes;
    if (rt.activeScene()) scenes.push_back(rt.activeScene());
    scenes.push_back(&rt.persistentScene());
    double now = rt.time().time;

    // Gather: the camera, lights, the sky, renderers, halos, effects.
    Camera* cam = nullptr;
    int camOrder = 0, order = 0;
    Light* sun = nullptr;
    Light* spot = nullptr;
    const Material* skyMat = nullptr;
    struct Dyn {
        std::string key;
        Mat4 m;
    };
    std::vector<Dyn> dynamic;
    std::vector<Vertex> lampVerts;
    std::vector<FxVertex> additive, blended;
    struct Effect {
        std::string kind;
        Vec3 pos;
        double age;
    };
    std::vector<Effect> effects;
    struct HaloItem {
        Vec3 pos;
        Color color;
        float size;
    };
    std::vector<HaloItem> halos;

    if (scenes[0] != groundScene || (rt.activeScene() && rt.activeScene()->name() != groundSceneName)) {
        groundScene = scenes[0];
        groundSceneName = rt.activeScene() ? rt.activeScene()->name() : "";
        buildGround(scenes);
        for (auto& [id, c] : cells) c.gpu.release();
        cells.clear();
        tracked.clear();
    }

    for (Scene* s : scenes)
        for (auto& op : s->objects()) {
            GameObject& o = *op;
            ++order;
            if (o.isDestroyed() || !o.activeInHierarchy()) continue;
            if (auto* c = o.getComponent<Camera>(); c && c->enabled && (!cam || c->depth >= cam->depth)) cam = c, camOrder = order;
            for (Light* l : o.getComponents<Light>()) {
                if (!l->enabled) continue;
                if (l->kind == Light::Kind::Directional && !sun) sun = l;
                if (l->kind == Light::Kind::Spot && !spot) spot = l;
            }
            Halo* halo = o.getComponent<Halo>();
            // A raw image on a lamp is its blink switch (Image_Open_Close hides and shows it).
            RawImage* blink = o.getComponent<RawImage>();
            bool blinkOn = !blink || blink->enabled;
            if (halo && halo->enabled && blinkOn) halos.push_back({o.transform().position(), halo->color, halo->size});
            for (ParticleEffect* p : o.getComponents<ParticleEffect>())
                if (p->enabled && p->isPlaying()) effects.push_back({p->kind, o.transform().position(), now - p->startedAt()});
            bool isGround = o.name() == mesh::kGroundObject;
            for (MeshRenderer* mr : o.getComponents<MeshRenderer>()) {
                if (!mr->enabled || (isGround && mr->mesh == mesh::kBox)) continue;  // drawn as the terrain
                if (mr->mesh == mesh::kSky) {
                    skyMat = mr->material(0);
                    continue;
                }
                Transform& t = o.transform();
                if (mr->mesh == mesh::kLamp) {
                    // Lamps glow while lit (a disabled halo means the lamp is dark this blink).
                    bool lit = (!halo || halo->enabled) && blinkOn;
                    Cached& c = cached(meshKey(*mr, o), *mr, o, {});
                    std::size_t from = lampVerts.size();
                    transformInto(lampVerts, c.data, Mat4::trs(t.position(), t.rotation(), t.lossyScale()));
                    if (!lit)
                        for (std::size_t i = from; i < lampVerts.size(); ++i) {
                            Vertex& v = lampVerts[i];
                            if (v.glow > 0.5f) v.r *= 0.25f, v.g *= 0.25f, v.b *= 0.25f, v.glow = 0.3f;
                        }
                    continue;
                }
                std::vector<Vec3> waypoints;
                Mat4 m;
                std::string key;
                if (mr->mesh == mesh::kRailLine) {
                    for (Transform* c : t.children()) waypoints.push_back(c->position());
                    key = meshKey(*mr, o);
                    char buf[64];
                    float sx = 0, sz = 0;
                    for (Vec3 p : waypoints) sx += p.x * 1.3f + p.y, sz += p.z * 0.7f + p.y;
                    std::snprintf(buf, sizeof buf, "|rail%p|%zu|%.3f|%.3f", static_cast<const void*>(mr), waypoints.size(), sx, sz);
                    key += buf;
                } else {
                    m = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
                    key = meshKey(*mr, o);
                }
                // A figure takes the pose of its clip, in steps of 1/16 of the clip's cycle; a
                // still pose keeps one mesh and so joins the static batches.
                std::pair<std::string, float> pose;
                if (mr->mesh == mesh::kFigure) {
                    auto* anim = o.getComponent<Animation>();
                    pose.first = anim && anim->enabled && !anim->current().empty() ? anim->current() : "idle";
                    float cycle = figureCycle(pose.first);
                    if (cycle > 0) {
                        double t = std::fmod((now - anim->startedAt()) / cycle, 1.0);
                        pose.second = std::floor(static_cast<float>(t) * 16) / 16;
                    }
                    char buf[48];
                    std::snprintf(buf, sizeof buf, "|%.4f", pose.second);
                    key += "|" + pose.first + buf;
                }
                Cached& c = cached(key, *mr, o, waypoints, mr->mesh == mesh::kFigure ? &pose : nullptr);
                c.usedFrame = frame;
                auto [it, fresh] = tracked.try_emplace(mr);
                Tracked& tr = it->second;
                bool changed = fresh || tr.key != key || !sameMatrix(tr.m, m) || tr.owner.lock().get() != &o;
                if (changed && !fresh) {
                    if (tr.isStatic) cells[tr.cell].dirty = true;
                    tr.isStatic = false;
                    tr.still = 0;
                } else if (!fresh && !tr.isStatic && ++tr.still >= kStillFrames) {
                    tr.isStatic = true;
                    tr.cell = mr->mesh == mesh::kRailLine ? (1LL << 60) + static_cast<long long>(reinterpret_cast<std::uintptr_t>(mr) & 0xffffffffff) : cellOf(m.point(c.centre));
                    cells[tr.cell].dirty = true;
                }
                tr.key = key;
                tr.m = m;
                tr.owner = o.weak();
                tr.seen = frame;
                if (fresh) {
                    tr.isStatic = true;
                    tr.cell = mr->mesh == mesh::kRailLine ? (1LL << 60) + static_cast<long long>(reinterpret_cast<std::uintptr_t>(mr) & 0xffffffffff) : cellOf(m.point(c.centre));
                    cells[tr.cell].dirty = true;
                }
                if (!tr.isStatic) dynamic.push_back({key, m});
            }
        }
    (void)camOrder;
    // Renderers gone since the last frame leave their batch.
    for (auto it = tracked.begin(); it != tracked.end();) {
        if (it->second.seen != frame) {
            if (it->second.isStatic) cells[it->second.cell].dirty = true;
            it = tracked.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [id, cell] : cells)
        if (cell.dirty) rebuildCell(id, cell);
    // Meshes unused for a while are dropped (their data lives on in the batches).
    if (frame % 600 == 0)
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.usedFrame > 600) {
                it->second.gpu.release();
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }

    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    Color bg = cam ? cam->background : Color{0.08f, 0.1f, 0.14f, 1};
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (cam && w > 0 && h > 0) {
        Transform& ct = cam->transform();
        Vec3 eye = ct.position();
        Quat rot = ct.rotation();
        float aspect = static_cast<float>(w) / static_cast<float>(h);
        Mat4 proj = Mat4::perspective(cam->fieldOfView, aspect, std::max(0.05f, cam->nearClip), std::max(cam->nearClip + 1, cam->farClip));
        Mat4 view = Mat4::view(eye, rot);
        Mat4 vp = proj * view;
        Mat4 invVp = vp.inverse();
        bool raining = false;
        for (auto& e : effects) raining = raining || e.kind == "rain";

        Vec3 sunDir = sun ? -sun->transform().forward() : normalize(Vec3{-0.35f, 0.8f, -0.45f});
        if (sunDir.y < 0.05f) sunDir.y = 0.05f, sunDir = normalize(sunDir);
        Color sc = sun ? sun->color : Color{1.0f, 0.95f, 0.85f, 1};
        float si = (sun ? sun->intensity : 1.0f) * (raining ? 0.45f : 0.85f);
        Vec3 horizon{bg.r, bg.g, bg.b};
        Color zc = skyMat && !(skyMat->color == Color{1, 1, 1, 1}) ? skyMat->color : Color{0.22f, 0.45f, 0.82f, 1};
        Vec3 zenith{zc.r, zc.g, zc.b};
        if (raining) {
            horizon = horizon * 0.45f + Vec3{0.3f, 0.32f, 0.35f};
            zenith = zenith * 0.3f + Vec3{0.3f, 0.32f, 0.36f};
        }
        float fogEnd = std::min(cam->farClip, raining ? 450.0f : 1400.0f);
        float fogStart = raining ? 30.0f : 160.0f;

        // Sky.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(sky);
        glUniformMatrix4fv(glGetUniformLocation(sky, "uInvViewProj"), 1, GL_FALSE, invVp.m);
        glUniform3f(glGetUniformLocation(sky, "uHorizon"), horizon.x, horizon.y, horizon.z);
        glUniform3f(glGetUniformLocation(sky, "uZenith"), zenith.x, zenith.y, zenith.z);
        glUniform3f(glGetUniformLocation(sky, "uSunDir"), sunDir.x, sunDir.y, sunDir.z);
        glUniform3f(glGetUniformLocation(sky, "uSunColor"), raining ? 0.2f : sc.r, raining ? 0.2f : sc.g, raining ? 0.2f : sc.b);
        glUniform1f(glGetUniformLocation(sky, "uRotation"), skyMat ? skyMat->floatProperty : 0.0f);
        glUniform1f(glGetUniformLocation(sky, "uCloudCover"), raining ? 1.0f : 0.25f);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        stats.triangles += 1;

        // World.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glUseProgram(world);
        auto U = [&](const char* n) { return glGetUniformLocation(world, n); };
        glUniformMatrix4fv(U("uViewProj"), 1, GL_FALSE, vp.m);
        glUniform3f(U("uEye"), eye.x, eye.y, eye.z);
        glUniform3f(U("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
        glUniform3f(U("uSunColor"), sc.r * si, sc.g * si, sc.b * si);
        glUniform3f(U("uSkyAmbient"), 0.42f + horizon.x * 0.15f, 0.46f + horizon.y * 0.15f, 0.52f + horizon.z * 0.15f);
        glUniform3f(U("uGroundAmbient"), 0.30f, 0.28f, 0.24f);
        glUniform3f(U("uFogColor"), horizon.x, horizon.y, horizon.z);
        glUniform2f(U("uFog"), fogStart, fogEnd);
        glUniform1f(U("uGlow"), 1.25f);
        if (spot) {
            Vec3 sp = spot->transform().position(), sd = spot->transform().forward();
            Color c = spot->color;
            float k = spot->intensity * 1.6f;
            glUniform3f(U("uSpotPos"), sp.x, sp.y, sp.z);
            glUniform3f(U("uSpotDir"), sd.x, sd.y, sd.z);
            glUniform3f(U("uSpotColor"), c.r * k, c.g * k, c.b * k);
            glUniform2f(U("uSpot"), spot->range, std::cos(spot->spotAngle * 0.5f * kDeg2Rad));
        } else {
            glUniform2f(U("uSpot"), 0, 1);
        }
        GLint uModel = U("uModel");
        Mat4 identity;
        glUniformMatrix4fv(uModel, 1, GL_FALSE, identity.m);

        // Culling planes from the view-projection matrix.
        Plane planes[6];
        const float* a = vp.m;
        auto row = [&](int r) { return std::array<float, 4>{a[r], a[4 + r], a[8 + r], a[12 + r]}; };
        auto r3 = row(3);
        for (int i = 0; i < 3; ++i) {
            auto ri = row(i);
            planes[i * 2] = {r3[0] + ri[0], r3[1] + ri[1], r3[2] + ri[2], r3[3] + ri[3]};
            planes[i * 2 + 1] = {r3[0] - ri[0], r3[1] - ri[1], r3[2] - ri[2], r3[3] - ri[3]};
        }
        auto visible = [&](Vec3 c, float r) {
            if (distance(c, eye) - r > fogEnd) return false;
            for (auto& p : planes) {
                float l = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
                if ((p.a * c.x + p.b * c.y + p.c * c.z + p.d) / l < -r) return false;
            }
            return true;
        };

        if (ground.count) {
            glBindVertexArray(ground.vao);
            glDrawArrays(GL_TRIANGLES, 0, ground.count);
            ++stats.drawCalls;
            stats.triangles += groundTris;
        }
        for (auto& [id, cell] : cells) {
            if (!cell.gpu.count || !visible(cell.centre, cell.radius)) continue;
            glBindVertexArray(cell.gpu.vao);
            glDrawArrays(GL_TRIANGLES, 0, cell.gpu.count);
            ++stats.drawCalls;
            stats.triangles += cell.triangles;
            ++stats.staticBatches;
        }
        // A moving object smaller than two pixels on the screen (a figure on a far platform)
        // is not worth its draw call.
        const float pixelsAtOneMetre = static_cast<float>(h) / (2 * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad));
        for (auto& d : dynamic) {
            Cached& c = meshes[d.key];
            if (c.data.vertices.empty() || !visible(d.m.point(c.centre), c.radius * 2)) continue;
            const float away = distance(d.m.point(c.centre), eye);
            if (away > 1 && c.radius * 2 * pixelsAtOneMetre < 2 * away) continue;
            if (!c.gpu.count) upload(c.gpu, c.data.vertices);
            glUniformMatrix4fv(uModel, 1, GL_FALSE, d.m.m);
            glBindVertexArray(c.gpu.vao);
            glDrawArrays(GL_TRIANGLES, 0, c.gpu.count);
            ++stats.drawCalls;
            stats.triangles += c.data.triangles();
            ++stats.dynamicObjects;
        }
        if (!lampVerts.empty()) {
            glUniformMatrix4fv(uModel, 1, GL_FALSE, identity.m);
            upload(lampStream, lampVerts, GL_STREAM_DRAW);
            glBindVertexArray(lampStream.vao);
            glDrawArrays(GL_TRIANGLES, 0, lampStream.count);
            ++stats.drawCalls;
            stats.triangles += lampVerts.size() / 3;
        }

        // Effects: billboards facing the camera.
        Vec3 right = rot * Vec3{1, 0, 0}, up = rot * Vec3{0, 1, 0};
        auto billboard = [&](std::vector<FxVertex>& out, Vec3 c, float size, Color col) {
            Vec3 rr = right * size, uu = up * size;
            Vec3 p[4] = {c - rr - uu, c + rr - uu, c + rr + uu, c - rr + uu};
            float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({p[i].x, p[i].y, p[i].z, uv[i][0], uv[i][1], col.r, col.g, col.b, col.a});
        };
        for (auto& hl : halos) billboard(additive, hl.pos, hl.size, {hl.color.r, hl.color.g, hl.color.b, 0.85f});
        for (auto& e : effects) {
            if (e.kind == "rain") {
                // Streaks falling through a box that follows the camera.
                const int drops = 1400;
                Vec3 fwd = rot * Vec3{0, 0, 1};
                Vec3 box = eye + Vec3{fwd.x, 0, fwd.z} * 12;
                for (int i = 0; i < drops; ++i) {
                    float fx = hashf(i * 3 + 1), fz = hashf(i * 3 + 2), ph = hashf(i * 3 + 3);
                    float fall = std::fmod(static_cast<float>(now) * 1.6f + ph, 1.0f);
                    Vec3 p{box.x + (fx - 0.5f) * 50, eye.y + 14 - fall * 22, box.z + (fz - 0.5f) * 50};
                    Vec3 top = p + Vec3{0.08f, 0.7f, 0};
                    Vec3 side = normalize(cross(top - p, p - eye)) * 0.025f;
                    Vec3 q[4] = {p - side, p + side, top + side, top - side};
                    float uv[4][2] = {{-1, 0}, {1, 0}, {1, 0}, {-1, 0}};
                    for (int k : {0, 1, 2, 0, 2, 3}) blended.push_back({q[k].x, q[k].y, q[k].z, uv[k][0], uv[k][1], 0.8f, 0.85f, 0.95f, 0.55f});
                }
            } else if (e.kind == "explosion") {
                float t = static_cast<float>(e.age);
                if (t > 4.5f) continue;
                for (int i = 0; i < 48; ++i) {
                    Vec3 d = normalize(Vec3{hashf(i * 7 + 1) - 0.5f, hashf(i * 7 + 2) * 0.8f + 0.1f, hashf(i * 7 + 3) - 0.5f});
                    float sp = 4 + 8 * hashf(i * 7 + 4);
                    float reach = sp * (1 - std::exp(-2.5f * t));
                    Vec3 p = e.pos + Vec3{0, 1.5f, 0} + d * reach + Vec3{0, t * t * 0.8f, 0};
                    float fire = std::clamp(1 - t / 1.2f, 0.0f, 1.0f);
                    float size = 1.5f + 3.5f * std::min(1.0f, t * 1.5f) * (0.6f + hashf(i * 7 + 5));
                    if (fire > 0) billboard(additive, p, size * 0.6f, {1.0f, 0.45f + 0.3f * fire, 0.1f, 0.45f * fire});
                    float smoke = std::clamp(t / 0.6f, 0.0f, 1.0f) * std::clamp((4.5f - t) / 2.0f, 0.0f, 1.0f);
                    billboard(blended, p + Vec3{0, t * 1.5f, 0}, size * 1.3f, {0.18f, 0.17f, 0.16f, 0.55f * smoke});
                }
                if (t < 0.3f) billboard(additive, e.pos + Vec3{0, 2, 0}, 9 * (0.4f + t), {1, 0.8f, 0.5f, 0.7f * (1 - t / 0.3f)});
            } else {
                // Smoke, sparkles and anything else: a gentle rising plume.
                float t = static_cast<float>(e.age);
                for (int i = 0; i < 16; ++i) {
                    float life = std::fmod(t * 0.5f + hashf(i), 1.0f);
                    Vec3 p = e.pos + Vec3{(hashf(i + 40) - 0.5f) * 2, life * 6, (hashf(i + 80) - 0.5f) * 2};
                    bool sparkle = e.kind != "smoke";
                    Color c = sparkle ? Color{1, 0.85f, 0.3f, 1 - life} : Color{0.6f, 0.6f, 0.62f, 0.5f * (1 - life)};
                    billboard(sparkle ? additive : blended, p, sparkle ? 0.35f : 1 + life * 2, c);
                }
            }
        }
        auto drawFx = [&](std::vector<FxVertex>& v, bool add) {
            if (v.empty()) return;
            glUseProgram(fx);
            glUniformMatrix4fv(glGetUniformLocation(fx, "uViewProj"), 1, GL_FALSE, vp.m);
            glUniform3f(glGetUniformLocation(fx, "uEye"), eye.x, eye.y, eye.z);
            glUniform2f(glGetUniformLocation(fx, "uFog"), fogStart, fogEnd);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glBindVertexArray(fxVao);
            glBindBuffer(GL_ARRAY_BUFFER, fxVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(FxVertex)), v.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
            ++stats.drawCalls;
            stats.triangles += v.size() / 3;
            glDepthMask(GL_TRUE);
        };
        drawFx(blended, false);
        drawFx(additive, true);
    }

    // UI, then the device overlays, in one stream.
    UiPainter painter(&font);
    painter.paint(rt.ui(), rt.time().time);
    if (overlay) painter.paintOverlay(overlay(), rt.ui().canvasSize, rt.time().unscaledTime);
    if (!painter.vertices.empty()) {
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(uiProg);
        glUniform2f(glGetUniformLocation(uiProg, "uCanvas"), rt.ui().canvasSize.x, rt.ui().canvasSize.y);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlasTex);
        glUniform1i(glGetUniformLocation(uiProg, "uAtlas"), 0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(painter.vertices.size() * sizeof(UiVertex)), painter.vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(painter.vertices.size()));
        ++stats.drawCalls;
        stats.triangles += painter.vertices.size() / 3;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// ---------------------------------------------------------------------------
// Public face

GlRenderer::GlRenderer(std::string fontPath) : impl_(std::make_unique<Impl>()) { impl_->fontPath = std::move(fontPath); }

GlRenderer::~GlRenderer() {
    if (!impl_->ready) return;
    for (auto& [k, c] : impl_->meshes) c.gpu.release();
    for (auto& [k, c] : impl_->cells) c.gpu.release();
    impl_->ground.release();
    impl_->lampStream.release();
    for (GLuint p : {impl_->world, impl_->sky, impl_->fx, impl_->uiProg}) glDeleteProgram(p);
    for (GLuint b : {impl_->fxVbo, impl_->uiVbo}) glDeleteBuffers(1, &b);
    for (GLuint a : {impl_->fxVao, impl_->uiVao, impl_->skyVao}) glDeleteVertexArrays(1, &a);
    glDeleteTextures(1, &impl_->atlasTex);
}

bool GlRenderer::init() {
    Impl& m = *impl_;
    m.error.clear();
    if (!m.font.load(m.fontPath, m.error)) return false;
    return createGpuObjects();
}

void GlRenderer::contextLost() {
    Impl& m = *impl_;
    // Every name died with the context: forget them without deleting, and have the
    // meshes, the cells and the ground made again on the next frame.
    m.ready = false;
    for (auto& [k, c] : m.meshes) c.gpu = {};
    for (auto& [k, c] : m.cells) {
        c.gpu = {};
        c.dirty = true;
    }
    m.ground = {};
    m.groundScene = nullptr;
    m.groundSceneName.clear();
    m.lampStream = m.fxStreamMesh = m.uiStream = {};
    m.world = m.sky = m.fx = m.uiProg = 0;
    m.skyVao = m.atlasTex = m.fxVao = m.fxVbo = m.uiVao = m.uiVbo = 0;
}

bool GlRenderer::contextRestored() {
    impl_->error.clear();
    return createGpuObjects();
}

bool GlRenderer::createGpuObjects() {
    Impl& m = *impl_;
    m.world = program(kWorldVs, kWorldFs, m.error);
    m.sky = program(kSkyVs, kSkyFs, m.error);
    m.fx = program(kFxVs, kFxFs, m.error);
    m.uiProg = program(kUiVs, kUiFs, m.error);
    if (!m.world || !m.sky || !m.fx || !m.uiProg) {
        m.error = "renderer shaders failed: " + m.error;
        return false;
    }
    glGenVertexArrays(1, &m.skyVao);
    glGenVertexArrays(1, &m.fxVao);
    glGenBuffers(1, &m.fxVbo);
    glBindVertexArray(m.fxVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.fxVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FxVertex), reinterpret_cast<void*>(20));
    glGenVertexArrays(1, &m.uiVao);
    glGenBuffers(1, &m.uiVbo);
    glBindVertexArray(m.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    glGenTextures(1, &m.atlasTex);
    glBindTexture(GL_TEXTURE_2D, m.atlasTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, m.font.atlas().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m.ready = true;
    return true;
}

const std::string& GlRenderer::error() const { return impl_->error; }
const RenderStats& GlRenderer::stats() const { return impl_->stats; }

void GlRenderer::draw(Runtime& runtime, int w, int h) {
    if (!impl_->ready) return;
    impl_->drawFrame(runtime, w, h, overlay);
}

}  // namespace ml::gl
