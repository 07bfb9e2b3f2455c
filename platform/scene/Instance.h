// The registered single instance of a component class.
//
// A component that others reach through a static `instance` field registers
// itself at creation when none is registered or the registered one has been
// destroyed; a second live copy leaves the first in place.
//
//   static inline sl::Ref<menu> instance;
//   void awake() override { sl::registerInstance(instance, this); }
#pragma once

#include "platform/scene/Ref.h"

namespace sl {

// True when `self` became the instance.
template <class T>
bool registerInstance(Ref<T>& slot, T* self) {
    if (slot) return slot.get() == self;
    slot = self;
    return true;
}

}  // namespace sl
