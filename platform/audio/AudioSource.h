// Plays one clip at a time: the shared sound effects and the music tracks.
//
// "Is playing" is true from play() for the clip's length (until stop() when
// looping), counted on scaled game time, or on unscaled time when
// ignoreTimeScale is set (music keeps going in a paused menu). Game logic
// relies on it (a coin scores only while the coin sound is silent), so it is
// the same with or without an audio device. While game time is frozen, sound
// effects also hold still on the device.
//
// The volume a voice gets is volume x group gain (AudioMixer) x master volume
// (AudioListener), refreshed every frame, so a fade by lowering `volume` is
// heard at once. Disabling the source stops it.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/scene/Component.h"

namespace sl {

class AudioClip;

class AudioSource : public Component {
    SL_COMPONENT(AudioSource)
public:
    AudioSource();
    ~AudioSource() override;

    std::string clip;          // under assets/sounds/: "coin" or "coin.wav"
    float volume = 1.0f;       // 0..1
    bool loop = false;
    bool playOnAwake = false;  // plays whenever the source is enabled
    std::string outputGroup;   // mixer group, e.g. "Music"; "" for none
    bool ignoreTimeScale = false;  // true for music: timed on unscaled time

    void onEnable() override;
    void onDisable() override;

    // Restarts the clip from its beginning. A missing clip logs once and plays nothing.
    void play();
    void stop();
    bool isPlaying() const;
    // Seconds since the last play (wrapped for loops); 0 when not playing.
    float time() const;
    // The clip that plays (loaded on first use); null when `clip` names no readable sound.
    std::shared_ptr<const AudioClip> clipAsset();

    // Every frame: retunes the voices of all sources and drops the ones that
    // ended. Called by the audio scene service at the end of the frame.
    static void refreshAll();

private:
    double clock() const;
    float gain() const;
    void refresh();

    std::shared_ptr<const AudioClip> asset_;
    std::string loadedName_;
    bool playing_ = false;
    double startedAt_ = 0;
    double length_ = 0;
    Audio::VoiceId voice_ = 0;
};

}  // namespace sl
