#pragma once
// Looking a built scene over by object name.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace ml::test {

// Every object of the scene called `name`, in the scene's order.
inline std::vector<GameObject*> named(Scene& s, const std::string& name) {
    std::vector<GameObject*> out;
    for (auto& o : s.objects())
        if (o->name() == name) out.push_back(o.get());
    return out;
}

}  // namespace ml::test
