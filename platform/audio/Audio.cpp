/*
 * Mixes a shared list of playing voices into float output, resampling each clip to the output
 * rate. Callers add, change and remove voices by id, while SDL's audio thread enters through the
 * callback and calls mix, which moves the cursors on and drops voices that have finished. One
 * mutex guards the list and the id counter, so both sides see whole voices. The device can be
 * opened or closed without touching the list.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace sl::Audio {

namespace {

struct Voice {
    VoiceId id;
    // Shared ownership keeps the samples alive while the voice plays, even after the clip cache is
    // cleared.
    std::shared_ptr<const AudioClip> clip;
    float gain;
    bool loop;
    bool paused = false;
    // Fractional, because clip and output rates may differ and each output frame can land between
    // two source frames.
    double cursor = 0;  // source frames
};

std::mutex gMutex;
std::vector<Voice> gVoices;
VoiceId gNextId = 1;
SDL_AudioDeviceID gDevice = 0;
int gDeviceRate = 44100;
int gDeviceChannels = 2;

// Sample of channel `ch` of the output at source frame position `pos`.
float sampleAt(const AudioClip& clip, double pos, int ch, int outChannels) {
    const int frames = clip.frames();
    int i0 = int(pos);
    const float f = float(pos - i0);
    int i1 = i0 + 1;
    // The last frame has no successor, so it is blended with itself instead of reading past the
    // samples.
    if (i1 >= frames) i1 = frames - 1;
    // A mono clip feeds every output channel alike. Stereo into mono is averaged, and outputs
    // beyond the second repeat the right channel.
    auto at = [&](int i) {
        if (clip.channels == 1) return clip.samples[size_t(i)];
        if (outChannels == 1) return 0.5f * (clip.samples[size_t(i) * 2] + clip.samples[size_t(i) * 2 + 1]);
        return clip.samples[size_t(i) * 2 + size_t(std::min(ch, 1))];
    };
    return at(i0) + (at(i1) - at(i0)) * f;
}

void callback(void*, Uint8* stream, int len) {
    // SDL gives the length in bytes: 8192 bytes / 4 per float / 2 channels = 1024 frames.
    mix(reinterpret_cast<float*>(stream), len / int(sizeof(float)) / gDeviceChannels, gDeviceChannels, gDeviceRate);
}

}  // namespace

bool startDevice() {
    if (gDevice) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("audio: no sound (") + SDL_GetError() + "); the game goes on silent");
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    // Set before the device opens, because the callback reads both without a lock.
    gDeviceRate = want.freq;
    gDeviceChannels = want.channels;
    // No allowed changes: SDL converts to whatever the hardware wants.
    gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!gDevice) {
        log::warning(std::string("audio: no sound (") + SDL_GetError() + "); the game goes on silent");
        // Balances the successful init above, so a later attempt starts from the same state.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; without this call the callback would not be asked for sound.
    SDL_PauseAudioDevice(gDevice, 0);
    return true;
}

void stopDevice() {
    if (!gDevice) return;
    // Closing comes before the subsystem quits, so the callback has ended by then. Voices stay in
    // the list.
    SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool deviceOpen() { return gDevice != 0; }

VoiceId startVoice(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
    // An empty clip gets no voice, since sampleAt needs at least one frame to read.
    if (!clip || clip->frames() == 0) return 0;
    std::lock_guard lock(gMutex);
    const VoiceId id = gNextId++;
    // Skips 0 when the counter wraps, as 0 means "no voice".
    if (gNextId == 0) gNextId = 1;
    gVoices.push_back({id, std::move(clip), gain, loop});
    return id;
}

// An id that is no longer in the list is ignored; a one-shot voice may have run out on the audio
// thread since the caller last used it.
void setVoice(VoiceId voice, float gain, bool paused) {
    std::lock_guard lock(gMutex);
    for (auto& v : gVoices)
        if (v.id == voice) {
            v.gain = gain;
            v.paused = paused;
        }
}

void stopVoice(VoiceId voice) {
    if (!voice) return;
    std::lock_guard lock(gMutex);
    std::erase_if(gVoices, [voice](const Voice& v) { return v.id == voice; });
}

size_t voiceCount() {
    std::lock_guard lock(gMutex);
    return gVoices.size();
}

void stopAll() {
    std::lock_guard lock(gMutex);
    gVoices.clear();
}

void mix(float* out, int frames, int channels, int sampleRate) {
    std::fill(out, out + size_t(frames) * size_t(channels), 0.0f);
    std::lock_guard lock(gMutex);
    for (auto& v : gVoices) {
        if (v.paused) continue;
        const AudioClip& clip = *v.clip;
        // Source frames per output frame: a 22050 Hz clip at 44100 Hz moves 0.5 each time, so
        // every second output frame is interpolated.
        const double step = double(clip.sampleRate) / sampleRate;
        const double end = clip.frames();
        for (int i = 0; i < frames; ++i) {
            if (v.cursor >= end) {
                if (!v.loop) break;
                // Subtracting instead of resetting to 0 keeps the fraction and so the pitch across
                // the seam: with 100 frames, 100.5 becomes 0.5.
                v.cursor -= end;
            }
            // A silent voice skips only the sampling. Its cursor still advances, so it is at the
            // right place when the gain rises again.
            if (v.gain > 0)
                for (int ch = 0; ch < channels; ++ch)
                    out[size_t(i) * size_t(channels) + size_t(ch)] += v.gain * sampleAt(clip, v.cursor, ch, channels);
            v.cursor += step;
        }
    }
    std::erase_if(gVoices, [](const Voice& v) { return !v.loop && v.cursor >= v.clip->frames(); });
    // Clamped after all voices are summed, since two at 0.8 may reach 1.6 together.
    for (size_t i = 0; i < size_t(frames) * size_t(channels); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace sl::Audio
