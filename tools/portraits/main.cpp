// Writes the pictures of the catalogue screens, rendered from the models:
//   ui/heroes.png, ui/heroes.json   one picture per hero model (characters/KarakterN),
//                                   sprites named after the model ("Karakter3")
//   ui/guns.png, ui/guns.json       one per gun model, in the order the hero's
//                                   hand carries them, named after the gun
//                                   template ("laser_gun")
// Each .json is a sprite atlas over its .png, one 128-pixel square per model
// in a row. The same models give the same bytes.
// Usage: portraits [--assets DIR] [--out DIR]   (defaults: the asset folder, both)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameComponents.h"
#include "platform/core/Log.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/EngineServices.h"
#include "platform/render/Picture.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/storage/Files.h"
#include "tools/portraits/Portrait.h"

namespace {

constexpr int kSize = 128;

struct Model {
    std::string sprite;
    std::string address;
};

// Heroes from the front and a little to the side, head and shoulders, all at one scale.
const portraits::View kHeroView{{-0.42f, -0.18f, -1.0f}, {0, 1.8f, 0}, 0.5f, false, 0.8f};
// Guns from the side, muzzle to the right and a little from above, each filling the picture.
const portraits::View kGunView{{1.0f, -0.38f, -0.3f}, {0, 0, 0}, 1, true, 0.82f};

std::vector<Model> heroModels() {
    std::vector<Model> out;
    for (int i = 0;; ++i) {
        const std::string name = "Karakter" + std::to_string(i);
        auto file = sl::Assets::fileOf("characters/" + name);
        if (!file || !std::filesystem::exists(*file)) break;
        out.push_back({name, "characters/" + name});
    }
    return out;
}

// The gun templates in the hand of the first hero model, in the order it holds them.
std::vector<Model> gunModels() {
    std::vector<Model> out;
    auto text = sl::Assets::readText("characters/Karakter0.json");
    if (!text) return out;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (auto t = j.find("template"); t != j.end() && t->is_string() && t->get<std::string>().rfind("guns/", 0) == 0)
                out.push_back({t->get<std::string>().substr(5), t->get<std::string>()});
            for (auto& [key, value] : j.items()) walk(value);
        } else if (j.is_array()) {
            for (auto& value : j) walk(value);
        }
    };
    walk(sl::files::parseOrDiscarded(*text));
    return out;
}

bool writeSheet(const std::filesystem::path& out, const std::string& name, const std::vector<Model>& models,
                const portraits::View& view) {
    if (models.empty()) {
        std::fprintf(stderr, "portraits: no models for %s\n", name.c_str());
        return false;
    }
    const int width = kSize * int(models.size());
    std::vector<std::uint8_t> sheet(size_t(width) * kSize * 4, 0);
    nlohmann::ordered_json atlas = {{"image", "ui/" + name + ".png"}, {"sprites", nlohmann::ordered_json::object()}};
    for (size_t i = 0; i < models.size(); ++i) {
        auto tpl = sl::Assets::loadTemplate(models[i].address);
        if (!tpl) return false;
        sl::Scene scene("portrait");
        sl::GameObject* model = tpl->instantiate(scene);
        if (!model) return false;
        const portraits::Picture p = portraits::render(*model, view, kSize);
        for (int y = 0; y < kSize; ++y)
            std::copy_n(&p.rgba[size_t(y) * kSize * 4], kSize * 4, &sheet[(size_t(y) * size_t(width) + i * kSize) * 4]);
        atlas["sprites"][models[i].sprite] = {{"rect", {int(i) * kSize, 0, kSize, kSize}}};
    }
    const auto png = out / (name + ".png"), json = out / (name + ".json");
    if (!sl::writePng(png.string(), width, kSize, sheet.data())) {
        std::fprintf(stderr, "portraits: cannot write %s\n", png.string().c_str());
        return false;
    }
    std::ofstream(json) << atlas.dump(1) << "\n";
    std::printf("%-7s %2zu pictures  %s\n", name.c_str(), models.size(), png.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = SIGHTLINE_ASSET_DIR, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--assets") assets = argv[i + 1];
        else if (flag == "--out") out = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: portraits [--assets DIR] [--out DIR]\n");
            return 2;
        }
    }
    // The models carry game components: the registry must know them all.
    sl::EngineContext engine;
    sl::UseEngine use(engine);
    sl::registerEngineServices();
    game::registerGameComponents();
    sl::Assets::setRoot(assets);
    if (out.empty()) out = assets;
    out /= "ui";
    std::filesystem::create_directories(out);
    const bool ok = writeSheet(out, "heroes", heroModels(), kHeroView) && writeSheet(out, "guns", gunModels(), kGunView);
    return ok ? 0 : 1;
}
