// Parsing a level file: the shape and types of every member. Meaning (ranges,
// references between parts, the route) is checked afterwards by LevelValidator.
#include "world/levels/LevelFile.h"

#include <set>
#include <type_traits>

#include "world/levels/LevelReader.h"
#include "world/levels/LevelValidator.h"
#include "platform/NamedInputFile.h"

namespace ml {

using levels::Json;
using levels::Reader;

// Looks the lines up in file order and returns the first whose id matches, or nullptr when none
// does. The pointer leads into the lines vector, so it goes stale as soon as a line is added or
// removed or the LevelDef goes away.
const LineDef* LevelDef::line(const std::string& id) const {
    for (auto& l : lines)
        if (l.id == id) return &l;
    return nullptr;
}

// A design written in the level file wins; otherwise one is worked out from whether trains stop
// here and whether a stop lies further on. The index must be below stations.size(), since at()
// throws std::out_of_range otherwise.
levels::StationDesign LevelDef::stationDesign(std::size_t index) const {
    const StationDef& st = stations.at(index);
    if (st.design) return *st.design;
    bool last = true;
    // Compares positions, not places in the list, so stations may be written in any order. With
    // stops at 500 and 2000 and a non-stopping station at 3000, the one at 2000 still counts as
    // last, because 3000 has stop false. Two stops at the same position can both be last, as the
    // test is a strict greater-than.
    for (const StationDef& other : stations)
        if (other.stop && other.at > st.at) last = false;
    return levels::defaultStationDesign(st.stop, last);
}

namespace {

// Shared by the "segments" of a line and the "branch" of a junction. A faulty segment is reported
// and left out while the loop goes on, so one run can report several mistakes; parse() then
// refuses the whole level, and the shortened list never reaches a caller.
void readSegments(Reader& r, const Json& list, const std::string& where, std::vector<SegmentDef>& out) {
    if (!r.isArray(list, where)) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& s = list[i];
        std::string at = Reader::item(where, i);
        if (!r.isObject(s, at)) continue;
        r.onlyKeys(s, at, {"straight", "curve", "radius", "turn", "climb"});
        SegmentDef seg;
        seg.where = at;
        // Equal answers mean both members are there or neither is: {"climb": 1} gives false ==
        // false and is refused, as is a segment with "straight" and "curve" together. Past this
        // point exactly one is present, which the if/else below relies on.
        if (s.contains("straight") == s.contains("curve")) {
            r.error(at, "a segment is either \"straight\" or \"curve\"",
                    "write {\"straight\": 200} or {\"curve\": 150, \"radius\": 400, \"turn\": \"left\"}");
            continue;
        }
        // The kind is not set here, so a straight depends on SegmentDef starting out as one; the
        // curve branch sets its kind itself. Both put their distance in seg.length.
        if (s.contains("straight")) {
            r.number(s, "straight", at, seg.length);
            if (s.contains("radius") || s.contains("turn"))
                r.error(at, "a straight segment has no radius or turn", "remove them or make it a \"curve\"");
        } else {
            seg.kind = SegmentDef::Kind::Curve;
            r.number(s, "curve", at, seg.length);
            r.number(s, "radius", at, seg.radius, true);
            // The presence of "turn" is checked by hand, because a curve cannot do without a
            // direction, while signals and stations read their side through the same r.side() with
            // no such demand.
            if (!s.contains("turn"))
                r.error(Reader::member(at, "turn"), "missing", "add \"turn\": \"left\" or \"right\"");
            r.side(s, "turn", at, seg.turn);
        }
        // Read outside the branches because straights and curves alike may climb.
        r.number(s, "climb", at, seg.climb);
        out.push_back(seg);
    }
}

// Reads one track line in one of four forms, told apart by which of "start", "branch", "beside" or
// "points" is present. References to other lines stay as plain ids in ofLine, so a line may name
// one that comes later in the file.
void readLine(Reader& r, const Json& j, const std::string& where, LineDef& line) {
    // The union of the members of all four forms: a member added to any form has to be listed here
    // too, or it is taken for an unknown one.
    r.onlyKeys(j, where,
               {"id", "start", "heading", "segments", "branch", "at", "beside", "offset", "from", "to", "reversed",
                "points", "visible"});
    line.where = where;
    r.text(j, "id", where, line.id, true);
    r.boolean(j, "visible", where, line.visible);
    // Each test adds 0 or 1, so a line with "start" and "points" counts 2 and one with neither any
    // form counts 0; both are refused. Returning at that point keeps the chain below from silently
    // picking the first form it meets.
    int forms =
        int(j.contains("start")) + int(j.contains("branch")) + int(j.contains("beside")) + int(j.contains("points"));
    if (forms != 1) {
        r.error(where, "a line needs exactly one of \"start\", \"branch\", \"beside\" or \"points\"",
                "give \"start\": [x, y, z] with \"segments\", \"branch\": \"<line id>\" with \"at\" and \"segments\", "
                "\"beside\": \"<line id>\" with \"offset\", or \"points\": [[x, y, z], ...]");
        return;
    }
    if (j.contains("start")) {
        line.form = LineDef::Form::Start;
        r.vec3(j, "start", where, line.start);
        r.number(j, "heading", where, line.heading);
    } else if (j.contains("branch")) {
        line.form = LineDef::Form::Branch;
        r.text(j, "branch", where, line.ofLine);
        r.number(j, "at", where, line.at, true);
        r.number(j, "offset", where, line.offset);
        r.number(j, "heading", where, line.heading);
    } else if (j.contains("beside")) {
        line.form = LineDef::Form::Beside;
        r.text(j, "beside", where, line.ofLine);
        r.number(j, "offset", where, line.offset, true);
        r.number(j, "from", where, line.from);
        r.number(j, "to", where, line.to);
        r.boolean(j, "reversed", where, line.reversed);
    } else {
        line.form = LineDef::Form::Points;
        // A point that cannot be read is skipped, but its message uses the index in the file, not
        // the index in line.points.
        std::string at = Reader::member(where, "points");
        if (r.isArray(j["points"], at))
            for (std::size_t i = 0; i < j["points"].size(); ++i) {
                Vec3 p;
                if (r.vec3Value(j["points"][i], Reader::item(at, i), p)) line.points.push_back(p);
            }
    }
    // Segments are required for "start" and "branch" lines and refused for the other two, whose
    // course comes from another line or from the listed points. A "beside" or "points" line
    // without them passes through both conditions with no complaint.
    if (j.contains("segments")) {
        if (line.form == LineDef::Form::Beside || line.form == LineDef::Form::Points)
            r.error(Reader::member(where, "segments"), "a \"beside\" or \"points\" line has no segments",
                    "remove \"segments\" or start the line with \"start\" or \"branch\"");
        else
            readSegments(r, j["segments"], Reader::member(where, "segments"), line.segments);
    } else if (line.form == LineDef::Form::Start || line.form == LineDef::Form::Branch) {
        r.error(Reader::member(where, "segments"), "missing", "add \"segments\": [{\"straight\": 500}]");
    }
}

// Leaves out untouched when the member is absent or is not an object, so an empty optional means
// that the level gave no view. The key is used both to find the member and to build the path for
// messages.
void readView(Reader& r, const Json& obj, const char* key, const std::string& where, std::optional<ViewDef>& out) {
    if (!obj.contains(key)) return;
    std::string at = Reader::member(where, key);
    const Json& v = obj[key];
    if (!r.isObject(v, at)) return;
    r.onlyKeys(v, at, {"offset", "look"});
    ViewDef view;
    view.where = at;
    r.vec3(v, "offset", at, view.offset, true);
    r.vec3(v, "look", at, view.look);
    out = view;
}

// The common loop for the top-level arrays. T needs a default constructor, whose values stand for
// members left out, and a where member for its JSON path. readOne fills in one entry and reports
// through the Reader; the entry is kept even then, since any counted error makes parse() drop the
// level. An absent list leaves out empty and is no error here, so a caller that needs the list
// must check for itself.
template <class T, class Fn>
void readList(Reader& r, const Json& root, const char* key, std::vector<T>& out, Fn&& readOne) {
    if (!root.contains(key)) return;
    std::string where = std::string("$.") + key;
    const Json& list = root[key];
    if (!r.isArray(list, where)) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = Reader::item(where, i);
        if (!r.isObject(list[i], at)) continue;
        T def;
        def.where = at;
        readOne(list[i], at, def);
        out.push_back(std::move(def));
    }
}

void readMarker(Reader& r, const Json& j, const std::string& at, MarkerDef& m) {
    // Member names are case-sensitive: "Signal" is a boolean and "signal" is a text, and a marker
    // may carry both.
    r.onlyKeys(j, at,
               {"name", "line", "at", "offset", "size", "behaviour", "behaviours", "Signal", "Turn_Left", "Turn_Right",
                "Tunnel_Enter", "Tunnel_Exit", "Min_Speed_Limit", "signal", "board"});
    r.text(j, "name", at, m.name, true);
    r.text(j, "line", at, m.line);
    r.number(j, "at", at, m.at, true);
    r.number(j, "offset", at, m.offset);
    r.vec3(j, "size", at, m.size);
    if (j.contains("behaviour") && j.contains("behaviours"))
        r.error(at, "both \"behaviour\" and \"behaviours\"", "keep one: \"behaviours\": [\"A\", \"B\"]");
    // The single form is a shorthand that ends up in the same list, so later code has just
    // m.behaviours to look at. An empty name adds nothing.
    if (j.contains("behaviour")) {
        std::string b;
        r.text(j, "behaviour", at, b);
        if (!b.empty()) m.behaviours.push_back(b);
    }
    if (j.contains("behaviours")) {
        std::string lat = Reader::member(at, "behaviours");
        if (r.isArray(j["behaviours"], lat))
            for (std::size_t i = 0; i < j["behaviours"].size(); ++i) {
                const Json& b = j["behaviours"][i];
                // The type is tested first because get<std::string>() throws on a value that is
                // not a string.
                if (!b.is_string())
                    r.error(Reader::item(lat, i), "expected a behaviour name, found " + Reader::kindOf(b),
                            "write the name in double quotes");
                else
                    m.behaviours.push_back(b.get<std::string>());
            }
    }
    r.boolean(j, "Signal", at, m.Signal);
    r.boolean(j, "Turn_Left", at, m.Turn_Left);
    r.boolean(j, "Turn_Right", at, m.Turn_Right);
    r.boolean(j, "Tunnel_Enter", at, m.Tunnel_Enter);
    r.boolean(j, "Tunnel_Exit", at, m.Tunnel_Exit);
    r.integer(j, "Min_Speed_Limit", at, m.Min_Speed_Limit);
    r.text(j, "signal", at, m.signal);
    r.boolean(j, "board", at, m.board);
}

// Reads waypoint lists written out point by point. They are kept as pairs of name and points, not
// as a map; a name cannot occur twice, because parseLevelText() has already refused repeated
// members.
void readRawPaths(Reader& r, const Json& j, LevelDef& level) {
    // Set before the shape is checked, so the place is recorded even when "paths" turns out not to
    // be an object.
    level.rawPathsWhere = "$.paths";
    if (!r.isObject(j, "$.paths")) return;
    r.onlyKeys(j, "$.paths",
               {"path", "firstRightPath", "firstLeftPath", "secondRightPath", "secondLeftPath", "thirdLeftPath",
                "thirdRightPath", "fourthRightPath"});
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string at = "$.paths." + it.key();
        std::vector<Vec3> pts;
        if (!r.isArray(it.value(), at)) continue;
        for (std::size_t i = 0; i < it.value().size(); ++i) {
            Vec3 p;
            if (r.vec3Value(it.value()[i], Reader::item(at, i), p)) pts.push_back(p);
        }
        level.rawPaths.emplace_back(it.key(), std::move(pts));
    }
}

// One of a few names (the look's members); anything else is refused with the list.
template <std::size_t N, class E>
void readChoice(Reader& r, const Json& root, const char* key, const std::array<std::string_view, N>& names, E& out) {
    // The position of a name in the array becomes the enum value, so E must number its values from
    // 0 in the same order as names. Reordering one without the other changes what existing level
    // files mean.
    std::string name;
    r.text(root, key, "$", name);
    // An empty name has two causes. If the member is absent or not a string, nothing more is to be
    // said and out keeps its default. If the file really says "", the code goes on and reports it
    // as an unknown name.
    if (name.empty() && !(root.contains(key) && root[key].is_string())) return;
    int i = levels::indexOf(names, name);
    if (i >= 0) {
        out = static_cast<E>(i);
        return;
    }
    // Builds the list for the message: the first name gets a plain opening quote and later ones a
    // comma before it, so a and b come out as "a", "b".
    std::string list;
    for (auto n : names) list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    r.error(Reader::member("$", key), std::string("unknown ") + key + " \"" + name + "\"", "use one of " + list);
}

// "countryside": the landscape's mix of fields, villages, trees and the rest, changed in part.
void readCountryside(Reader& r, const Json& root, levels::CountrysideDef& out) {
    if (!root.contains("countryside")) return;
    const std::string at = "$.countryside";
    const Json& j = root["countryside"];
    if (!r.isObject(j, at)) return;
    r.onlyKeys(j, at, {"fields", "villages", "trees", "herds", "worship", "kilns", "poles", "crops", "treeKinds", "seed"});
    // Reads an optional amount from 0 to most, both ends included. v starts at -1, outside the
    // range, so a value that could not be read is never stored. The range message is kept for real
    // numbers, as r.number() deals with other types: "trees": 150 is a number above 100 and gets
    // "give a number from 0 to 100". The limit is cut to an int for that text, so limits should be
    // whole numbers.
    auto amount = [&](const char* key, float most, std::optional<float>& to) {
        if (!j.contains(key)) return;
        float v = -1;
        r.number(j, key, at, v);
        if (v >= 0 && v <= most)
            to = v;
        else if (j[key].is_number())
            r.error(Reader::member(at, key), "out of range", "give a number from 0 to " + std::to_string(static_cast<int>(most)));
    };
    // The targets are optionals: 0 means the level asks for none, while an empty one means it did
    // not say.
    amount("fields", 1, out.fields);
    amount("villages", 10, out.villages);
    amount("trees", 100, out.trees);
    amount("herds", 10, out.herds);
    amount("worship", 10, out.worship);
    amount("kilns", 10, out.kilns);
    // Stored only when the member is there, which keeps "not given" apart from a plain true or
    // false. The starting value is just a placeholder for the reader to overwrite.
    if (j.contains("poles")) {
        bool poles = true;
        r.boolean(j, "poles", at, poles);
        out.poles = poles;
    }
    if (j.contains("seed")) {
        int seed = 0;
        r.integer(j, "seed", at, seed);
        out.seed = seed;
    }
    // Turns an array of names into enum values by their position in choices, so the two orders
    // must agree as in readChoice(). An empty array leaves the list as empty as an absent member
    // does, and a name given twice is stored twice.
    auto names = [&](const char* key, const auto& choices, auto& to) {
        if (!j.contains(key)) return;
        std::string where = Reader::member(at, key);
        if (!r.isArray(j[key], where)) return;
        std::string list;
        for (auto n : choices) list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
        for (std::size_t i = 0; i < j[key].size(); ++i) {
            const Json& v = j[key][i];
            // A value that is not a string gets -1 directly, the same as an unknown name, so one
            // message covers both; dump() can print whatever kind of value it was.
            int k = v.is_string() ? levels::indexOf(choices, v.get<std::string>()) : -1;
            if (k < 0)
                r.error(Reader::item(where, i), "unknown " + std::string(key) + " " + v.dump(), "use one of " + list);
            else
                to.push_back(static_cast<typename std::decay_t<decltype(to)>::value_type>(k));
        }
    };
    names("crops", levels::kCropNames, out.crops);
    names("treeKinds", levels::kCountryTreeNames, out.treeKinds);
}

// Fills a LevelDef from the JSON tree without stopping at the first mistake, so that the author of
// a level sees as many as possible at once. The root must be an object before anything is looked
// up in it. Members left out keep the defaults of LevelDef.
std::optional<LevelDef> parse(const Json& root, Reader& r, const std::string& file) {
    LevelDef level;
    level.file = file;
    if (!r.isObject(root, "$")) return std::nullopt;
    r.onlyKeys(root, "$", {"title",     "route", "timer",   "spacing", "train",    "startView", "lines",    "paths",
                           "junctions", "end",   "markers", "signals", "stations", "tunnels",   "aiTrains", "boat",
                           "aircraft",  "racer", "props",   "time",    "weather",  "landscape", "places",
                           "electrified", "countryside"});
    r.text(root, "title", "$", level.title);
    r.text(root, "route", "$", level.route, true);
    r.integer(root, "timer", "$", level.timer, true);
    readChoice(r, root, "time", levels::kTimeNames, level.look.time);
    readChoice(r, root, "weather", levels::kWeatherNames, level.look.weather);
    readChoice(r, root, "landscape", levels::kLandscapeNames, level.look.landscape);
    r.boolean(root, "electrified", "$", level.electrified);
    readCountryside(r, root, level.countryside);
    r.number(root, "spacing", "$", level.spacing);
    // contains() has to come first: indexing a const Json with a key it does not hold is undefined
    // in nlohmann. The same order is kept wherever an optional member is read.
    if (root.contains("train") && r.isObject(root["train"], "$.train")) {
        r.onlyKeys(root["train"], "$.train", {"coaches", "at"});
        r.integer(root["train"], "coaches", "$.train", level.trainCoaches);
        r.number(root["train"], "at", "$.train", level.trainStart);
    }
    readView(r, root, "startView", "$", level.startView);
    if (root.contains("end") && r.isObject(root["end"], "$.end")) {
        r.onlyKeys(root["end"], "$.end", {"at", "width"});
        r.number(root["end"], "at", "$.end", level.endAt);
        r.number(root["end"], "width", "$.end", level.endWidth);
    }
    if (root.contains("paths")) readRawPaths(r, root["paths"], level);
    // A level may give "lines", "paths" or both. Leaving out "lines" is an error only when there
    // are no "paths" either.
    if (root.contains("lines")) {
        readList(r, root, "lines", level.lines,
                 [&](const Json& j, const std::string& at, LineDef& l) { readLine(r, j, at, l); });
    } else if (!root.contains("paths")) {
        r.error("$.lines", "missing", "add \"lines\": [{\"id\": \"main\", \"start\": [0, 0, 0], \"segments\": [...]}]");
    }
    // The branch is demanded by hand because readSegments() takes a value that already exists. It
    // uses the same segment form as a line.
    readList(r, root, "junctions", level.junctions, [&](const Json& j, const std::string& at, JunctionDef& d) {
        r.onlyKeys(j, at, {"at", "window", "close", "stopTurn", "branch"});
        r.number(j, "at", at, d.at, true);
        r.number(j, "window", at, d.windowOpen);
        r.number(j, "close", at, d.windowClose);
        r.boolean(j, "stopTurn", at, d.stopTurn);
        if (j.contains("branch"))
            readSegments(r, j["branch"], Reader::member(at, "branch"), d.branch);
        else
            r.error(Reader::member(at, "branch"), "missing",
                    "add \"branch\": [{\"curve\": 80, \"radius\": 300, \"turn\": \"right\"}, {\"straight\": 200}] (the "
                    "way not taken)");
    });
    readList(r, root, "markers", level.markers,
             [&](const Json& j, const std::string& at, MarkerDef& m) { readMarker(r, j, at, m); });
    readList(r, root, "signals", level.signals, [&](const Json& j, const std::string& at, SignalDef& s) {
        r.onlyKeys(j, at, {"id", "at", "side", "green", "warn", "hint", "guard"});
        r.text(j, "id", at, s.id, true);
        r.number(j, "at", at, s.at, true);
        r.side(j, "side", at, s.side);
        r.boolean(j, "green", at, s.green);
        r.number(j, "warn", at, s.warn);
        r.boolean(j, "hint", at, s.hint);
        r.boolean(j, "guard", at, s.guard);
    });
    readList(r, root, "stations", level.stations, [&](const Json& j, const std::string& at, StationDef& s) {
        r.onlyKeys(j, at, {"name", "at", "length", "side", "stop", "view", "design"});
        r.text(j, "name", at, s.name, true);
        r.number(j, "at", at, s.at, true);
        r.number(j, "length", at, s.length);
        r.side(j, "side", at, s.side);
        r.boolean(j, "stop", at, s.stop);
        readView(r, j, "view", at, s.view);
        // Without a "design", s.design stays empty and LevelDef::stationDesign() chooses one. The
        // unknown-name message is limited to strings, so a value of the wrong type is not reported
        // a second time as a bad name. The cast needs kStationDesignNames in the order of the
        // enum.
        if (j.contains("design")) {
            std::string name;
            r.text(j, "design", at, name);
            int i = levels::indexOf(levels::kStationDesignNames, name);
            if (i >= 0)
                s.design = static_cast<levels::StationDesign>(i);
            else if (j["design"].is_string())
                r.error(Reader::member(at, "design"), "unknown design \"" + name + "\"",
                        "use \"halt\", \"town\" or \"terminus\", or leave it out for the default");
        }
    });
    {
        // Must run after the stations are read, since the places reader is given their names, in
        // the order of level.stations.
        std::vector<std::string> names;
        for (const StationDef& st : level.stations) names.push_back(st.name);
        LevelPlaces::read(r, root, names, level.places);
    }
    readList(r, root, "tunnels", level.tunnels, [&](const Json& j, const std::string& at, TunnelDef& t) {
        r.onlyKeys(j, at, {"from", "length"});
        r.number(j, "from", at, t.from, true);
        r.number(j, "length", at, t.length, true);
    });
    readList(r, root, "aiTrains", level.aiTrains, [&](const Json& j, const std::string& at, AiTrainDef& t) {
        r.onlyKeys(j, at, {"id", "line", "at", "coaches", "start", "stop", "signalOn", "signal", "color"});
        r.text(j, "id", at, t.id);
        r.text(j, "line", at, t.line, true);
        r.number(j, "at", at, t.at);
        r.integer(j, "coaches", at, t.coaches);
        r.number(j, "start", at, t.start);
        r.number(j, "stop", at, t.stop);
        r.number(j, "signalOn", at, t.signalOn);
        r.text(j, "signal", at, t.signal);
        // The colour goes through an optional so that a train without one keeps the default in
        // t.color.
        std::optional<Color> c;
        r.color(j, "color", at, c);
        if (c) t.color = *c;
    });
    // The boat and the aircraft have the same members, so one loop reads both and the key picks
    // the target at the end. It is made a std::string there because == on two char pointers would
    // compare addresses, not letters.
    for (const char* key : {"boat", "aircraft"}) {
        if (!root.contains(key)) continue;
        std::string at = std::string("$.") + key;
        if (!r.isObject(root[key], at)) continue;
        r.onlyKeys(root[key], at, {"line", "start", "height"});
        MoverDef m;
        m.where = at;
        r.text(root[key], "line", at, m.line, true);
        r.number(root[key], "start", at, m.start, true);
        r.number(root[key], "height", at, m.height);
        (std::string(key) == "boat" ? level.boat : level.aircraft) = m;
    }
    if (root.contains("racer") && r.isObject(root["racer"], "$.racer")) {
        const Json& j = root["racer"];
        RacerDef d;
        d.where = "$.racer";
        r.onlyKeys(j, d.where, {"line", "at", "coaches", "maxSpeed", "randomSpeeds"});
        r.text(j, "line", d.where, d.line, true);
        r.number(j, "at", d.where, d.at);
        r.integer(j, "coaches", d.where, d.coaches);
        r.number(j, "maxSpeed", d.where, d.maxSpeed);
        if (j.contains("randomSpeeds") && r.isArray(j["randomSpeeds"], "$.racer.randomSpeeds"))
            for (std::size_t i = 0; i < j["randomSpeeds"].size(); ++i) {
                const Json& v = j["randomSpeeds"][i];
                // Checked by hand as get<float>() throws on a value that is not a number. The
                // speeds keep their order in the file.
                if (!v.is_number())
                    r.error(Reader::item("$.racer.randomSpeeds", i), "expected a number, found " + Reader::kindOf(v),
                            "write a speed such as 60");
                else
                    d.randomSpeeds.push_back(v.get<float>());
            }
        level.racer = d;
    }
    readList(r, root, "props", level.props, [&](const Json& j, const std::string& at, PropDef& p) {
        r.onlyKeys(j, at,
                   {"mesh", "position", "line", "at", "offset", "yaw", "size", "color", "every", "to", "obstacle"});
        r.text(j, "mesh", at, p.mesh, true);
        // The position is stored only once all of it has been read, so a malformed one never
        // leaves a half-filled vector in p.position.
        if (j.contains("position")) {
            Vec3 v;
            if (r.vec3Value(j["position"], Reader::member(at, "position"), v)) p.position = v;
        }
        r.text(j, "line", at, p.line);
        r.number(j, "at", at, p.at);
        r.number(j, "offset", at, p.offset);
        r.number(j, "yaw", at, p.yaw);
        r.vec3(j, "size", at, p.size);
        r.color(j, "color", at, p.color);
        r.number(j, "every", at, p.every);
        r.number(j, "to", at, p.to);
        r.boolean(j, "obstacle", at, p.obstacle);
    });
    // The single gate for everything above: the readers may leave gaps or skip entries after a
    // complaint, and this check keeps such a level from getting out.
    if (r.errorCount() > 0) return std::nullopt;
    return level;
}

// Only asked after a failed parse: where and why the text stopped being JSON.
// Parsing without exceptions keeps this working where exceptions are not caught
// (the browser build).
class SyntaxErrorFinder final : public Json::json_sax_t {
public:
    // Stays 0 unless parse_error() is called; nlohmann counts bytes from 1.
    std::size_t byte = 0;
    std::string what;

    // Returning true tells the parser to go on. The values themselves are of no interest, so these
    // callbacks do nothing else.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Copies the text, because the exception does not outlive this call. Returning false ends the
    // parse at the first error.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        byte = position;
        what = e.what();
        return false;
    }
};

// A member given twice in one object: the JSON reader would keep the last one silently.
class DuplicateMemberFinder final : public Json::json_sax_t {
public:
    std::string path;  // "$.lines[0].id" of the first member given twice, or empty
    std::string name;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    // The key is noted in the frame before it is tested, so the path can end with the repeated
    // member itself. Names are compared within one object only; two lines may each have an "id".
    // If the second entry of "lines" repeats its "id", the frames are the root at "lines", the
    // array at index 1 and the object at "id", which join to "$.lines[1].id".
    bool key(string_t& k) override {
        Frame& f = stack_.back();
        f.key = k;
        if (f.keys.insert(k).second) return true;
        name = k;
        for (const Frame& up : stack_) path += up.isArray ? "[" + std::to_string(up.index) + "]" : "." + up.key;
        path.insert(0, "$");
        return false;  // the first one is enough
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // One open object or array. Arrays use index, objects use key for the member being read and
    // keys for those met so far.
    struct Frame {
        bool isArray = false;
        std::size_t index = 0;
        std::string key;
        std::set<std::string> keys;
    };
    // Called when a value is complete; inside an array it moves the index on to the next element.
    // The empty test is for the outermost value, which has no parent.
    bool value() {
        if (!stack_.empty() && stack_.back().isArray) ++stack_.back().index;
        return true;
    }
    bool open(bool isArray) {
        stack_.push_back({isArray, 0, {}, {}});
        return true;
    }
    // The frame is removed first, so that value() counts the finished container in its parent.
    // Counting at the close, not at the opening, keeps the index right for paths built while still
    // inside the element.
    bool close() {
        stack_.pop_back();
        return value();
    }
    std::vector<Frame> stack_;
};

}  // namespace

// Runs the stages in order: JSON syntax, repeated members, shape and types, then meaning. Each
// stage relies on the one before it, so a failure ends the run with nullopt, and the messages are
// gathered in errors. A level that is returned has passed all four.
std::optional<LevelDef> parseLevelText(const std::string& text, const std::string& file,
                                       std::vector<std::string>& errors) {
    Reader r(file, errors);
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    // With exceptions turned off, broken text gives a discarded value and no reason, so a second
    // pass with SyntaxErrorFinder fetches the position and the wording.
    if (root.is_discarded()) {
        SyntaxErrorFinder found;
        Json::sax_parse(text, &found);
        // nlohmann reports the byte offset; turn it into a line and column.
        std::size_t byte = found.byte > 0 ? found.byte - 1 : 0, line = 1, col = 1;
        for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = found.what;
        // The library puts its own tag in brackets before the message. The tag spells parse_error
        // with an underscore, so searching for the words with a space finds the readable part
        // after it. If they are not found, the whole message is kept.
        auto cut = what.find("parse error");
        if (cut != std::string::npos) what = what.substr(cut);
        r.error("line " + std::to_string(line) + ", column " + std::to_string(col), "not valid JSON (" + what + ")",
                "check for a missing comma, bracket or quote near there");
        return std::nullopt;
    }
    // Works on the text again, because the tree no longer shows that a member was repeated. It
    // comes before parse(), which would otherwise take the surviving value as the one meant.
    DuplicateMemberFinder twice;
    Json::sax_parse(text, &twice);
    if (!twice.path.empty()) {
        r.error(twice.path, "member \"" + twice.name + "\" is given twice", "keep one of them");
        return std::nullopt;
    }
    auto level = parse(root, r, file);
    if (!level) return std::nullopt;
    // The validator sees only levels whose shape is right and adds its complaints to the same
    // list.
    if (!validateLevel(*level, errors)) return std::nullopt;
    return level;
}

// Reads at most kMaxLevelFileBytes and passes the text on, with the path as the file name for
// messages. A file that cannot be read gives one error with the reason from the reader, and
// parsing is not tried.
std::optional<LevelDef> loadLevelFile(const std::string& path, std::vector<std::string>& errors) {
    std::string why;
    auto text = NamedInputFile::read(path, kMaxLevelFileBytes, why);
    if (!text) {
        errors.push_back(path + ": " + why + "; name a level file");
        return std::nullopt;
    }
    return parseLevelText(*text, path, errors);
}

}  // namespace ml
