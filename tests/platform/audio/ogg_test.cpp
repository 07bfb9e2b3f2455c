/*
 * Checks the decoding of Ogg Vorbis bytes into an AudioClip and the choice between a sound's .ogg
 * and .wav files. The decoding tests pass bytes straight to AudioClip::fromOgg: a short tone from
 * the test data, or damaged forms of it. The loading tests first write files into the sounds
 * folder under the asset root, then ask AudioClip::load for them by name.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "tests/platform/audio/AudioAssets.h"

namespace sl {
namespace {

// Half a second of a 440 Hz tone at 22050 Hz, left at about 0.49 and right
// at about 0.24 of full scale (oggenc -q 0).
std::string stereoToneOgg() {
    // A file that cannot be opened gives an empty string here, which the tests then report as a
    // failure.
    std::ifstream in(std::string(SIGHTLINE_TEST_DIR) + "/data/audio/tone_stereo.ogg", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Samples are interleaved, so the walk starts at the channel's number and steps by the channel
// count: channel 1 of a stereo clip reads samples 1, 3, 5.
float channelPeak(const AudioClip& clip, int channel) {
    float p = 0;
    for (size_t i = size_t(channel); i < clip.samples.size(); i += size_t(clip.channels))
        p = std::max(p, std::abs(clip.samples[i]));
    return p;
}

TEST(OggDecode, ReadsLayoutLengthAndLevels) {
    std::string error;
    auto clip = AudioClip::fromOgg(stereoToneOgg(), "tone", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_NEAR(clip->length(), 0.5, 0.01);
    // The margin leaves room for lossy coding, yet the two accepted ranges, about 0.41 to 0.57 and
    // 0.16 to 0.32, do not meet, so swapped channels fail.
    EXPECT_NEAR(channelPeak(*clip, 0), 16000.0f / 32768.0f, 0.08f);
    EXPECT_NEAR(channelPeak(*clip, 1), 8000.0f / 32768.0f, 0.08f);
}

TEST(OggDecode, RejectsWhatIsNotVorbis) {
    const std::string ogg = stereoToneOgg();
    ASSERT_GT(ogg.size(), 200u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The last case keeps the file's length: 200 filler bytes take the place of bytes 28 to 227.
    const Case cases[] = {
        {"empty", ""},
        {"a WAV file", test::wavBytes({0.0f, 0.5f}, 22050, 1)},
        {"cut after its first page", ogg.substr(0, 60)},
        {"header overwritten", ogg.substr(0, 28) + std::string(200, '\x5a') + ogg.substr(228)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::fromOgg(c.bytes, "x", error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// The browser build ships music as .ogg only; the game asks for "music1".
using OggLoad = test::AudioAssets;

TEST_F(OggLoad, TakesTheOggFileWhereThereIsNoWav) {
    std::ofstream(std::filesystem::path(Assets::root()) / "sounds" / "tune.ogg", std::ios::binary) << stereoToneOgg();
    auto clip = AudioClip::load("tune");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(AudioClip::load("tune.wav"), clip);  // one clip, cached under its WAV name
}

// The two files differ in channels and length (mono 0.25 s, stereo 0.5 s), so the clip shows which
// one was read.
TEST_F(OggLoad, PrefersTheWavFile) {
    writeClip("both", 0.25);
    std::ofstream(std::filesystem::path(Assets::root()) / "sounds" / "both.ogg", std::ios::binary) << stereoToneOgg();
    auto clip = AudioClip::load("both");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_NEAR(clip->length(), 0.25, 1e-3);
}

}  // namespace
}  // namespace sl
