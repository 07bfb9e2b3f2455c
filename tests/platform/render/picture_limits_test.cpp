// Pictures whose few bytes claim far more pixels than a colour map or texture
// has, and files that are not PNG, are refused with the file named instead of
// being allocated.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/render/Picture.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

std::uint32_t crc(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t c = 0xffffffffu;
    for (std::uint8_t b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

// A PNG signature and an IHDR chunk claiming width x height, nothing else.
std::vector<std::uint8_t> pngHeader(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
    be32(chunk, width);
    be32(chunk, height);
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    be32(out, 13);
    out.insert(out.end(), chunk.begin(), chunk.end());
    be32(out, crc(chunk));
    return out;
}

std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path p = fs::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p.string();
}

TEST(PictureLimits, AHeaderClaimingAHugePictureIsRefusedByItsSize) {
    const std::string file = write("huge.png", pngHeader(8000, 8000));
    std::string error;
    EXPECT_FALSE(Picture::fromFile(file, error));
    EXPECT_NE(error.find("8000 x 8000"), std::string::npos) << error;
    EXPECT_NE(error.find(file), std::string::npos) << error;
    fs::remove(file);
}

// Found by the fuzzer: a 2 x 2 picture whose second data chunk claims about a
// gigabyte made the decoder ask for 2 GB before it found the file too short,
// whether the file goes on past the chunk's type or stops inside the chunk's
// first twelve bytes.
struct CutChunk {
    const char* name;
    std::vector<std::uint8_t> afterType;  // bytes of the chunk after "IDAT"
};
void PrintTo(const CutChunk& c, std::ostream* os) { *os << c.name; }

class PictureCutChunk : public ::testing::TestWithParam<CutChunk> {};

TEST_P(PictureCutChunk, IsRefusedBeforeDecoding) {
    std::vector<std::uint8_t> bytes = pngHeader(2, 2);
    be32(bytes, 0x49444154);  // a length field that reads "IDAT": 1.2 GB
    bytes.insert(bytes.end(), {'I', 'D', 'A', 'T'});
    bytes.insert(bytes.end(), GetParam().afterType.begin(), GetParam().afterType.end());
    const std::string file = write(std::string(GetParam().name) + ".png", bytes);
    std::string error;
    EXPECT_FALSE(Picture::fromFile(file, error));
    EXPECT_NE(error.find("runs past the end"), std::string::npos) << error;
    EXPECT_NE(error.find(file), std::string::npos) << error;
    fs::remove(file);
}

INSTANTIATE_TEST_SUITE_P(PictureLimits, PictureCutChunk,
                         ::testing::Values(CutChunk{"data_past_the_header", {0x78, 0x9c, 0x63, 0xf8}},
                                           CutChunk{"ends_inside_the_header", {0x78, 0x9c}},
                                           CutChunk{"ends_after_the_type", {}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PictureLimits, OnlyPngIsDecoded) {
    // An uncompressed TGA header of 30000 x 30000: a few bytes, gigabytes claimed.
    const std::string file = write("huge.tga", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x75, 0x30, 0x75, 32, 0});
    std::string error;
    EXPECT_FALSE(Picture::fromFile(file, error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    fs::remove(file);
}

}  // namespace
}  // namespace sl
