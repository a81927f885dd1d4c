// OpenGL ES 3.0 renderer.
//
// Sections:
//   GL helpers    compile, program, GpuMesh, the vertex streams
//   Shaders       world, sky, effects, UI (GLSL ES 3.00, desktop and WebGL2 alike)
//   State         GlRenderer::Impl: the shape cache, the tracked renderers (each keeping what
//                 it derived last frame), each object's parts, the static batches by cell, the
//                 ground tiles; place() / leave() / rebuildCell() / updateCells() / buildGround()
//   The frame     drawFrame() and its passes, in order: startSceneIfNew · gather ·
//                 keepBatches · clearScreen · setUpView · shadowPass · worldPass ·
//                 horizonPass · skyPass · seeThroughPass · effectsPass (halos, rain,
//                 explosions, smoke) · uiPass
//   Public face   GlRenderer: init, context loss and restore, draw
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
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "backends/gl/Batching.h"
#include "backends/gl/Font.h"
#include "backends/gl/HorizonRing.h"
#include "backends/gl/MeshBuilder.h"
#include "backends/gl/Terrain.h"
#include "backends/gl/UiPainter.h"
#include "platform/GameObject.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/render/Animation.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/EngineMeshes.h"
#include "platform/render/Landform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQuality.h"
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
    // The log is appended to err, so one string can gather the messages of several shaders. Zero
    // is the failure value that program() tests for.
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
    // Both stages are compiled before either is checked, so one attempt reports the errors of
    // both.
    GLuint v = compile(GL_VERTEX_SHADER, vs, err), f = compile(GL_FRAGMENT_SHADER, fs, err);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program.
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

// A plain pair of GL names without a destructor. Copies share the names, so release() must be
// called once, with the context current, by whoever holds the mesh last. Assigning {} forgets the
// names without touching GL, which contextLost needs.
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

// The offsets follow PackedVertex: three floats fill bytes 0 to 11, the normal 12 to 14, the
// padding 15, the colour 16 to 18 and the glow 19. The integers are normalised, so the shader sees
// -1..1 and 0..1. The vertex array and its buffer must be bound first, since both are recorded
// here.
void worldLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_BYTE, GL_TRUE, sizeof(PackedVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PackedVertex), reinterpret_cast<void*>(16));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PackedVertex), reinterpret_cast<void*>(19));
}

// The layout is recorded once, when the vertex array is made; later calls replace the buffer's
// contents. An empty list leaves a mesh whose vao exists and whose count is 0, so drawing code
// tests count, while vao tells whether an upload took place.
void upload(GpuMesh& g, const std::vector<PackedVertex>& v, GLenum usage = GL_STATIC_DRAW) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        worldLayout();
    }
    // The array buffer binding is not part of the vertex array's state, so it is set again for
    // meshes that already exist.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(PackedVertex)),
                 v.empty() ? nullptr : v.data(), usage);
    g.count = static_cast<GLsizei>(v.size());
}

// Billboard and UI streams share this vertex.
struct FxVertex {
    // Nine floats: the position starts at byte 0, the uv at 12 and the colour at 20.
    // createGpuObjects repeats these offsets for the effects stream.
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
uniform mat4 uShadowVP;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
out float vGlow;
out vec3 vShadow;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uModel) * aNormal;
    vColor = aColor;
    vGlow = aGlow;
    vShadow = (uShadowVP * w).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * w;
}
)";

const char* kWorldFs = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
in float vGlow;
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform float uShadowTexel;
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
uniform vec4 uPointPos[8];  // xyz, range
uniform vec3 uPointColor[8];
uniform int uPoints;
uniform float uGlow;
uniform float uAlpha;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    if (dot(n, toEye) < 0.0) n = -n;
    float diff = max(dot(n, uSunDir), 0.0);
    if (uShadowOn > 0.0 && diff > 0.0) {
        // Four filtered taps of the sun's depth map; faded out towards the map's edge.
        vec2 e = abs(vShadow.xy - 0.5);
        float edge = smoothstep(0.5, 0.42, max(e.x, e.y));
        if (edge > 0.0 && vShadow.z < 1.0) {
            float z = vShadow.z - 0.0015;
            float t = uShadowTexel;
            float lit = texture(uShadowMap, vec3(vShadow.xy + vec2(-t, -t) * 0.7, z)) +
                        texture(uShadowMap, vec3(vShadow.xy + vec2(t, -t) * 0.7, z)) +
                        texture(uShadowMap, vec3(vShadow.xy + vec2(-t, t) * 0.7, z)) +
                        texture(uShadowMap, vec3(vShadow.xy + vec2(t, t) * 0.7, z));
            diff *= mix(1.0, lit * 0.25, edge * uShadowOn);
        }
    }
    vec3 amb = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 light = amb + uSunColor * diff;
    if (uSpot.x > 0.0) {
        vec3 d = vWorld - uSpotPos;
        float dist = length(d);
        float cone = smoothstep(uSpot.y, uSpot.y + 0.08, dot(d / max(dist, 0.001), uSpotDir));
        float att = clamp(1.0 - dist / uSpot.x, 0.0, 1.0);
        light += uSpotColor * cone * att * att * (0.35 + 0.65 * max(dot(n, -d / max(dist, 0.001)), 0.0));
    }
    for (int i = 0; i < 8; ++i) {
        if (i >= uPoints) break;
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * att * att * (0.4 + 0.6 * max(dot(n, d / max(dist, 0.001)), 0.0));
    }
    vec3 col = vColor * light;
    col = mix(col, vColor * uGlow, clamp(vGlow, 0.0, 1.0));
    float dist = length(toEye);
    float f = clamp((dist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    col = mix(col, uFogColor, f * f * (3.0 - 2.0 * f));
    fragColor = vec4(col, uAlpha);
}
)";

// The sun's depth map: positions only, no colour written.
const char* kDepthVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";

const char* kDepthFs = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The far ridges: a ring around the eye, lit by the sun and the sky and hazed into the horizon.
const char* kFarVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in float aHaze;
layout(location = 2) in vec3 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform float uRadius;
uniform vec3 uLight;
uniform vec3 uHorizon;
uniform float uHazeFloor;
out vec3 vColor;
void main() {
    vColor = mix(aColor * uLight, uHorizon, max(aHaze, uHazeFloor));
    gl_Position = uViewProj * vec4(uEye.x + aPos.x * uRadius, uEye.y + aPos.y * uRadius, uEye.z + aPos.z * uRadius, 1.0);
}
)";

const char* kFarFs = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// One triangle covers the screen without any vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1)
// and (-1,3). The view ray is the difference between the unprojected far and near points, so the
// camera's position drops out.
const char* kSkyVs = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vDir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: only where the world left the clear depth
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
uniform float uStars;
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
    // A band of haze over the far ridges, warmer towards the sun.
    float s0 = max(dot(normalize(vec3(d.x, 0.0, d.z)), normalize(vec3(uSunDir.x, 0.0, uSunDir.z))), 0.0);
    vec3 haze = mix(uHorizon, uHorizon * 0.6 + uSunColor * 0.4, s0 * s0 * 0.5);
    col = mix(col, haze, exp(-max(h, 0.0) * 18.0) * 0.55);
    if (h < 0.0) col = uHorizon * (1.0 + h * 0.3);
    float s = max(dot(d, uSunDir), 0.0);
    col += uSunColor * (pow(s, 600.0) * 3.0 + pow(s, 14.0) * 0.22);
    if (uStars > 0.0 && h > 0.0) {
        vec2 g = floor(d.xz / (h + 0.35) * 260.0);
        float star = step(0.9975, hash(g)) * (0.5 + 0.5 * hash(g + 17.0));
        col += vec3(star) * uStars * smoothstep(0.04, 0.3, h);
    }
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

// Fog lowers the opacity here instead of mixing in the fog colour, which an additive sprite would
// add to the picture as light.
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

// Rain: the streaks stay in one buffer; each falls through a box that follows the camera,
// worked out here from its seed and the time.
const char* kRainVs = R"(#version 300 es
layout(location = 0) in vec3 aSeed;    // across, along, phase: each in [0, 1)
layout(location = 1) in vec2 aCorner;  // side (-1, 1), foot or top (0, 1)
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uBox;
uniform float uTime;
uniform vec2 uFog;
out vec2 vUv;
out vec4 vColor;
void main() {
    float fall = fract(uTime * 1.6 + aSeed.z);
    vec3 p = vec3(uBox.x + (aSeed.x - 0.5) * 50.0, uEye.y + 14.0 - fall * 22.0, uBox.z + (aSeed.y - 0.5) * 50.0);
    vec3 top = p + vec3(0.08, 0.7, 0.0);
    vec3 side = normalize(cross(top - p, p - uEye)) * 0.025;
    vec3 q = mix(p, top, aCorner.y) + side * aCorner.x;
    vUv = vec2(aCorner.x, 0.0);
    float f = clamp((length(q - uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    vColor = vec4(0.8, 0.85, 0.95, 0.55 * (1.0 - f));
    // None inside the cab.
    gl_Position = length(p.xz - uEye.xz) < 3.0 ? vec4(2.0, 2.0, 2.0, 1.0) : uViewProj * vec4(q, 1.0);
}
)";

// The uv runs from -1 to 1 around the centre, so a square becomes a soft disc: full at the middle,
// half at radius 0.5, nothing from radius 1 to the corners.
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

// Canvas coordinates start at the top left with y down: (0, 0) maps to (-1, 1) and the canvas size
// to (1, -1).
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

// The atlas gives coverage in its red channel. Plain shapes point their uv at the solid texels,
// where coverage is 1, and so share the draw call with the text.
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

// A point is inside when a*x + b*y + c*z + d is not negative. The normal is not unit length, so a
// distance must be divided by that length.
struct Plane {
    float a, b, c, d;
};

std::string meshKey(const MeshRenderer& mr, const GameObject& obj) {
    std::string k = mr.mesh;
    char buf[96];
    std::snprintf(buf, sizeof buf, "|%.3f,%.3f,%.3f", mr.size.x, mr.size.y, mr.size.z);
    k += buf;
    for (std::size_t i = 0; const Material* m = mr.material(i); ++i) {
        std::snprintf(buf, sizeof buf, "|%.3f,%.3f,%.3f,%.3f,", m->color.r, m->color.g, m->color.b, m->floatProperty);
        k += buf;
        k += m->texture;
    }
    if (const MeshKind* kind = meshKinds().find(mr.mesh); kind && kind->namedByObject) k += "|" + obj.name();
    return k;
}

// The small tolerance keeps rounding in the transform chain from taking a resting object out of
// its batch.
bool sameMatrix(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) return false;
    return true;
}

float hashf(unsigned n) { return hashUnit(n); }

}  // namespace

// ---------------------------------------------------------------------------
// State

struct GlRenderer::Impl {
    std::string fontPath, error;
    bool ready = false;
    GLuint world = 0, sky = 0, fx = 0, uiProg = 0, depthProg = 0, farProg = 0, rainProg = 0;
    GLuint rainVao = 0, rainVbo = 0;
    GLsizei rainCount = 0;
    // The far ridges, built for the land they stand for.
    GLuint ringVao = 0, ringVbo = 0;
    GLsizei ringCount = 0;
    const Landform* ringLand = nullptr;
    float ringPeak = -1;
    // The sun's shadow map: one depth texture, sized by the quality level (1 texel while off,
    // so that the lit shader's sampler always has a depth texture behind it).
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    render::RenderQuality quality;
    void keepShadowMap(int size);
    GLuint skyVao = 0, atlasTex = 0;
    GpuMesh lampStream, fxStreamMesh, uiStream;
    GLuint fxVao = 0, fxVbo = 0, uiVao = 0, uiVbo = 0;
    Font font;
    RenderStats stats;
    std::set<std::string> warned;

    // What builds a shape again when its batch is rebuilt: shapes live on the GPU only, and on
    // the CPU just for the frame that needs them.
    struct Source {
        std::string kind;
        Vec3 size;
        std::vector<Material> materials;
        std::vector<Vec3> waypoints;
        std::string name;
        // A stretch of track: where its first sleeper lies, and the neighbours' waypoints it holds.
        float sleeperPhase = 0;
        std::size_t leadIn = 0, leadOut = 0;
        // A figure: the clip and phase of its pose.
        std::string clip = {};
        float phase = 0;
        // A figure is built the same at both levels, since buildFigure takes no detail.
        MeshData build(int detail) const {
            if (kind == mesh::kRailLine)
                return buildTrack(size, materials, waypoints, sleeperPhase, detail, leadIn, leadOut);
            if (kind == mesh::kFigure) return buildFigure(size, materials, clip, phase);
            return buildMesh(kind, size, materials, waypoints, name, detail);
        }
    };

    // Per shape (identical objects share one): its bounds, and a GPU copy in both levels of
    // detail once something draws it on its own.
    struct Cached {
        GpuMesh gpu[2];
        std::size_t triangles[2] = {0, 0};
        Vec3 centre;
        float radius = 0;
        MeshData lamp;  // lamps only: streamed every frame
        // Renewed in frames that use the shape; drawFrame drops entries left unused for more than
        // 600 frames.
        std::uint64_t usedFrame = 0;
    };
    std::unordered_map<std::string, Cached> meshes;
    std::unordered_map<std::string, MeshData> frameShapes;  // this frame's CPU shapes, by key and detail

    // A resting renderer's share of one cell: the whole shape, or a stretch of a track.
    struct Piece {
        std::string key;
        Source src;
        Mat4 m;
        long long cell = 0;
        Vec3 centre;  // world bounds
        float radius = 0;
        bool cut = false;  // a share of a large shape: only its triangles in `cell`
    };
    // Each renderer keeps what it derived last frame: its shape's key and source, remade only
    // when what they come from (mesh, size, materials, name, pose, waypoints) changes.
    enum class Role { Opaque, SeeThrough, Lamp };
    struct Tracked {
        // What every frame reads first, together (a still renderer needs only these).
        std::uint64_t seen = 0;
        Role role = Role::Opaque;
        bool derived = false;  // what the key was made from, below, is known
        bool rail = false, figure = false, named = false;
        bool isStatic = true;
        int still = 0;
        unsigned materials = 0;
        Vec3 size;
        std::string mesh;
        // The shared shape, while meshesEpoch says it is still in `meshes`.
        Cached* shape = nullptr;
        std::uint64_t shapeEpoch = 0;
        const GameObject* ownerObj = nullptr;
        // The rest: the key and source, the matrix, the batch pieces.
        std::string key;
        Mat4 m;
        std::vector<Piece> pieces;  // while static
        std::weak_ptr<GameObject> owner;
        Source src;
        // Lamps: their triangles placed in the world, kept while they neither move nor blink.
        std::vector<PackedVertex> lampVerts;
        bool lampGlowing = false;
    };
    std::unordered_map<const MeshRenderer*, Tracked> tracked;
    std::uint64_t meshesEpoch = 1;   // bumped whenever shapes leave `meshes`
    std::uint64_t trackedEpoch = 1;  // bumped whenever entries leave `tracked`
    std::size_t trackedSeen = 0;     // entries seen this frame: all of them, and none has gone

    // The components of an object the renderer reads, sorted out once (components are only
    // ever added, so the count says when to look again).
    struct ObjectParts {
        // Read every frame, together: whose parts these are and whether there is anything to read.
        std::weak_ptr<GameObject> owner;
        std::size_t components = 0;
        bool any = false;  // anything at all the renderer reads
        // The object's world matrix, and the local placements it came from (the object's and
        // its parent's): while they hold, the object has not moved.
        bool placed = false, vouched = false;
        const Transform* parent = nullptr;
        Vec3 position, scale, parentPosition, parentScale;
        Quat rotation, parentRotation;
        std::vector<MeshRenderer*> renderers;
        // Each renderer's entry in `tracked`, while trackedEpoch says none has left it since.
        std::vector<Tracked*> tracks;
        std::uint64_t tracksEpoch = 0;
        Mat4 matrix;
        Camera* camera = nullptr;
        std::vector<Light*> lights;
        Atmosphere* atmosphere = nullptr;
        Landform* landform = nullptr;
        Halo* halo = nullptr;
        RawImage* blink = nullptr;
        Animation* animation = nullptr;
        std::vector<ParticleEffect*> effects;
        // True when the world matrix changed (or could not be vouched for) this frame.
        bool moved(const Transform& t);
    };
    // In the order of each scene's object list, so that a frame walks them without a lookup;
    // when the list changes, the entries are found again by object.
    struct SceneParts {
        std::vector<const GameObject*> order;
        std::vector<std::unique_ptr<ObjectParts>> parts;
    };
    std::unordered_map<const Scene*, SceneParts> sceneParts;
    ObjectParts& partsOf(SceneParts& sp, const Scene& scene, std::size_t i, GameObject& o);
    Cached& shapeOf(Tracked& t);
    bool deriveKey(Tracked& t, const MeshRenderer& mr, const GameObject& o, const ObjectParts& op, double now,
                   bool sameMesh);
    std::vector<const Tracked*> lampOrder;  // last frame's lamps, to stream them only on change
    bool lampsChanged = true;

    // The far level of every cell stays on the GPU; the full level only while the camera is near.
    struct Cell {
        GpuMesh gpu[2];
        std::size_t triangles[2] = {0, 0};
        Vec3 centre;
        float radius = 0;
        // Set when a piece joins or leaves. Each level has its own flag because the full one may
        // wait until the camera comes near.
        bool dirty[2] = {true, true};
        // How many pieces lie here. place adds and leave subtracts, and updateCells removes the
        // cell once the count reaches zero.
        int pieces = 0;
    };
    std::map<long long, Cell> cells;

    struct GroundTile {
        GpuMesh gpu;
        Vec3 centre;
        float radius = 0;
        std::size_t triangles = 0;
    };
    std::vector<GroundTile> ground;
    // The scene the ground was built for. The name is compared as well as the pointer, because a
    // new scene can land at the address of an old one.
    const Scene* groundScene = nullptr;
    std::string groundSceneName;
    std::uint64_t frame = 0;

    const MeshData& shape(const std::string& key, const Source& src, int detail);
    Cached& cached(const std::string& key, const Source& src, const std::string& objectName);
    void place(Tracked& t, Source src);
    void leave(Tracked& t);
    void updateCells(Vec3 eye, bool haveEye);
    void rebuildCell(long long id, Cell& cell, int detail);
    void uploadShape(Cached& c, const std::string& key, const Source& src, int detail);
    void buildGround(const std::vector<Scene*>& scenes);

    // What one frame draws, gathered from the scenes.
    struct Dyn {
        Tracked* t;
        Cached* c;
    };
    struct Effect {
        std::string kind;
        Vec3 pos;
        double age;
    };
    struct HaloItem {
        Vec3 pos;
        Color color;
        float size;
        Vec3 facing;  // lamps shine ahead only
    };
    struct LampItem {
        Tracked* t;
        Vec3 pos, facing;
        bool lit;
    };
    struct Gathered {
        Camera* cam = nullptr;
        Light* sun = nullptr;
        Light* spot = nullptr;
        std::vector<Light*> points;
        const Atmosphere* atmo = nullptr;
        const Landform* land = nullptr;
        const Material* skyMat = nullptr;
        std::vector<Dyn> dynamic;
        std::vector<std::pair<Dyn, float>> seeThrough;  // with their opacity, drawn last
        std::vector<Effect> effects;
        std::vector<HaloItem> halos;
        std::vector<LampItem> lamps;
        std::vector<PackedVertex> lampVerts;
        bool lampsToSend = false;  // lampVerts holds a new stream for the GPU
    };
    // The camera's matrices, the light and air of the scene and the culling planes.
    struct View {
        Vec3 eye;
        Quat rot;
        Mat4 vp, invVp;
        Vec3 sunDir;
        Color sunColor;
        float sunIntensity = 1;
        Vec3 horizon, zenith, skyAmbient, groundAmbient;
        float fogStart = 0, fogEnd = 0, sunInSky = 1, cloudCover = 0, stars = 0, glow = 1;
        float pixelsAtOneMetre = 1;
        float farClip = 2000;
        Plane planes[6];
        // The sun's view over the ground near the camera, once the shadow pass has drawn it.
        Mat4 shadowVp;
        bool shadows = false;
        float shadowTexel = 0;
        bool visible(Vec3 c, float r) const;  // in front of the camera and short of the fog's end
    };

    // The frame's passes, in the order drawFrame() runs them.
    void drawFrame(Runtime& rt, int w, int h, const std::function<DeviceOverlay()>& overlay);
    void startSceneIfNew(Runtime& rt, const std::vector<Scene*>& scenes);
    Gathered gather(const std::vector<Scene*>& scenes, double now);
    void keepBatches(Gathered& g);
    void clearScreen(int w, int h, Color bg);
    View setUpView(const Gathered& g, int w, int h, Color bg);
    void shadowPass(const Gathered& g, View& v, int w, int h);
    void worldPass(const Gathered& g, const View& v);
    void horizonPass(const Gathered& g, const View& v);
    void skyPass(const Gathered& g, const View& v);
    void seeThroughPass(const Gathered& g, const View& v);
    void effectsPass(const Gathered& g, const View& v, double now);
    void uiPass(Runtime& rt, const std::function<DeviceOverlay()>& overlay);
};

// Builds a shape at most once per frame and level. The returned reference survives later
// insertions, because the map does not move its elements, but it ends when drawFrame clears
// frameShapes.
const MeshData& GlRenderer::Impl::shape(const std::string& key, const Source& src, int detail) {
    std::string k = key + (detail ? "#far" : "#full");
    auto it = frameShapes.find(k);
    if (it != frameShapes.end()) return it->second;
    return frameShapes.emplace(k, src.build(detail)).first->second;
}

GlRenderer::Impl::Cached& GlRenderer::Impl::cached(const std::string& key, const Source& src,
                                                   const std::string& objectName) {
    auto it = meshes.find(key);
    if (it != meshes.end()) return it->second;
    if (!meshKinds().find(src.kind) && warned.insert(src.kind).second)
        std::fprintf(stderr,
                     "renderer: unknown mesh kind \"%s\" on object \"%s\": drawn as a box (the known kinds are in "
                     "platform/render/EngineMeshes.h)\n",
                     src.kind.c_str(), objectName.c_str());
    // Built for its bounds and let go: the batches build it again when they need it.
    Cached c;
    MeshData data = src.build(0);
    Vec3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    for (auto& v : data.vertices) {
        mn = {std::min(mn.x, v.px), std::min(mn.y, v.py), std::min(mn.z, v.pz)};
        mx = {std::max(mx.x, v.px), std::max(mx.y, v.py), std::max(mx.z, v.pz)};
    }
    if (!data.vertices.empty()) {
        c.centre = (mn + mx) * 0.5f;
        c.radius = length(mx - mn) * 0.5f;
    }
    c.triangles[0] = data.triangles();
    if (src.kind == mesh::kLamp) c.lamp = std::move(data);
    return meshes.emplace(key, std::move(c)).first->second;
}

void GlRenderer::Impl::uploadShape(Cached& c, const std::string& key, const Source& src, int detail) {
    // An existing vertex array means this level was uploaded before. After a lost context the name
    // is 0, and the shape is uploaded afresh.
    if (c.gpu[detail].vao) return;
    std::vector<PackedVertex> v;
    // The vertices stay in the object's own space, since its matrix is passed as uModel when it is
    // drawn.
    packInto(v, shape(key, src, detail), Mat4{});
    upload(c.gpu[detail], v);
    c.triangles[detail] = v.size() / 3;
}

namespace {

constexpr int kStillFrames = 90;  // a moved object is drawn on its own until it rests this long
constexpr float kGroundTileSize = 1000;
constexpr float kTrackPieceLength = 120;
// The full level of a cell is built a little before it is drawn and let go well after.
constexpr float kBuildFullAhead = 100, kKeepFullBeyond = 250;

// The longest of the three axis columns of the matrix. A bounding sphere scaled by it still holds
// the shape when the axes are stretched unequally: with scales 1, 3 and 2 the radius is tripled.
float maxScale(const Mat4& m) {
    auto len = [&](int c) { return std::sqrt(m.m[c] * m.m[c] + m.m[c + 1] * m.m[c + 1] + m.m[c + 2] * m.m[c + 2]); };
    return std::max({len(0), len(4), len(8)});
}

// Works the bounds out afresh; the values passed in are overwritten, not extended.
void growBounds(const std::vector<PackedVertex>& v, Vec3& centre, float& radius) {
    Vec3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    for (const PackedVertex& p : v) {
        mn = {std::min(mn.x, p.px), std::min(mn.y, p.py), std::min(mn.z, p.pz)};
        mx = {std::max(mx.x, p.px), std::max(mx.y, p.py), std::max(mx.z, p.pz)};
    }
    centre = v.empty() ? Vec3{} : (mn + mx) * 0.5f;
    radius = v.empty() ? 0 : length(mx - mn) * 0.5f;
}

}  // namespace

// A resting renderer joins the cell of its centre; a track is cut into stretches, each in the
// cell of its own centre, so that no batch spans the whole line.
void GlRenderer::Impl::place(Tracked& t, Source src) {
    std::vector<Piece> pieces;
    if (src.kind == mesh::kRailLine && src.waypoints.size() > 2) {
        std::size_t from = 0;
        float run = 0, carry = 0;
        for (std::size_t i = 1; i < src.waypoints.size(); ++i) {
            // A stretch ends at the first waypoint that brings it to 120 m, or at the last one.
            // With waypoints every 50 m, a line of 350 m is cut into 150, 150 and 50 m.
            run += distance(src.waypoints[i - 1], src.waypoints[i]);
            if (run < kTrackPieceLength && i + 1 < src.waypoints.size()) continue;
            Piece p;
            p.key = t.key + "#" + std::to_string(pieces.size());
            p.src = {src.kind, src.size, src.materials, {}, src.name};
            // This stretch takes the phase left by the one before it, and the next line works out
            // the phase for its successor. The order matters: the sleepers keep their spacing
            // across a join only if the old value is stored first.
            p.src.sleeperPhase = carry;
            carry = sleeperCarry(src.waypoints, from, i, carry);
            // One waypoint more on each side, so that the joins mitre as in the whole line.
            p.src.leadIn = from > 0 ? 1 : 0;
            p.src.leadOut = i + 1 < src.waypoints.size() ? 1 : 0;
            // The copy runs from from - leadIn to i + leadOut, both included. For from = 3, i = 6
            // and a neighbour on each side it holds waypoints 2 to 7. They are world positions, so
            // the piece keeps the identity matrix.
            p.src.waypoints.assign(src.waypoints.begin() + static_cast<std::ptrdiff_t>(from - p.src.leadIn),
                                   src.waypoints.begin() + static_cast<std::ptrdiff_t>(i + p.src.leadOut) + 1);
            pieces.push_back(std::move(p));
            // The next stretch starts at the waypoint where this one ends, so no gap opens between
            // them.
            from = i;
            run = 0;
        }
    } else {
        Cached& c = cached(t.key, src, src.name);
        // The limit is 125 m. An unscaled shape of 200 by 10 by 200 has a radius of about 141.5
        // and is cut up, while a 100 m cube, with about 86.6, stays whole.
        if (c.radius * maxScale(t.m) > kCellSize * 0.5f) {
            // Any other shape larger than a cell (a cutting, a long bank): each cell it reaches
            // takes the triangles that fall in it.
            std::map<long long, std::pair<Vec3, Vec3>> bounds;
            const MeshData& d = shape(t.key, src, 0);
            for (std::size_t i = 0; i + 2 < d.vertices.size(); i += 3) {
                Vec3 a = t.m.point({d.vertices[i].px, d.vertices[i].py, d.vertices[i].pz});
                Vec3 b = t.m.point({d.vertices[i + 1].px, d.vertices[i + 1].py, d.vertices[i + 1].pz});
                Vec3 e = t.m.point({d.vertices[i + 2].px, d.vertices[i + 2].py, d.vertices[i + 2].pz});
                // Each box grows by whole triangles, so it may reach past the cell's edge; that
                // keeps overhanging triangles from being culled too early.
                auto& box =
                    bounds.try_emplace(cellOf((a + b + e) / 3), Vec3{1e30f, 1e30f, 1e30f}, Vec3{-1e30f, -1e30f, -1e30f})
                        .first->second;
                for (Vec3 q : {a, b, e}) {
                    box.first = {std::min(box.first.x, q.x), std::min(box.first.y, q.y), std::min(box.first.z, q.z)};
                    box.second = {std::max(box.second.x, q.x), std::max(box.second.y, q.y),
                                  std::max(box.second.z, q.z)};
                }
            }
            for (auto& [id, box] : bounds) {
                Piece p;
                // The shares keep the key of the whole shape, so when several cells are rebuilt in
                // one frame, shape() builds it once for them.
                p.key = t.key;
                p.src = src;
                p.m = t.m;
                p.cell = id;
                p.cut = true;
                p.centre = (box.first + box.second) * 0.5f;
                p.radius = length(box.second - box.first) * 0.5f;
                // The first access creates the cell. Both levels are marked, as the new triangles
                // are missing from either.
                Cell& cell = cells[id];
                cell.dirty[0] = cell.dirty[1] = true;
                ++cell.pieces;
                pieces.push_back(std::move(p));
            }
            t.pieces = std::move(pieces);
            // These pieces already have their cell and are counted there. Going on to the loop
            // below would count them a second time, in the cell of their centre.
            return;
        }
        Piece p;
        p.key = t.key;
        p.src = std::move(src);
        p.m = t.m;
        pieces.push_back(std::move(p));
    }
    for (Piece& p : pieces) {
        // A stretch of track gets its own entry for its bounds. The entry may be dropped later
        // without harm to the batch, because the piece carries its source and its bounds.
        Cached& c = cached(p.key, p.src, p.src.name);
        c.usedFrame = frame;
        p.centre = p.m.point(c.centre);
        p.radius = c.radius * maxScale(p.m);
        // A whole shape belongs to the cell of its centre even where it sticks out; rebuildCell
        // widens the cell's bounds to hold it.
        p.cell = cellOf(p.centre);
        Cell& cell = cells[p.cell];
        cell.dirty[0] = cell.dirty[1] = true;
        ++cell.pieces;
    }
    t.pieces = std::move(pieces);
}

// Undoes place: each piece gives back its count in the cell where it was added. It must run before
// place is called again for the same renderer, because place overwrites the list of pieces.
// Emptied cells remain until updateCells removes them.
void GlRenderer::Impl::leave(Tracked& t) {
    for (Piece& p : t.pieces) {
        Cell& cell = cells[p.cell];
        cell.dirty[0] = cell.dirty[1] = true;
        --cell.pieces;
    }
    t.pieces.clear();
}

// Collects the pieces of one cell from the tracked renderers and writes them into one buffer in
// world space. The bounds take in all of the cell's pieces, even those the far level leaves out,
// so the distance to the cell does not depend on the level being built.
void GlRenderer::Impl::rebuildCell(long long id, Cell& cell, int detail) {
    std::vector<const Piece*> todo;
    Vec3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    for (auto& [mr, t] : tracked)
        for (const Piece& p : t.pieces)
            if (p.cell == id) {
                todo.push_back(&p);
                mn = {std::min(mn.x, p.centre.x - p.radius), std::min(mn.y, p.centre.y - p.radius),
                      std::min(mn.z, p.centre.z - p.radius)};
                mx = {std::max(mx.x, p.centre.x + p.radius), std::max(mx.y, p.centre.y + p.radius),
                      std::max(mx.z, p.centre.z + p.radius)};
            }
    cell.centre = todo.empty() ? Vec3{} : (mn + mx) * 0.5f;
    cell.radius = todo.empty() ? 0 : length(mx - mn) * 0.5f;
    std::vector<PackedVertex> v;
    for (const Piece* p : todo) {
        if (detail == 1 && p->radius < kFarMinRadius) continue;  // small props stay near
        // A cut shape goes through shape(), because its other cells may ask for it in the same
        // frame. A whole piece belongs to this cell alone, so it is built on the spot and its
        // memory freed straight after packing.
        if (p->cut)
            splitByCell(shape(p->key, p->src, detail), p->m, kCellSize,
                        [&](long long c) { return c == id ? &v : nullptr; });
        else
            packInto(v, p->src.build(detail), p->m);
    }
    // With nothing to draw at this level the buffers are given back, and the zero count makes
    // drawFrame pass over it.
    if (v.empty())
        cell.gpu[detail].release();
    else
        upload(cell.gpu[detail], v);
    cell.triangles[detail] = v.size() / 3;
    cell.dirty[detail] = false;
}

// Brings the cells up to date after renderers have joined or left, and keeps full detail on the
// GPU just around the camera. It has to run after the gathering, which sets the flags and counts,
// and before the draw loop, which relies on the bounds.
void GlRenderer::Impl::updateCells(Vec3 eye, bool haveEye) {
    bool rebuilt = false;
    for (auto it = cells.begin(); it != cells.end();) {
        Cell& cell = it->second;
        if (cell.pieces <= 0) {
            for (GpuMesh& g : cell.gpu) g.release();
            it = cells.erase(it);
            continue;
        }
        // The far level comes first and is built at any distance. A new cell gets its centre and
        // radius from this rebuild, and the next line needs them.
        if (cell.dirty[1]) rebuildCell(it->first, cell, 1), rebuilt = true;
        // The distance to the edge of the sphere, negative when the eye is inside. Without a
        // camera it is huge, so no full level is built and existing ones are let go.
        float gap = haveEye ? distance(cell.centre, eye) - cell.radius : 1e30f;
        // Full detail is built within 400 m and freed beyond 550 m. A cell at 450 m keeps what it
        // has, so a camera moving back and forth around one limit does not rebuild it again and
        // again.
        if (gap < kFullDetailDistance + kBuildFullAhead) {
            if (cell.dirty[0] || !cell.gpu[0].vao) rebuildCell(it->first, cell, 0), rebuilt = true;
        } else if (gap > kFullDetailDistance + kKeepFullBeyond && cell.gpu[0].vao) {
            cell.gpu[0].release();
            cell.triangles[0] = 0;
            // Marked as missing, so that the full level is built again when the camera comes back.
            cell.dirty[0] = true;
        }
        ++it;
    }
#if defined(__GLIBC__)
    // The shapes built for a batch are let go at once; hand their memory back to the system
    // instead of keeping it for the next rebuild a few hundred metres on.
    if (rebuilt) malloc_trim(0);
#else
    (void)rebuilt;
#endif
}

void GlRenderer::Impl::buildGround(const std::vector<Scene*>& scenes) {
    // The old tiles must give up their GL names before the list is cleared, since GpuMesh has no
    // destructor to do it.
    for (GroundTile& t : ground) t.gpu.release();
    ground.clear();
    Terrain::Input in = Terrain::gather(scenes);
    // Gathers the points and the line waypoints into one list, used below to find the tiles near a
    // track.
    std::vector<Vec3> track = in.points;
    for (const auto& line : in.lines) track.insert(track.end(), line.begin(), line.end());
    // In tiles, so that only those in view are drawn; the land's own mesh goes before the upload.
    std::map<long long, std::vector<PackedVertex>> tiles;
    {
        Terrain land = Terrain::build(in);
        // The target returns a list for any id, so no triangle is dropped. A std::map keeps its
        // lists in place, so the pointer splitByCell holds stays good while new tiles are added.
        splitByCell(land.mesh(), Mat4{}, kGroundTileSize, [&](long long id) { return &tiles[id]; });
    }
    if (tiles.empty()) return;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    // Tiles farther from every track than the fog reaches are never seen: the camera stays by the line.
    const float reach = 1500;
    for (auto& [id, v] : tiles) {
        Vec3 c;
        float r = 0;
        growBounds(v, c, r);
        // A scene without any track keeps the whole of its ground.
        bool seen = track.empty();
        // The distance is measured on the ground plane, from a track point to the tile's sphere.
        // The reach of 1500 m lies beyond the 1400 m at which the default fog closes.
        for (Vec3 q : track)
            if (std::hypot(q.x - c.x, q.z - c.z) < reach + r) {
                seen = true;
                break;
            }
        if (!seen) continue;
        GroundTile t;
        upload(t.gpu, v);
        t.triangles = v.size() / 3;
        growBounds(v, t.centre, t.radius);
        ground.push_back(t);
        // Swapping with an empty vector frees the tile's memory at once; clear() would keep it
        // allocated until the function ends.
        std::vector<PackedVertex>().swap(v);
    }
}

// ---------------------------------------------------------------------------
// The frame

// The frame, pass by pass: gather what the scenes hold, keep the batches up to date, clear,
// then the world (moving objects, batches, ground, lamps), the sky, see-through shapes,
// effects, and the UI with the device overlays on top.
void GlRenderer::Impl::drawFrame(Runtime& rt, int w, int h, const std::function<DeviceOverlay()>& overlay) {
    ++frame;
    stats = {};
    quality = rt.quality();
    keepShadowMap(quality.shadows() ? (quality.level == render::QualityLevel::High ? 2048 : 1024) : 1);
    std::vector<Scene*> scenes;
    if (rt.activeScene()) scenes.push_back(rt.activeScene());
    scenes.push_back(&rt.persistentScene());
    const double now = rt.time().time;

    startSceneIfNew(rt, scenes);
    Gathered g = gather(scenes, now);
    keepBatches(g);
    Color bg = g.cam ? g.cam->background : Color{0.08f, 0.1f, 0.14f, 1};
    clearScreen(w, h, bg);
    if (g.cam && w > 0 && h > 0) {
        View v = setUpView(g, w, h, bg);
        if (quality.shadows() && (!g.sun || g.sun->castsShadows)) shadowPass(g, v, w, h);
        worldPass(g, v);
        horizonPass(g, v);
        skyPass(g, v);
        seeThroughPass(g, v);
        effectsPass(g, v, now);
    }
    frameShapes.clear();
    uiPass(rt, overlay);
}

// A new scene: its ground, and nothing kept of the last scene's shapes and batches.
void GlRenderer::Impl::startSceneIfNew(Runtime& rt, const std::vector<Scene*>& scenes) {
    // Name boards lettered while their script's face was still on its way: once it is here,
    // everything is made again, with the lettering.
    if (letteringIncomplete()) {
        font.retryFetches();
        if (!font.fetching()) {
            clearLetteringIncomplete();
            groundScene = nullptr;
        }
    }
    if (scenes[0] != groundScene || (rt.activeScene() && rt.activeScene()->name() != groundSceneName)) {
        groundScene = scenes[0];
        groundSceneName = rt.activeScene() ? rt.activeScene()->name() : "";
        buildGround(scenes);
        for (auto& [id, c] : cells)
            for (GpuMesh& g : c.gpu) g.release();
        cells.clear();
        tracked.clear();
        ++trackedEpoch;
        for (auto& [k, c] : meshes)
            for (GpuMesh& g : c.gpu) g.release();
        meshes.clear();
        ++meshesEpoch;
        sceneParts.clear();
        lampOrder.clear();
        ringLand = nullptr;
        lampsChanged = true;
    }
}

bool GlRenderer::Impl::ObjectParts::moved(const Transform& t) {
    const Transform* p = t.parent();
    // Only an object at the top or one below it is vouched for by its own and its parent's
    // placement; deeper ones are worked out each frame.
    bool same = vouched && p == parent && t.localPosition == position && t.localRotation == rotation &&
                t.localScale == scale &&
                (!p || (!p->parent() && p->localPosition == parentPosition && p->localRotation == parentRotation &&
                        p->localScale == parentScale));
    if (same) return false;
    Mat4 m = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
    bool changed = !placed || !sameMatrix(m, matrix);
    matrix = m;
    placed = true;
    parent = p;
    position = t.localPosition, rotation = t.localRotation, scale = t.localScale;
    if (p) parentPosition = p->localPosition, parentRotation = p->localRotation, parentScale = p->localScale;
    vouched = !(p && p->parent());
    return changed;
}

GlRenderer::Impl::ObjectParts& GlRenderer::Impl::partsOf(SceneParts& sp, const Scene& scene, std::size_t i,
                                                         GameObject& o) {
    if (i >= sp.order.size() || sp.order[i] != &o) {
        // The list changed from here on: keep what is known of the objects still in it.
        std::unordered_map<const GameObject*, std::unique_ptr<ObjectParts>> known;
        for (std::size_t k = i; k < sp.order.size(); ++k) known[sp.order[k]] = std::move(sp.parts[k]);
        sp.order.resize(i);
        sp.parts.resize(i);
        // Everything from i on is filled again, in the scene's order, as the walk reaches it.
        const auto& objects = scene.objects();
        for (std::size_t k = i; k < objects.size(); ++k) {
            const GameObject* obj = objects[k].get();
            auto it = known.find(obj);
            sp.order.push_back(obj);
            sp.parts.push_back(it != known.end() && it->second ? std::move(it->second)
                                                               : std::make_unique<ObjectParts>());
        }
    }
    ObjectParts& p = *sp.parts[i];
    // The same object (its shared owner, compared without touching it) with the same components.
    const std::shared_ptr<GameObject>& held = scene.objects()[i];
    bool sameOwner = !p.owner.owner_before(held) && !held.owner_before(p.owner);
    if (p.components == o.componentCount() && sameOwner) return p;
    // New, or a component was added (or another object now lives at this address).
    p = {};
    p.owner = o.weak();
    p.components = o.componentCount();
    p.camera = o.getComponent<Camera>();
    p.lights = o.getComponents<Light>();
    p.atmosphere = o.getComponent<Atmosphere>();
    p.landform = o.getComponent<Landform>();
    p.halo = o.getComponent<Halo>();
    p.blink = o.getComponent<RawImage>();
    p.animation = o.getComponent<Animation>();
    p.effects = o.getComponents<ParticleEffect>();
    p.renderers = o.getComponents<MeshRenderer>();
    p.any = p.camera || !p.lights.empty() || p.atmosphere || p.landform || p.halo || !p.effects.empty() ||
            !p.renderers.empty();
    return p;
}

GlRenderer::Impl::Cached& GlRenderer::Impl::shapeOf(Tracked& t) {
    if (!t.shape || t.shapeEpoch != meshesEpoch) {
        t.shape = &cached(t.key, t.src, t.src.name);
        t.shapeEpoch = meshesEpoch;
        t.shape->usedFrame = frame;
    }
    // Marked in use now and then: the sweep lets a shape go only after 600 frames unused.
    if ((frame & 31) == 0) t.shape->usedFrame = frame;
    return *t.shape;
}

// The key that identical shapes share, remade only when what it is made from changed since
// the last frame. True when it changed.
bool GlRenderer::Impl::deriveKey(Tracked& t, const MeshRenderer& mr, const GameObject& o, const ObjectParts& op,
                                 double now, bool sameMesh) {
    bool same = sameMesh && t.derived && t.size == mr.size && t.materials == mr.version() &&
                (!t.named || t.src.name == o.name());
    if (!same) {
        t.rail = mr.mesh == mesh::kRailLine;
        t.figure = mr.mesh == mesh::kFigure;
        const MeshKind* kind = meshKinds().find(mr.mesh);
        t.named = kind && kind->namedByObject;
    }
    const bool rail = t.rail, figure = t.figure;
    std::vector<Vec3> waypoints;
    if (rail) {
        const auto& children = o.transform().children();
        waypoints.reserve(children.size());
        for (Transform* c : children) waypoints.push_back(c->position());
        same = same && waypoints == t.src.waypoints;
    }
    std::string clip;
    float phase = 0;
    if (figure) {
        // A figure takes the pose of its clip, in steps of 1/16 of the clip's cycle; a
        // still pose keeps one mesh and so joins the static batches.
        Animation* anim = op.animation;
        clip = anim && anim->enabled && !anim->current().empty() ? anim->current() : "idle";
        if (float cycle = figureCycle(clip); cycle > 0 && anim) {
            double ph = std::fmod((now - anim->startedAt()) / cycle, 1.0);
            phase = std::floor(static_cast<float>(ph) * 16) / 16;
        }
        same = same && clip == t.src.clip && phase == t.src.phase;
    }
    if (same) return false;
    t.derived = true;
    t.mesh = mr.mesh;
    t.size = mr.size;
    t.materials = mr.version();
    t.src = Source{mr.mesh, mr.size, mr.materials(), std::move(waypoints), o.name()};
    t.src.clip = std::move(clip);
    t.src.phase = phase;
    t.shape = nullptr;
    std::string previous = std::move(t.key);
    std::string key = meshKey(mr, o);
    if (rail) {
        char buf[64];
        float sx = 0, sz = 0;
        for (Vec3 p : t.src.waypoints) sx += p.x * 1.3f + p.y, sz += p.z * 0.7f + p.y;
        std::snprintf(buf, sizeof buf, "|rail%p|%zu|%.3f|%.3f", static_cast<const void*>(&mr), t.src.waypoints.size(),
                      sx, sz);
        key += buf;
    }
    if (figure) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "|%.4f", t.src.phase);
        key += "|" + t.src.clip + buf;
    }
    t.key = std::move(key);
    return t.key != previous;  // made again to the same key: the shape is the same
}

// The camera, lights, the sky, renderers, halos, effects; a resting renderer joins its
// batch here, a moving one is listed to be drawn on its own.
GlRenderer::Impl::Gathered GlRenderer::Impl::gather(const std::vector<Scene*>& scenes, double now) {
    Gathered g;
    for (Scene* s : scenes) {
        SceneParts& sp = sceneParts[s];
        sp.order.resize(std::min(sp.order.size(), s->objects().size()));
        sp.parts.resize(sp.order.size());
        for (std::size_t i = 0; i < s->objects().size(); ++i) {
            GameObject& o = *s->objects()[i];
            ObjectParts& op = partsOf(sp, *s, i, o);
            if (!op.any || o.isDestroyed() || !o.activeInHierarchy()) continue;
            if (Camera* c = op.camera; c && c->enabled && (!g.cam || c->depth >= g.cam->depth)) g.cam = c;
            for (Light* l : op.lights) {
                if (!l->enabled) continue;
                if (l->kind == Light::Kind::Directional && !g.sun) g.sun = l;
                // The strongest beam wins (a night head light over the tunnel lamp).
                if (l->kind == Light::Kind::Spot &&
                    (!g.spot || l->range * l->intensity > g.spot->range * g.spot->intensity))
                    g.spot = l;
                if (l->kind == Light::Kind::Point) g.points.push_back(l);
            }
            if (op.atmosphere && op.atmosphere->enabled && !g.atmo) g.atmo = op.atmosphere;
            if (op.landform && op.landform->enabled && !g.land) g.land = op.landform;
            Halo* halo = op.halo;
            // A raw image on a lamp is its blink switch (Image_Open_Close hides and shows it).
            bool blinkOn = !op.blink || op.blink->enabled;
            if (halo && halo->enabled && blinkOn)
                g.halos.push_back({o.transform().position(), halo->color, halo->size, o.transform().forward()});
            for (ParticleEffect* p : op.effects)
                if (p->enabled && p->isPlaying())
                    g.effects.push_back({p->kind, o.transform().position(), now - p->startedAt()});
            if (op.renderers.empty()) continue;
            const bool isGround = o.name() == std::string_view(mesh::kGroundObject);
            Transform& t = o.transform();
            const bool moved = op.moved(t);
            const Mat4& objectMatrix = op.matrix;
            if (op.tracksEpoch != trackedEpoch)
                op.tracks.assign(op.renderers.size(), nullptr), op.tracksEpoch = trackedEpoch;
            for (std::size_t j = 0; j < op.renderers.size(); ++j) {
                MeshRenderer* mr = op.renderers[j];
                if (!mr->enabled) continue;
                Tracked* known = op.tracks[j];
                // Last frame's sorting holds while the mesh is the same (one comparison, not five).
                bool sameMesh = known && known->derived && known->mesh == mr->mesh;
                if (!sameMesh) {
                    if (isGround && mr->mesh == mesh::kBox) continue;  // drawn as the terrain
                    if (mr->mesh == mesh::kSky) {
                        g.skyMat = mr->material(0);
                        continue;
                    }
                }
                bool fresh = false, lookedUp = false;
                if (!known) {
                    auto [it, added] = tracked.try_emplace(mr);
                    known = op.tracks[j] = &it->second;
                    fresh = added;
                    lookedUp = true;
                    sameMesh = known->derived && known->mesh == mr->mesh;
                }
                Tracked& tr = *known;
                if (tr.seen == frame) continue;  // one renderer, reached twice
                const bool lamp = sameMesh ? tr.role == Role::Lamp : mr->mesh == mesh::kLamp;
                const Role role = lamp ? Role::Lamp : mr->opacity < 1 ? Role::SeeThrough : Role::Opaque;
                // An entry kept with the object's parts is this object's; one found by address
                // may be left from an object that lived there before.
                const bool newOwner = lookedUp && (tr.ownerObj != &o || tr.owner.expired());
                if (!fresh && (role != tr.role || newOwner)) {
                    // Another use of the same renderer (or a new one at its address): start over.
                    leave(tr);
                    tr = Tracked{};
                    fresh = true;
                }
                ++trackedSeen;
                tr.role = role;
                tr.seen = frame;
                if (newOwner) tr.owner = o.weak(), tr.ownerObj = &o;
                const bool keyChanged = deriveKey(tr, *mr, o, op, now, sameMesh);
                if (role == Role::Lamp) {
                    // Lamps glow while lit (a disabled halo means the lamp is dark this blink).
                    bool lit = (!halo || halo->enabled) && blinkOn;
                    Cached& c = shapeOf(tr);
                    if (keyChanged || fresh || moved) {
                        tr.m = objectMatrix;
                        tr.lampVerts.clear();
                        packInto(tr.lampVerts, c.lamp, tr.m);
                        tr.lampGlowing = true;
                        lampsChanged = true;
                    }
                    g.lamps.push_back({&tr, t.position(), t.forward(), lit});
                    continue;
                }
                if (role == Role::SeeThrough) {
                    tr.m = objectMatrix;
                    g.seeThrough.push_back({{&tr, &shapeOf(tr)}, std::max(0.0f, mr->opacity)});
                    continue;
                }
                const bool track = tr.rail;
                // A whole track is only ever built in stretches, unless it moves.
                if (!track) shapeOf(tr);
                bool changed = fresh || keyChanged || (!track && moved);
                Mat4 m = track ? Mat4{} : objectMatrix;
                bool rested = false;
                if (changed && !fresh) {
                    leave(tr);
                    tr.isStatic = false;
                    tr.still = 0;
                } else if (!fresh && !tr.isStatic && ++tr.still >= kStillFrames) {
                    rested = true;
                }
                if (changed || fresh) tr.m = m;
                if (fresh || rested) {
                    tr.isStatic = true;
                    place(tr, tr.src);
                } else if (!tr.isStatic) {
                    g.dynamic.push_back({&tr, &shapeOf(tr)});
                }
            }
        }
    }
    return g;
}

// Renderers gone since the last frame leave their batch, the cells near the camera get their
// full detail, this frame's lamps are streamed, and shapes unused for a while are let go.
void GlRenderer::Impl::keepBatches(Gathered& g) {
    Camera* cam = g.cam;
    // Renderers gone since the last frame leave their batch.
    if (trackedSeen != tracked.size()) {
        for (auto it = tracked.begin(); it != tracked.end();) {
            if (it->second.seen != frame) {
                leave(it->second);
                it = tracked.erase(it);
            } else {
                ++it;
            }
        }
        ++trackedEpoch;
    }
    trackedSeen = 0;
    updateCells(cam ? cam->transform().position() : Vec3{}, cam != nullptr);
    // A lens glows towards the line it faces; from behind it is the dark back of the lamp.
    // Each lamp keeps its triangles in the world; the stream is sent again only when one of
    // them moved, blinked or turned, or the set of lamps changed.
    Vec3 viewer = cam ? cam->transform().position() : Vec3{};
    bool sameOrder = g.lamps.size() == lampOrder.size();
    for (std::size_t i = 0; i < g.lamps.size(); ++i) {
        const LampItem& l = g.lamps[i];
        Tracked& t = *l.t;
        bool glowing = l.lit && (!cam || dot(l.facing, viewer - l.pos) > 0);
        if (glowing != t.lampGlowing) {
            t.lampVerts.clear();
            packInto(t.lampVerts, shapeOf(t).lamp, t.m);
            if (!glowing)
                for (PackedVertex& v : t.lampVerts)
                    if (v.glow > 127) v.r /= 4, v.g /= 4, v.b /= 4, v.glow = 77;
            t.lampGlowing = glowing;
            lampsChanged = true;
        }
        if (sameOrder && lampOrder[i] != &t) sameOrder = false;
    }
    if (lampsChanged || !sameOrder) {
        lampOrder.clear();
        for (const LampItem& l : g.lamps) {
            lampOrder.push_back(l.t);
            g.lampVerts.insert(g.lampVerts.end(), l.t->lampVerts.begin(), l.t->lampVerts.end());
        }
        g.lampsToSend = true;  // lampsChanged is cleared once the stream is sent
    }
    // Meshes unused for a while are dropped (their data lives on in the batches).
    if (frame % 600 == 0) {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.usedFrame > 600) {
                for (GpuMesh& gm : it->second.gpu) gm.release();
                it = meshes.erase(it);
                ++meshesEpoch;
            } else {
                ++it;
            }
        }
    }
}

void GlRenderer::Impl::clearScreen(int w, int h, Color bg) {
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GlRenderer::Impl::View::visible(Vec3 c, float r) const {
    if (distance(c, eye) - r > fogEnd) return false;
    for (auto& p : planes) {
        float l = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if ((p.a * c.x + p.b * c.y + p.c * c.z + p.d) / l < -r) return false;
    }
    return true;
}

// The camera's matrices and the light and air of the scene (its Atmosphere, or rain and the
// defaults), and the culling planes.
GlRenderer::Impl::View GlRenderer::Impl::setUpView(const Gathered& g, int w, int h, Color bg) {
    Camera* cam = g.cam;
    Transform& ct = cam->transform();
    Vec3 eye = ct.position();
    Quat rot = ct.rotation();
    float aspect = static_cast<float>(w) / static_cast<float>(h);
    // The quality level shortens the view: fog and far plane come nearer together.
    const float reach = quality.drawDistanceScale();
    const float farClip = std::max(cam->nearClip + 1, cam->farClip * reach);
    Mat4 proj = Mat4::perspective(cam->fieldOfView, aspect, std::max(0.05f, cam->nearClip), farClip);
    Mat4 view = Mat4::view(eye, rot);
    Mat4 vp = proj * view;
    Mat4 invVp = vp.inverse();
    bool raining = false;
    for (auto& e : g.effects) raining = raining || e.kind == "rain";

    Vec3 sunDir = g.sun ? -g.sun->transform().forward() : normalize(Vec3{-0.35f, 0.8f, -0.45f});
    if (sunDir.y < 0.05f) sunDir.y = 0.05f, sunDir = normalize(sunDir);
    Color sc = g.sun ? g.sun->color : Color{1.0f, 0.95f, 0.85f, 1};
    float si = (g.sun ? g.sun->intensity : 1.0f) * (raining ? 0.45f : 0.85f);
    Vec3 horizon{bg.r, bg.g, bg.b};
    Color zc = g.skyMat && !(g.skyMat->color == Color{1, 1, 1, 1}) ? g.skyMat->color : Color{0.22f, 0.45f, 0.82f, 1};
    Vec3 zenith{zc.r, zc.g, zc.b};
    if (raining) {
        horizon = horizon * 0.45f + Vec3{0.3f, 0.32f, 0.35f};
        zenith = zenith * 0.3f + Vec3{0.3f, 0.32f, 0.36f};
    }
    float fogEnd = std::min(farClip, raining ? 450.0f : 1400.0f);
    float fogStart = raining ? 30.0f : 160.0f;
    Vec3 skyAmbient{0.42f + horizon.x * 0.15f, 0.46f + horizon.y * 0.15f, 0.52f + horizon.z * 0.15f};
    Vec3 groundAmbient{0.30f, 0.28f, 0.24f};
    float sunInSky = raining ? 0.2f : 1.0f, cloudCover = raining ? 1.0f : 0.25f, stars = 0, glow = 1.25f;
    if (const Atmosphere* atmo = g.atmo) {
        // The scene says how its air looks (the level's time of day and weather).
        auto v3 = [](Color c) { return Vec3{c.r, c.g, c.b}; };
        horizon = v3(atmo->horizon);
        zenith = v3(atmo->zenith);
        si = (g.sun ? g.sun->intensity : 1.0f) * atmo->sunStrength;
        skyAmbient = v3(atmo->skyAmbient);
        groundAmbient = v3(atmo->groundAmbient);
        fogStart = atmo->fogStart;
        fogEnd = std::min(farClip, std::max(atmo->fogEnd, atmo->fogStart + 1));
        sunInSky = atmo->sunInSky;
        cloudCover = atmo->cloudCover;
        stars = atmo->stars;
        glow = atmo->glow;
    }

    fogStart *= reach;
    fogEnd = std::min(farClip, std::max(fogEnd * reach, fogStart + 1));

    View v;
    v.farClip = farClip;
    v.eye = eye;
    v.rot = rot;
    v.vp = vp;
    v.invVp = invVp;
    v.sunDir = sunDir;
    v.sunColor = sc;
    v.sunIntensity = si;
    v.horizon = horizon;
    v.zenith = zenith;
    v.skyAmbient = skyAmbient;
    v.groundAmbient = groundAmbient;
    v.fogStart = fogStart;
    v.fogEnd = fogEnd;
    v.sunInSky = sunInSky;
    v.cloudCover = cloudCover;
    v.stars = stars;
    v.glow = glow;
    v.pixelsAtOneMetre = static_cast<float>(h) / (2 * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad));
    // Culling planes from the view-projection matrix.
    const float* a = vp.m;
    auto row = [&](int r) { return std::array<float, 4>{a[r], a[4 + r], a[8 + r], a[12 + r]}; };
    auto r3 = row(3);
    for (int i = 0; i < 3; ++i) {
        auto ri = row(i);
        v.planes[i * 2] = {r3[0] + ri[0], r3[1] + ri[1], r3[2] + ri[2], r3[3] + ri[3]};
        v.planes[i * 2 + 1] = {r3[0] - ri[0], r3[1] - ri[1], r3[2] - ri[2], r3[3] - ri[3]};
    }

    return v;
}

void GlRenderer::Impl::keepShadowMap(int size) {
    if (size == shadowSize && shadowTex) return;
    if (!shadowTex) glGenTextures(1, &shadowTex);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    // A 24-bit depth texture compared in the sampler: what GLES 3 and WebGL2 both filter.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT);  // a map never drawn shades nothing
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize = size;
}

namespace {

// How far around the camera's near view the sun's map reaches, and how deep it looks.
constexpr float kShadowReach = 70, kShadowAhead = 45, kShadowDepth = 400;

}  // namespace

// The sun's depth map over the ground the camera looks at nearest: moving objects and the
// batches that reach into it cast; the ground only receives.
void GlRenderer::Impl::shadowPass(const Gathered& g, View& v, int w, int h) {
    if (v.sunDir.y < 0.06f || !shadowFbo) return;  // a sun on the horizon casts no useful shadow
    Vec3 fwd = v.rot * Vec3{0, 0, 1};
    Vec3 flat = length(Vec3{fwd.x, 0, fwd.z}) > 1e-3f ? normalize(Vec3{fwd.x, 0, fwd.z}) : Vec3{0, 0, 1};
    Vec3 centre = v.eye + flat * kShadowAhead;
    Vec3 f = -v.sunDir;
    Vec3 r = normalize(cross(std::fabs(f.y) > 0.99f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}, f));
    Vec3 u = cross(f, r);
    // The centre in steps of one texel, so that the map does not crawl as the camera moves.
    float texel = 2 * kShadowReach / static_cast<float>(shadowSize);
    float cr = std::floor(dot(centre, r) / texel) * texel, cu = std::floor(dot(centre, u) / texel) * texel;
    float cf = dot(centre, f);
    Mat4 m;
    const float R = kShadowReach, D = kShadowDepth;
    m.m[0] = r.x / R, m.m[4] = r.y / R, m.m[8] = r.z / R, m.m[12] = -cr / R;
    m.m[1] = u.x / R, m.m[5] = u.y / R, m.m[9] = u.z / R, m.m[13] = -cu / R;
    m.m[2] = f.x / D, m.m[6] = f.y / D, m.m[10] = f.z / D, m.m[14] = -cf / D;
    m.m[3] = 0, m.m[7] = 0, m.m[11] = 0, m.m[15] = 1;
    auto inMap = [&](Vec3 c, float rad) {
        Vec3 q = m.point(c);
        float k = rad / R;
        return std::fabs(q.x) < 1 + k && std::fabs(q.y) < 1 + k && std::fabs(q.z) < 1 + rad / D;
    };

    const int callsBefore = stats.drawCalls;
    const std::size_t trianglesBefore = stats.triangles;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depthProg);
    glUniformMatrix4fv(glGetUniformLocation(depthProg, "uViewProj"), 1, GL_FALSE, m.m);
    GLint uModel = glGetUniformLocation(depthProg, "uModel");
    for (const Dyn& d : g.dynamic) {
        Cached& c = *d.c;
        const Mat4& dm = d.t->m;
        if (!c.triangles[0] || !inMap(dm.point(c.centre), c.radius * maxScale(dm))) continue;
        uploadShape(c, d.t->key, d.t->src, 0);
        if (!c.gpu[0].count) continue;
        glUniformMatrix4fv(uModel, 1, GL_FALSE, dm.m);
        glBindVertexArray(c.gpu[0].vao);
        glDrawArrays(GL_TRIANGLES, 0, c.gpu[0].count);
        ++stats.drawCalls;
        stats.triangles += c.triangles[0];
    }
    Mat4 identity;
    glUniformMatrix4fv(uModel, 1, GL_FALSE, identity.m);
    for (auto& [id, cell] : cells) {
        if (!inMap(cell.centre, cell.radius)) continue;
        // Small props are only in the full level; a cell not yet built near casts its far one.
        int detail = cell.gpu[0].count ? 0 : 1;
        if (!cell.gpu[detail].count) continue;
        glBindVertexArray(cell.gpu[detail].vao);
        glDrawArrays(GL_TRIANGLES, 0, cell.gpu[detail].count);
        ++stats.drawCalls;
        stats.triangles += cell.triangles[detail];
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats.shadowDrawCalls = stats.drawCalls - callsBefore;
    stats.shadowTriangles = stats.triangles - trianglesBefore;
    // Back to the window's own framebuffer (asking GL which was bound would wait on the driver).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    v.shadowVp = m;
    v.shadows = true;
    v.shadowTexel = 1.0f / static_cast<float>(shadowSize);
}

// Moving objects, then the batches from near to far, then the ground, then the lamps: the
// opaque world, lit by the sun, the sky, the nearest point lights and the strongest beam.
void GlRenderer::Impl::worldPass(const Gathered& g, const View& v) {
    const Vec3& eye = v.eye;
    const Mat4& vp = v.vp;
    const Vec3& sunDir = v.sunDir;
    const Color& sc = v.sunColor;
    const float si = v.sunIntensity;
    const Vec3& horizon = v.horizon;
    const Vec3& skyAmbient = v.skyAmbient;
    const Vec3& groundAmbient = v.groundAmbient;
    const float fogStart = v.fogStart, fogEnd = v.fogEnd, glow = v.glow;
    const float pixelsAtOneMetre = v.pixelsAtOneMetre;
    const std::vector<Light*>& points = g.points;
    Light* spot = g.spot;
    auto visible = [&v](Vec3 c, float r) { return v.visible(c, r); };
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUseProgram(world);
    auto U = [&](const char* n) { return glGetUniformLocation(world, n); };
    glUniformMatrix4fv(U("uViewProj"), 1, GL_FALSE, vp.m);
    glUniform3f(U("uEye"), eye.x, eye.y, eye.z);
    glUniform3f(U("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(U("uSunColor"), sc.r * si, sc.g * si, sc.b * si);
    glUniform3f(U("uSkyAmbient"), skyAmbient.x, skyAmbient.y, skyAmbient.z);
    glUniform3f(U("uGroundAmbient"), groundAmbient.x, groundAmbient.y, groundAmbient.z);
    glUniform3f(U("uFogColor"), horizon.x, horizon.y, horizon.z);
    glUniform2f(U("uFog"), fogStart, fogEnd);
    glUniform1f(U("uGlow"), glow);
    glUniform1f(U("uAlpha"), 1.0f);
    // Shadows fade with the sun's strength: none to speak of under the moon or thick cloud.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(U("uShadowMap"), 1);
    glUniform1f(U("uShadowOn"), v.shadows ? std::clamp(si * 1.4f, 0.0f, 1.0f) : 0.0f);
    glUniform1f(U("uShadowTexel"), v.shadowTexel);
    glUniformMatrix4fv(U("uShadowVP"), 1, GL_FALSE, v.shadowVp.m);
    {
        // The lamps nearest the eye light what is around them (station lamps at night).
        std::vector<std::pair<float, Light*>> near;
        for (Light* l : points) {
            float d = distance(l->transform().position(), eye) - l->range;
            if (d < fogEnd) near.push_back({d, l});
        }
        std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        if (near.size() > 8) near.resize(8);
        float pos[32] = {}, col[24] = {};
        for (std::size_t i = 0; i < near.size(); ++i) {
            Light* l = near[i].second;
            Vec3 p = l->transform().position();
            pos[i * 4] = p.x, pos[i * 4 + 1] = p.y, pos[i * 4 + 2] = p.z, pos[i * 4 + 3] = l->range;
            col[i * 3] = l->color.r * l->intensity, col[i * 3 + 1] = l->color.g * l->intensity,
                    col[i * 3 + 2] = l->color.b * l->intensity;
        }
        glUniform1i(U("uPoints"), static_cast<GLint>(near.size()));
        if (!near.empty()) {
            glUniform4fv(U("uPointPos"), static_cast<GLsizei>(near.size()), pos);
            glUniform3fv(U("uPointColor"), static_cast<GLsizei>(near.size()), col);
        }
    }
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

    // Nearest first, so that the depth test spares the pixels they cover (the cab, the train):
    // moving objects, then the batches from near to far, then the ground, then the sky.
    // A moving object smaller than two pixels on the screen (a figure on a far platform)
    // is not worth its draw call.
    for (auto& d : g.dynamic) {
        Cached& c = *d.c;
        const Mat4& m = d.t->m;
        Vec3 centre = m.point(c.centre);
        float radius = c.radius * maxScale(m);
        if (!c.triangles[0] || !visible(centre, radius)) continue;
        const float away = distance(centre, eye);
        if (away > 1 && radius * 2 * pixelsAtOneMetre < 2 * away) continue;
        int detail = detailFor(distance(centre, eye) - radius);
        uploadShape(c, d.t->key, d.t->src, detail);
        if (!c.gpu[detail].count) continue;
        glUniformMatrix4fv(uModel, 1, GL_FALSE, m.m);
        glBindVertexArray(c.gpu[detail].vao);
        glDrawArrays(GL_TRIANGLES, 0, c.gpu[detail].count);
        ++stats.drawCalls;
        stats.triangles += c.triangles[detail];
        ++stats.dynamicObjects;
    }
    glUniformMatrix4fv(uModel, 1, GL_FALSE, identity.m);
    // Each batch in the detail its distance asks for; none behind the camera or past the fog.
    std::vector<std::pair<float, Cell*>> order;
    for (auto& [id, cell] : cells)
        if (visible(cell.centre, cell.radius)) order.push_back({distance(cell.centre, eye) - cell.radius, &cell});
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [gap, cellPtr] : order) {
        Cell& cell = *cellPtr;
        int detail = detailFor(gap);
        if (!cell.gpu[detail].count && detail == 0 && cell.dirty[0]) detail = 1;
        if (!cell.gpu[detail].count) continue;
        glBindVertexArray(cell.gpu[detail].vao);
        glDrawArrays(GL_TRIANGLES, 0, cell.gpu[detail].count);
        ++stats.drawCalls;
        stats.triangles += cell.triangles[detail];
        ++stats.staticBatches;
    }
    for (const GroundTile& g : ground) {
        if (!g.gpu.count || !visible(g.centre, g.radius)) continue;
        glBindVertexArray(g.gpu.vao);
        glDrawArrays(GL_TRIANGLES, 0, g.gpu.count);
        ++stats.drawCalls;
        stats.triangles += g.triangles;
    }
    if (g.lampsToSend) upload(lampStream, g.lampVerts, GL_DYNAMIC_DRAW), lampsChanged = false;
    if (lampStream.count) {
        glUniformMatrix4fv(uModel, 1, GL_FALSE, identity.m);
        glBindVertexArray(lampStream.vao);
        glDrawArrays(GL_TRIANGLES, 0, lampStream.count);
        ++stats.drawCalls;
        stats.triangles += static_cast<std::size_t>(lampStream.count) / 3;
    }
}

// The far ridges past the fogged land, before the sky fills what is left: a ring that moves
// with the eye, so that it is always as far off. Lost in thick fog; faint in the rain.
void GlRenderer::Impl::horizonPass(const Gathered& g, const View& v) {
    if (!g.land || !farProg) return;
    // Inside the fog, where the land in front is still a little more than haze: land that
    // rises in front of the ridges then shows as hazy land, never as a gap cut into them.
    const float radius = std::min(v.fogStart + 0.72f * (v.fogEnd - v.fogStart), v.farClip * 0.95f);
    const float clearAir = std::clamp((v.fogEnd - 250) / 700, 0.0f, 1.0f);
    if (clearAir <= 0 || radius < 100) return;
    float peak = HorizonRing::peakHeight(*g.land);
    if (g.land != ringLand || peak != ringPeak || !ringVao) {
        std::vector<HorizonVertex> verts = HorizonRing::build(*g.land);
        if (!ringVao) {
            glGenVertexArrays(1, &ringVao);
            glGenBuffers(1, &ringVbo);
            glBindVertexArray(ringVao);
            glBindBuffer(GL_ARRAY_BUFFER, ringVbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(HorizonVertex), reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(HorizonVertex), reinterpret_cast<void*>(12));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(HorizonVertex), reinterpret_cast<void*>(16));
        }
        glBindBuffer(GL_ARRAY_BUFFER, ringVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(HorizonVertex)), verts.data(),
                     GL_STATIC_DRAW);
        ringCount = static_cast<GLsizei>(verts.size());
        ringLand = g.land;
        ringPeak = peak;
    }
    // Lit as a far slope: the sky's light and some of the sun's, whatever way it faces.
    Vec3 light = v.skyAmbient * 0.85f + Vec3{v.sunColor.r, v.sunColor.g, v.sunColor.b} * (v.sunIntensity * 0.45f);
    glUseProgram(farProg);
    glUniformMatrix4fv(glGetUniformLocation(farProg, "uViewProj"), 1, GL_FALSE, v.vp.m);
    glUniform3f(glGetUniformLocation(farProg, "uEye"), v.eye.x, v.eye.y, v.eye.z);
    glUniform1f(glGetUniformLocation(farProg, "uRadius"), radius);
    glUniform3f(glGetUniformLocation(farProg, "uLight"), light.x, light.y, light.z);
    glUniform3f(glGetUniformLocation(farProg, "uHorizon"), v.horizon.x, v.horizon.y, v.horizon.z);
    glUniform1f(glGetUniformLocation(farProg, "uHazeFloor"), 1 - clearAir);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(ringVao);
    glDrawArrays(GL_TRIANGLES, 0, ringCount);
    ++stats.drawCalls;
    stats.triangles += static_cast<std::size_t>(ringCount) / 3;
}

void GlRenderer::Impl::skyPass(const Gathered& g, const View& v) {
    const Mat4& invVp = v.invVp;
    const Vec3 &horizon = v.horizon, &zenith = v.zenith, &sunDir = v.sunDir;
    const Color& sc = v.sunColor;
    const float sunInSky = v.sunInSky, cloudCover = v.cloudCover, stars = v.stars;
    const Material* skyMat = g.skyMat;
    // Sky, behind everything: only the pixels the world left uncovered are shaded.
    glDepthMask(GL_FALSE);
    glUseProgram(sky);
    glUniformMatrix4fv(glGetUniformLocation(sky, "uInvViewProj"), 1, GL_FALSE, invVp.m);
    glUniform3f(glGetUniformLocation(sky, "uHorizon"), horizon.x, horizon.y, horizon.z);
    glUniform3f(glGetUniformLocation(sky, "uZenith"), zenith.x, zenith.y, zenith.z);
    glUniform3f(glGetUniformLocation(sky, "uSunDir"), sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(glGetUniformLocation(sky, "uSunColor"), sc.r * sunInSky, sc.g * sunInSky, sc.b * sunInSky);
    glUniform1f(glGetUniformLocation(sky, "uRotation"), skyMat ? skyMat->floatProperty : 0.0f);
    glUniform1f(glGetUniformLocation(sky, "uCloudCover"), cloudCover);
    glUniform1f(glGetUniformLocation(sky, "uStars"), stars);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    stats.triangles += 1;
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::seeThroughPass(const Gathered& g, const View& v) {
    const auto& seeThrough = g.seeThrough;
    auto visible = [&v](Vec3 c, float r) { return v.visible(c, r); };
    auto U = [&](const char* n) { return glGetUniformLocation(world, n); };
    GLint uModel = U("uModel");
    Mat4 identity;
    // See-through shapes (the ghost train) over the finished world: blended, hidden by
    // what stands in front of them, hiding nothing behind them.
    if (!seeThrough.empty()) {
        glUseProgram(world);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (auto& [d, alpha] : seeThrough) {
            Cached& c = *d.c;
            const Mat4& m = d.t->m;
            if (!c.triangles[0] || !visible(m.point(c.centre), c.radius * maxScale(m))) continue;
            uploadShape(c, d.t->key, d.t->src, 0);
            if (!c.gpu[0].count) continue;
            glUniform1f(U("uAlpha"), alpha);
            glUniformMatrix4fv(uModel, 1, GL_FALSE, m.m);
            glBindVertexArray(c.gpu[0].vao);
            glDrawArrays(GL_TRIANGLES, 0, c.gpu[0].count);
            ++stats.drawCalls;
            stats.triangles += c.triangles[0];
        }
        glUniform1f(U("uAlpha"), 1.0f);
        glUniformMatrix4fv(uModel, 1, GL_FALSE, identity.m);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void GlRenderer::Impl::effectsPass(const Gathered& g, const View& v, double now) {
    const Vec3& eye = v.eye;
    const Quat& rot = v.rot;
    const Mat4& vp = v.vp;
    const float fogStart = v.fogStart, fogEnd = v.fogEnd;
    const auto& halos = g.halos;
    const auto& effects = g.effects;
    std::vector<FxVertex> additive, blended;
    // Effects: billboards facing the camera.
    Vec3 right = rot * Vec3{1, 0, 0}, up = rot * Vec3{0, 1, 0};
    auto billboard = [&](std::vector<FxVertex>& out, Vec3 c, float size, Color col) {
        Vec3 rr = right * size, uu = up * size;
        Vec3 p[4] = {c - rr - uu, c + rr - uu, c + rr + uu, c - rr + uu};
        float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i : {0, 1, 2, 0, 2, 3})
            out.push_back({p[i].x, p[i].y, p[i].z, uv[i][0], uv[i][1], col.r, col.g, col.b, col.a});
    };
    for (auto& hl : halos) {
        // Full in front of the lamp, fading out towards its side, none behind it.
        float ahead = dot(hl.facing, normalize(eye - hl.pos));
        float k = std::clamp(ahead * 3, 0.0f, 1.0f);
        if (k > 0) billboard(additive, hl.pos, hl.size, {hl.color.r, hl.color.g, hl.color.b, 0.85f * k});
    }
    bool raining = false;
    for (auto& e : effects) {
        if (e.kind == "rain") {
            raining = true;  // drawn from its own buffer below
        } else if (e.kind == "explosion") {
            float t = static_cast<float>(e.age);
            if (t > 4.5f) continue;
            for (int i = 0; i < 48; ++i) {
                Vec3 d =
                    normalize(Vec3{hashf(i * 7 + 1) - 0.5f, hashf(i * 7 + 2) * 0.8f + 0.1f, hashf(i * 7 + 3) - 0.5f});
                float sp = 4 + 8 * hashf(i * 7 + 4);
                float reach = sp * (1 - std::exp(-2.5f * t));
                Vec3 p = e.pos + Vec3{0, 1.5f, 0} + d * reach + Vec3{0, t * t * 0.8f, 0};
                float fire = std::clamp(1 - t / 1.2f, 0.0f, 1.0f);
                float size = 1.5f + 3.5f * std::min(1.0f, t * 1.5f) * (0.6f + hashf(i * 7 + 5));
                if (fire > 0) billboard(additive, p, size * 0.6f, {1.0f, 0.45f + 0.3f * fire, 0.1f, 0.45f * fire});
                float smoke = std::clamp(t / 0.6f, 0.0f, 1.0f) * std::clamp((4.5f - t) / 2.0f, 0.0f, 1.0f);
                billboard(blended, p + Vec3{0, t * 1.5f, 0}, size * 1.3f, {0.18f, 0.17f, 0.16f, 0.55f * smoke});
            }
            if (t < 0.3f)
                billboard(additive, e.pos + Vec3{0, 2, 0}, 9 * (0.4f + t), {1, 0.8f, 0.5f, 0.7f * (1 - t / 0.3f)});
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
    if (raining && rainProg) {
        if (!rainVao) {
            // Streaks of one metre and less, each two triangles, seeded once.
            const int drops = 1400;
            std::vector<float> v;
            v.reserve(static_cast<std::size_t>(drops) * 6 * 5);
            const float corner[4][2] = {{-1, 0}, {1, 0}, {1, 1}, {-1, 1}};
            for (int i = 0; i < drops; ++i) {
                float fx = hashf(i * 3 + 1), fz = hashf(i * 3 + 2), ph = hashf(i * 3 + 3);
                for (int k : {0, 1, 2, 0, 2, 3}) v.insert(v.end(), {fx, fz, ph, corner[k][0], corner[k][1]});
            }
            glGenVertexArrays(1, &rainVao);
            glGenBuffers(1, &rainVbo);
            glBindVertexArray(rainVao);
            glBindBuffer(GL_ARRAY_BUFFER, rainVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                                  reinterpret_cast<void*>(3 * sizeof(float)));
            rainCount = static_cast<GLsizei>(drops * 6);
        }
        Vec3 fwd = rot * Vec3{0, 0, 1};
        Vec3 box = eye + Vec3{fwd.x, 0, fwd.z} * 12;
        glUseProgram(rainProg);
        glUniformMatrix4fv(glGetUniformLocation(rainProg, "uViewProj"), 1, GL_FALSE, vp.m);
        glUniform3f(glGetUniformLocation(rainProg, "uEye"), eye.x, eye.y, eye.z);
        glUniform3f(glGetUniformLocation(rainProg, "uBox"), box.x, box.y, box.z);
        glUniform1f(glGetUniformLocation(rainProg, "uTime"), static_cast<float>(std::fmod(now, 1000.0)));
        glUniform2f(glGetUniformLocation(rainProg, "uFog"), fogStart, fogEnd);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glBindVertexArray(rainVao);
        glDrawArrays(GL_TRIANGLES, 0, rainCount);
        ++stats.drawCalls;
        stats.triangles += static_cast<std::size_t>(rainCount) / 3;
        glDepthMask(GL_TRUE);
    }
    drawFx(blended, false);
    drawFx(additive, true);
}

// The UI, then the device overlays, in one stream over the whole screen.
void GlRenderer::Impl::uiPass(Runtime& rt, const std::function<DeviceOverlay()>& overlay) {
    UiPainter painter(&font);
    painter.paint(rt.ui(), rt.time().time);
    if (overlay) painter.paintOverlay(overlay(), rt.ui().canvasSize, rt.time().unscaledTime);
    if (int first = 0, rows = 0; font.takeDirtyRows(first, rows)) {
        glBindTexture(GL_TEXTURE_2D, atlasTex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, Font::kAtlasSize, rows, GL_RED, GL_UNSIGNED_BYTE,
                        font.atlas().data() + static_cast<std::size_t>(first) * Font::kAtlasSize);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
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
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(painter.vertices.size() * sizeof(UiVertex)),
                     painter.vertices.data(), GL_STREAM_DRAW);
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
    if (letteringFont() == &impl_->font) setLetteringFont(nullptr);
    if (!impl_->ready) return;
    for (auto& [k, c] : impl_->meshes)
        for (GpuMesh& g : c.gpu) g.release();
    for (auto& [k, c] : impl_->cells)
        for (GpuMesh& g : c.gpu) g.release();
    for (auto& g : impl_->ground) g.gpu.release();
    impl_->lampStream.release();
    for (GLuint p :
         {impl_->world, impl_->sky, impl_->fx, impl_->uiProg, impl_->depthProg, impl_->farProg, impl_->rainProg})
        glDeleteProgram(p);
    if (impl_->rainVbo) glDeleteBuffers(1, &impl_->rainVbo);
    if (impl_->rainVao) glDeleteVertexArrays(1, &impl_->rainVao);
    if (impl_->ringVbo) glDeleteBuffers(1, &impl_->ringVbo);
    if (impl_->ringVao) glDeleteVertexArrays(1, &impl_->ringVao);
    if (impl_->shadowTex) glDeleteTextures(1, &impl_->shadowTex);
    if (impl_->shadowFbo) glDeleteFramebuffers(1, &impl_->shadowFbo);
    for (GLuint b : {impl_->fxVbo, impl_->uiVbo}) glDeleteBuffers(1, &b);
    for (GLuint a : {impl_->fxVao, impl_->uiVao, impl_->skyVao}) glDeleteVertexArrays(1, &a);
    glDeleteTextures(1, &impl_->atlasTex);
}

bool GlRenderer::init() {
    Impl& m = *impl_;
    m.error.clear();
    if (!m.font.load(m.fontPath, m.error)) return false;
    setLetteringFont(&m.font);
    return createGpuObjects();
}

void GlRenderer::contextLost() {
    Impl& m = *impl_;
    // Every name died with the context: forget them without deleting, and have the
    // meshes, the cells and the ground made again on the next frame.
    m.ready = false;
    for (auto& [k, c] : m.meshes)
        for (GpuMesh& g : c.gpu) g = {};
    for (auto& [k, c] : m.cells) {
        for (GpuMesh& g : c.gpu) g = {};
        c.dirty[0] = c.dirty[1] = true;
    }
    m.ground.clear();
    m.groundScene = nullptr;
    m.groundSceneName.clear();
    m.lampStream = m.fxStreamMesh = m.uiStream = {};
    m.lampsChanged = true;
    m.world = m.sky = m.fx = m.uiProg = m.depthProg = m.farProg = m.rainProg = 0;
    m.rainVao = m.rainVbo = 0;
    m.ringVao = m.ringVbo = 0;
    m.ringLand = nullptr;
    m.shadowTex = m.shadowFbo = 0;
    m.shadowSize = 0;
    m.skyVao = m.atlasTex = m.fxVao = m.fxVbo = m.uiVao = m.uiVbo = 0;
}

// Expects contextLost to have run, because createGpuObjects overwrites the names without deleting
// what they stood for.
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
    m.depthProg = program(kDepthVs, kDepthFs, m.error);
    m.farProg = program(kFarVs, kFarFs, m.error);
    m.rainProg = program(kRainVs, kFxFs, m.error);
    if (!m.world || !m.sky || !m.fx || !m.uiProg || !m.depthProg || !m.farProg || !m.rainProg) {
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
    // The atlas keeps its CPU copy: glyphs are added as new text is drawn, and a new context
    // gets the whole of it again.
    if (m.font.atlas().empty() && !m.font.load(m.fontPath, m.error)) return false;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, m.font.atlas().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    int first = 0, rows = 0;
    m.font.takeDirtyRows(first, rows);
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
