#pragma once
// A trigger volume on an object: a box or a sphere that reports enter, stay and
// leave to the behaviours of both objects. Markers are static; trains are movers.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace ml {

class TriggerIndex;

class TriggerVolume final : public Component {
public:
    enum class Shape { Box, Sphere };
    struct Spec {
        Shape shape = Shape::Box;
        Vec3 center{};          // local offset from the object
        Vec3 size{1, 1, 1};     // box edge lengths (local, scaled by the object)
        float radius = 0.5f;    // sphere
        bool moving = false;    // trains: checked every frame against everything
    };

    TriggerVolume() = default;
    explicit TriggerVolume(Spec spec) : spec_(spec) {}
    TriggerVolume(const TriggerVolume& o) : Component(o), spec_(o.spec_) {}

    const Spec& spec() const { return spec_; }
    bool moving() const { return spec_.moving; }
    std::uint64_t id() const { return id_; }

    // World-space form used by the overlap tests.
    struct World {
        Shape shape;
        Vec3 center;
        Vec3 axis[3];   // unit axes of the box
        Vec3 half;      // half extents along the axes (box)
        float radius;   // sphere
        Vec3 aabbMin, aabbMax;
    };
    World world() const;
    static bool overlaps(const World& a, const World& b);

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class TriggerIndex;
    Spec spec_;
    std::uint64_t id_ = 0;
    TriggerIndex* index_ = nullptr;
};

}  // namespace ml
