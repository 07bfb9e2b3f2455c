#include "platform/storage/DataFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"

namespace sl::DataFolder {

namespace {
fs::path defaultRoot() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "sightline";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/sightline";
    return fs::current_path() / "sightline-data";
}
fs::path& rootRef() {
    static fs::path r = defaultRoot();
    return r;
}
}  // namespace

void setRoot(const fs::path& root) { rootRef() = fs::absolute(root); }
fs::path root() { return rootRef(); }

std::optional<fs::path> resolve(const std::string& relative) {
    // Save paths are written "/save/save.json": a leading slash means the data folder.
    std::string rel = relative;
    while (!rel.empty() && (rel.front() == '/' || rel.front() == '\\')) rel.erase(0, 1);
    return files::inside(root(), rel);
}

bool exists(const std::string& relative) {
    auto p = resolve(relative);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

bool directoryExists(const std::string& relative) {
    auto p = resolve(relative);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

bool createDirectory(const std::string& relative) {
    auto p = resolve(relative);
    if (!p) return false;
    std::error_code ec;
    fs::create_directories(*p, ec);
    return fs::is_directory(*p, ec);
}

std::optional<std::string> readText(const std::string& relative) {
    auto p = resolve(relative);
    return p ? files::readWhole(*p) : std::nullopt;
}

bool writeFileAtomic(const fs::path& path, const std::string& content) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        log::error("cannot write " + tmp.string());
        return false;
    }
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            log::error("write failed: " + tmp.string());
            return false;
        }
        done += size_t(n);
    }
    bool ok = ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        log::error("could not replace " + path.string());
        return false;
    }
    return true;
}

bool writeTextAtomic(const std::string& relative, const std::string& content) {
    auto p = resolve(relative);
    if (!p) {
        log::error("refused data path outside the data folder: " + relative);
        return false;
    }
    return writeFileAtomic(*p, content);
}

bool remove(const std::string& relative) {
    auto p = resolve(relative);
    std::error_code ec;
    return p && fs::remove(*p, ec);
}

std::optional<std::string> moveAside(const std::string& relative) {
    auto p = resolve(relative);
    if (!p) return std::nullopt;
    std::error_code ec;
    for (int i = 1; i < 1000; ++i) {
        fs::path target = *p;
        target += i == 1 ? ".bad" : ".bad" + std::to_string(i);
        if (fs::exists(target, ec)) continue;
        fs::rename(*p, target, ec);
        if (ec) return std::nullopt;
        return fs::relative(target, root(), ec).string();
    }
    return std::nullopt;
}

std::vector<std::string> listFiles() {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root(), ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root(), ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec)) out.push_back(fs::relative(it->path(), root(), ec).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace sl::DataFolder
