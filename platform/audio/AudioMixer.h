// The game's audio mixer: named output groups whose volume is an exposed
// decibel parameter. A source routed to a group (AudioSource::outputGroup) is
// scaled by 10^(dB / 20); -80 dB and below is silence, 0 dB full volume.
//
// The menu's music switch sets the parameter "Music" to 0 or -80 dB. Groups
// out of the box: "Music" (parameter "Music") and "Sound" (parameter "Sound").
// The values live as long as the program, like the mixer asset they stand for.
#pragma once

#include <string>
#include <vector>

namespace sl {

class AudioMixer {
public:
    static constexpr float kSilentDecibels = -80.0f;

    struct Group {
        std::string name;
        std::string parameter;  // exposed parameter name
        float decibels = 0.0f;
    };

    // The one mixer the game's sources play through.
    static AudioMixer& main();

    // Sets an exposed parameter in dB (clamped to [-80, 20]); false and a
    // warning for an unknown name.
    bool setFloat(const std::string& parameter, float decibels);
    // False, leaving `decibels` alone, for an unknown name.
    bool getFloat(const std::string& parameter, float& decibels) const;

    // Linear gain of a group; 1 for "" and for unknown groups (warned once).
    float groupGain(const std::string& group) const;
    void addGroup(const std::string& name, const std::string& parameter);
    const std::vector<Group>& groups() const { return groups_; }
    // Every group back to 0 dB (tests).
    void reset();

    static float decibelsToGain(float decibels);

private:
    AudioMixer();
    std::vector<Group> groups_;
};

}  // namespace sl
