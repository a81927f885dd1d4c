#pragma once
// The track of a level as curves that can be asked for a point and a heading at
// any distance, and the player's eight waypoint arrays sampled from them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/levels/LevelFile.h"
#include "motion/RouteTable.h"
#include "platform/Math.h"

namespace ml::levels {

inline Vec3 forwardOf(float headingDeg) {
    return {std::sin(headingDeg * kDeg2Rad), 0, std::cos(headingDeg * kDeg2Rad)};
}
inline Vec3 rightOf(float headingDeg) {
    return {std::cos(headingDeg * kDeg2Rad), 0, -std::sin(headingDeg * kDeg2Rad)};
}

class TrackPath {
public:
    // Built from segments after a start point and heading.
    static TrackPath fromSegments(Vec3 start, float heading, const std::vector<SegmentDef>& segments);
    // A polyline through control points (at least two).
    static TrackPath fromPoints(const std::vector<Vec3>& points);
    // Beside another path at a fixed offset, over [from, to] of it, optionally the other way.
    static TrackPath beside(std::shared_ptr<const TrackPath> base, float offset, float from, float to, bool reversed);

    float length() const { return length_; }
    Vec3 pointAt(float s) const;
    float headingAt(float s) const;  // degrees
    // Point at distance s, shifted sideways (right positive) and up.
    Vec3 placeAt(float s, float sideways, float up = 0) const {
        return pointAt(s) + rightOf(headingAt(s)) * sideways + Vec3{0, up, 0};
    }

private:
    struct Piece {
        Vec3 p0;
        float h0 = 0;  // degrees
        float len = 0;
        float curv = 0;   // radians per metre, right positive
        float grade = 0;  // height per metre
    };
    const Piece& pieceAt(float s, float& local) const;
    std::vector<Piece> pieces_;
    std::vector<float> starts_;
    std::shared_ptr<const TrackPath> base_;
    float offset_ = 0, from_ = 0;
    bool reversed_ = false;
    float length_ = 0;
};

// Every line of a level by id, the junction branches as "junction1", "junction2", ….
struct TrackNet {
    std::map<std::string, std::shared_ptr<const TrackPath>> lines;
    std::vector<std::shared_ptr<const TrackPath>> branches;
    const TrackPath* find(const std::string& id) const {
        auto it = lines.find(id);
        return it == lines.end() ? nullptr : it->second.get();
    }
};

// Builds what it can; lines whose parent is missing or that loop are left out (the
// validator reports them). Never throws.
TrackNet buildTrackNet(const LevelDef& level);

// How far a marker on a siding must stand from the main line for a train on the main line
// to pass it untouched (half a marker box, half a train, and room for curves).
constexpr float kSidingClearance = 8;
constexpr float kSidingSearch = 3000;
// Distance from a point to the main line between main-line distances `from` and `to`.
float distanceToLine(const TrackPath& line, Vec3 p, float from, float to);
// The first distance along junction k's branch, at or after `from`, that lies
// kSidingClearance from the main line; negative when the branch never gets that far away.
float firstClearOnBranch(const LevelDef& level, const TrackNet& net, std::size_t k, float from);
// Where the compiler puts junction k's window-closing marker: its "close" distance, moved on
// to where the branch has left the main line (a train that took the turn must not pass it).
float windowCloseAt(const LevelDef& level, const TrackNet& net, std::size_t k);

// The examined turn flags of a route code, in route order (as the route table reads them).
std::vector<std::string> routeWindows(const std::string& code);
// For each state 0..N of a route (turns taken so far), the array followed.
std::vector<TrainPath> routeArrays(const std::string& code);

// The eight arrays as points: index k of every array is the k-th point of that alternative.
struct RouteSampling {
    std::vector<std::pair<TrainPath, std::vector<Vec3>>> arrays;  // those the route uses
    std::vector<Vec3> path;
};
RouteSampling sampleRoute(const LevelDef& level, const TrackNet& net);
// Distances at which a line is sampled: spacing, 2 spacing, …, and its end (at most
// kMaxSamples before the end; the validator keeps levels far below that).
constexpr std::size_t kMaxSamples = 1000000;
std::vector<float> sampleDistances(float from, float to, float spacing);

}  // namespace ml::levels
