/*
 * Checks how loud sources come out once group level, source volume and listener volume are
 * applied. The fixture's clip is a constant 0.5, so one sample of a mixed block shows the total
 * gain directly, and several sources simply add up. Changes to a level are heard only after a
 * scene frame has run, which is why the level helper steps the scene before it mixes. The last
 * test bypasses sources and scene and drives a voice by hand.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "tests/platform/audio/AudioAssets.h"

namespace sl {
namespace {

class MixerTest : public test::AudioAssets {
protected:
    // The base has to run first: it creates the sounds folder that the clip is written to.
    void SetUp() override {
        AudioAssets::SetUp();
        writeClip("tone", 2.0, 0.5f);
    }
    AudioSource& playing(const std::string& group) {
        auto& s = scene.createObject(group).addComponent<AudioSource>();
        s.clip = "tone";
        s.outputGroup = group;
        s.play();
        return s;
    }
    // Level of one mixed mono block at the clip's rate, after a frame has retuned the voices.
    float heard() {
        scene.runFrame(0.025f);
        std::vector<float> out(32);
        Audio::mix(out.data(), 32, 1, 22050);
        return out[16];
    }
    Scene scene;
};

TEST_F(MixerTest, GroupDecibelsScaleItsSources) {
    struct Case {
        float decibels;
        float gain;
    };
    // The gain is 10 to the power of decibels / 20, so -20 gives 0.1 and -6.0206 gives 0.5. At -80
    // and below it is cut to exactly 0, while -79.9 still lets a trace through.
    const Case cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-79.9f, 1.0116e-4f}, {-80, 0}, {-120, 0}};
    playing("Music");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decibels);
        EXPECT_NEAR(AudioMixer::decibelsToGain(c.decibels), c.gain, 1e-4f);
        ASSERT_TRUE(AudioMixer::main().setFloat("Music", c.decibels));
        EXPECT_NEAR(heard(), 0.5f * c.gain, 1e-3f);
    }
    // The last case asked for -120, so reading the level back shows the lower limit that was
    // stored. The starting value of 1 makes sure the call really wrote it.
    float value = 1;
    EXPECT_TRUE(AudioMixer::main().getFloat("Music", value));
    EXPECT_EQ(value, -80.0f);  // clamped
}

TEST_F(MixerTest, GroupsAreIndependentAndUngroupedSourcesIgnoreThem) {
    AudioSource& music = playing("Music");
    AudioSource& free = playing("");
    AudioMixer::main().setFloat("Music", -80);
    EXPECT_NEAR(heard(), 0.5f, 1e-3f);  // only the ungrouped one
    EXPECT_TRUE(music.isPlaying());     // silence does not stop it
    free.stop();
    EXPECT_EQ(heard(), 0.0f);
}

TEST_F(MixerTest, MasterVolumeScalesAndZeroSilencesEverything) {
    AudioSource& music = playing("Music");
    AudioSource& effect = playing("Sound");
    effect.volume = 0.5f;
    // 0.5 from the music plus 0.5 * 0.5 from the effect; the listener volume below then halves the
    // sum to 0.375.
    EXPECT_NEAR(heard(), 0.75f, 1e-3f);
    AudioListener::volume = 0.5f;
    EXPECT_NEAR(heard(), 0.375f, 1e-3f);
    AudioListener::volume = 0;
    EXPECT_EQ(heard(), 0.0f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(effect.isPlaying());
}

TEST_F(MixerTest, UnknownParameterIsRefusedWithAWarning) {
    std::vector<std::string> warnings;
    log::setSink([&](log::Level, const std::string& m) { warnings.push_back(m); });
    EXPECT_FALSE(AudioMixer::main().setFloat("Volume", -10));
    float value = 3;
    EXPECT_FALSE(AudioMixer::main().getFloat("Volume", value));
    log::setSink(nullptr);
    // A refused read leaves the caller's variable as it was.
    EXPECT_EQ(value, 3.0f);
    // The failed write and the failed read name the same parameter and share one warning.
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(MixerTest, MixResamplesToTheOutputAndDropsFinishedVoices) {
    std::vector<float> ramp(100);
    // Sample i holds i / 100, so an output value tells which source position it was read from.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 100;
    std::string error;
    auto clip = AudioClip::fromWav(test::wavBytes(ramp, 22050, 1), "ramp", error);
    ASSERT_TRUE(clip) << error;
    Audio::startVoice(clip, 1.0f, false);
    std::vector<float> out(2 * 300);
    Audio::mix(out.data(), 300, 2, 44100);  // twice the rate: two output frames per source frame
    // Output frame 20 falls on source frame 10, which holds 0.10; frame 21 falls on position 10.5,
    // giving 0.105. The index is doubled because the output interleaves two channels.
    EXPECT_NEAR(out[2 * 20], 0.10f, 1e-3f);
    EXPECT_NEAR(out[2 * 21], 0.105f, 1e-3f);  // halfway between samples
    EXPECT_EQ(out[2 * 21], out[2 * 21 + 1]);   // mono to both channels
    EXPECT_EQ(out[2 * 250], 0.0f);             // past the end
    // 100 source frames fill only 200 of the 300 output frames, so the voice ends inside this one
    // mix and is removed without a scene frame.
    EXPECT_EQ(Audio::voiceCount(), 0u);
}

}  // namespace
}  // namespace sl
