/*
 * Turns sound files into shared float sample buffers and keeps them by asset path. A load
 * normalises the name, looks in the cache, then reads a WAV or else an Ogg asset and stores the
 * outcome. The WAV parser first walks the chunks, noting the format fields and a view of the
 * sample bytes, and checks them only after the walk, so the two chunks may come in either order.
 * Samples are converted last, once width and channel count are known to be usable.
 */
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <map>

#include "platform/core/Log.h"
#include "platform/scene/Assets.h"

namespace sl {

namespace {

std::map<std::string, std::shared_ptr<const AudioClip>>& audioCache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> c;
    return c;
}

// Assembles little-endian bytes one at a time, so the pointer needs no alignment and the host's
// byte order does not matter. The caller must have checked that four bytes are there.
std::uint32_t u32(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}
std::uint16_t u16(const char* p) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    return std::uint16_t(b[0] | b[1] << 8);
}

float decodeSample(const char* p, int bits, bool isFloat) {
    auto b = reinterpret_cast<const unsigned char*>(p);
    if (isFloat) {
        float f;
        std::uint32_t v = u32(p);
        std::memcpy(&f, &v, 4);
        return f;
    }
    switch (bits) {
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0.
        case 8: return (float(b[0]) - 128.0f) / 128.0f;
        case 16: return float(std::int16_t(u16(p))) / 32768.0f;
        // The three bytes go into the top of the word so that their sign bit becomes its sign;
        // shifting back by 8 extends it. FF FF FF becomes 0xFFFFFF00, which is -256, then -1.
        case 24: return float(std::int32_t(std::uint32_t(b[0]) << 8 | std::uint32_t(b[1]) << 16 |
                                           std::uint32_t(b[2]) << 24) >> 8) / 8388608.0f;
        default: return float(std::int32_t(u32(p))) / 2147483648.0f;
    }
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::fromWav(std::string_view bytes, const std::string& name,
                                                    std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::string_view data;
    bool haveFormat = false, haveData = false;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(pos, 4);
        const std::uint32_t size = u32(bytes.data() + pos + 4);
        const size_t body = pos + 8;
        // Subtracting keeps a huge size from wrapping the sum; the loop condition ensures body is
        // within the file.
        if (size > bytes.size() - body) {
            error = "chunk '" + std::string(id) + "' runs past the end of the file";
            return nullptr;
        }
        if (id == "fmt ") {
            if (size < 16) {
                error = "format chunk too short";
                return nullptr;
            }
            const char* f = bytes.data() + body;
            format = u16(f);
            channels = u16(f + 2);
            rate = u32(f + 4);
            bits = u16(f + 14);
            if (format == 0xFFFE && size >= 26) format = u16(f + 24);  // extensible: the sub-format's tag
            haveFormat = true;
        } else if (id == "data") {
            data = bytes.substr(body, size);
            haveData = true;
        }
        // Chunks are padded to even length: a size of 5 advances 6 bytes.
        pos = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no format chunk";
        return nullptr;
    }
    const bool isFloat = format == 3 && bits == 32;
    // Also guarantees a sample width of 1 to 4 bytes for the division below.
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat) {
        error = "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
        return nullptr;
    }
    if (channels < 1 || channels > 2 || rate == 0 || rate > 384000) {
        error = "unsupported layout (" + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz)";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = int(rate);
    clip->channels = channels;
    const size_t width = size_t(bits / 8);
    // Rounds down to whole frames: 10 bytes of 16-bit stereo give 5 samples, of which 4 are kept.
    const size_t count = data.size() / width / size_t(channels) * size_t(channels);
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) clip->samples[i] = decodeSample(data.data() + i * width, bits, isFloat);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& name) {
    std::string file = name;
    if (file.rfind("sounds/", 0) != 0) file = "sounds/" + file;
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".wav") != 0) file += ".wav";
    if (auto it = audioCache().find(file); it != audioCache().end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    const std::string ogg = file.substr(0, file.size() - 4) + ".ogg";
    std::string error;
    if (auto bytes = Assets::readText(file)) {
        clip = fromWav(*bytes, file, error);
        // A WAV that exists but fails to decode does not fall back to the Ogg file.
        if (!clip) log::error("sound " + file + ": " + error);
    } else if (auto packed = Assets::readText(ogg)) {
        clip = fromOgg(*packed, ogg, error);
        if (!clip) log::error("sound " + ogg + ": " + error);
    } else {
        log::error("sound " + file + ": no such asset");
    }
    audioCache()[file] = clip;  // failures too: reported once, not re-read on every play
    return clip;
}

// Clips still held elsewhere stay alive; failed names are tried again on their next load.
void AudioClip::clearCache() { audioCache().clear(); }

}  // namespace sl
