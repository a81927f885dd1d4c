/*
 * Rebuilds the track net from a level and tests the level's distances against it, one group of
 * checks after another, without driving anything. Nearly everything is compared as metres along a
 * named line; the siding checks also measure how far apart two lines really lie. Findings go
 * through one reader, each with its place in the file, the problem and a suggested change, and a
 * failed check does not stop the groups after it. Computer trains are followed by counting stop
 * points, minimum speeds by finding the nearest marker behind a point.
 */
#include "world/levels/JourneyChecks.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "world/levels/LevelGeometry.h"
#include "world/levels/LevelReader.h"

namespace ml {

namespace {

std::string figure(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

bool isWindowName(const std::string& n) {
    static const std::set<std::string> k = {"FirstRight", "SecondRight", "ThirdRight", "FourthRight",
                                            "FirstLeft",  "SecondLeft",  "ThirdLeft"};
    return k.count(n) > 0;
}

// A marker that lists no behaviours counts as detecting the train; once it lists some, the
// detecting script must be among them.
bool detects(const MarkerDef& m) {
    return m.behaviours.empty() ||
           std::find(m.behaviours.begin(), m.behaviours.end(), "TrainDetectingScript") != m.behaviours.end();
}

}  // namespace

bool checkWholeJourney(const LevelDef& L, std::vector<std::string>& errors) {
    levels::Reader r(L.file, errors);
    levels::TrackNet net = levels::buildTrackNet(L);
    const levels::TrackPath* main = net.find("main");
    if (!main || !L.rawPaths.empty()) return true;  // raw paths: nothing to follow here
    // A negative endAt means none was given: the end is then 20 m before the end of the track, so
    // a 3000 m line ends at 2980.
    const float end = L.endAt >= 0 ? L.endAt : std::max(0.0f, main->length() - 20);

    // Sidings end in a clear failure.
    for (std::size_t k = 0; k < L.junctions.size() && k < net.branches.size(); ++k) {
        std::string line = "junction" + std::to_string(k + 1);
        float len = net.branches[k]->length();
        bool failure = false;
        // The marker must lie more than 5 m before the end of the track: on a 200 m siding one at
        // 194 counts, one at 195 does not.
        for (auto& m : L.markers)
            if (m.line == line && m.name == "GameOver" && detects(m) && m.at < len - 5) failure = true;
        if (!failure)
            r.error(L.junctions[k].where, "the branch not taken runs into its buffer stop without ending the journey",
                    "add {\"name\": \"GameOver\", \"line\": \"" + line +
                        "\", \"at\": " + figure(std::max(1.0f, len - 40)) + "} to \"markers\"");
    }

    // A siding must leave the main line: a train that took the turn would otherwise run over
    // the siding's markers (its window-closing marker re-opens the used window, its
    // "GameOver" ends the journey).
    for (std::size_t k = 0; k < L.junctions.size() && k < net.branches.size(); ++k) {
        std::string line = "junction" + std::to_string(k + 1);
        float clear = levels::firstClearOnBranch(L, net, k, 0);
        // Negative means the branch nowhere gets clear. The marker check below builds its advice
        // on this distance, so it is skipped for such a branch.
        if (clear < 0) {
            r.error(L.junctions[k].where + ".branch",
                    "the branch not taken never gets " + figure(levels::kSidingClearance) +
                        " m away from the main line, so a train that took the turn would pass over its markers",
                    "turn the branch away from the main line, e.g. begin it with {\"curve\": 60, \"radius\": 300, "
                    "\"turn\": \"left\"} (or \"right\", away from the route)");
            continue;
        }
        for (auto& m : L.markers) {
            if (m.line != line || m.name != "GameOver" || !detects(m)) continue;
            const levels::TrackPath& br = *net.branches[k];
            // Only the main line around the junction is searched, as far each way as the marker is
            // along the siding, plus 20 m: for a junction at 1000 m and a marker at 150 m, from
            // 830 to 1170 m.
            float off = levels::distanceToLine(*main, br.placeAt(m.at, m.offset), L.junctions[k].at - m.at - 20,
                                               L.junctions[k].at + m.at + 20);
            // Markers up to 6 m wide need the plain clearance; a wider one needs half of its extra
            // width on top, so 10 m wide asks for 2 m more.
            if (off < levels::kSidingClearance + std::max(0.0f, m.size.x / 2 - 3))
                r.error(m.where + ".at",
                        "the siding's \"GameOver\" stands " + figure(std::round(off * 10) / 10) +
                            " m from the main line, where a train that took the turn runs over it",
                        "move it further along the siding, to \"at\": " + figure(std::ceil(clear + m.size.x / 2)) +
                            " or more");
        }
    }

    // A STOP_TURN junction locks the turn buttons once its turn is taken, and nothing unlocks
    // them: every later turn would be lost.
    for (std::size_t k = 0; k + 1 < L.junctions.size(); ++k)
        if (L.junctions[k].stopTurn)
            r.error(L.junctions[k].where + ".stopTurn",
                    "the turn buttons stay locked after this junction, so the turn at junction " +
                        std::to_string(k + 2) + " can never be taken",
                    "keep \"stopTurn\" for the last junction of the route only");

    // Turn windows belong to the junctions.
    for (auto& m : L.markers)
        if (isWindowName(m.name) && detects(m))
            r.error(m.where + ".name", "a \"" + m.name + "\" marker opens or closes a turn window out of turn",
                    "describe the turn as an entry of \"junctions\" (its window markers are placed for it)");

    // Computer trains, one at a time.
    struct Event {
        float at;
        int kind;  // 0 stop, 1 start
        // Index into aiTrains, or -1 for a marker of the file, which names no train.
        int train;
    };
    std::vector<Event> events;
    for (std::size_t k = 0; k < L.aiTrains.size(); ++k) {
        if (L.aiTrains[k].start >= 0) events.push_back({L.aiTrains[k].start, 1, static_cast<int>(k)});
        if (L.aiTrains[k].stop >= 0) events.push_back({L.aiTrains[k].stop, 0, static_cast<int>(k)});
    }
    for (auto& m : L.markers)
        if (m.line == "main" && detects(m) && (m.name == "AITrainStart" || m.name == "AITrainStop"))
            events.push_back({m.at, m.name == "AITrainStart" ? 1 : 0, -1});
    // Sorting only puts the errors in order along the line; currentAt() counts events and would
    // give the same result unsorted.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    const int count = static_cast<int>(L.aiTrains.size());
    // Train 0 is current at first, and each stop point strictly before `at` moves on by one, back
    // to 0 after the last: with three trains, four stops give train 1. Without trains the index
    // stays 0, which avoids a division by zero.
    auto currentAt = [&](float at) {
        int idx = 0;
        for (auto& e : events)
            if (e.at < at && e.kind == 0) idx = count > 0 ? (idx + 1) % count : 0;
        return idx;
    };
    for (auto& e : events) {
        if (e.kind != 1 || e.train < 0) continue;
        // If train 1 starts at 800 m and train 0 stops only at 900 m, this still gives 0 and the
        // start is refused.
        int idx = currentAt(e.at);
        if (idx != e.train)
            r.error(L.aiTrains[e.train].where + ".start",
                    "at " + figure(e.at) + " m the controller's current computer train is aiTrains[" +
                        std::to_string(idx) + "], so this start would move that one",
                    "put an \"stop\" point (AITrainStop) for aiTrains[" + std::to_string(idx) +
                        "] after its signal and before this start");
    }
    for (std::size_t k = 0; k < L.aiTrains.size(); ++k) {
        auto& t = L.aiTrains[k];
        if (t.signal.empty()) continue;
        auto sig =
            std::find_if(L.signals.begin(), L.signals.end(), [&](const SignalDef& s) { return s.id == t.signal; });
        if (sig == L.signals.end()) continue;
        // The start must be more than 50 m before the signal: for a signal at 1500 m, 1449 passes
        // and 1450 fails.
        if (t.start < 0 || t.start >= sig->at - 50)
            r.error(t.where + ".start", "the train that clears signal \"" + t.signal + "\" is not started before it",
                    "give \"start\": a point on the main line well before " + figure(sig->at) + " m");
        if (currentAt(sig->at) != static_cast<int>(k))
            r.error(t.where + ".signal",
                    "when the player reaches signal \"" + t.signal +
                        "\" the controller's current computer train is another one, whose "
                        "\"SignalOn\" would not clear it",
                    "order the stop points so that this train is current from its start until its signal");
    }

    // Stops and junctions on the way to the end, with no minimum speed in force there.
    auto minimumAt = [&](float at) {
        // Starting below 0 lets a marker at 0 m count. With a minimum of 40 at 500 m and of 0 at
        // 900 m, the result is 40 at 700 m and 0 at 1000 m.
        float best = -1;
        int value = 0;
        for (auto& m : L.markers)
            if (m.line == "main" && m.at < at && m.at > best &&
                std::find(m.behaviours.begin(), m.behaviours.end(), "Min_SpeedLimit") != m.behaviours.end())
                best = m.at, value = m.Min_Speed_Limit;
        return value;
    };
    for (auto& s : L.stations) {
        if (!s.stop) continue;
        // The near edge of the platform, not its middle, must come before the end: with the end at
        // 2980 m, a 200 m platform at 3050 passes (edge at 2950), one at 3100 fails (edge at
        // 3000).
        if (s.at <= L.trainStart || s.at - s.length / 2 >= end)
            r.error(s.where + ".at", "the stop is not between the train's start and the end point (" + figure(end) + " m)",
                    "move the station or the end point");
        if (int v = minimumAt(s.at); v > 0)
            r.error(s.where, "a minimum speed of " + std::to_string(v) + " is in force at the stop",
                    "end the section before it with a Min_SpeedLimit marker of 0");
    }
    for (auto& s : L.signals)
        if (!s.green) {
            if (int v = minimumAt(s.at); v > 0)
                r.error(s.where,
                        "a minimum speed of " + std::to_string(v) +
                            " is in force where the train may wait at signal \"" + s.id + "\"",
                        "end the section before it with a Min_SpeedLimit marker of 0");
        }
    for (auto& j : L.junctions)
        if (j.at >= end)
            r.error(j.where + ".at", "the junction lies beyond the end point (" + figure(end) + " m)",
                    "move it before the end point");
    return r.errorCount() == 0;
}

}  // namespace ml
