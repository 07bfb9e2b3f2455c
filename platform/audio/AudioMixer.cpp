/*
 * Keeps a decibel level for each named group and turns it into the linear factor that
 * AudioSource::gain multiplies in. Levels are written by parameter name but read by group name, so
 * the two may differ.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Log.h"

namespace sl {

AudioMixer::AudioMixer() {
    addGroup("Music", "Music");
    addGroup("Sound", "Sound");
}

AudioMixer& AudioMixer::main() {
    static AudioMixer mixer;
    return mixer;
}

// The cut-off makes -80 dB exactly 0, where the formula would leave 0.0001. For example, -20 dB
// gives 0.1 and 20 dB gives 10.
float AudioMixer::decibelsToGain(float decibels) {
    if (decibels <= kSilentDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

bool AudioMixer::setFloat(const std::string& parameter, float decibels) {
    for (auto& g : groups_)
        if (g.parameter == parameter) {
            g.decibels = std::clamp(decibels, kSilentDecibels, 20.0f);
            return true;
        }
    log::warning("audio mixer: no exposed parameter '" + parameter + "'");
    return false;
}

bool AudioMixer::getFloat(const std::string& parameter, float& decibels) const {
    for (auto& g : groups_)
        if (g.parameter == parameter) {
            decibels = g.decibels;
            return true;
        }
    return false;
}

float AudioMixer::groupGain(const std::string& group) const {
    if (group.empty()) return 1.0f;
    for (auto& g : groups_)
        if (g.name == group) return decibelsToGain(g.decibels);
    // insert reports true only for a name not seen before, which keeps a source refreshed every
    // frame from flooding the log.
    static std::set<std::string> warned;
    if (warned.insert(group).second) log::warning("audio mixer: no group '" + group + "'; playing at full volume");
    return 1.0f;
}

void AudioMixer::addGroup(const std::string& name, const std::string& parameter) {
    // An existing group keeps its level; only its parameter changes.
    for (auto& g : groups_)
        if (g.name == name) {
            g.parameter = parameter;
            return;
        }
    groups_.push_back({name, parameter, 0.0f});
}

void AudioMixer::reset() {
    for (auto& g : groups_) g.decibels = 0.0f;
}

}  // namespace sl
