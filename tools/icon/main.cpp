// Writes the game's desktop icon, rendered from its own hero model
// (characters/Karakter0) by the catalogue pictures' renderer (tools/portraits):
// a 256-pixel square PNG, the hero from the front down to the waist over the
// round backdrop, transparent outside it. The same model gives the same bytes.
// Usage: icon [--assets DIR] [--out FILE]
//        (defaults: the asset folder, packaging/sightline.png beside it)
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/GameComponents.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/EngineServices.h"
#include "platform/render/Picture.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "tools/portraits/Portrait.h"

namespace {

constexpr int kIconSize = 256;
constexpr const char* kHero = "characters/Karakter0";
// A little from the side and above, head to knees, so the figure reads at 48 pixels.
const portraits::View kIconView{{-0.5f, -0.3f, -1.0f}, {0, 1.3f, 0}, 0.9f, false, 0.8f};

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = SIGHTLINE_ASSET_DIR, out;
    for (int i = 1; i < argc; i += 2) {
        const std::string flag = argv[i];
        if (i + 1 < argc && flag == "--assets") assets = argv[i + 1];
        else if (i + 1 < argc && flag == "--out") out = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: icon [--assets DIR] [--out FILE]\n");
            return 2;
        }
    }
    if (out.empty()) out = assets / ".." / "packaging" / "sightline.png";
    // The model carries game components: the registry must know them all.
    sl::EngineContext engine;
    sl::UseEngine use(engine);
    sl::registerEngineServices();
    game::registerGameComponents();
    sl::Assets::setRoot(assets);
    auto tpl = sl::Assets::loadTemplate(kHero);
    if (!tpl) return 1;
    sl::Scene scene("icon");
    sl::GameObject* model = tpl->instantiate(scene);
    if (!model) return 1;
    const portraits::Picture p = portraits::render(*model, kIconView, kIconSize);
    if (!sl::writePng(out.string(), kIconSize, kIconSize, p.rgba.data())) {
        std::fprintf(stderr, "icon: cannot write %s\n", out.string().c_str());
        return 1;
    }
    std::printf("icon    %s\n", out.lexically_normal().string().c_str());
    return 0;
}
