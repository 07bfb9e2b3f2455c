/*
 * Exposes the master volume as a static field and clamps it on reading.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

namespace sl {

SL_REGISTER(AudioListener) { c.staticField("volume", &AudioListener::volume); }

float AudioListener::masterGain() { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace sl
