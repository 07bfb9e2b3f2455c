/*
 * Loads each of the game's sounds from the shipped asset folder and checks its format, its length
 * against a range and its peak level, so a missing, silent or wrongly exported file fails by name.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Assets.h"

namespace sl {
namespace {

// The committed sounds the game plays, and how long each may be.
TEST(GameSounds, AllLoadAsShortMonoEffectsAndLongLoops) {
    Assets::setRoot(SIGHTLINE_ASSET_DIR);
    // Drops clips that earlier tests in the same process may have cached from another asset root.
    AudioClip::clearCache();
    struct Expected {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Expected sounds[] = {{"coin", 0.1, 1}, {"shot", 0.1, 1},   {"axe_swing", 0.1, 1}, {"hit", 0.1, 1},
                               {"hurt", 0.1, 1}, {"win", 1, 4},      {"music1", 20, 40},    {"music2", 20, 40}};
    double firstMusic = 0;
    for (const Expected& e : sounds) {
        SCOPED_TRACE(e.name);
        auto clip = AudioClip::load(e.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, 22050);
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);
        float peak = 0;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3f);  // audible, not an empty file
        if (std::string(e.name) == "music1") firstMusic = clip->length();
        // Relies on music1 standing before music2 in the table. Different lengths show that the
        // two names do not hold the same track.
        if (std::string(e.name) == "music2") {
            EXPECT_NE(clip->length(), firstMusic);
        }
    }
    AudioClip::clearCache();
}

}  // namespace
}  // namespace sl
