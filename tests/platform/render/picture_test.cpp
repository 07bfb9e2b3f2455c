/*
 * Checks the picture type through its public calls: pixels set as floats are written to a PNG,
 * read back and compared exactly, then out-of-range access, empty pictures and unreadable files
 * are tried. Files go to the temp directory under names that hold the process id, so tests running
 * side by side do not share them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Picture.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

TEST(Picture, PngRoundTripReadsRowZeroAtTheBottomWithExactChannels) {
    // A 3 x 2 colour map: magenta bottom-left, yellow top-right.
    Picture map(3, 2, {0, 0, 0, 0});
    map.setPixel(0, 0, {1, 0, 1, 1});
    map.setPixel(2, 1, {1, 1, 0, 1});
    // Lands exactly on byte 128, so it can survive storage in 8 bits; 0.5 would be 127.5 and could
    // not come back equal.
    map.setPixel(1, 0, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1});
    fs::path file = fs::temp_directory_path() / ("sl-image-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(writePng(file.string(), map.width(), map.height(), map.rgba().data()));

    std::string error;
    auto read = Picture::fromFile(file.string(), error);
    fs::remove(file);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->width(), 3);
    ASSERT_EQ(read->height(), 2);
    // Exact float equality is what the level builder's table match relies on.
    EXPECT_EQ(read->getPixel(0, 0), (Color{1, 0, 1, 1}));
    EXPECT_EQ(read->getPixel(2, 1), (Color{1, 1, 0, 1}));
    EXPECT_EQ(read->getPixel(1, 0), (Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));
    EXPECT_EQ(read->getPixel(0, 1).a, 0.0f);
    // The top row comes first in memory (PNG order).
    EXPECT_EQ(read->rgba()[(0 * 3 + 2) * 4 + 1], 255);
}

TEST(Picture, OutOfRangeReadsClampAndEmptyImagesReadTransparent) {
    Picture img(2, 2, {0, 0, 1, 1});
    img.setPixel(1, 1, {1, 0, 0, 1});
    img.setPixel(5, 5, {0, 1, 0, 1});  // ignored
    // Clamps to (1, 1), the one red pixel. Had the write to (5, 5) been clamped as well, this
    // would read green.
    EXPECT_EQ(img.getPixel(9, 9), (Color{1, 0, 0, 1}));
    EXPECT_EQ(img.getPixel(-3, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(Picture().getPixel(0, 0), (Color{0, 0, 0, 0}));
    // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes; given 3, the result is empty.
    EXPECT_TRUE(Picture::fromPixels(2, 2, std::vector<std::uint8_t>(3)).empty());
}

TEST(Picture, MissingOrNonPictureFilesReportThePath) {
    fs::path junk = fs::temp_directory_path() / ("sl-junk-" + std::to_string(::getpid()) + ".png");
    std::ofstream(junk) << "not a picture";
    // The first path cannot be opened, the second opens but does not decode.
    for (const fs::path& p : {fs::path("/nonexistent/map.png"), junk}) {
        std::string error;
        EXPECT_FALSE(Picture::fromFile(p.string(), error));
        EXPECT_NE(error.find(p.string()), std::string::npos) << error;
    }
    fs::remove(junk);
}

}  // namespace
}  // namespace sl
