/*
 * Checks when a source counts as playing, by writing constant-tone clips to the fixture's folder
 * and stepping a scene by chosen frame times. Playback is observed in three ways: the source's own
 * state, the number of live voices, and the peak of a block mixed by hand. Since the tests run the
 * frames themselves, the expected end of a clip is a count of frames.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "tests/platform/audio/AudioAssets.h"

namespace sl {
namespace {

class AudioSourceTest : public test::AudioAssets {
protected:
    // The music flag sets two things at once: the source ignores the time scale and is routed to
    // the Music group. Calling this twice with one clip gives two separate objects of the same
    // name.
    AudioSource& source(const std::string& clip, bool music = false) {
        auto& s = scene.createObject(clip).addComponent<AudioSource>();
        s.clip = clip;
        s.ignoreTimeScale = music;
        s.outputGroup = music ? "Music" : "";
        return s;
    }
    void frames(int n, float seconds) {
        for (int i = 0; i < n; ++i) scene.runFrame(seconds);
    }
    // Peak of one mixed block.
    static float heard() {
        std::vector<float> out(64);
        Audio::mix(out.data(), 64, 1, 22050);
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::abs(v));
        return peak;
    }
    Scene scene;
};

// The frame count is the clip length times the rate: 0.5 s at 40 fps is 20 frames, at 10 fps 5 and
// at 30 fps 15.
struct Rate {
    float fps;
    int framesWhilePlaying;  // frames of a 0.5 s clip that still report playing
};

class AudioSourceLength : public AudioSourceTest, public ::testing::WithParamInterface<Rate> {};

TEST_P(AudioSourceLength, PlaysForExactlyTheClipLength) {
    writeClip("beep", 0.5);
    AudioSource& s = source("beep");
    // Frames that pass before play() must not count towards the clip's length.
    frames(3, 1.0f / GetParam().fps);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    for (int i = 0; i < GetParam().framesWhilePlaying; ++i) {
        // The state is read before each step, so at 40 fps the checks fall at 0, 0.025 and so on
        // up to 0.475 s, and the one after the loop at 0.5 s.
        EXPECT_TRUE(s.isPlaying()) << "frame " << i;
        frames(1, 1.0f / GetParam().fps);
    }
    EXPECT_FALSE(s.isPlaying());
}

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it has
// to stay in the namespace of Rate.
void PrintTo(const Rate& r, std::ostream* os) { *os << r.fps << " fps"; }

INSTANTIATE_TEST_SUITE_P(FrameRates, AudioSourceLength, ::testing::Values(Rate{40, 20}, Rate{10, 5}, Rate{30, 15}),
                         [](const auto& i) { return std::to_string(int(i.param.fps)) + "fps"; });

TEST_F(AudioSourceTest, StopEndsAtOnceAndALoopPlaysUntilStopped) {
    writeClip("beep", 0.2);
    AudioSource& once = source("beep");
    AudioSource& looped = source("beep");
    looped.loop = true;
    once.play();
    looped.play();
    frames(2, 0.025f);
    once.stop();
    EXPECT_FALSE(once.isPlaying());
    // 40 frames make 1 s, five times the 0.2 s clip, so only looping can keep the second source
    // going.
    frames(40, 0.025f);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_EQ(Audio::voiceCount(), 1u);
    looped.stop();
    EXPECT_FALSE(looped.isPlaying());
    EXPECT_EQ(Audio::voiceCount(), 0u);
}

TEST_F(AudioSourceTest, ReplayRestartsTheClock) {
    writeClip("beep", 0.5);
    AudioSource& s = source("beep");
    s.play();
    frames(16, 0.025f);
    s.play();
    // Each run of 16 frames is 0.4 s. Without a restart the total of 0.8 s would be past the end
    // of the 0.5 s clip.
    frames(16, 0.025f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4f, 1e-4f);
}

TEST_F(AudioSourceTest, FrozenTimeHoldsSoundEffectsButNotMusic) {
    writeClip("beep", 0.5);
    AudioSource& effect = source("beep");
    AudioSource& music = source("beep", true);
    effect.play();
    music.play();
    Time::timeScale() = 0;
    // 1 s of unscaled time passes, twice the clip's length, while scaled time stands still.
    frames(40, 0.025f);
    EXPECT_TRUE(effect.isPlaying());
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(heard(), 0.0f);  // the effect's voice waits, the music's has ended

    Time::timeScale() = 1;
    frames(1, 0.025f);
    EXPECT_GT(heard(), 0.4f);
    // With the single frame above this makes 21 frames, or 0.525 s of scaled time, just over the
    // clip's length.
    frames(20, 0.025f);
    EXPECT_FALSE(effect.isPlaying());
}

TEST_F(AudioSourceTest, EnablingPlaysWhenAskedAndDisablingStops) {
    writeClip("beep", 1.0);
    GameObject& o = scene.createObject("Music");
    // The object is inactive while the clip and playOnAwake are set, so it is the later activation
    // that starts playback.
    o.setActive(false);
    auto& s = o.addComponent<AudioSource>();
    // The name is given with its extension here; the other cases leave it off, and both forms must
    // find the file.
    s.clip = "beep.wav";
    s.playOnAwake = true;
    EXPECT_FALSE(s.isPlaying());
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Audio::voiceCount(), 0u);
}

TEST_F(AudioSourceTest, MissingClipPlaysNothingAndIsReportedOnce) {
    std::vector<std::string> errors;
    log::setSink([&](log::Level, const std::string& m) { errors.push_back(m); });
    AudioSource& s = source("nothing");
    s.play();
    s.play();
    // The sink refers to the local vector, so it is removed before that vector goes out of scope.
    log::setSink(nullptr);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AudioSourceTest, RegistryExposesPlayStopAndPlayingState) {
    writeClip("beep", 0.5);
    AudioSource& s = source("beep");
    const FieldInfo* playing = s.classInfo().field("isPlaying");
    ASSERT_TRUE(playing);
    EXPECT_TRUE(s.call("Play"));
    EXPECT_EQ(playing->get(s), true);
    std::string err;
    // The playing state can be read through the registry but not written; only the Play and Stop
    // operations change it.
    EXPECT_FALSE(playing->set(s, false, RefContext{}, err));
    EXPECT_TRUE(s.call("Stop"));
    EXPECT_EQ(playing->get(s), false);
}

}  // namespace
}  // namespace sl
