// Settings files: settings/physics.json (layers and gravity) and the wall
// colours. The first byte picks the file.
#include "fuzz/FuzzSupport.h"
#include "levelbuild/WallColorsSO.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/Assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool ready = (sl::Assets::setRoot(sl::fuzz::scratch()), true);
    (void)ready;
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        const auto path = sl::fuzz::writeInput("settings/physics.json", data + 1, size - 1);
        sl::PhysicsSettings settings;
        settings.load(path.string());
    } else {
        sl::fuzz::writeInput("settings/wall_colors.json", data + 1, size - 1);
        sl::Assets::clearCache();
        game::WallColorsSO::load("settings/wall_colors");
    }
    return 0;
}
