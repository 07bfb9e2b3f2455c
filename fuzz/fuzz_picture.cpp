// Pictures: colour maps and textures go through the picture reader and its
// stb_image PNG decoder.
#include "fuzz/FuzzSupport.h"
#include "platform/render/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const auto path = sl::fuzz::writeInput("picture.png", data, size);
    std::string error;
    if (auto picture = sl::Picture::fromFile(path.string(), error)) picture->toTexture();
    return 0;
}
