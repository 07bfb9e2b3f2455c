// Draws the interface layer's DrawList2D over the finished 3D picture:
// screen pixels with the origin bottom-left, alpha blended, command by
// command in list order, textures through the shared TextureCache.
// Needs the GL context current and the target frame buffer bound.
#pragma once

#include <epoxy/gl.h>

#include "platform/render/DrawList2D.h"
#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlTextures.h"

namespace sl::gl {

class Overlay {
public:
    Overlay();
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // Returns the number of draw calls made.
    long draw(const DrawList2D& list, const Program& program, TextureCache& textures, int width, int height);

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace sl::gl
