// GPU copies of CPU textures (Texture2D), keyed by the texture's address.
//
// Uploaded on first use and again whenever Texture2D::version changes.
// Textures not drawn for a few seconds of frames are released, so a widget
// that frees its texture leaves nothing behind for long. Needs the GL context
// current.
#pragma once

#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/render/DrawList2D.h"

namespace sl::gl {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    // The texture name to bind; the 1 x 1 white texture for nullptr.
    GLuint get(const Texture2D* texture);
    // Call once per frame.
    void endFrame();
    long uploads() const { return uploads_; }

private:
    struct Entry {
        GLuint id = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        long lastUsed = 0;
    };
    std::unordered_map<const Texture2D*, Entry> entries_;
    GLuint white_ = 0;
    long frame_ = 0;
    long uploads_ = 0;
};

}  // namespace sl::gl
