/*
 * Loads the wall colours from a settings file and applies one of them to the shared wall material
 * by level number. load() returns a usable object even on failure, because it starts from the
 * defaults and replaces them only once the colour list has passed its checks.
 */
#include "levelbuild/WallColorsSO.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Registry.h"
#include "platform/storage/Files.h"

namespace game {

std::shared_ptr<WallColorsSO> WallColorsSO::load(const std::string& address) {
    auto settings = std::make_shared<WallColorsSO>();
    const std::string file = (sl::Assets::root() / (address + ".json")).string();
    auto text = sl::Assets::readText(address + ".json");
    if (!text) {
        sl::log::error(file + ": missing; walls keep one white colour");
        return settings;
    }
    auto j = sl::files::parseOrDiscarded(*text);
    std::string error;
    std::vector<sl::Color> colors;
    // The tests run left to right: the key is looked up only in an object, and an empty list is
    // refused so that a successful load leaves at least one colour to choose from.
    if (!j.is_object() || !j.contains("wallColors") ||
        !sl::FieldCodec<std::vector<sl::Color>>::load(colors, j["wallColors"], sl::RefContext{}, error) || colors.empty()) {
        sl::log::error(file + ": wallColors must be a non-empty list of colours" + (error.empty() ? "" : " (" + error + ")") +
                       "; walls keep one white colour");
        return settings;
    }
    settings->wallColors = std::move(colors);
    if (j.contains("wallMaterial") && j["wallMaterial"].is_string()) settings->wallMaterial = j["wallMaterial"];
    if (j.contains("floorMaterial") && j["floorMaterial"].is_string()) settings->floorMaterial = j["floorMaterial"];
    if (j.contains("floorColors"))
        sl::FieldCodec<std::vector<sl::Color>>::load(settings->floorColors, j["floorColors"], sl::RefContext{}, error);
    return settings;
}

void WallColorsSO::SetMaterialColor(int currentLevelNo) const {
    if (wallColors.empty()) return;
    const int n = int(wallColors.size());
    // The second modulo keeps the index in range for negative level numbers. With 4 colours, level
    // 6 gives 2, and level -1 gives -1, then 3.
    const int index = ((currentLevelNo % n) + n) % n;
    if (auto material = sl::Materials::load(wallMaterial)) material->setColor("_Color", wallColors[size_t(index)]);
}

}  // namespace game
