// Ogg Vorbis clips (the browser build's music, where a WAV file would cost
// megabytes over the network), decoded with stb_vorbis. Kept out of merged
// (unity) builds: stb_vorbis defines many plain names of its own.
#include "platform/audio/AudioClip.h"

#include <climits>
#include <cstdlib>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

namespace sl {

std::shared_ptr<const AudioClip> AudioClip::fromOgg(std::string_view bytes, const std::string& name,
                                                   std::string& error) {
    if (bytes.size() < 4 || bytes.substr(0, 4) != "OggS") {
        error = "not an Ogg file";
        return nullptr;
    }
    if (bytes.size() > size_t(INT_MAX)) {
        error = "file too large";
        return nullptr;
    }
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                int(bytes.size()), &channels, &rate, &pcm);
    if (frames < 0 || !pcm) {
        std::free(pcm);
        error = "not a Vorbis stream stb_vorbis can decode";
        return nullptr;
    }
    if (channels < 1 || channels > 2 || rate <= 0 || rate > 384000) {
        std::free(pcm);
        error = "unsupported layout (" + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz)";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->samples.resize(size_t(frames) * size_t(channels));
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = float(pcm[i]) / 32768.0f;
    std::free(pcm);
    return clip;
}

}  // namespace sl
