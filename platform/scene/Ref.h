// Weak reference to a scene object, a transform or a component.
//
// Reads empty (null, false) once its target has been destroyed. Copying is cheap;
// a Ref never keeps its target alive. This is what the game's "is empty (or its
// object destroyed)" tests are written against.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/scene/Object.h"

namespace sl {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* target = nullptr) {
        ptr_ = target;
        if (target) token_ = target->lifeToken();
        else token_.reset();
    }

    T* get() const {
        if (!ptr_) return nullptr;
        auto t = token_.lock();
        return (t && t->alive) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    // Any pointer the target converts to, taken as it is: a plain `const T*`
    // here would tie with the built-in pointer comparison through operator T*
    // for a `T*` argument, which clang reports as ambiguous.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, const T*>>>
    bool operator==(U* o) const {
        return get() == o;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

}  // namespace sl
