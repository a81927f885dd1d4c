#pragma once
// Level files: one human-editable JSON file per journey (see docs/levels.md).
//
//   loadLevelFile   parse (types and shapes) then validate (meaning); errors name the
//                   file, the JSON path, what is wrong and how to mend it
//   compileLevelWorld  compile a valid level into scene objects (LevelCompiler.h); the
//                   whole level scene with its HUD is scenes/LevelScene.h
//
// Contents: 1. the level's parts   2. loading
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "world/levels/CountrysideMix.h"
#include "world/levels/LevelLook.h"
#include "world/levels/PlaceNames.h"
#include "world/levels/StationDesign.h"
#include "platform/Math.h"

namespace ml {

class Scene;

// ---- 1. the level's parts --------------------------------------------------------------
// Every part remembers where it stands in the file (`where`, a JSON path such as
// "$.stations[1]") so that the validator can point at it.

struct SegmentDef {
    enum class Kind { Straight, Curve };
    Kind kind = Kind::Straight;
    float length = 0;  // metres along the track
    float radius = 0;  // curves
    int turn = 0;      // curves: -1 left, +1 right
    float climb = 0;   // metres of height gained over the segment
    std::string where;
};

// A line of track: from a start point and heading, from a point on another line,
// or running beside another line at a fixed offset.
struct LineDef {
    enum class Form { Start, Branch, Beside, Points };
    std::string id;
    Form form = Form::Start;
    Vec3 start{};
    float heading = 0;        // degrees; 0 is +Z, 90 is +X
    std::string ofLine;       // Branch and Beside
    float at = 0;             // Branch: where on `ofLine` it leaves
    float offset = 0;         // Beside: metres to the right (negative: left); Branch: sideways shift
    float from = 0, to = -1;  // Beside: stretch of `ofLine` (to < 0: to its end)
    bool reversed = false;    // Beside: runs the other way (oncoming trains)
    std::vector<SegmentDef> segments;
    std::vector<Vec3> points;  // Points: a polyline through these control points
    bool visible = true;       // draw rails
    std::string where;
};

struct JunctionDef {
    float at = 0;                    // distance along the main line where the branch leaves
    float windowOpen = 150;          // the turn window opens this far before the junction
    float windowClose = 60;          // and closes this far along the branch not taken
    bool stopTurn = false;           // lock the turn buttons at the junction if the window is shut
    std::vector<SegmentDef> branch;  // the branch the route does not take
    std::string where;
};

struct MarkerDef {
    std::string name;
    std::string line = "main";
    float at = 0;
    float offset = 0;
    Vec3 size{6, 6, 3};                   // trigger box: width, height, length along the line
    std::vector<std::string> behaviours;  // empty: TrainDetectingScript
    // Members of the behaviours that have them.
    bool Signal = false, Turn_Left = false, Turn_Right = false;
    bool Tunnel_Enter = false, Tunnel_Exit = false;
    int Min_Speed_Limit = 0;
    std::string signal;  // Signal_Missing: id of the signal whose green lamp it checks
    bool board = true;   // speed markers show a line-side board
    std::string where;
};

struct SignalDef {
    std::string id;
    float at = 0;
    int side = 1;        // +1 right of the line, -1 left
    bool green = false;  // starts green (nothing needs to clear it)
    float warn = 0;      // a "Signal Ahead" warning this far before it (0: none)
    bool hint = false;   // the first-signal hint at the warning point
    bool guard = true;   // passing it red fails the journey
    std::string where;
};

struct ViewDef {
    Vec3 offset{};  // camera position relative to the platform centre
    Vec3 look{};    // point looked at, relative to the platform centre
    std::string where;
};

struct StationDef {
    std::string name;
    float at = 0;  // platform centre
    float length = 120;
    int side = -1;                // platform side: -1 left, +1 right
    bool stop = true;             // the train must stop here
    std::optional<ViewDef> view;  // the station view shown during the stop
    std::optional<levels::StationDesign> design;  // empty: chosen by the station's part in the journey
    std::string where;
};

struct TunnelDef {
    float from = 0;
    float length = 0;
    std::string where;
};

// A computer train held at a signal, or the boat and the aircraft (same mover).
struct AiTrainDef {
    std::string id;
    std::string line;
    float at = -1;  // engine start on its line (< 0: just ahead of its coaches)
    int coaches = 3;
    float start = -1;     // main-line distance of its "AITrainStart" marker (< 0: none)
    float stop = -1;      // main-line distance of its "AITrainStop" marker (< 0: none)
    float signalOn = -1;  // distance on its own line of its "SignalOn" marker (< 0: none)
    std::string signal;   // id of the signal it clears
    Color color{0.2f, 0.35f, 0.8f, 1};
    std::string where;
};

struct MoverDef {
    std::string line;
    float start = -1;  // main-line distance of the "BoatStart"/"PlaneStart" marker
    float height = 0;  // aircraft altitude above its line
    std::string where;
};

struct RacerDef {
    std::string line;
    float at = -1;
    int coaches = 3;
    float maxSpeed = 62;
    std::vector<float> randomSpeeds;  // four or more: the maximum is drawn from the first four
    std::string where;
};

struct PropDef {
    std::string mesh;
    std::optional<Vec3> position;  // absolute, or:
    std::string line = "main";
    float at = 0;
    float offset = 0;
    float yaw = 0;
    Vec3 size{0, 0, 0};  // 0: the mesh's default
    std::optional<Color> color;
    float every = 0;        // repeat every this many metres ...
    float to = -1;          // ... up to here along the line
    bool obstacle = false;  // a body the player's engine crashes into ("Obstruct")
    std::string where;
};

// What one level file may cost; the validator refuses a file beyond any of these, naming
// the limit, so that a file that loads can always be built and played.
constexpr float kMaxLineLength = 100000;         // metres, of any one line or junction branch
constexpr std::size_t kMaxWaypoints = 100000;    // all lines and branches at the level's spacing
constexpr std::size_t kMaxMarkers = 5000;        // entries of "markers"
constexpr std::size_t kMaxLevelObjects = 50000;  // scene objects besides waypoints (markers, props, …)

struct LevelDef {
    std::string file;
    std::string title;
    std::string route;
    int timer = 0;
    float spacing = 10;  // metres between waypoints
    int trainCoaches = 3;
    float trainStart = 0;  // where on the main line the player's train stands
    float endAt = -1;      // "TrainEndPoint" on the main line (< 0: 20 m before its end)
    float endWidth = 8;
    std::optional<ViewDef> startView;
    std::vector<LineDef> lines;  // lines[0] is "main"
    // Raw waypoint arrays of the player's route by TrainScript array name, for levels
    // brought in from elsewhere; "path" is then the main line and junctions are not used.
    std::vector<std::pair<std::string, std::vector<Vec3>>> rawPaths;
    std::string rawPathsWhere;
    std::vector<JunctionDef> junctions;
    std::vector<MarkerDef> markers;
    std::vector<SignalDef> signals;
    std::vector<StationDef> stations;
    std::vector<TunnelDef> tunnels;
    std::vector<AiTrainDef> aiTrains;
    std::optional<MoverDef> boat, aircraft;
    std::optional<RacerDef> racer;
    std::vector<PropDef> props;
    bool electrified = false;  // masts and a contact wire along the main line
    levels::LevelLook look;    // "time", "weather", "landscape"
    LevelPlaces places;      // "places": route and station names per country and language
    levels::CountrysideDef countryside;  // "countryside": changes to the landscape's mix

    const LineDef* line(const std::string& id) const;
    // The design station `index` is built as: its own, or the default by its part in the journey.
    levels::StationDesign stationDesign(std::size_t index) const;
};

// ---- 2. loading -----------------------------------------------------------------------

// Reads, parses and validates. On any error returns nothing and appends one
// message per fault: "FILE: $.json.path: what is wrong; how to mend it".
// A shipped level file is a few kilobytes; a larger one is refused before it is read.
constexpr std::size_t kMaxLevelFileBytes = 1 << 20;
std::optional<LevelDef> loadLevelFile(const std::string& path, std::vector<std::string>& errors);
// The same from text already in memory (`file` names it in messages).
std::optional<LevelDef> parseLevelText(const std::string& text, const std::string& file,
                                       std::vector<std::string>& errors);

}  // namespace ml
