/*
 * Walks the main track from its start and at each step settles a span, a side and a support, then
 * creates one scene object there. Points sampled once from the other tracks serve the clearance
 * tests. Each step starts where the last one ended, so consecutive wires meet.
 */
#include "world/levels/OverheadLine.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "world/Shapes.h"
#include "world/meshes/MeshKinds.h"

namespace ml::levels {

namespace {

// Points of every other line, every 5 m, to keep the masts off them.
std::vector<Vec3> otherTracks(const TrackNet& net) {
    std::vector<Vec3> pts;
    auto add = [&](const TrackPath& t) {
        for (float d = 0; d <= t.length(); d += 5) pts.push_back(t.pointAt(d));
    };
    for (auto& [id, line] : net.lines)
        if (line && id != "main") add(*line);
    for (auto& line : net.branches)
        if (line) add(*line);
    return pts;
}

// Measured in plan only: height is ignored, so a track passing above or below counts as near too.
bool clearOf(const std::vector<Vec3>& pts, Vec3 p, float gap) {
    for (Vec3 q : pts)
        if (std::hypot(q.x - p.x, q.z - p.z) < gap) return false;
    return true;
}

}  // namespace

int addOverheadLine(Scene& s, const TrackNet& net, const LevelDef& level) {
    const TrackPath* main = net.find("main");
    if (!level.electrified || !main || main->length() < 10) return 0;
    const float len = main->length();
    const std::vector<Vec3> others = otherTracks(net);
    auto inTunnel = [&](float at) {
        // Reaches 2 m past both ends: a tunnel from 100 with length 60 covers 98 to 162.
        for (const TunnelDef& t : level.tunnels)
            if (at >= t.from - 2 && at <= t.from + t.length + 2) return true;
        return false;
    };
    // The side the platform or a signal leaves free.
    auto sideAt = [&](float at) {
        // Later rules override earlier ones: a signal within 8 m outranks a platform, and the
        // start signal outranks both.
        float side = 1;
        for (const StationDef& st : level.stations)
            if (std::fabs(at - st.at) < st.length / 2 + 10 && st.side > 0) side = -1;
        for (const SignalDef& sg : level.signals)
            if (std::fabs(at - sg.at) < 8) side = static_cast<float>(-sg.side);
        if (std::fabs(at - level.trainStart - 14) < 8) side = -1;  // the start signal stands on the right
        return side;
    };
    int masts = 0;
    // A remainder of 1 m or less gets no mast. A straight 120 m line has masts at 0, 50 and 100,
    // the last with a 20 m wire.
    for (float at = 0; at < len - 1;) {
        // A shorter span on a curve, so that the wire stays over the track.
        float span = kMastSpan;
        for (int halved = 0; halved < 2; ++halved) {  // 12.5 m at the shortest
            float end = std::min(len, at + span);
            Vec3 a = main->pointAt(at), b = main->pointAt(end), mid = main->pointAt((at + end) / 2);
            Vec3 chordMid = (a + b) * 0.5f;
            // On a 500 m radius a 50 m chord strays about 0.63 m from the arc, so the span is
            // halved; at 25 m it strays about 0.16 m and is kept.
            if (std::hypot(chordMid.x - mid.x, chordMid.z - mid.z) < 0.35f) break;
            span /= 2;
        }
        float end = std::min(len, at + span);
        Vec3 here = main->pointAt(at), next = main->pointAt(end);
        float side = sideAt(at);
        bool wireOnly = inTunnel(at);
        // The other side is tried once; if both are blocked, the wire hangs without a mast, as in
        // a tunnel.
        if (!wireOnly && !clearOf(others, main->placeAt(at, side * kMastOffset), 2.5f)) {
            side = -side;
            if (!clearOf(others, main->placeAt(at, side * kMastOffset), 2.5f)) wireOnly = true;
        }
        GameObject& mast = s.create("OverheadMast");
        mast.transform().setPosition(here);
        mast.transform().setRotation(Quat::lookRotation(next - here));
        MeshRenderer& r =
            addShape(mast, mesh::kCatenaryMast, {side * kMastOffset, kContactWireHeight, distance(here, next)},
                     Color{0.50f, 0.52f, 0.50f, 1});
        if (wireOnly) {
            auto m = r.materials();
            m[0].texture = "wire";
            r.setMaterials(m);
        }
        ++masts;
        at = end;
    }
    return masts;
}

}  // namespace ml::levels
