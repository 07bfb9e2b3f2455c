// A throw-away sounds folder for audio tests, and a WAV encoder to fill it.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Time.h"
#include "platform/scene/Assets.h"

namespace sl::test {

// 16-bit PCM (or 8-bit, 32-bit float) RIFF bytes of interleaved samples.
inline std::string wavBytes(const std::vector<float>& samples, int rate, int channels, int bits = 16,
                            bool isFloat = false) {
    std::string data;
    for (float s : samples) {
        if (isFloat) {
            std::uint32_t v;
            std::memcpy(&v, &s, 4);
            for (int i = 0; i < 4; ++i) data.push_back(char(v >> (8 * i)));
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0.5 becomes 128 + 63 = 191 and
            // -1 becomes 1.
            data.push_back(char(std::uint8_t(128 + int(s * 127))));
        } else {
            // 16-bit samples are signed and stored low byte first: 0.5 becomes 16383, written as
            // FF 3F. Input has to stay within -1 to 1 to fit.
            auto v = std::uint16_t(std::int16_t(s * 32767));
            data.push_back(char(v & 0xFF));
            data.push_back(char(v >> 8));
        }
    }
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const int width = bits / 8;
    // The format tag is 3 for float and 1 for integer PCM. Mono 16-bit sound at 22050 Hz gives
    // 44100 bytes per second and 2 bytes per frame.
    std::string fmt = u16(isFloat ? 3 : 1) + u16(std::uint16_t(channels)) + u32(std::uint32_t(rate)) +
                      u32(std::uint32_t(rate * channels * width)) + u16(std::uint16_t(channels * width)) +
                      u16(std::uint16_t(bits));
    // Each size field counts only the bytes after itself. With a 16-byte format chunk the samples
    // start at byte 44, and the RIFF size is 36 plus the sample bytes.
    std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(std::uint32_t(data.size())) + data;
    return "RIFF" + u32(std::uint32_t(body.size())) + body;
}

// Gives each case its own asset root and puts the process-wide audio and time state back to its
// defaults before and after it. A derived fixture that overrides SetUp must call this one before
// it writes clips.
class AudioAssets : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id too: another checkout's run of the same case may share the folder.
        std::string name = std::string("sl-audio-") + info->test_suite_name() + "-" + info->name() + "-" +
                           std::to_string(::getpid());
        // Parameterized cases have slashes in their names, which would otherwise turn the folder
        // name into nested folders.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        root_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "sounds");
        Assets::setRoot(root_);
        reset();
    }
    void TearDown() override {
        reset();
        Assets::setRoot(SIGHTLINE_ASSET_DIR);
        std::filesystem::remove_all(root_);
    }
    // A constant tone of `level` lasting `seconds`, as sounds/<name>.wav.
    void writeClip(const std::string& name, double seconds, float level = 0.5f, int rate = 22050) {
        // Adding 0.5 rounds to the nearest sample instead of cutting off: 0.5 s at 22050 Hz gives
        // 11025 samples.
        std::vector<float> samples(size_t(seconds * rate + 0.5), level);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test loads it.
        std::ofstream(root_ / "sounds" / (name + ".wav"), std::ios::binary) << wavBytes(samples, rate, 1);
    }

private:
    static void reset() {
        Audio::stopAll();
        // Cases reuse clip names such as beep with different lengths, so a clip cached by one must
        // not reach the next.
        AudioClip::clearCache();
        AudioMixer::main().reset();
        AudioListener::volume = 1.0f;
        Time::reset();
    }
    std::filesystem::path root_;
};

}  // namespace sl::test
