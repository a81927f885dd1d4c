#include "world/levels/Ambience.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world/Shapes.h"
#include "platform/Runtime.h"
#include "platform/render/Animation.h"
#include "platform/render/Camera.h"
#include "world/meshes/MeshKinds.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "scenery/Character_Animation.h"
#include "scenery/Image_Open_Close.h"
#include "scenery/MoveObject.h"
#include "scenery/Rotate_OBJ.h"
#include "state/SaveKeys.h"

namespace ml::levels {

namespace {

MeshRenderer& shape(GameObject& o, std::string_view kind, Vec3 size, Color color) {
    return addShape(o, kind, size, color);
}

// A box standing on its object's origin (boxes are centred on theirs).
GameObject& post(Scene& s, const std::string& name, GameObject* parent, Vec3 at, Vec3 size, Color color) {
    GameObject& o = s.create(name, parent);
    o.transform().localPosition = at + Vec3{0, size.y / 2, 0};
    shape(o, mesh::kBox, size, color);
    return o;
}

// What a station character does, by the flags of Character_Animation.
enum class Pose { Sit, SitTalk, Idle, Talk, Meet, Phone, Walk };

void setPose(Character_Animation& c, Pose p) {
    c.Setting = p == Pose::Sit;
    c.Setting_Talk = p == Pose::SitTalk;
    c.Idle = p == Pose::Idle;
    c.Stand_Talk = p == Pose::Talk;
    c.Mitting = p == Pose::Meet;
    c.Phone_Talk = p == Pose::Phone;
    c.Walk = p == Pose::Walk;
}

const char* clipOf(Pose p) {
    switch (p) {
        case Pose::Sit:
            return "sitting";
        case Pose::SitTalk:
            return "sit_talk";
        case Pose::Talk:
            return "talk";
        case Pose::Meet:
            return "meeting";
        case Pose::Phone:
            return "talk_on_phone";
        case Pose::Walk:
            return "walking";
        default:
            return "idle";
    }
}

const Color kShirts[] = {{0.85f, 0.3f, 0.25f, 1}, {0.95f, 0.75f, 0.2f, 1}, {0.25f, 0.5f, 0.8f, 1},
                         {0.9f, 0.9f, 0.88f, 1},  {0.35f, 0.65f, 0.4f, 1}, {0.6f, 0.35f, 0.65f, 1}};

// True when `p` is at least `gap` metres from every line and well away from every station.
bool clear(const TrackNet& net, const LevelDef& level, Vec3 p, float gap) {
    auto far = [&](const TrackPath& line) {
        for (float d = 0; d <= line.length(); d += 10) {
            Vec3 q = line.pointAt(d);
            if (std::hypot(q.x - p.x, q.z - p.z) < gap) return false;
        }
        return true;
    };
    for (auto& [id, line] : net.lines)
        if (line && !far(*line)) return false;
    for (auto& line : net.branches)
        if (line && !far(*line)) return false;
    if (const TrackPath* main = net.find("main"))
        for (const StationDef& st : level.stations) {
            Vec3 c = main->pointAt(st.at);
            if (std::hypot(c.x - p.x, c.z - p.z) < st.length / 2 + 25) return false;
        }
    return true;
}

// A clear spot near `at` on the main line, `offset` metres to one side or the other; false
// when there is none.
bool spotNear(const TrackNet& net, const LevelDef& level, float at, float offset, float gap, Vec3& where,
              float& facing) {
    const TrackPath* main = net.find("main");
    if (!main) return false;
    for (float shift : {0.0f, 60.0f, -60.0f, 120.0f, -120.0f})
        for (float side : {offset, -offset, offset * 1.5f, -offset * 1.5f}) {
            float s = std::clamp(at + shift, 0.0f, main->length());
            Vec3 p = main->placeAt(s, side);
            if (!clear(net, level, p, gap)) continue;
            where = p;
            // Facing the track: its +Z towards the line.
            facing = main->headingAt(s) + (side > 0 ? -90.0f : 90.0f);
            return true;
        }
    return false;
}

}  // namespace

void addPlatformPeople(Scene& s, GameObject& station, int side, float length, int seed) {
    // The platform's walking surface: 1 m up, from 2.1 to 7.1 m beside the track.
    const float sx = static_cast<float>(side);
    const float half = std::max(10.0f, length / 2 - 12);
    const float faceTrack = side > 0 ? -90.0f : 90.0f;
    struct Person {
        Pose pose;
        float across, along, yaw;
    };
    std::vector<Person> group = {
        {Pose::Sit, 6.4f, -0.5f, faceTrack},
        {Pose::Talk, 5.6f, 0.25f, 0},
        {Pose::Meet, 5.6f, 0.25f, 180},  // facing the talker, a pace ahead
        {Pose::Walk, 4.6f, -0.1f, 0},
    };
    // Every other station: someone on the phone, or a pair on the bench.
    if (seed % 2 == 0)
        group.push_back({Pose::Phone, 6.0f, 0.6f, faceTrack});
    else
        group.push_back({Pose::SitTalk, 6.4f, -0.45f, faceTrack});
    for (std::size_t i = 0; i < group.size(); ++i) {
        const Person& p = group[i];
        GameObject& o = s.create("Character", &station);
        float z = p.along * half + (p.pose == Pose::Meet ? 1.1f : 0.0f);
        o.transform().localPosition = {sx * p.across, 1, z};
        o.transform().localRotation = Quat::euler(0, p.yaw, 0);
        float height = 0.94f + 0.04f * static_cast<float>((seed + static_cast<int>(i) * 3) % 4);
        o.transform().localScale = {height, height, height};
        shape(o, mesh::kFigure, {1, 1, 1}, kShirts[(static_cast<std::size_t>(seed) * 2 + i) % std::size(kShirts)]);
        o.addComponent<Animation>().clips = {clipOf(p.pose)};
        setPose(o.addComponent<Character_Animation>(), p.pose);
    }
}

void addLineAmbience(Scene& s, const TrackNet& net, const LevelDef& level) {
    const TrackPath* main = net.find("main");
    if (!main || main->length() < 200) return;
    const float len = main->length();
    Vec3 at;
    float facing = 0;

    // A flag by the start, in the colours of the country played.
    const bool india = s.builtFor() && s.builtFor()->store().getInt(SaveKeys::kTrainType) == 1;
    if (spotNear(net, level, std::min(len, level.trainStart + 40), 12, 8, at, facing)) {
        GameObject& flag = s.create("FlagMast");
        flag.transform().setPosition(at);
        flag.transform().setRotation(Quat::euler(0, facing, 0));
        post(s, "FlagPole", &flag, {}, {0.14f, 8, 0.14f}, {0.85f, 0.85f, 0.82f, 1});
        GameObject& cloth = s.create("Flag", &flag);
        cloth.transform().localPosition = {0, 7.2f, 0.9f};
        shape(cloth, mesh::kBox, {0.06f, 1.1f, 1.7f},
              india ? Color{0.98f, 0.55f, 0.15f, 1} : Color{0.05f, 0.4f, 0.2f, 1});
        auto& sway = cloth.addComponent<MoveObject>();
        sway.Distance = 0.25f;  // a flutter, not a walk
    }

    // A windmill in the fields a third of the way along.
    if (spotNear(net, level, len * 0.35f, 55, 30, at, facing)) {
        GameObject& mill = s.create("Windmill");
        mill.transform().setPosition(at);
        mill.transform().setRotation(Quat::euler(0, facing, 0));
        post(s, "WindmillTower", &mill, {}, {1.4f, 15, 1.4f}, {0.88f, 0.88f, 0.86f, 1});
        GameObject& rotor = s.create("WindmillRotor", &mill);
        rotor.transform().localPosition = {0, 14.5f, 1.0f};
        for (Vec3 blade : {Vec3{0.7f, 12, 0.12f}, Vec3{12, 0.7f, 0.12f}}) {
            GameObject& b = s.create("WindmillBlade", &rotor);
            shape(b, mesh::kBox, blade, {0.95f, 0.95f, 0.93f, 1});
        }
        auto& spin = rotor.addComponent<Rotate_OBJ>();
        spin.Speed = 1;  // degrees a frame
    }

    // Warning lamps on tall masts, two thirds of the way and near the end.
    for (float frac : {0.62f, 0.9f}) {
        if (!spotNear(net, level, len * frac, 40, 20, at, facing)) continue;
        GameObject& mast = s.create("LampMast");
        mast.transform().setPosition(at);
        mast.transform().setRotation(Quat::euler(0, facing, 0));
        post(s, "LampMastPole", &mast, {}, {0.5f, 18, 0.5f}, {0.7f, 0.32f, 0.28f, 1});
        GameObject& lamp = s.create("MastLamp", &mast);
        lamp.transform().localPosition = {0, 18.2f, 0.3f};
        shape(lamp, mesh::kLamp, {0.7f, 0.7f, 0.7f}, {1, 0.12f, 0.08f, 1});
        auto& halo = lamp.addComponent<Halo>();
        halo.color = {1, 0.2f, 0.12f, 1};
        halo.size = 2.5f;
        // The blink switch: hidden half a second, shown half a second.
        lamp.addComponent<RawImage>().raycastTarget = false;
        auto& blink = lamp.addComponent<Image_Open_Close>();
        blink.RAW_IMG = false;
        blink.RAW_IMG_ON_OFF = true;
    }
}

}  // namespace ml::levels
