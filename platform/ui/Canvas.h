#pragma once
#include "platform/Component.h"

namespace ml {

// Root of a UI tree. Canvases draw in sortOrder (then creation order); higher is on top.
class Canvas final : public Component {
public:
    int sortOrder = 0;
    Canvas() = default;
    Canvas(const Canvas& o) : Component(o), sortOrder(o.sortOrder) {}
    ~Canvas() override;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    class Scene* scene_ = nullptr;
};

}  // namespace ml
