/*
 * Locates the asset folder by building candidate paths from the running executable's own folder
 * and taking the first that holds addresses.json; an Emscripten build skips the search.
 */
#include "platform/system/AssetRoot.h"

#include <system_error>

#ifndef SIGHTLINE_INSTALLED_ASSETS
#define SIGHTLINE_INSTALLED_ASSETS "../share/games/sightline/assets"
#endif

namespace sl::assetroot {

namespace fs = std::filesystem;

fs::path programFolder() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return {};
    return self.parent_path();
}

std::vector<fs::path> candidates(const fs::path& folder) {
    return {folder / "assets", folder / SIGHTLINE_INSTALLED_ASSETS};
}

fs::path findBeside(const fs::path& folder) {
    // Joined to an empty folder, the candidates would be relative and search the working
    // directory.
    if (folder.empty()) return {};
    for (const fs::path& c : candidates(folder)) {
        std::error_code ec;
        // Normalising is textual: /opt/games/../share becomes /opt/share.
        if (fs::is_regular_file(c / "addresses.json", ec)) return c.lexically_normal();
    }
    return {};
}

fs::path defaultAssetRoot() {
#if defined(__EMSCRIPTEN__)
    return "/assets";  // packed into the page's data at this path
#else
    return findBeside(programFolder());
#endif
}

}  // namespace sl::assetroot
