/*
 * Tracks playback by clock and drives the device voice to match. play() notes the start time and
 * clip length and starts a voice; isPlaying() and time() work from those and the clock, not from
 * the voice. At the end of the frame AudioService calls refreshAll(), which updates each listed
 * source's voice or stops it once its time is up. Sources enter and leave the shared list in their
 * constructor and destructor.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/EngineServices.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneService.h"

namespace sl {

namespace {

// A function-local static is built on first use, so the list exists before the first source adds
// itself.
std::vector<AudioSource*>& liveSources() {
    static std::vector<AudioSource*> list;
    return list;
}

class AudioService : public SceneService {
public:
    void endOfFrame() override { AudioSource::refreshAll(); }
};

}  // namespace

std::unique_ptr<SceneService> makeAudioService(Scene&) { return std::make_unique<AudioService>(); }

SL_REGISTER(AudioSource) {
    c.field("clip", &AudioSource::clip);
    c.field("volume", &AudioSource::volume);
    c.field("loop", &AudioSource::loop);
    c.field("playOnAwake", &AudioSource::playOnAwake);
    c.field("outputGroup", &AudioSource::outputGroup);
    c.field("ignoreTimeScale", &AudioSource::ignoreTimeScale);
    c.property("isPlaying", "bool", [](const AudioSource& s) { return Json(s.isPlaying()); });
    c.property("time", "float", [](const AudioSource& s) { return Json(s.time()); });
    c.op("Play", &AudioSource::play);
    c.op("Stop", &AudioSource::stop);
}

AudioSource::AudioSource() { liveSources().push_back(this); }

AudioSource::~AudioSource() {
    Audio::stopVoice(voice_);
    // The raw pointer must leave the list here, or refreshAll() would call a destroyed source.
    std::erase(liveSources(), this);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

std::shared_ptr<const AudioClip> AudioSource::clipAsset() {
    // The name is remembered even when loading gives null, so a bad clip is not tried again until
    // `clip` changes.
    if (loadedName_ != clip) {
        loadedName_ = clip;
        asset_ = clip.empty() ? nullptr : AudioClip::load(clip);
    }
    return asset_;
}

double AudioSource::clock() const { return ignoreTimeScale ? Time::unscaledTime() : Time::time(); }

float AudioSource::gain() const {
    return std::clamp(volume, 0.0f, 1.0f) * AudioMixer::main().groupGain(outputGroup) * AudioListener::masterGain();
}

void AudioSource::play() {
    stop();
    auto c = clipAsset();
    if (!c || c->frames() == 0) return;
    playing_ = true;
    startedAt_ = clock();
    // Kept from the start, so changing `clip` during playback does not alter when this play ends.
    length_ = c->length();
    voice_ = Audio::startVoice(c, gain(), loop);
}

void AudioSource::stop() {
    playing_ = false;
    Audio::stopVoice(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    return loop || clock() - startedAt_ < length_;
}

float AudioSource::time() const {
    if (!isPlaying()) return 0.0f;
    const double t = clock() - startedAt_;
    // A 2-second loop started 5 seconds ago reads 1.
    return float(loop && length_ > 0 ? std::fmod(t, length_) : t);
}

void AudioSource::refresh() {
    if (!voice_) return;
    if (!isPlaying()) {
        stop();
        return;
    }
    // Sound effects follow game time, so they hold while it is frozen.
    Audio::setVoice(voice_, gain(), !ignoreTimeScale && Time::timeScale() <= 0);
}

void AudioSource::refreshAll() {
    for (AudioSource* s : liveSources()) s->refresh();
}

}  // namespace sl
