// Weak reference to a scene object, a transform or a component.
//
// Reads empty (null, false) once its target has been destroyed. Copying is cheap;
// a Ref never keeps its target alive. This is what the game's "is empty (or its
// object destroyed)" tests are written against.
//
// The scene lives on one thread: a read checks that the target's token still
// exists (one load) instead of locking it (two atomic read-modify-writes),
// which the physics contacts and animation do thousands of times a frame.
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
        if (target) {
            const std::shared_ptr<LifeToken>& t = target->lifeToken();
            token_ = t;
            raw_ = t.get();
        } else {
            token_.reset();
            raw_ = nullptr;
        }
    }

    T* get() const {
        if (!ptr_ || token_.expired()) return nullptr;
        return raw_->alive ? ptr_ : nullptr;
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
    const LifeToken* raw_ = nullptr;  // token_'s target, read only while token_ has not expired
};

}  // namespace sl
