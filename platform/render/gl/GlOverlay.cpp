/*
 * Turns a 2D draw list into GL draws, streaming its vertices and indices into two buffers and
 * issuing one indexed draw per usable command. The constructor records the vertex layout and the
 * index buffer in a vertex array once, so draw binds that and refills the buffers. Blending and
 * depth state are set at the start of draw, and depth testing and writing are switched on again at
 * its end.
 */
#include "platform/render/gl/GlOverlay.h"

#include <cstddef>

namespace sl::gl {

Overlay::Overlay() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    auto attribute = [](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offset));
    };
    attribute(k2dPosition, 2, offsetof(Vertex2D, position));
    attribute(k2dUv, 2, offsetof(Vertex2D, uv));
    attribute(k2dColor, 4, offsetof(Vertex2D, color));
    glBindVertexArray(0);
}

Overlay::~Overlay() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

long Overlay::draw(const DrawList2D& list, const Program& program, TextureCache& textures, int width, int height) {
    if (list.commands.empty() || list.indices.empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program.id);
    glUniform2f(program.screen, float(width), float(height));
    glBindVertexArray(vao_);
    // Unlike the index buffer, the GL_ARRAY_BUFFER binding is not part of the vertex array, so it
    // has to be made again before the upload.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(Vertex2D)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    long calls = 0;
    for (const DrawCommand2D& c : list.commands) {
        // Skips commands that are empty or reach past the uploaded indices: with 12 indices, a
        // start of 6 and a count of 9 end at 15 and are dropped.
        if (!c.indexCount || size_t(c.firstIndex) + c.indexCount > list.indices.size()) continue;
        glBindTexture(GL_TEXTURE_2D, textures.get(c.texture));
        glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(size_t(c.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    return calls;
}

}  // namespace sl::gl
