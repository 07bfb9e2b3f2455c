// The ear of the scene, carried by the camera. Its master volume scales every
// sound; the menu's sound switch sets it to 0 (all silent) or 1.
#pragma once

#include "platform/scene/Component.h"

namespace sl {

class AudioListener : public Component {
    SL_COMPONENT(AudioListener)
public:
    // Master volume, 0..1 (values outside are clamped when applied).
    static inline float volume = 1.0f;

    static float masterGain();
};

}  // namespace sl
