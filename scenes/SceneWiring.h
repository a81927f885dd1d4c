#pragma once
// What the scene builders wire their keys with: a named object's component, a tap's handler
// and the key-press sound, kept once instead of in every builder.
#include <functional>
#include <string>
#include <utility>

#include "audio/Sound_Manager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"

namespace ml::wiring {

// The component T of the object called `name` (active or not), or null.
template <class T>
T* comp(Scene& s, const std::string& name) {
    GameObject* o = s.findAny(name);
    return o ? o->getComponent<T>() : nullptr;
}

// Runs `fn` when the key called `name` is tapped; nothing when there is no such key.
inline void onClick(Scene& s, const std::string& name, std::function<void()> fn) {
    if (Button* b = comp<Button>(s, name)) b->onClick.push_back(std::move(fn));
}

// The click of a tapped key, from the runtime the key's scene runs in.
inline void click(const Scene& s) {
    Runtime* runtime = s.runtime();
    if (Sound_Manager* sound = runtime ? Sound_Manager::find(*runtime) : nullptr) sound->BT_CLICK_Sound();
}

}  // namespace ml::wiring
