/*
 * Turns a level's lines, junctions and route code into measured paths and the waypoint arrays of
 * the player's route. A path is either a list of straight and arc pieces or a stretch of another
 * path at an offset, and both answer for a point and a heading at a distance. buildTrackNet must
 * run first: the siding search and sampleRoute read its "main" line and its branches, and match
 * branch k to junction k of the same level. sampleRoute then combines those with the arrays that
 * routeArrays derives from the route code.
 */
#include "world/levels/LevelGeometry.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace ml::levels {

// Lays the segments end to end, each starting at the point and heading where the last one ended.
// Segment length is measured on the ground plane, so a climb adds height without using up
// distance.
TrackPath TrackPath::fromSegments(Vec3 start, float heading, const std::vector<SegmentDef>& segments) {
    TrackPath t;
    Vec3 p = start;
    float h = heading;
    for (auto& seg : segments) {
        // Written as a negation so that NaN is dropped along with zero and negative lengths; the
        // grade on the next line divides by this length.
        if (!(seg.length > 0)) continue;
        Piece piece{p, h, seg.length, 0, seg.climb / seg.length};
        if (seg.kind == SegmentDef::Kind::Curve && seg.radius > 0)
            piece.curv = static_cast<float>(seg.turn) / seg.radius;
        t.starts_.push_back(t.length_);
        t.pieces_.push_back(piece);
        t.length_ += seg.length;
        float local = seg.length;
        // End of this piece starts the next one.
        TrackPath one;
        // A path of this one piece lets pointAt and headingAt work out the joint, so joints follow
        // the same arc formula as later queries.
        one.pieces_ = {piece};
        one.starts_ = {0};
        one.length_ = seg.length;
        p = one.pointAt(local);
        h = one.headingAt(local);
    }
    // A path without a base always keeps at least one piece, because pieceAt indexes the list
    // without checking. With no usable segments it is a single point of length 0.
    if (t.pieces_.empty()) t.pieces_.push_back(Piece{start, heading, 0, 0, 0}), t.starts_.push_back(0);
    return t;
}

TrackPath TrackPath::fromPoints(const std::vector<Vec3>& points) {
    TrackPath t;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vec3 d = points[i + 1] - points[i];
        float flat = std::sqrt(d.x * d.x + d.z * d.z);
        // Repeated points, or points straight above one another, have no heading and would make
        // the grade divide by zero. Later pieces are unaffected, since each starts at its own
        // control point.
        if (flat < 1e-4f) continue;
        // Heading 0 is +Z, hence x before z: a step of (1, 0, 0) gives 90 degrees and (0, 0, 1)
        // gives 0.
        float h = std::atan2(d.x, d.z) * kRad2Deg;
        t.starts_.push_back(t.length_);
        t.pieces_.push_back(Piece{points[i], h, flat, 0, d.y / flat});
        t.length_ += flat;
    }
    if (t.pieces_.empty()) {
        t.pieces_.push_back(Piece{points.empty() ? Vec3{} : points[0], 0, 0, 0, 0});
        t.starts_.push_back(0);
    }
    return t;
}

// Stores no geometry of its own, only the base and the stretch to follow. A `from` past the end is
// pulled back to it, which leaves length 0.
TrackPath TrackPath::beside(std::shared_ptr<const TrackPath> base, float offset, float from, float to, bool reversed) {
    TrackPath t;
    float end = to < 0 ? base->length() : std::min(to, base->length());
    from = std::clamp(from, 0.0f, end);
    t.base_ = std::move(base);
    t.offset_ = offset;
    // Distance 0 is where this line's own travel begins. For 100 to 300 reversed, from_ is 300 and
    // the length 200, so s = 50 reads the base at 250.
    t.from_ = reversed ? end : from;
    t.reversed_ = reversed;
    t.length_ = end - from;
    return t;
}

const TrackPath::Piece& TrackPath::pieceAt(float s, float& local) const {
    // Finds the last piece starting at or before s. With starts 0, 50 and 120, s = 50 gives the
    // second piece with local 0, so a joint belongs to the piece that begins there.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), s);
    std::size_t i = it == starts_.begin() ? 0 : static_cast<std::size_t>(it - starts_.begin()) - 1;
    local = s - starts_[i];
    return pieces_[i];
}

Vec3 TrackPath::pointAt(float s) const {
    s = std::clamp(s, 0.0f, length_);
    if (base_) {
        float bs = reversed_ ? from_ - s : from_ + s;
        // The offset is passed on unchanged when reversed, so its side is judged by the base's
        // direction, not by this line's travel.
        return base_->placeAt(bs, offset_);
    }
    float u;
    const Piece& p = pieceAt(s, u);
    u = std::min(u, p.len);
    float h0 = p.h0 * kDeg2Rad;
    Vec3 out = p.p0;
    // The arc formula divides by the curvature, so near-straight pieces take the straight form.
    if (std::fabs(p.curv) < 1e-7f) {
        out += Vec3{std::sin(h0), 0, std::cos(h0)} * u;
    } else {
        float th = h0 + p.curv * u;
        // Integrates the heading along the arc. From heading 0 with radius 100 to the right, a
        // quarter circle of about 157 m ends 100 m along +X and 100 m along +Z.
        out.x += (std::cos(h0) - std::cos(th)) / p.curv;
        out.z += (std::sin(th) - std::sin(h0)) / p.curv;
    }
    out.y += p.grade * u;
    return out;
}

float TrackPath::headingAt(float s) const {
    s = std::clamp(s, 0.0f, length_);
    if (base_) {
        float bs = reversed_ ? from_ - s : from_ + s;
        // Headings are not wrapped: a base heading of 270 comes back as 450 when reversed.
        return base_->headingAt(bs) + (reversed_ ? 180.0f : 0.0f);
    }
    float u;
    const Piece& p = pieceAt(s, u);
    return p.h0 + p.curv * std::min(u, p.len) * kRad2Deg;
}

TrackNet buildTrackNet(const LevelDef& level) {
    TrackNet net;
    // Lines may refer to lines listed later: resolve in rounds until nothing changes.
    std::set<std::string> done;
    // Each further round needs at least one newly built line, so the loop ends even if lines refer
    // to each other in a circle or to an unknown id. Such lines stay out of the net.
    bool progress = true;
    while (progress) {
        progress = false;
        for (auto& l : level.lines) {
            if (l.id.empty() || done.count(l.id)) continue;
            std::shared_ptr<const TrackPath> made;
            switch (l.form) {
                case LineDef::Form::Start:
                    made = std::make_shared<TrackPath>(TrackPath::fromSegments(l.start, l.heading, l.segments));
                    break;
                case LineDef::Form::Points:
                    made = std::make_shared<TrackPath>(TrackPath::fromPoints(l.points));
                    break;
                case LineDef::Form::Branch: {
                    auto parent = net.lines.find(l.ofLine);
                    // This continues the loop over the lines, not the switch: the line is left
                    // undone and tried again next round.
                    if (parent == net.lines.end()) continue;
                    float at = std::clamp(l.at, 0.0f, parent->second->length());
                    made = std::make_shared<TrackPath>(TrackPath::fromSegments(
                        parent->second->placeAt(at, l.offset), parent->second->headingAt(at) + l.heading, l.segments));
                    break;
                }
                case LineDef::Form::Beside: {
                    auto parent = net.lines.find(l.ofLine);
                    if (parent == net.lines.end()) continue;
                    made = std::make_shared<TrackPath>(
                        TrackPath::beside(parent->second, l.offset, l.from, l.to, l.reversed));
                    break;
                }
            }
            net.lines[l.id] = made;
            done.insert(l.id);
            progress = true;
        }
    }
    if (!level.rawPaths.empty() && !net.lines.count("main"))
        for (auto& [name, pts] : level.rawPaths)
            if (name == "path") net.lines["main"] = std::make_shared<TrackPath>(TrackPath::fromPoints(pts));
    if (const TrackPath* main = net.find("main")) {
        int k = 0;
        for (auto& j : level.junctions) {
            float at = std::clamp(j.at, 0.0f, main->length());
            auto b =
                std::make_shared<TrackPath>(TrackPath::fromSegments(main->pointAt(at), main->headingAt(at), j.branch));
            // One branch per junction, in the level's order, keeps the indexes parallel. The names
            // count from 1, so branches[0] is "junction1".
            net.branches.push_back(b);
            net.lines["junction" + std::to_string(++k)] = b;
        }
    }
    return net;
}

// Distance on the ground plane; height is ignored. It is the smallest over sampled points, so it
// can come out slightly above the true distance but not below it.
float distanceToLine(const TrackPath& line, Vec3 p, float from, float to) {
    from = std::clamp(from, 0.0f, line.length());
    to = std::clamp(to, from, line.length());
    // About one sample per metre up to 600 m, then wider gaps: a 1200 m stretch is sampled every 2
    // m. At least one step keeps the division below valid for an empty stretch.
    const int steps = std::clamp(static_cast<int>(std::ceil(to - from)), 1, 600);
    float best = 1e30f;
    for (int i = 0; i <= steps; ++i) {
        Vec3 q = line.pointAt(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
        best = std::min(best, std::hypot(q.x - p.x, q.z - p.z));
    }
    return best;
}

// Walks the branch in one-metre steps and returns the first distance that is clear of the main
// line, or -1 if there is none, including when `from` lies past the branch's end.
float firstClearOnBranch(const LevelDef& level, const TrackNet& net, std::size_t k, float from) {
    const TrackPath* main = net.find("main");
    if (!main || k >= net.branches.size() || k >= level.junctions.size()) return -1;
    const TrackPath& br = *net.branches[k];
    const float at = level.junctions[k].at;
    // A point s along the branch lies within s of the junction, so only that stretch of the
    // main line can be near it.
    // A siding still beside the main line after kSidingSearch metres counts as never leaving it.
    const float last = std::min(br.length(), std::max(0.0f, from) + kSidingSearch);
    for (int i = 0; std::max(0.0f, from) + static_cast<float>(i) <= last; ++i) {
        float s = std::max(0.0f, from) + static_cast<float>(i);
        Vec3 p = br.pointAt(s);
        if (distanceToLine(*main, p, at - s - kSidingClearance, at + s + kSidingClearance) >= kSidingClearance)
            return s;
    }
    return -1;
}

// Holds the window open until the branch has left the main line, never closing before windowClose.
// With windowClose 60 and a branch first clear at 85 the result is 85; if it never clears, 60
// stands.
float windowCloseAt(const LevelDef& level, const TrackNet& net, std::size_t k) {
    if (k >= level.junctions.size()) return 0;
    float close = level.junctions[k].windowClose;
    float clear = firstClearOnBranch(level, net, k, close);
    return clear >= 0 ? clear : close;
}

std::vector<std::string> routeWindows(const std::string& code) {
    static const char* kRight[] = {"FirstRight", "SecondRight", "ThirdRight", "FourthRight"};
    static const char* kLeft[] = {"FirstLeft", "SecondLeft", "ThirdLeft"};
    std::vector<std::string> out;
    if (!RouteTable::isKnownCode(code) || code == "100") return out;
    if (code == "1L") return {"FirstRight"};  // this route's one turn reads the first right-turn flag
    // Rights and lefts are counted apart: the letters R, L, R give FirstRight, FirstLeft,
    // SecondRight. Other characters are passed over, and the limits keep the indexes inside the
    // name tables.
    int r = 0, l = 0;
    for (char c : code) {
        if (c == 'R' && r < 4) out.push_back(kRight[r++]);
        if (c == 'L' && l < 3) out.push_back(kLeft[l++]);
    }
    return out;
}

namespace {
// The names must match those in routeWindows exactly; any other name sets nothing.
void setFlag(TurnFlags& f, const std::string& w) {
    if (w == "FirstRight") f.R1 = true;
    if (w == "SecondRight") f.R2 = true;
    if (w == "ThirdRight") f.R3 = true;
    if (w == "FourthRight") f.R4 = true;
    if (w == "FirstLeft") f.L1 = true;
    if (w == "SecondLeft") f.L2 = true;
    if (w == "ThirdLeft") f.L3 = true;
}
}  // namespace

// Entry k is the array followed once the first k turns are taken, so three windows give four
// entries. Flags only accumulate, as each turn is added to the earlier ones.
std::vector<TrainPath> routeArrays(const std::string& code) {
    std::vector<TrainPath> out;
    if (!RouteTable::isKnownCode(code)) return out;
    auto windows = routeWindows(code);
    TurnFlags flags;
    for (std::size_t k = 0; k <= windows.size(); ++k) {
        if (k > 0) setFlag(flags, windows[k - 1]);
        RouteChoice c = RouteTable::select(code, flags, 0, 1);
        // A state the table does not list: the train would stand; keep following the last array.
        out.push_back(c.kind == RouteChoice::Kind::Follow ? c.path : (out.empty() ? TrainPath::path : out.back()));
    }
    return out;
}

// Leaves out `from` and always ends on `to`, provided both the spacing and the stretch are
// positive.
std::vector<float> sampleDistances(float from, float to, float spacing) {
    std::vector<float> out;
    if (!(spacing > 0) || !(to > from)) return out;
    // Each distance from its index, never by adding up: a float sum stops growing once the
    // spacing falls below its precision (2 m at 2^25 m) and the loop would never end.
    const double span = static_cast<double>(to) - from, step = spacing;
    // The quarter step avoids a tiny last gap by stretching it instead: with spacing 10, a span of
    // 25 gives 10, 20, 25, but 22 gives 10, 22.
    const double count = std::ceil(span / step - 0.25) - 1;  // k * step < span - step / 4
    // Clamped while still a double, because converting a negative or oversized value to an
    // unsigned integer is undefined.
    const auto n = static_cast<std::size_t>(std::clamp(count, 0.0, static_cast<double>(kMaxSamples)));
    out.reserve(n + 1);
    for (std::size_t k = 1; k <= n; ++k) out.push_back(static_cast<float>(from + static_cast<double>(k) * step));
    out.push_back(to);
    return out;
}

RouteSampling sampleRoute(const LevelDef& level, const TrackNet& net) {
    RouteSampling out;
    if (!level.rawPaths.empty()) {
        for (auto& [name, pts] : level.rawPaths) {
            for (int i = 0; i < 8; ++i)
                if (name == trainPathName(static_cast<TrainPath>(i)))
                    out.arrays.emplace_back(static_cast<TrainPath>(i), pts);
            if (name == "path") out.path = pts;
        }
        return out;
    }
    const TrackPath* main = net.find("main");
    if (!main) return out;
    float start = std::clamp(level.trainStart, 0.0f, main->length());
    std::vector<float> ds = sampleDistances(start, main->length(), level.spacing);
    for (float s : ds) out.path.push_back(main->pointAt(s));
    auto arrays = routeArrays(level.route);
    for (std::size_t k = 0; k < arrays.size(); ++k) {
        // The last array has every turn taken, so it follows the whole main line, as does any
        // entry without a branch.
        if (k + 1 == arrays.size() || k >= net.branches.size()) {
            out.arrays.emplace_back(arrays[k], out.path);
            continue;
        }
        // Before turn k+1: the route up to junction k+1, then the branch not taken.
        float at = level.junctions[k].at;
        const TrackPath& br = *net.branches[k];
        std::vector<Vec3> pts;
        for (std::size_t i = 0; i < ds.size(); ++i) {
            // All arrays share the distances in ds, so an index means the same distance travelled
            // in each. With a junction at 100, sample 100 is on the main line and sample 110 is 10
            // m along the branch.
            if (ds[i] <= at) {
                pts.push_back(out.path[i]);
            } else {
                pts.push_back(br.pointAt(ds[i] - at));  // clamps at the branch's end: the train comes to rest there
            }
        }
        out.arrays.emplace_back(arrays[k], std::move(pts));
    }
    return out;
}

}  // namespace ml::levels
