/*
 * Loads sprite atlases from JSON and resolves sprite names to sprites. findSprite() splits a name
 * at its colon, gets the atlas from the cache or from disk through load(), and looks the sprite up
 * in it; a name without a colon goes to the built-in pictures. Bad entries are logged and skipped,
 * so one of them does not cost the rest of the atlas. The cache shares ownership of the atlases,
 * while callers of findSprite() hold plain pointers into them.
 */
#include "platform/ui/SpriteAtlas.h"

#include "platform/storage/Files.h"


#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/render/Picture.h"
#include "platform/scene/Assets.h"
#include "platform/ui/BuiltinSprites.h"

namespace sl::ui {

namespace {
std::map<std::string, std::shared_ptr<SpriteAtlas>>& cache() {
    static std::map<std::string, std::shared_ptr<SpriteAtlas>> c;
    return c;
}

// True only for an array of exactly `count` numbers, which lets callers index and convert the
// elements without further checks.
bool numbers(const nlohmann::json& j, size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (auto& v : j)
        if (!v.is_number()) return false;
    return true;
}

// Through the picture reader, so the atlas image gets the same checks as
// every other picture (regular file, size caps, PNG only).
std::shared_ptr<Texture2D> readPng(const std::string& relative, const std::string& file) {
    auto path = Assets::path(relative);
    // Preset for the case where the path is refused and the reader never runs.
    std::string error = relative + ": not a path inside the asset folder";
    auto picture = path ? Picture::fromFile(path->string(), error) : std::nullopt;
    if (!picture) {
        log::warning(file + ": picture '" + relative + "' cannot be read (" + error + ")");
        return nullptr;
    }
    return picture->toTexture();
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::load(const std::string& address) {
    // Only a finished atlas is stored, so a load that returned nullptr is tried again on the next
    // call.
    if (auto it = cache().find(address); it != cache().end()) return it->second;
    auto file = Assets::fileOf(address);
    const std::string where = file ? file->string() : address;
    std::string error;
    std::optional<nlohmann::json> parsed = file ? files::readJson(*file, error) : std::nullopt;
    if (!parsed) {
        log::warning(file ? error : "sprite atlas '" + address + "' has no file");
        return nullptr;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        log::warning(where + ": a sprite atlas needs an object with a \"sprites\" object");
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->address_ = address;
    // A missing or unreadable image is not fatal: built-in entries need none, and only the entries
    // with a rect are skipped below.
    if (doc.contains("image")) {
        if (doc["image"].is_string()) atlas->texture_ = readPng(doc["image"], where);
        else log::warning(where + ": \"image\" must be a path");
    }
    for (auto& [name, entry] : doc["sprites"].items()) {
        const std::string full = address + ":" + name;
        if (entry.is_object() && entry.contains("builtin") && entry["builtin"].is_string()) {
            if (const Sprite* b = builtinSprite(entry["builtin"])) {
                Sprite s = *b;
                // The copy takes the atlas name, so code that stores the sprite's name, as
                // Image::setSprite does, finds this entry again and not the built-in.
                s.name = full;
                atlas->sprites_[name] = s;
            } else {
                log::warning(where + ": sprite '" + name + "': no built-in picture '" + entry["builtin"].get<std::string>() + "'");
            }
            continue;
        }
        if (!entry.is_object() || !entry.contains("rect") || !numbers(entry["rect"], 4)) {
            log::warning(where + ": sprite '" + name + "' needs \"rect\": [x, y, w, h] or \"builtin\"");
            continue;
        }
        if (!atlas->texture_) {
            log::warning(where + ": sprite '" + name + "' has no picture to cut from");
            continue;
        }
        const auto& r = entry["rect"];
        const float x = r[0], y = r[1], w = r[2], h = r[3];
        const float tw = float(atlas->texture_->width), th = float(atlas->texture_->height);
        // A rect may touch the picture's edge but not cross it: in a picture 128 wide, x = 96 with
        // w = 32 passes and w = 33 does not.
        if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > tw || y + h > th) {
            log::warning(where + ": sprite '" + name + "' lies outside its picture");
            continue;
        }
        Sprite s;
        s.name = full;
        s.texture = atlas->texture_.get();
        // A rect of [64, 0, 32, 32] in a 256 x 128 picture gives u from 0.25 to 0.375 and v from 0
        // to 0.25.
        s.uvMin = {x / tw, y / th};
        s.uvMax = {(x + w) / tw, (y + h) / th};
        s.pixelSize = {w, h};
        if (entry.contains("border")) {
            if (numbers(entry["border"], 4)) {
                const auto& b = entry["border"];
                s.border = Vec4(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>());
            } else {
                // The sprite is still added, with zero borders, so it stretches as a whole.
                log::warning(where + ": sprite '" + name + "': \"border\" must be [l, b, r, t]");
            }
        }
        atlas->sprites_[name] = s;
    }
    cache()[address] = atlas;
    return atlas;
}

// Sprite pointers from an atlas dangle once its last owner is gone, so look them up again after
// this.
void SpriteAtlas::clearCache() { cache().clear(); }

// The pointer leads into the atlas's own map and is valid no longer than the atlas.
const Sprite* SpriteAtlas::getSprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

const Sprite* findSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    const Sprite* s = nullptr;
    // The last colon splits the name, so an address may contain colons but a sprite name may not.
    if (auto colon = name.rfind(':'); colon != std::string::npos) {
        // The local shared_ptr ends with this statement; the cache's copy keeps the sprite alive
        // after the return.
        if (auto atlas = SpriteAtlas::load(name.substr(0, colon))) s = atlas->getSprite(name.substr(colon + 1));
    } else {
        s = builtinSprite(name);
    }
    if (!s) {
        // Remembers reported names for the whole run, since widgets look their sprite up on every
        // draw and would flood the log.
        static std::map<std::string, bool> reported;
        if (!reported[name]) log::warning("no sprite named '" + name + "'");
        reported[name] = true;
    }
    return s;
}

}  // namespace sl::ui
