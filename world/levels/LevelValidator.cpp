/*
 * Checks a level that is already in memory against the rules it must meet and words each breach as
 * a message with its place and a remedy. The track net is built once from the level, and the
 * checks take line lengths and positions from it. Size limits come first and end the run when
 * broken; after that the checks for lines, junctions, markers, signals and the rest run one after
 * another, whatever the earlier ones found. They share nothing but the level, the net and the
 * message list, and success means that the list did not grow.
 */
#include "world/levels/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "world/levels/LevelGeometry.h"
#include "world/levels/LevelReader.h"
#include "motion/RouteTable.h"
#include "world/meshes/MeshKinds.h"
#include "trackside/TrainDetectingScript.h"

namespace ml {

using levels::Reader;

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. markers() uses it both to test a behaviour name and to print the choices.
const std::vector<std::string>& markerBehaviourNames() {
    static const std::vector<std::string> names = {"TrainDetectingScript", "STOP_TURN",       "Turn_Signal_Ahead",
                                                   "Signal_Missing",       "Min_SpeedLimit",  "Train_NextStation",
                                                   "Tunnel_Camera",        "CrossingDetector"};
    return names;
}

namespace {

// top() compares with these letter for letter, so "1l" does not match "1L". The message for a
// wrong route prints the same array, so a code added here also shows up there.
const char* kRouteCodes[] = {"1L",       "1L_Turn",    "1L2R",     "1R2L",       "1L2L3L",
                             "1R2L3R4L", "100",        "1R2R3R4R", "1L2R3R",     "1L2R3L4L",
                             "1R2L3R",   "1R2R3L4L5R", "1L2R3R4R", "1L2R3R4R5R", "1L2R3L"};

// Six significant digits without trailing zeros: 120 prints as 120 and 0.5 as 0.5, but 1234567
// turns into 1.23457e+06. Totals and long lengths use whole() for that reason.
std::string fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Rounds to a whole number and prints all its digits, so 1234567 stays readable in the messages
// about limits.
std::string whole(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

// Takes a vector, a set or a plain array, of std::string or of C strings, as the callers pass all
// of these. A set comes out in sorted order, the others in the order they were written.
template <class List>
std::string quotedList(const List& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    return out;
}

// Serves one level for one run. It keeps references to the level and to the message list, so both
// must outlive it.
class Validator {
public:
    // The Reader is used here for its messages, not for reading: it notes the current size of
    // `errors`, and errorCount() counts from there.
    Validator(const LevelDef& level, std::vector<std::string>& errors)
        : level_(level), r_(level.file, errors), net_(levels::buildTrackNet(level)) {}

    bool run() {
        // A file over a limit is refused before anything costs in proportion to it.
        if (!withinLimits()) return false;
        // No check stops the next one, so an author sees the faults of all parts in one go. Each
        // must therefore cope with input that an earlier one has already reported, such as a
        // missing main line.
        top();
        lines();
        rawPaths();
        junctions();
        markers();
        signals();
        stations();
        tunnels();
        trains();
        props();
        return r_.errorCount() == 0;
    }

private:
    // Gives 0 when there is no main line. Callers look for "main" first, because a limit of 0
    // would bring a misleading range message.
    float mainLength() const {
        const levels::TrackPath* m = net_.find("main");
        return m ? m->length() : 0;
    }
    // Both ends are allowed. A NaN fails both comparisons and is reported, and when `lo` is above
    // `hi` no value passes; signals() meets that case. The result lets a caller skip work that
    // depends on the value.
    bool range(float v, float lo, float hi, const std::string& where, const std::string& fix) {
        if (v >= lo && v <= hi) return true;
        r_.error(where, "value " + fmt(v) + " is out of range " + fmt(lo) + " to " + fmt(hi), fix);
        return false;
    }
    // A distance along a line that must lie on it.
    void onLine(const std::string& lineId, float at, const std::string& where) {
        // An unknown line is reported by itself, as without a length there is nothing to compare
        // `at` with.
        const levels::TrackPath* l = net_.find(lineId);
        if (!l) {
            r_.error(where + ".line", "there is no line \"" + lineId + "\"",
                     "use the id of an entry of \"lines\" (or \"junction1\", … for a junction's branch)");
            return;
        }
        range(at, 0, l->length(), where + ".at", "place it within the line's " + fmt(l->length()) + " m");
    }

    // Counts the places from `from` to `to` with both ends possible: 0 to 100 every 40 gives 2.5,
    // cut to 2, plus 1, so 3 places at 0, 40 and 80. A step or stretch that is not positive counts
    // as one object. The cap of 1e9 keeps a tiny step from overflowing the cast.
    static std::size_t repeats(float from, float to, float every) {
        if (!(every > 0) || !(to > from)) return 1;
        return static_cast<std::size_t>(std::min(1e9, (static_cast<double>(to) - from) / every)) + 1;
    }

    // Estimates the size of the level from lengths and counts alone, without laying out a single
    // waypoint or object. The limits are tested independently, so a level over several of them
    // gets a message for each.
    bool withinLimits() {
        std::size_t before = r_.errorCount();
        // top() has not yet looked at the spacing when this runs. Taking at least 2, the lowest
        // value it allows, avoids a division by zero and keeps the estimate finite.
        const double spacing = std::max(2.0, static_cast<double>(level_.spacing));
        double waypoints = 0;
        // The net also holds the junction branches, under ids such as "junction1", so they count
        // towards the waypoints like the lines of the file.
        for (auto& [id, line] : net_.lines) {
            std::string where = "$.lines";
            for (auto& l : level_.lines)
                if (l.id == id) where = l.where;
            if (id.rfind("junction", 0) == 0)
                where = "$.junctions[" + std::to_string(std::stoi(id.substr(8)) - 1) + "]";
            if (line->length() > kMaxLineLength)
                r_.error(where,
                         "the line is " + whole(line->length()) + " m long, over the limit of " +
                             whole(kMaxLineLength) + " m for one line",
                         "shorten it or make the journey shorter");
            // A line of 1000 m at a spacing of 10 adds 100 + 1 = 101. The sum is a double, so long
            // lines cannot wrap it round to a small number.
            waypoints += static_cast<double>(line->length()) / spacing + 1;
        }
        // Points written out in the file are added on top, since a file may list them more densely
        // than the spacing.
        for (auto& l : level_.lines) waypoints += static_cast<double>(l.points.size());
        for (auto& [name, pts] : level_.rawPaths) waypoints += static_cast<double>(pts.size());
        if (waypoints > static_cast<double>(kMaxWaypoints))
            r_.error(
                "$.spacing",
                "the lines need " + whole(waypoints) + " waypoints, over the limit of " + std::to_string(kMaxWaypoints),
                "use a larger \"spacing\" or shorter lines");
        if (level_.markers.size() > kMaxMarkers)
            r_.error(
                "$.markers",
                std::to_string(level_.markers.size()) + " markers, over the limit of " + std::to_string(kMaxMarkers),
                "remove markers");
        // A signal weighs 6, a station 16 and a junction 4: 10 markers, 2 signals and 1 station
        // start the sum at 10 + 12 + 16 = 38.
        std::size_t objects = level_.markers.size() + level_.signals.size() * 6 + level_.stations.size() * 16 +
                              level_.junctions.size() * 4;
        // A tunnel of 100 m adds 3 places at 40 m steps and 2 more, so 5.
        for (auto& t : level_.tunnels) objects += repeats(0, t.length, 40) + 2;
        if (level_.electrified && net_.find("main")) objects += repeats(0, mainLength(), 12.5f);  // masts, short spans at most
        // A train with 5 coaches adds 3 + 10 = 13. A negative count is taken as 0, because the
        // cast would turn it into a huge number; trains() reports it later.
        for (auto& t : level_.aiTrains) objects += 3 + static_cast<std::size_t>(std::max(0, t.coaches)) * 2;
        for (auto& p : level_.props) {
            float to = p.to;
            // A negative `to` means up to the end of the line. If the line is unknown, `to`
            // becomes `at`, the stretch is empty and the prop counts once.
            if (to < 0) to = net_.find(p.line) ? net_.find(p.line)->length() : p.at;
            objects += p.position || p.every <= 0 ? 1 : repeats(p.at, to, p.every);
        }
        if (objects > kMaxLevelObjects)
            r_.error("$",
                     "the level makes " + std::to_string(objects) + " objects, over the limit of " +
                         std::to_string(kMaxLevelObjects),
                     "remove markers or props, or repeat props less often (larger \"every\")");
        // Only messages added by this method decide, so the result does not depend on what was
        // reported before it.
        return r_.errorCount() == before;
    }

    void top() {
        // The array holds C strings but level_.route is a std::string, so this compares the text
        // and not the pointers.
        if (std::find(std::begin(kRouteCodes), std::end(kRouteCodes), level_.route) == std::end(kRouteCodes))
            r_.error("$.route", "\"" + level_.route + "\" is not a route code",
                     "use one of " + quotedList(kRouteCodes) + " (letter case matters)");
        range(static_cast<float>(level_.timer), 1, 3600, "$.timer", "give the time limit in seconds, e.g. 240");
        range(level_.spacing, 2, 50, "$.spacing", "use waypoints every 2 to 50 m (10 is usual)");
        range(static_cast<float>(level_.trainCoaches), 0, 12, "$.train.coaches", "use 0 to 12 coaches");
        range(level_.endWidth, 1, 200, "$.end.width", "make the end point 1 to 200 m wide");
        // A negative `endAt` means that none was given. The racer check in trains() then takes a
        // point 20 m before the end of the main line.
        if (level_.endAt >= 0 && net_.find("main"))
            range(level_.endAt, 0, mainLength(), "$.end.at", "put the end point on the main line");
    }

    // Goes by the form of each line, since a form uses only some of the fields: points, segments,
    // or an offset from another line. The ids are collected on the way for the test for "main" at
    // the end.
    void lines() {
        std::set<std::string> ids;
        for (auto& l : level_.lines) {
            if (l.id.empty()) {
                r_.error(l.where + ".id", "a line needs an id", "add \"id\": \"main\" (or another name)");
                // Without an id the line cannot be looked up in the net, so its other checks are
                // left out until it has one.
                continue;
            }
            // rfind with position 0 tests the beginning of the text only. The prefix is reserved
            // because the net stores junction branches under it, and a line with such an id could
            // be taken for a branch.
            if (l.id.rfind("junction", 0) == 0)
                r_.error(l.where + ".id", "ids starting with \"junction\" name the junction branches",
                         "choose another id");
            if (!ids.insert(l.id).second)
                r_.error(l.where + ".id", "a second line with id \"" + l.id + "\"", "give every line its own id");
            if ((l.form == LineDef::Form::Branch || l.form == LineDef::Form::Beside) && !net_.find(l.id)) {
                if (!level_.line(l.ofLine))
                    r_.error(l.where, "it follows line \"" + l.ofLine + "\", which does not exist",
                             "use the id of another entry of \"lines\"");
                else
                    r_.error(l.where, "lines \"" + l.id + "\" and \"" + l.ofLine + "\" follow each other in a circle",
                             "start one of them with \"start\"");
            }
            if (l.form == LineDef::Form::Points && l.points.size() < 2)
                r_.error(l.where + ".points", "a line needs at least two points", "add more points");
            for (auto& s : l.segments) {
                range(s.length, 0.5f, 100000, s.where, "give the segment a length in metres, e.g. 200");
                if (s.kind == SegmentDef::Kind::Curve)
                    range(s.radius, 20, 100000, s.where + ".radius", "curves need a radius of at least 20 m");
                // A segment of 200 m may climb or fall by up to 20 m. The max() keeps the limits
                // in order when the length is negative: both become 0, so a level segment gets
                // only the message about its length.
                range(s.climb, -0.1f * std::max(s.length, 0.0f), 0.1f * std::max(s.length, 0.0f), s.where + ".climb",
                      "keep gradients within 1 in 10");
            }
            if (l.form == LineDef::Form::Beside) {
                // A negative `to` leaves the stretch open and is not compared. An equal `to` is
                // refused as well, as the stretch would have no length.
                if (l.to >= 0 && l.to <= l.from)
                    r_.error(l.where + ".to", "the stretch ends before it starts", "make \"to\" larger than \"from\"");
                range(l.offset, -500, 500, l.where + ".offset", "keep parallel lines within 500 m");
            }
            if ((l.form == LineDef::Form::Start || l.form == LineDef::Form::Branch) && l.segments.empty())
                r_.error(l.where + ".segments", "the line has no segments", "add at least one {\"straight\": 100}");
            // The parent is looked up in the level first, so an id that is unknown there does not
            // reach onLine().
            if (l.form == LineDef::Form::Branch && level_.line(l.ofLine)) onLine(l.ofLine, l.at, l.where);
        }
        // With raw paths the array "path" is the main line, so no entry called "main" is asked
        // for; rawPaths() in turn refuses one.
        if (level_.rawPaths.empty() && !ids.count("main"))
            r_.error("$.lines", "there is no line with id \"main\"", "name the player's line \"main\"");
    }

    // Checks levels that give their route as lists of points. Element k of one array stands beside
    // element k of "path", so the arrays must match in their start and length.
    void rawPaths() {
        if (level_.rawPaths.empty()) return;
        const std::string& at = level_.rawPathsWhere;
        if (!level_.junctions.empty())
            r_.error("$.junctions", "a level with raw \"paths\" cannot also have junctions",
                     "remove \"junctions\" or describe the route with \"lines\" and \"junctions\" only");
        if (level_.line("main"))
            r_.error(at, "both a line \"main\" and raw \"paths\"", "keep one: the raw \"path\" is the main line");
        const std::vector<Vec3>* path = nullptr;
        for (auto& [name, pts] : level_.rawPaths)
            if (name == "path") path = &pts;
        // The return is needed: the comparisons below use the size and the first point of `path`.
        if (!path || path->size() < 2) {
            r_.error(at + ".path", "missing or shorter than two points",
                     "give the route's \"path\" as a list of points");
            return;
        }
        // Only the arrays that the level's route follows are checked; others may be missing or
        // shorter without a message.
        for (TrainPath used : levels::routeArrays(level_.route)) {
            const char* name = trainPathName(used);
            const std::vector<Vec3>* arr = nullptr;
            for (auto& [n, pts] : level_.rawPaths)
                if (n == name) arr = &pts;
            if (!arr) {
                r_.error(at + "." + name, "route \"" + level_.route + "\" follows this array but it is missing",
                         "add it with as many points as \"path\"");
                continue;
            }
            // An array may be longer than "path" but not shorter: with 40 points in "path", 45
            // pass and 38 are reported. Having passed this test, the array holds at least two
            // points, so reading its first one below is in bounds.
            if (arr->size() < path->size())
                r_.error(at + "." + name,
                         "has " + std::to_string(arr->size()) + " points but \"path\" has " +
                             std::to_string(path->size()) + "; the arrays are not parallel",
                         "give it at least as many points as \"path\" (repeat its last point if it ends early)");
            else if (distance((*arr)[0], (*path)[0]) > 0.01f)
                r_.error(at + "." + name + "[0]", "does not start where \"path\" starts; the arrays are not parallel",
                         "element k of every array is the k-th point of that alternative: make the shared part equal");
        }
    }

    // Matches the junctions with the turns of the route, then walks them in file order. `last`
    // holds the position of the previous junction that lay on the main line.
    void junctions() {
        auto windows = levels::routeWindows(level_.route);
        // The counts are compared only for a code that RouteTable knows, so a misspelt route does
        // not bring a second message about its junctions.
        if (level_.rawPaths.empty() && level_.junctions.size() != windows.size() &&
            RouteTable::isKnownCode(level_.route))
            r_.error("$.junctions",
                     "route \"" + level_.route + "\" takes " + std::to_string(windows.size()) + " turns but " +
                         std::to_string(level_.junctions.size()) + " junctions are given",
                     "give one junction per turn of the route, in the order the train meets them");
        // Starts below 0, so the first junction cannot fail the order test.
        float last = -1;
        for (std::size_t i = 0; i < level_.junctions.size(); ++i) {
            auto& j = level_.junctions[i];
            if (!net_.find("main")) break;
            // Leaves at least 1 m to the train's start and to the end of the line. A junction
            // outside is skipped before it can become `last`: with 300, 99999 and 500 the third is
            // compared with 300 and passes.
            if (!range(j.at, level_.trainStart + 1, mainLength() - 1, j.where + ".at",
                       "put the junction on the main line"))
                continue;
            if (j.at <= last)
                r_.error(j.where + ".at", "junctions must follow one another along the line",
                         "list them in the order the train meets them");
            last = j.at;
            // The window is a distance back from the junction: with the junction at 500 and the
            // train starting at 80 it may be up to 420. The range test above ensures that this
            // limit is at least 1.
            range(j.windowOpen, 1, j.at - level_.trainStart, j.where + ".window",
                  "open the turn window between the train's start and the junction");
            // The closing point is measured along the branch, so the segment lengths are summed
            // for its limit: 200 and 150 allow up to 350.
            float branchLen = 0;
            for (auto& s : j.branch) {
                range(s.length, 0.5f, 100000, s.where, "give the segment a length in metres");
                if (s.kind == SegmentDef::Kind::Curve)
                    range(s.radius, 20, 100000, s.where + ".radius", "curves need a radius of at least 20 m");
                branchLen += s.length;
            }
            // An empty branch is reported alone, since its window limits would be 1 to 0 and no
            // value could satisfy them.
            if (j.branch.empty())
                r_.error(j.where + ".branch", "the branch not taken has no segments", "add at least one segment");
            else
                range(j.windowClose, 1, branchLen, j.where + ".close",
                      "close the window on the branch, within its " + fmt(branchLen) + " m");
        }
    }

    // Checks a marker's place and box, then whether its name and extra fields suit its behaviours.
    // Names that act on a computer train, the racer, the boat or the aircraft also need that mover
    // in the level.
    void markers() {
        const auto& behaviours = markerBehaviourNames();
        static const std::set<std::string> kWindows = {"FirstRight", "SecondRight", "ThirdRight", "FourthRight",
                                                       "FirstLeft",  "SecondLeft",  "ThirdLeft"};
        std::set<std::string> signalIds;
        for (auto& s : level_.signals) signalIds.insert(s.id);
        for (auto& m : level_.markers) {
            onLine(m.line, m.at, m.where);
            range(m.offset, -200, 200, m.where + ".offset", "keep the marker within 200 m of its line");
            // Written as a negation so that a NaN size is refused too, because its comparisons are
            // false.
            if (!(m.size.x > 0 && m.size.y > 0 && m.size.z > 0 && m.size.x < 1000 && m.size.z < 1000))
                r_.error(m.where + ".size", "the trigger box needs a positive size below 1000 m",
                         "write e.g. [6, 6, 3] (width, height, length)");
            // A marker without behaviours is treated as a train detector, and has() below looks at
            // this filled list.
            std::vector<std::string> list =
                m.behaviours.empty() ? std::vector<std::string>{"TrainDetectingScript"} : m.behaviours;
            auto has = [&](const char* b) { return std::find(list.begin(), list.end(), b) != list.end(); };
            // Walks the marker's own list and not the filled one, so the index in the message is
            // the index in the file.
            for (std::size_t i = 0; i < m.behaviours.size(); ++i)
                if (std::find(behaviours.begin(), behaviours.end(), m.behaviours[i]) == behaviours.end())
                    r_.error(m.where + ".behaviours[" + std::to_string(i) + "]",
                             "unknown behaviour \"" + m.behaviours[i] + "\"", "use one of " + quotedList(behaviours));
            // The names come from the detector class itself, so the test and the message follow
            // whatever names it reacts to.
            if (has("TrainDetectingScript") && !TrainDetectingScript::isKnownMarkerName(m.name))
                r_.error(m.where + ".name", "unknown marker name \"" + m.name + "\"",
                         "a train detector reacts only to " + quotedList(TrainDetectingScript::markerNames()) +
                             " (letter case matters); or give the marker another behaviour");
            if (has("STOP_TURN") && !kWindows.count(m.name))
                r_.error(m.where + ".name", "a STOP_TURN marker is named after a turn window, not \"" + m.name + "\"",
                         "name it " + quotedList(kWindows));
            if (has("Signal_Missing")) {
                // An empty id is reported as missing and goes no further, so it does not also
                // count as an unknown signal.
                if (m.signal.empty())
                    r_.error(m.where + ".signal", "missing",
                             "name the signal whose green lamp it checks: \"signal\": \"S1\"");
                else if (!signalIds.count(m.signal))
                    r_.error(m.where + ".signal", "there is no signal \"" + m.signal + "\"",
                             "use the id of an entry of \"signals\"");
            }
            if ((m.Signal || m.Turn_Left || m.Turn_Right) && !has("Turn_Signal_Ahead"))
                r_.error(m.where, "\"Signal\", \"Turn_Left\" and \"Turn_Right\" belong to a Turn_Signal_Ahead marker",
                         "add \"behaviours\": [\"Turn_Signal_Ahead\"]");
            if ((m.Tunnel_Enter || m.Tunnel_Exit) && !has("Tunnel_Camera"))
                r_.error(m.where, "\"Tunnel_Enter\" and \"Tunnel_Exit\" belong to a Tunnel_Camera marker",
                         "add \"behaviours\": [\"Tunnel_Camera\"]");
            // 0 stands for no minimum, so only another value shows that the field was meant to be
            // used.
            if (m.Min_Speed_Limit != 0 && !has("Min_SpeedLimit"))
                r_.error(m.where + ".Min_Speed_Limit", "belongs to a Min_SpeedLimit marker",
                         "add \"behaviours\": [\"Min_SpeedLimit\"]");
            range(static_cast<float>(m.Min_Speed_Limit), 0, 400, m.where + ".Min_Speed_Limit",
                  "give a speed from 0 (no minimum) to 400");
            bool aiMarker = m.name == "AITrainStart" || m.name == "AITrainStop" || m.name == "SignalOn";
            if (aiMarker && has("TrainDetectingScript") && level_.aiTrains.empty())
                r_.error(m.where + ".name", "\"" + m.name + "\" acts on a computer train but the level has none",
                         "add an entry to \"aiTrains\" or remove the marker");
            // Goes by the beginning of the name alone, whatever behaviours the marker has, unlike
            // the test for computer trains above.
            bool racing = m.name.rfind("Racing_AI", 0) == 0;
            if (racing && !level_.racer)
                r_.error(m.where + ".name", "\"" + m.name + "\" acts on the racing opponent but the level has none",
                         "add \"racer\" or remove the marker");
            // Both cases end in a message, so a detector with one of these names is refused in
            // either case; only the advice differs. For a marker at 340 beside an existing boat,
            // the advice is to set "start": 340 in "boat".
            if ((m.name == "BoatStart" || m.name == "PlaneStart") && has("TrainDetectingScript")) {
                // The compiler places the one start marker at the mover's "start"; a second marker
                // flips the start flag back, and passing both at once leaves the mover standing.
                const char* mover = m.name == "BoatStart" ? "boat" : "aircraft";
                bool present = m.name == "BoatStart" ? level_.boat.has_value() : level_.aircraft.has_value();
                if (!present)
                    r_.error(m.where + ".name",
                             "\"" + m.name + "\" starts " + (m.name == "BoatStart" ? "a " : "an ") + mover +
                                 " the level does not have",
                             std::string("add \"") + mover + "\" or remove the marker");
                else
                    r_.error(m.where + ".name",
                             "a second \"" + m.name + "\": the " + mover +
                                 "'s start marker is placed at its \"start\", and another one would stop it again",
                             "remove this marker; to start the " + std::string(mover) +
                                 " here, set \"start\": " + fmt(m.at) + " in \"" + mover + "\"");
            }
        }
    }

    void signals() {
        // `cleared` holds the signals that some computer train names as its own; it is filled
        // first because the guard test below asks for it.
        std::set<std::string> ids, cleared;
        for (auto& t : level_.aiTrains)
            if (!t.signal.empty()) cleared.insert(t.signal);
        for (auto& s : level_.signals) {
            if (s.id.empty()) r_.error(s.where + ".id", "a signal needs an id", "add \"id\": \"S1\"");
            if (!ids.insert(s.id).second)
                r_.error(s.where + ".id", "a second signal with id \"" + s.id + "\"", "give every signal its own id");
            onLine("main", s.at, s.where);
            // Measured back from the signal. If the signal lies before the train's start the upper
            // limit is negative and even 0 fails: a signal at 50 with a start at 80 gives a limit
            // of -30.
            range(s.warn, 0, s.at - level_.trainStart, s.where + ".warn",
                  "warn between the train's start and the signal");
            if (s.hint && s.warn <= 0)
                r_.error(s.where + ".hint", "the first-signal hint is shown at the warning point",
                         "give \"warn\": <metres before the signal>");
            // Only the id is matched here. That the train has a "signalOn" point to pass is
            // checked in trains(), so the two tests together make sure the signal can turn green.
            if (s.guard && !s.green && !cleared.count(s.id))
                r_.error(s.where, "signal \"" + s.id + "\" is red and guarded but no computer train turns it green",
                         "give a computer train \"signal\": \"" + s.id +
                             "\" with a \"signalOn\" point, or set \"green\": true");
        }
    }

    void stations() {
        for (auto& s : level_.stations) {
            if (s.name.empty()) r_.error(s.where + ".name", "a station needs a name", "add \"name\": \"...\"");
            onLine("main", s.at, s.where);
            range(s.length, 10, 1000, s.where + ".length", "platforms are 10 to 1000 m long");
            // The view is needed only where the train stops; a station passed without a stop may
            // leave it out.
            if (s.stop && !s.view)
                r_.error(s.where + ".view", "a station stop needs a station view (the camera shown while waiting)",
                         "add \"view\": {\"offset\": [-25, 8, -40]} or set \"stop\": false");
        }
    }

    void tunnels() {
        for (auto& t : level_.tunnels) {
            range(t.length, 10, 20000, t.where + ".length", "tunnels are 10 to 20000 m long");
            // One call tests both ends. The sum reaches `length` only if `from` is not negative,
            // and the upper limit holds the far end on the line. On a main line of 1000 m, a 200 m
            // tunnel from -10 gives 190 and fails the lower limit, and one from 850 gives 1050 and
            // fails the upper.
            if (net_.find("main"))
                range(t.from + t.length, t.length, mainLength(), t.where,
                      "the tunnel must start and end on the main line (\"from\" + \"length\" within " +
                          fmt(mainLength()) + " m)");
        }
    }

    // Covers the computer trains, the boat and aircraft, and the racer. Each needs a line in the
    // net, while the points that set them off are measured along the main line.
    void trains() {
        std::set<std::string> signalIds;
        for (auto& s : level_.signals) signalIds.insert(s.id);
        for (auto& t : level_.aiTrains) {
            if (!net_.find(t.line)) {
                r_.error(t.where + ".line", "there is no line \"" + t.line + "\"",
                         "use the id of an entry of \"lines\"");
                continue;
            }
            range(static_cast<float>(t.coaches), 0, 20, t.where + ".coaches", "use 0 to 20 coaches");
            // A negative distance means not given and is skipped. `at` and `signalOn` lie on the
            // train's own line, but `start` and `stop` on the main line, so the same number can be
            // valid for one and too long for the other.
            if (t.at >= 0) onLine(t.line, t.at, t.where);
            if (t.start >= 0) onLine("main", t.start, t.where + ".start");
            if (t.stop >= 0) onLine("main", t.stop, t.where + ".stop");
            if (t.signalOn >= 0) onLine(t.line, t.signalOn, t.where + ".signalOn");
            if (!t.signal.empty() && !signalIds.count(t.signal))
                r_.error(t.where + ".signal", "there is no signal \"" + t.signal + "\"",
                         "use the id of an entry of \"signals\"");
            if (!t.signal.empty() && t.signalOn < 0)
                r_.error(t.where + ".signalOn",
                         "missing: the train clears signal \"" + t.signal + "\" but never passes a \"SignalOn\" point",
                         "add \"signalOn\": <metres along its own line>");
        }
        // Both are optional, so the loop goes over pointers to the optionals and skips an empty
        // one.
        for (auto* m : {&level_.boat, &level_.aircraft}) {
            if (!*m) continue;
            if (!net_.find((*m)->line))
                r_.error((*m)->where + ".line", "there is no line \"" + (*m)->line + "\"",
                         "use the id of an entry of \"lines\"");
            onLine("main", (*m)->start, (*m)->where + ".start");
        }
        if (level_.racer) {
            auto& d = *level_.racer;
            if (!net_.find(d.line))
                r_.error(d.where + ".line", "there is no line \"" + d.line + "\"",
                         "use the id of an entry of \"lines\"");
            range(static_cast<float>(d.coaches), 0, 20, d.where + ".coaches", "use 0 to 20 coaches");
            range(d.maxSpeed, 1, 400, d.where + ".maxSpeed", "give a top speed such as 62");
            // The opponent can only win if its line runs through the end point.
            const levels::TrackPath* line = net_.find(d.line);
            const levels::TrackPath* main = net_.find("main");
            if (line && main) {
                // Without an end point of its own the level is measured 20 m before the end of the
                // main line, or at 0 if the line is shorter than that.
                float endAt = level_.endAt >= 0 ? level_.endAt : std::max(0.0f, main->length() - 20);
                Vec3 end = main->pointAt(endAt);
                float nearest = 1e9f;
                // Samples every 2 m and rounds up so that the tail is covered: a line of 101 m
                // takes 51 steps, the last at 102, so pointAt() can be asked for a distance
                // slightly past the end.
                const int steps = static_cast<int>(std::ceil(line->length() / 2));
                for (int i = 0; i <= steps; ++i)
                    nearest = std::min(nearest, distance(line->pointAt(static_cast<float>(i) * 2), end));
                // The extra 1 m makes up for the sampling, as a point of the line is at most 1 m
                // from a sample. A width of 10 allows up to 6 m; at 9 m the message proposes
                // ceil(9 * 2 + 4) = 22, which would pass.
                if (nearest > level_.endWidth / 2 + 1)
                    r_.error(
                        d.where + ".line",
                        "the opponent's line passes " + fmt(std::round(nearest)) +
                            " m from the end point, outside its width of " + fmt(level_.endWidth) + " m",
                        "widen \"end\": {\"width\": " + fmt(std::ceil(nearest * 2 + 4)) + "} or bring the line closer");
            }
            // An empty list is allowed and means no draw from it; one to three speeds are
            // reported. Each speed given is still tested below.
            if (!d.randomSpeeds.empty() && d.randomSpeeds.size() < 4)
                r_.error(
                    d.where + ".randomSpeeds",
                    "the top speed is drawn from four candidates; " + std::to_string(d.randomSpeeds.size()) + " given",
                    "give at least four speeds or leave the list out");
            for (std::size_t i = 0; i < d.randomSpeeds.size(); ++i)
                range(d.randomSpeeds[i], 1, 400, Reader::item(d.where + ".randomSpeeds", i), "give a speed such as 60");
        }
    }

    void props() {
        std::size_t total = 0;
        for (auto& p : level_.props) {
            if (!mesh::isKnown(p.mesh))
                r_.error(p.where + ".mesh", "unknown mesh \"" + p.mesh + "\"", "use one of " + quotedList(mesh::kAll));
            if (!p.position) onLine(p.line, p.at, p.where);
            // 0 means a single prop. A faulty step is skipped here, before the division below
            // could make a huge count from it.
            if (p.every != 0 && !range(p.every, 1, 100000, p.where + ".every", "repeat every 1 m or more")) continue;
            float to = p.to < 0 ? (net_.find(p.line) ? net_.find(p.line)->length() : 0) : p.to;
            // A prop from 10 to 100 every 30 gives 3 + 1 = 4 objects; without a step, or with an
            // empty stretch, it counts as one.
            total += p.every > 0 && to > p.at ? static_cast<std::size_t>((to - p.at) / p.every) + 1 : 1;
        }
        // Scenery has this cap of its own, beside the limit on all objects that withinLimits() has
        // already applied.
        if (total > 20000)
            r_.error("$.props", "the props make " + std::to_string(total) + " objects",
                     "keep scenery under 20000 objects (larger \"every\")");
    }

    const LevelDef& level_;
    Reader r_;
    // Built in the constructor, so it is ready before the first check; the checks only read it.
    levels::TrackNet net_;
};

}  // namespace

// True means that this call added no message. Messages already in `errors` are kept and do not
// affect the result.
bool validateLevel(const LevelDef& level, std::vector<std::string>& errors) {
    return Validator(level, errors).run();
}

}  // namespace ml
