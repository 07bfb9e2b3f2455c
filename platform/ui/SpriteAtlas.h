// Sprites by name from one picture, described by a JSON file under assets/.
//
// The game's atlas-filling component asks an atlas for a sprite by name and
// puts it on an image; images may also name atlas sprites directly as
// "address:sprite". The file at the atlas's address:
//   {
//     "image": "ui/hud.png",                     optional, path below assets/
//     "sprites": {
//       "star": {"rect": [x, y, w, h], "border": [l, b, r, t]},   pixels of the
//                                                 image, y from the top row;
//                                                 border optional (9-slice)
//       "money": {"builtin": "coin"}             a picture drawn by code
//     }
//   }
// A bad file, a missing picture or a bad entry is logged with the file's path
// and leaves out what it concerns; nothing throws. Atlases are loaded once and
// kept for the program's life.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/Sprite.h"

namespace sl::ui {

class SpriteAtlas {
public:
    // Loads (or returns the cached) atlas; nullptr when its file is missing or not JSON.
    static std::shared_ptr<SpriteAtlas> load(const std::string& address);
    static void clearCache();

    const std::string& address() const { return address_; }
    // nullptr when the atlas has no sprite of that name.
    const Sprite* getSprite(const std::string& name) const;
    size_t spriteCount() const { return sprites_.size(); }

private:
    std::string address_;
    std::shared_ptr<Texture2D> texture_;
    std::map<std::string, Sprite> sprites_;
};

}  // namespace sl::ui
