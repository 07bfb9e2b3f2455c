// The desktop icon is rendered from the hero model by tools/icon; what is
// committed must be exactly what the tool makes of the committed model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/TempDir.h"

namespace {

std::string iconBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Icon, RegeneratingGivesTheCommittedPictureByteForByte) {
    sl::test::TempDir out;
    const auto made = out.path() / "sightline.png";
    const std::string cmd = std::string(SIGHTLINE_ICON) + " --out '" + made.string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto committed = std::filesystem::path(SIGHTLINE_TEST_DIR) / ".." / "packaging" / "sightline.png";
    ASSERT_TRUE(std::filesystem::exists(committed));
    EXPECT_TRUE(iconBytes(made) == iconBytes(committed)) << "packaging/sightline.png differs from what tools/icon makes";
    // A 256-pixel square, as the icon theme's folder for it says.
    const std::string png = iconBytes(made);
    ASSERT_GE(png.size(), 24u);
    auto be32 = [&](size_t at) {
        return (unsigned(std::uint8_t(png[at])) << 24) | (unsigned(std::uint8_t(png[at + 1])) << 16) |
               (unsigned(std::uint8_t(png[at + 2])) << 8) | unsigned(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 256u);
    EXPECT_EQ(be32(20), 256u);
}

}  // namespace
