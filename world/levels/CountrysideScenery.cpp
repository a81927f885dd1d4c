/*
 * Fills the land beside the main line with roads, poles, villages, places of worship, kilns,
 * fields, trees and animals. addCountryside() builds a Countryside for one run, whose steps share
 * one stream of seeded draws and one SceneryRoom. A step typically draws a spot, asks the room
 * whether it is free, claims it and then creates the shape, so what comes earlier pushes aside
 * what comes later. Because the draws form a single sequence, adding, removing or reordering one
 * changes the layout of what follows it. Crossings must already stand in the scene, as their roads
 * are built out from them.
 */
#include "world/levels/CountrysideScenery.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "trackside/CrossingTraffic.h"
#include "trackside/Crossing_Barrier.h"
#include "world/Shapes.h"
#include "world/meshes/MeshKinds.h"

namespace ml::levels {

namespace {

// Repeatable draws from the level's seed: draw(k) is the k-th number of this layout in [0, 1).
class Draws {
public:
    explicit Draws(unsigned seed) : seed_(seed) {}
    // The value depends on the seed and the count of draws so far, nothing else. The unsigned
    // arithmetic may wrap round, which is well defined and the same on each platform.
    float next() { return hashUnit(seed_ * 2654435761u + ++n_ * 40503u); }
    // With a = 20, b = 28 and a draw of 0.25 this gives 22.
    float between(float a, float b) { return a + (b - a) * next(); }
    bool chance(float p) { return next() < p; }
    // Needs a list with at least one entry: with none, size() - 1 would wrap to a huge index, so
    // fields() and trees() return early on empty lists. With five entries a draw of 0.5 gives 2.5,
    // hence index 2; the min() guards against rounding up to the size.
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[std::min(v.size() - 1, static_cast<std::size_t>(next() * static_cast<float>(v.size())))];
    }

private:
    unsigned seed_;
    unsigned n_ = 0;
};

// The top of a level crossing's road (world/meshes/TracksideMeshes.cpp), level with the rails.
constexpr float kDeck = 0.55f;

Quat yaw(float deg) {
    return Quat::euler(0, deg, 0);
}

// Facing the line from `side` (+1 right of it).
float faceLine(float heading, float side) {
    // For a line heading 0 (+Z), something on the right at +X gets -90 and so looks back towards
    // -X.
    return heading + (side > 0 ? -90.0f : 90.0f);
}

// Common way to put a piece into the scene. `variant` travels in the first material's
// floatProperty and means something different for each mesh: a house or vehicle kind, a crop, or
// the deck height of a road. At 0 the material stays as addShape() left it.
GameObject& shape(Scene& s, const char* name, Vec3 at, float yawDeg, std::string_view kind, Vec3 size, Color c,
                  float variant = 0) {
    GameObject& o = s.create(name);
    o.transform().setPosition(at);
    o.transform().setRotation(yaw(yawDeg));
    MeshRenderer& r = addShape(o, kind, size, c);
    if (variant != 0) {
        // `m` is a copy, so the change takes effect only once it is handed back.
        auto m = r.materials();
        m[0].floatProperty = variant;
        r.setMaterials(m);
    }
    return o;
}

// Wheat alone uses up a draw here, so changing a field's crop also shifts the draws after it.
Color cropColour(Crop c, Draws& d) {
    switch (c) {
        case Crop::Wheat:
            // Some of it young and green, most of it ripening gold.
            return d.chance(0.35f) ? Color{0.46f, 0.62f, 0.24f, 1} : Color{0.82f, 0.70f, 0.36f, 1};
        case Crop::Rice:
            return {0.42f, 0.70f, 0.30f, 1};
        case Crop::Mustard:
            return {0.93f, 0.80f, 0.16f, 1};
        case Crop::SugarCane:
            return {0.36f, 0.56f, 0.24f, 1};
        case Crop::Fallow:
            return {0.56f, 0.44f, 0.30f, 1};
    }
    return {0.6f, 0.6f, 0.4f, 1};
}

const Color kFarmWalls[] = {{0.80f, 0.62f, 0.45f, 1}, {0.72f, 0.52f, 0.38f, 1}, {0.88f, 0.84f, 0.74f, 1},
                        {0.70f, 0.40f, 0.30f, 1}, {0.84f, 0.76f, 0.62f, 1}, {0.62f, 0.70f, 0.78f, 1}};
const Color kCars[] = {{0.85f, 0.85f, 0.86f, 1}, {0.75f, 0.12f, 0.10f, 1}, {0.15f, 0.25f, 0.55f, 1},
                       {0.20f, 0.20f, 0.22f, 1}, {0.92f, 0.80f, 0.20f, 1}, {0.25f, 0.50f, 0.30f, 1}};
const Color kFieldShirts[] = {{0.90f, 0.90f, 0.88f, 1},
                         {0.85f, 0.35f, 0.20f, 1},
                         {0.30f, 0.45f, 0.75f, 1},
                         {0.95f, 0.75f, 0.25f, 1},
                         {0.40f, 0.60f, 0.40f, 1}};

// The same choice as Draws::pick() for a fixed array, whose size is known at compile time.
template <class T, std::size_t N>
const T& pickOf(const T (&v)[N], Draws& d) {
    return v[std::min(N - 1, static_cast<std::size_t>(d.next() * N))];
}

class Countryside {
public:
    // Requires a path called "main" in `net`, since the result of find() is dereferenced at once.
    // The scene, room, net and level are not owned and must outlive the object.
    Countryside(Scene& s, SceneryRoom& room, const TrackNet& net, const LevelDef& level, float density)
        : s_(s),
          room_(room),
          main_(*net.find("main")),
          level_(level),
          mix_(countrysideMix(level.look.landscape, level.countryside, levelSeed(level, main_))),
          draws_(mix_.seed),
          density_(std::clamp(density, 0.0f, 1.0f)) {}

    // The order is a priority. Crossing roads have a fixed place and claim it without asking;
    // villages and large buildings come before the fields that would otherwise cover their ground;
    // trees and herds take what is left.
    void run() {
        crossings();
        poles();
        villages();
        placesOfWorship();
        kilns();
        fields();
        trees();
        herds();
    }

private:
    float km() const { return main_.length() / 1000; }
    // Turns a rate into a whole number without losing the fraction: 0.7 a kilometre over 3 km is
    // 2.1, so two for certain and a third with a chance of 10%. `optional` pieces are thinned by
    // the density. The draw is used up even when the answer is 0.
    int countOf(float perKm, bool optional = false) {
        float n = perKm * km() * (optional ? density_ : 1.0f);
        return static_cast<int>(n) + (draws_.chance(n - std::floor(n)) ? 1 : 0);
    }
    // A spot `near` to `far` metres from the main line, on a side drawn at random.
    struct Spot {
        // `at` is metres along the line, `side` is -1 or +1, and `off` is the distance out,
        // without a sign.
        float at, side, off;
        Vec3 p;
    };
    Spot spot(float near, float far) {
        Spot sp;
        // Keeps 20 m from both ends. On a line shorter than 41 m the max() holds the range at 20
        // to 21, so it never runs backwards.
        sp.at = draws_.between(20, std::max(21.0f, main_.length() - 20));
        sp.side = draws_.chance(0.5f) ? 1.0f : -1.0f;
        sp.off = draws_.between(near, far);
        sp.p = main_.placeAt(sp.at, sp.side * sp.off);
        return sp;
    }

    // ---- crossings -----------------------------------------------------------------------
    // Each crossing's road runs on into the land both ways; vehicles wait in the left lane
    // behind the barriers, people stand by the posts.
    void crossings() {
        // Collected first, because shape() adds objects to the scene and the list must not grow
        // while it is being walked.
        std::vector<GameObject*> found;
        for (auto& o : s_.objects()) {
            // A crossing is known by its mesh, not by its name.
            auto* mr = o->getComponent<MeshRenderer>();
            if (mr && mr->mesh == mesh::kLevelCrossing) found.push_back(o.get());
        }
        for (GameObject* c : found) {
            auto* mr = c->getComponent<MeshRenderer>();
            Transform& t = c->transform();
            Vec3 at = t.position();
            Quat turn = t.rotation();
            float heading = turn.eulerAngles().y;
            Vec3 along = turn * Vec3{0, 0, 1}, across = turn * Vec3{1, 0, 0};
            // Smallest sizes, so that a tiny or unset crossing still gets a usable road: 3 m wide
            // and 6 m from the middle to the deck's edge.
            const float width = std::max(3.0f, mr->size.x), half = std::max(6.0f, mr->size.z / 2);
            const Color road = mr->material(0) ? mr->material(0)->color : Color{0.6f, 0.6f, 0.6f, 1};
            const float reach = 90;
            auto& traffic = c->addComponent<CrossingTraffic>();
            // Null if the crossing has no barrier.
            traffic.gate = c->getComponent<Crossing_Barrier>();
            // These are filled in before the queue is laid out, since heightAt() is asked of this
            // component below. With half = 6 the road ends 96 m from the middle and roadEnd is 92.
            traffic.deckHalf = half;
            traffic.deckHeight = kDeck;
            traffic.roadEnd = half + reach - 4;
            for (float side : {-1.0f, 1.0f}) {
                // Its -Z end at the crossing, ramping down from the deck.
                Vec3 mid = at + along * (side * (half + reach / 2));
                // With half = 6 the middle lies at 51 m and the road covers 6 to 96 m. On the -1
                // side it is turned by 180 degrees to keep the same end at the deck.
                shape(s_, "CountryRoad", mid, heading + (side > 0 ? 0.0f : 180.0f), mesh::kCountryRoad,
                      {width * 0.8f, 1, reach}, road, kDeck);
                room_.takeBox(mid, turn, width / 2 + 3, reach / 2);
                // The queue: facing the crossing, in the lane on its left.
                float face = heading + (side > 0 ? 180.0f : 0.0f);
                // Behind the barrier and clear of every line the road crosses (a loop beside the
                // main line, a siding).
                int queue = 2 + static_cast<int>(draws_.next() * 2.99f);
                // Distance from the crossing's middle to the near end of the next vehicle.
                float z = 6.5f;
                // Vehicles face the crossing, so their left changes with the side. For a road 6 m
                // wide the lane is at +1.32 m on the +1 side and at -1.32 m on the other.
                const float lane = side * width * 0.22f;
                // Tests a stretch of road every half metre, `x` metres off its centre line. The
                // extra 0.01 keeps the last step from being lost to rounding.
                auto clear = [&](float from, float to, float x) {
                    for (float k = from; k <= to + 0.01f; k += 0.5f)
                        if (!room_.clearOfLines(at + along * (side * k) + across * x, 6)) return false;
                    return true;
                };
                // The queue may come out shorter than drawn: it stops 10 m before the road's end,
                // however many vehicles are left.
                for (int i = 0; i < queue && z < half + reach - 10; ++i) {
                    int kind = static_cast<int>(draws_.next() * 5.99f);
                    // Length in metres for each kind, used for spacing; the mesh itself is created
                    // at size 1.
                    float length = kind == 2 ? 7.5f : kind == 3 ? 6.0f : kind == 5 ? 2.0f : kind == 1 ? 2.6f : 4.0f;
                    while (!clear(z, z + length, lane) && z < half + reach - 10) z += 1;
                    // From the near end to the middle, where the vehicle is placed. A 4 m one
                    // starting at 6.5 sits at 8.5, and after its other half and a 1.2 m gap the
                    // next starts at 11.7.
                    z += length / 2;
                    Vec3 p = at + along * (side * z) + across * lane + Vec3{0, traffic.heightAt(z), 0};
                    GameObject& car = shape(s_, "WaitingVehicle", p, face, mesh::kRoadVehicle, {1, 1, 1},
                                            pickOf(kCars, draws_), static_cast<float>(kind));
                    // Goes in nearest first. The component keeps a plain pointer to the vehicle,
                    // together with its side, lane and distance from the crossing.
                    traffic.vehicles.push_back({&car, side, lane, z});
                    z += length / 2 + 1.2f;
                }
                // Claims this side's half of the deck. With half = 6 the box runs from -1 to 7 m,
                // so it overlaps the road's box and leaves no gap between them.
                room_.takeBox(at + along * (side * half / 2), turn, width / 2 + 2, half / 2 + 1);
                // Someone on foot by the barrier, waiting too.
                int people = 1 + static_cast<int>(draws_.next() * 1.99f);
                float stand = 6;
                // The edge of the road opposite the queue, 1.3 m beyond it, so people do not stand
                // among the vehicles.
                const float kerb = -side * (width / 2 + 1.3f);
                while (!clear(stand, stand + 1, kerb) && stand < half + reach - 10) stand += 1;
                // People stand 0.9 m apart along the road, each up to 0.4 m further from its edge.
                for (int i = 0; i < people; ++i) {
                    Vec3 p = at + along * (side * (stand + static_cast<float>(i) * 0.9f)) +
                             across * (kerb - side * draws_.next() * 0.4f);
                    GameObject& f =
                        shape(s_, "CrossingPerson", p, face, mesh::kFigure, {1, 1, 1}, pickOf(kFieldShirts, draws_));
                    float h = draws_.between(0.92f, 1.04f);
                    f.transform().localScale = {h, h, h};
                }
            }
        }
    }

    // ---- poles and wires -----------------------------------------------------------------
    void poles() {
        if (!mix_.poles) return;
        // One side is drawn for the whole line, so the wires do not cross the track from pole to
        // pole.
        const float side = draws_.chance(0.5f) ? 1.0f : -1.0f, off = 9.5f, step = 45;
        // All spots are tested before any pole claims room. A pole has to know whether the next
        // one will stand, and its own claim must not block that answer.
        std::vector<std::pair<Vec3, bool>> spots;
        for (float at = 15; at < main_.length() - 5; at += step) {
            Vec3 p = main_.placeAt(at, side * off);
            spots.push_back({p, room_.free(p, 0.5f, off - 1.5f, 1)});
        }
        for (std::size_t i = 0; i < spots.size(); ++i) {
            if (!spots[i].second) continue;
            Vec3 p = spots[i].first;
            // Without a usable next pole the span stays 0 and the pole simply follows the line's
            // heading.
            float span = 0, dir = main_.headingAt(15 + step * static_cast<float>(i));
            // Measured between the two poles, as on a curve the distance differs from the 45 m
            // step. If the spots are at 15, 60 and 105 and the one at 60 is blocked, the pole at
            // 15 gets no span and a new run starts at 105.
            if (i + 1 < spots.size() && spots[i + 1].second) {
                Vec3 d = spots[i + 1].first - p;
                span = std::hypot(d.x, d.z);
                dir = std::atan2(d.x, d.z) * 180 / kPi;
            }
            shape(s_, "LinePole", p, dir, mesh::kLinePole, {1, 7, span}, {0.42f, 0.36f, 0.30f, 1});
            room_.take(p, 1);
        }
    }

    // ---- villages --------------------------------------------------------------------------
    void villages() {
        // This is the number of attempts: a village whose spot is taken is dropped, not moved.
        int n = countOf(mix_.villages);
        for (int v = 0; v < n; ++v) {
            Spot c = spot(40, 62);
            if (!room_.free(c.p, 12, 26, 4)) continue;
            float heading = main_.headingAt(c.at), face = faceLine(heading, c.side);
            int houses = 3 + static_cast<int>(draws_.next() * 4.99f);
            int placed = 0;
            // Twice as many tries as houses wanted (3 to 7), so a crowded spot gives a smaller
            // village rather than an endless search.
            for (int h = 0; h < houses * 2 && placed < houses; ++h) {
                float along = draws_.between(-26, 26), out = draws_.between(-12, 14);
                Vec3 p = main_.placeAt(c.at + along, c.side * (c.off + out));
                // The first house to find room is kind 2; after that about three in ten are kind 1
                // and the rest kind 0.
                int kind = placed == 0 ? 2 : draws_.chance(0.3f) ? 1 : 0;
                float w = draws_.between(5, 8), d = draws_.between(4.5f, 6.5f);
                // Kind 2 claims a much wider circle: at w = 6 it takes 9 m, the others 4.2 m.
                float r = kind == 2 ? w * 1.5f : w * 0.7f;
                if (!room_.free(p, r, 14, 1.5f)) continue;
                room_.take(p, r);
                // One draw per statement: a call's arguments are evaluated in no set order, and
                // g++ and clang (the web build) would otherwise lay out different villages.
                const float turn = draws_.between(-8, 8);
                const float height = kind == 1 ? 2.4f : draws_.between(2.8f, 3.4f);
                const Color& wall = pickOf(kFarmWalls, draws_);
                shape(s_, "VillageHouse", p, face + turn, mesh::kVillageHouse, {w, height, d}, wall,
                      static_cast<float>(kind));
                ++placed;
            }
            // No lane, tower or haystack without a house for it to belong to.
            if (!placed) continue;
            // The village's lane out into the fields, away from the line.
            {
                // The lane is 60 m long with its middle 45 m beyond the village's, so it runs from
                // 15 to 75 m further out.
                Vec3 p = main_.placeAt(c.at, c.side * (c.off + 45));
                if (room_.free(p, 3, 30, 1)) {
                    room_.takeBox(p, yaw(face), 3, 30);
                    shape(s_, "VillageLane", p, face, mesh::kCountryRoad, {3.5f, 1, 60}, {0.58f, 0.50f, 0.38f, 1});
                }
            }
            // A water tower, a pond, a haystack or two.
            if (draws_.chance(0.45f))
                place("WaterTower", c, 26, 10, 4, mesh::kWaterTower, {6, 15, 6}, {0.78f, 0.77f, 0.74f, 1});
            if (draws_.chance(0.5f)) pond(c);
            for (int i = 0; i < 2; ++i)
                if (draws_.chance(0.6f)) {
                    // One factor for all three sizes keeps the haystack's proportions.
                    float k = draws_.between(0.7f, 1.1f);
                    place("VillageHaystack", c, 24, 8, 2.5f, mesh::kHill, {3.5f * k, 3 * k, 3.5f * k},
                          {0.84f, 0.72f, 0.40f, 1});
                }
            if (draws_.chance(0.5f * density_))
                place("Shrine", c, 22, 12, 2, mesh::kShrine, {1.6f, 2.4f, 1.6f}, {0.93f, 0.92f, 0.88f, 1});
        }
    }

    // Something beside the village at `c`, up to `spread` metres along, `out` metres further out.
    void place(const char* name, const Spot& c, float spread, float out, float r, std::string_view kind, Vec3 size,
               Color col) {
        // Gives up quietly after four spots, so callers cannot count on the piece being there.
        for (int tries = 0; tries < 4; ++tries) {
            // Both offsets go either way: with `out` = 10, a village 50 m off the line gets its
            // piece 40 to 60 m off.
            const float along = draws_.between(-spread, spread), further = draws_.between(-out, out);
            Vec3 p = main_.placeAt(c.at + along, c.side * (c.off + further));
            if (!room_.free(p, r, 14, 1.5f)) continue;
            room_.take(p, r);
            shape(s_, name, p, faceLine(main_.headingAt(c.at), c.side) + draws_.between(-20, 20), kind, size, col);
            return;
        }
    }

    void pond(const Spot& c) {
        for (int tries = 0; tries < 3; ++tries) {
            float along = draws_.between(-40, 40);
            // Always on the far side of the village's middle, 5 to 20 m further from the line.
            Vec3 p = main_.placeAt(c.at + along, c.side * (c.off + draws_.between(5, 20)));
            if (!room_.free(p, 14, 24, 3)) continue;
            room_.take(p, 14);
            const float turn = draws_.between(-30, 30);
            // Two draws in one statement are fine here: a braced list is evaluated from left to
            // right, unlike a call's arguments.
            const Vec3 size{draws_.between(12, 18), 1, draws_.between(14, 22)};
            shape(s_, "Pond", p, main_.headingAt(c.at + along) + turn, mesh::kWater, size, {0.30f, 0.46f, 0.42f, 1});
            return;
        }
    }

    // ---- temples, mosques, shrines; brick kilns ------------------------------------------
    void placesOfWorship() {
        int n = countOf(mix_.worship);
        for (int i = 0; i < n; ++i) {
            // Below 0.35 a temple, below 0.7 a mosque, otherwise a shrine, which alone is thinned
            // by the density. The kind is drawn before the spot because each needs a different
            // amount of room.
            float pickKind = draws_.next();
            Spot c = spot(28, 60);
            float heading = main_.headingAt(c.at);
            if (pickKind < 0.35f) {
                if (!room_.free(c.p, 7, 22, 2)) continue;
                room_.take(c.p, 7);
                shape(s_, "Temple", c.p, faceLine(heading, c.side), mesh::kTemple,
                      {draws_.between(6, 8), draws_.between(10, 14), 7}, {0.95f, 0.90f, 0.80f, 1});
            } else if (pickKind < 0.7f) {
                if (!room_.free(c.p, 9, 22, 2)) continue;
                room_.take(c.p, 9);
                shape(s_, "Mosque", c.p, faceLine(heading, c.side), mesh::kMosque, {10, draws_.between(11, 14), 8},
                      {0.94f, 0.94f, 0.91f, 1});
            } else if (draws_.chance(density_)) {
                if (!room_.free(c.p, 2, 16, 1)) continue;
                room_.take(c.p, 2);
                shape(s_, "Shrine", c.p, faceLine(heading, c.side), mesh::kShrine, {1.6f, 2.4f, 1.6f},
                      {0.93f, 0.92f, 0.88f, 1});
            }
        }
    }

    void kilns() {
        int n = countOf(mix_.kilns);
        for (int i = 0; i < n; ++i) {
            Spot c = spot(45, 65);
            // One try per kiln; the claimed circle of 16 m goes well beyond the 14 m wide base.
            if (!room_.free(c.p, 16, 30, 3)) continue;
            room_.take(c.p, 16);
            shape(s_, "BrickKiln", c.p, main_.headingAt(c.at), mesh::kBrickKiln, {14, draws_.between(20, 28), 9},
                  {0.66f, 0.32f, 0.22f, 1});
        }
    }

    // ---- fields ---------------------------------------------------------------------------
    // One field `length` along the line by `depth` across, its middle `centre` out at `mid`.
    bool lay(float mid, float length, float depth, float centre, float side, Crop crop, Color colour) {
        Vec3 p = main_.placeAt(mid, side * centre);
        // Room is tested with three circles along the strip. For 50 by 24 m the radius is 12 and
        // the centres are at 0 and 19 m either way, so the test reaches 6 m past each end.
        float half = std::min(depth, length) / 2;
        bool room = room_.free(p, half, centre - half - 2, 1);
        for (float k : {-0.5f, 0.5f})
            room = room && room_.free(main_.placeAt(mid + k * std::max(0.0f, length - depth * 0.5f), side * centre),
                                      half, centre - half - 2, 1);
        if (!room) return false;
        float heading = main_.headingAt(mid);
        // Claims the true rectangle, and only after all three tests have passed, so a refused
        // field leaves the room unchanged for the next try.
        room_.takeBox(p, yaw(heading), depth / 2, length / 2);
        // The crop's number goes to the material, so the order of the Crop enum matters to how
        // fields look.
        shape(s_, "Field", p, heading, mesh::kField, {depth, 1, length}, colour, static_cast<float>(crop));
        return true;
    }

    // Rows of fields along each side, from the banks of the line out; a ditch or a fence
    // now and then along the row nearest the line.
    void fields() {
        // The test for crops also protects the pick() below, which cannot take an empty list.
        if (mix_.fields <= 0 || mix_.crops.empty()) return;
        for (float side : {-1.0f, 1.0f}) {
            // Near edge of the current row, starting afresh on each side. With a depth of 24 the
            // first row is centred at 28 and the next begins 2 to 5 m beyond 40.
            float out = 16;
            const int rows = mix_.fields >= 0.6f ? 3 : 2;  // well-farmed land reaches further out
            for (int row = 0; row < rows; ++row) {
                float depth = draws_.between(20, 28), centre = out + depth / 2;
                for (float at = 10 + draws_.between(0, 20); at < main_.length() - 10;) {
                    float length = draws_.between(36, 60);
                    float mid = at + length / 2;
                    // Moves on before any `continue`, so a plot left empty keeps its gap and the
                    // loop still comes to an end.
                    at += length + draws_.between(1, 3);
                    if (!draws_.chance(mix_.fields)) continue;
                    Crop crop = draws_.pick(mix_.crops);
                    Color colour = cropColour(crop, draws_);
                    // Where the whole field has no room (a tree, a signal), each half may.
                    int pieces = 0;
                    // The whole plot is tried first, then two halves. A 48 m plot gives halves of
                    // 23.5 m centred 12 m either side of the middle, which leaves half a metre
                    // between them.
                    for (int parts : {1, 2}) {
                        float l = length / static_cast<float>(parts) - (parts > 1 ? 0.5f : 0.0f);
                        for (int k = 0; k < parts; ++k) {
                            float m = mid + (static_cast<float>(k) - (static_cast<float>(parts) - 1) / 2) * length /
                                                static_cast<float>(parts);
                            if (lay(m, l, depth, centre, side, crop, colour)) ++pieces;
                        }
                        // Once the whole field is down, the halves would only overlap it.
                        if (pieces) break;
                    }
                    if (!pieces) continue;
                    float heading = main_.headingAt(mid);
                    // Runs for the plot's full length, even where just one half was laid, and sits
                    // 1.5 m in front of the row.
                    if (row == 0 && draws_.chance(0.3f * density_)) {
                        Vec3 q = main_.placeAt(mid, side * (out - 1.5f));
                        if (room_.free(q, 1, out - 4, 0.5f)) {
                            room_.takeBox(q, yaw(heading), 1.5f, length / 2);
                            // Rice and sugar cane get a ditch without using a draw; other crops
                            // get one four times in ten, and a fence otherwise.
                            bool water = crop == Crop::Rice || crop == Crop::SugarCane || draws_.chance(0.4f);
                            if (water)
                                shape(s_, "Ditch", q, heading, mesh::kDitch, {1.2f, 1, length},
                                      {0.30f, 0.45f, 0.55f, 1});
                            else
                                shape(s_, "Fence", q, heading, mesh::kFence, {1, 1.2f, length},
                                      {0.50f, 0.42f, 0.32f, 1});
                        }
                    }
                }
                out += depth + draws_.between(2, 5);
            }
        }
    }

    // ---- trees and animals -------------------------------------------------------------------
    void trees() {
        // pick() needs at least one kind to choose from.
        if (mix_.treeKinds.empty()) return;
        int n = countOf(mix_.trees, true);
        for (int i = 0; i < n; ++i) {
            CountryTree kind = draws_.pick(mix_.treeKinds);
            float k = draws_.between(0.8f, 1.25f);
            // The claimed radius follows the crown: a banyan is 18 * k across, hence 9 * k. Adding
            // it to the 14 m minimum keeps the whole circle, not just the trunk, at least 14 m
            // out.
            float r = kind == CountryTree::Banyan ? 9 * k : 3.5f * k;
            // Between the fields, along their banks, or out beyond them.
            Spot c = spot(14 + r, 110);
            // Up to three fresh spots after the first. The loop can also end with the last one
            // taken, so the test is repeated before the claim.
            for (int tries = 0; tries < 3 && !room_.free(c.p, r, 12, 1); ++tries) c = spot(14 + r, 110);
            if (!room_.free(c.p, r, 12, 1)) continue;
            room_.take(c.p, r);
            float turn = draws_.between(0, 360);
            switch (kind) {
                case CountryTree::Palm:
                    shape(s_, "PalmTree", c.p, turn, mesh::kPalmTree, {6 * k, 10 * k, 6 * k}, {0.30f, 0.52f, 0.20f, 1});
                    break;
                case CountryTree::Mango:
                    shape(s_, "MangoTree", c.p, turn, mesh::kMangoTree, {9 * k, 9 * k, 9 * k},
                          {0.16f, 0.36f, 0.14f, 1});
                    break;
                case CountryTree::Neem:
                    shape(s_, "NeemTree", c.p, turn, mesh::kNeemTree, {7 * k, 11 * k, 7 * k}, {0.36f, 0.55f, 0.22f, 1});
                    break;
                case CountryTree::Banyan:
                    shape(s_, "BanyanTree", c.p, turn, mesh::kBanyanTree, {18 * k, 12 * k, 18 * k},
                          {0.22f, 0.42f, 0.18f, 1});
                    break;
                case CountryTree::Pine:
                    // Pine and scrub share one mesh; the proportions and colour tell them apart.
                    shape(s_, "Pine", c.p, turn, mesh::kTree, {3 * k, 11 * k, 3 * k}, {0.14f, 0.30f, 0.18f, 1});
                    break;
                case CountryTree::Scrub:
                    shape(s_, "Scrub", c.p, turn, mesh::kTree, {2.4f * k, 1.5f * k, 2.4f * k},
                          {0.47f, 0.46f, 0.26f, 1});
                    break;
            }
        }
    }

    void herds() {
        const Landscape land = level_.look.landscape;
        // Chance that a herd is goats rather than cattle, drawn once for the herd so the two do
        // not mix.
        const float goats = land == Landscape::Hills                                    ? 0.6f
                            : land == Landscape::Mountains || land == Landscape::Desert ? 0.85f
                                                                                        : 0.15f;
        int n = countOf(mix_.herds, true);
        for (int i = 0; i < n; ++i) {
            Spot c = spot(20, 80);
            for (int tries = 0; tries < 3 && !room_.free(c.p, 7, 14, 1); ++tries) c = spot(20, 80);
            if (!room_.free(c.p, 7, 14, 1)) continue;
            room_.take(c.p, 7);
            bool goat = draws_.chance(goats);
            // Two to seven goats, or two to five cattle.
            int beasts = 2 + static_cast<int>(draws_.next() * (goat ? 5.99f : 3.99f));
            const Color hides[] = {
                {0.92f, 0.90f, 0.84f, 1}, {0.25f, 0.24f, 0.25f, 1}, {0.62f, 0.42f, 0.28f, 1}, {0.80f, 0.76f, 0.68f, 1}};
            for (int b = 0; b < beasts; ++b) {
                Vec3 p = c.p + Vec3{draws_.between(-5, 5), 0, draws_.between(-5, 5)};
                // Every third goat, counting from the third, has a pale coat.
                if (goat)
                    shape(s_, "Goat", p, draws_.between(0, 360), mesh::kGoat, {0.7f, 1, 1},
                          b % 3 == 2 ? Color{0.85f, 0.82f, 0.76f, 1} : Color{0.30f, 0.24f, 0.20f, 1});
                else {
                    // Drawn in separate declarations for a fixed order, as the call below would
                    // not promise one.
                    const float heading = draws_.between(0, 360), length = draws_.between(1.2f, 1.4f);
                    const Color& hide = pickOf(hides, draws_);
                    shape(s_, "Cow", p, heading, mesh::kCow, {length, 1, 1}, hide);
                }
            }
            if (draws_.chance(0.5f)) {
                Vec3 p = c.p + Vec3{draws_.between(-6, 6), 0, draws_.between(-6, 6)};
                const float heading = draws_.between(0, 360);
                shape(s_, "Herder", p, heading, mesh::kFigure, {1, 1, 1}, pickOf(kFieldShirts, draws_));
            }
        }
    }

    Scene& s_;
    SceneryRoom& room_;
    const TrackPath& main_;
    const LevelDef& level_;
    // Members are initialised in the order declared here, not the order in the constructor: mix_
    // needs main_ for the seed, and draws_ needs mix_, so these must stay in this sequence.
    CountrysideMix mix_;
    Draws draws_;
    float density_;
};

}  // namespace

// Gives the same level the same countryside on each load, with nothing stored. Changing the title,
// route, timer or stations brings a new layout, unless the file names its own seed.
unsigned levelSeed(const LevelDef& level, const TrackPath& main) {
    // FNV-1a over what tells one level from another.
    unsigned h = 2166136261u;
    auto mixIn = [&](const std::string& text) {
        // Taken as unsigned, because plain char is signed on some platforms and letters outside
        // ASCII would then hash differently.
        for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
    };
    mixIn(level.title);
    mixIn(level.route);
    mixIn(std::to_string(level.timer));
    // Whole metres: a length going from 1234.2 to 1234.7 leaves the hash as it was.
    mixIn(std::to_string(static_cast<int>(main.length())));
    for (const StationDef& st : level.stations) mixIn(std::to_string(static_cast<int>(st.at)));
    return h;
}

void addCountryside(Scene& s, SceneryRoom& room, const TrackNet& net, const LevelDef& level, float density) {
    // The constructor relies on this path being there; without it the scene is left untouched.
    if (!net.find("main")) return;
    Countryside(s, room, net, level, density).run();
}

}  // namespace ml::levels
