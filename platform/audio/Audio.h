// The sound output: a small software mixer of voices and the device it feeds.
//
// AudioSource components start, retune and stop voices here; nothing in the
// game reads back from it, because whether a sound "is playing" is decided by
// the game clock (see AudioSource), never by the device. Without a device (all
// headless runs, or when none opens) voices are still kept and retuned the same
// way, they are simply never rendered.
//
// Only the window build calls startDevice(), after SDL_Init, and stopDevice()
// before SDL_Quit. mix() runs on SDL's audio thread then; every other function
// is for the main thread. Both sides lock one mutex briefly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace sl {

class AudioClip;

namespace Audio {

using VoiceId = std::uint32_t;  // 0 is "no voice"

// Opens the default output device (44100 Hz stereo float). When none opens,
// logs one line and returns false; the game goes on silent with the same timing.
bool startDevice();
void stopDevice();
bool deviceOpen();

VoiceId startVoice(std::shared_ptr<const AudioClip> clip, float gain, bool loop);
// A paused voice keeps its place (sound effects while game time is frozen).
void setVoice(VoiceId voice, float gain, bool paused);
void stopVoice(VoiceId voice);
// Voices not yet stopped or run out (a non-looping voice ends with its samples).
size_t voiceCount();
// Stops every voice (scene teardown, tests).
void stopAll();

// Renders `frames` frames of `channels` interleaved floats at `sampleRate`
// (clips are resampled linearly), advancing the voices. Output is clipped to [-1, 1].
void mix(float* out, int frames, int channels, int sampleRate);

}  // namespace Audio
}  // namespace sl
