// Base of everything a weak reference can point at: scene objects and components.
//
// Each object owns a life token; Ref<T> watches it. Destroying the object (at
// the end of the frame in which it was destroyed) kills the token, so every
// reference to it reads empty from then on.
#pragma once

#include <memory>

namespace sl {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : token_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // False once Destroy has been asked for (the object still exists until the frame ends).
    bool pendingDestroy() const { return pendingDestroy_; }

    // Engine use: set when destruction has been queued.
    void markPendingDestroy() { pendingDestroy_ = true; }

private:
    std::shared_ptr<LifeToken> token_;
    bool pendingDestroy_ = false;
};

}  // namespace sl
