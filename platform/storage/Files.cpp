#include "platform/storage/Files.h"

#include <fstream>
#include <sstream>

namespace sl::files {

std::optional<std::filesystem::path> inside(const std::filesystem::path& root, const std::string& relative) {
    std::filesystem::path p = std::filesystem::path(relative).lexically_normal();
    if (p.is_absolute()) return std::nullopt;
    for (const auto& part : p)
        if (part == "..") return std::nullopt;
    return root / p;
}

std::optional<std::string> readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace sl::files
