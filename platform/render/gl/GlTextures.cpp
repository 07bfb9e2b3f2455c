/*
 * Hands out a GL texture for each CPU texture, uploading pixels only when the stored version
 * differs from the source's. Unusable input gets a shared white texel, which leaves colours
 * unchanged when multiplied in. Each lookup stamps its entry with the frame counter that endFrame
 * advances, and endFrame deletes entries whose stamp is too old.
 */
#include "platform/render/gl/GlTextures.h"

namespace sl::gl {

namespace {
constexpr long kIdleFrames = 240;

void setFilter(bool linear) {
    GLint f = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

TextureCache::TextureCache() {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    setFilter(false);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
}

TextureCache::~TextureCache() {
    for (auto& [k, e] : entries_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::get(const Texture2D* t) {
    // The product is taken in size_t so large sides can't overflow int; a short pixel buffer would
    // make the upload read past its end.
    if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() < size_t(t->width) * size_t(t->height) * 4)
        return white_;
    Entry& e = entries_[t];
    e.lastUsed = frame_;
    // The id test matters for a new entry, whose version 0 could equal the source's.
    if (e.id && e.version == t->version) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    setFilter(t->linearFilter);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new entry is 0 x 0, so its first upload allocates storage.
    if (e.width == t->width && e.height == t->height)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->rgba.data());
    e.version = t->version;
    e.width = t->width;
    e.height = t->height;
    ++uploads_;
    return e.id;
}

void TextureCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 10 goes when the counter reaches 251.
        if (frame_ - it->second.lastUsed > kIdleFrames) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sl::gl
