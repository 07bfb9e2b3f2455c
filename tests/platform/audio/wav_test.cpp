/*
 * Encodes known samples with the test encoder and decodes them again, once per sample format, then
 * damages a good file in set ways and checks the reported reason. The damage works by byte offset,
 * so it depends on the encoder's fixed 44-byte header.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "tests/platform/audio/AudioAssets.h"

namespace sl {
namespace {

// The tolerance follows the step size of the format: about 1/127 = 0.008 for 8 bits and 1/32767 =
// 0.00003 for 16 bits, while floats must come back exactly.
struct Encoding {
    const char* name;
    int bits;
    bool isFloat;
    int channels;
    float tolerance;
};

class WavDecode : public ::testing::TestWithParam<Encoding> {};

TEST_P(WavDecode, ReadsLayoutLengthAndSamples) {
    const Encoding& e = GetParam();
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 0.25f, 0.75f, -1.0f};
    std::string error;
    auto clip = AudioClip::fromWav(test::wavBytes(samples, 11025, e.channels, e.bits, e.isFloat), "x", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, e.channels);
    EXPECT_EQ(clip->sampleRate, 11025);
    // Six interleaved values are six mono frames but only three stereo ones, and the length in
    // seconds follows the frames.
    EXPECT_EQ(clip->frames(), 6 / e.channels);
    EXPECT_DOUBLE_EQ(clip->length(), (6.0 / e.channels) / 11025);
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(clip->samples[i], samples[i], e.tolerance);
}

void PrintTo(const Encoding& e, std::ostream* os) { *os << e.name; }

INSTANTIATE_TEST_SUITE_P(Encodings, WavDecode,
                         ::testing::Values(Encoding{"pcm16_mono", 16, false, 1, 1e-4f},
                                           Encoding{"pcm8_mono", 8, false, 1, 1e-2f},
                                           Encoding{"float_stereo", 32, true, 2, 0.0f}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(WavReject, ReportsWhatIsWrong) {
    const std::string good = test::wavBytes({0.1f, 0.2f}, 22050, 1);
    std::string adpcm = good;
    // The tag's low byte follows the 12-byte RIFF header and the 8-byte chunk header.
    adpcm[20] = 2;  // format tag
    // The data chunk still announces 4 bytes, but only 3 are left.
    std::string truncated = good.substr(0, good.size() - 1);
    // 12 bytes of RIFF header and 24 of format chunk remain, so the file breaks off cleanly
    // between chunks.
    std::string noData = good.substr(0, 36);
    const std::pair<std::string, std::string> cases[] = {
        {"hello, world", "not a RIFF/WAVE"},
        {truncated, "runs past the end"},
        {noData, "no data chunk"},
        {adpcm, "unsupported encoding"},
    };
    for (auto& [bytes, message] : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::fromWav(bytes, "x", error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace sl
