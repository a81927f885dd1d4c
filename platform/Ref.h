#pragma once
// A reference to an object or component of a scene. It reads as empty once its
// object has been destroyed (for example with its scene), so it never dangles.
#include <memory>
#include <type_traits>

namespace ml {

class GameObject;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);  // defined in GameObject.h
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : owner_(other.owner_), ptr_(other.ptr_) {}

    T* get() const { return owner_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        owner_.reset();
        ptr_ = nullptr;
    }

private:
    template <class U>
    friend class Ref;
    std::weak_ptr<GameObject> owner_;
    T* ptr_ = nullptr;
};

}  // namespace ml
