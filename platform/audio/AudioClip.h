// A decoded sound: samples in [-1, 1], interleaved by channel.
//
// Sound effects and music are WAV files under assets/sounds/ (PCM 8/16/24/32
// bit or 32-bit float, any rate, mono or stereo), or Ogg Vorbis files of the
// same name where there is no WAV (the browser build packs those). Clips are shared and never
// change once loaded, so the mixing thread may read them freely.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

class AudioClip {
public:
    std::string name;
    int sampleRate = 22050;  // frames per second
    int channels = 1;        // 1 or 2
    std::vector<float> samples;

    int frames() const { return channels > 0 ? int(samples.size()) / channels : 0; }
    // Seconds of sound; this is how long a source plays it.
    double length() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }

    // Decodes a WAV file's bytes; nullptr with `error` set when it is not one we read.
    static std::shared_ptr<const AudioClip> fromWav(std::string_view bytes, const std::string& name, std::string& error);
    // Decodes an Ogg Vorbis file's bytes (mono or stereo); nullptr with `error` set
    // when it is not one.
    static std::shared_ptr<const AudioClip> fromOgg(std::string_view bytes, const std::string& name, std::string& error);
    // Loads and caches "coin", "coin.wav" or "sounds/coin.wav" from assets/sounds/,
    // or sounds/coin.ogg when there is no such WAV file; nullptr and one logged
    // error when neither is there or the file is unreadable.
    static std::shared_ptr<const AudioClip> load(const std::string& name);
    static void clearCache();
};

}  // namespace sl
