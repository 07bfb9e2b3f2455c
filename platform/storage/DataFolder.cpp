#include "platform/storage/DataFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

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

std::optional<std::string> readText(const std::string& relative, std::string* error) {
    auto p = resolve(relative);
    if (!p && error) *error = relative + ": not a path inside the data folder";
    return p ? files::readWhole(*p, error) : std::nullopt;
}

BeforeRename& beforeRename() {
    static BeforeRename hook;
    return hook;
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
    if (ok && beforeRename()) beforeRename()(tmp, path);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        log::error("could not replace " + path.string());
        return false;
    }
    // The rename itself lives in the folder: flush it too, so a power cut
    // after a write that reported success cannot bring the old file back.
    if (int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool writeTogether(const std::vector<std::pair<std::string, std::string>>& files) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [relative, content] : files) {
        if (!resolve(relative)) {
            log::error("refused data path outside the data folder: " + relative);
            return false;
        }
        list.push_back({{"path", relative}, {"content", content}});
    }
    if (!writeTextAtomic(kJournal, nlohmann::json{{"files", list}}.dump(1))) return false;
    bool ok = true;
    for (const auto& [relative, content] : files) ok = writeTextAtomic(relative, content) && ok;
    // On a failed write the journal stays, so the next start tries again.
    return ok && remove(kJournal);
}

namespace {
void removeStaleTemporaries() {
    std::error_code ec;
    if (!fs::is_directory(root(), ec)) return;
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(root(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".tmp") stale.push_back(it->path());
    for (const auto& p : stale) {
        fs::remove(p, ec);
        log::info("removed " + p.string() + " left by an interrupted write");
    }
}

// The journal's (path, content) pairs, or nullopt when it is not one this game wrote.
std::optional<std::vector<std::pair<std::string, std::string>>> journalEntries(const std::string& text) {
    auto j = files::parseOrDiscarded(text);
    if (!j.is_object() || !j.contains("files") || !j["files"].is_array()) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : j["files"]) {
        if (!e.is_object() || !e.contains("path") || !e.contains("content") || !e["path"].is_string() ||
            !e["content"].is_string())
            return std::nullopt;
        std::string path = e["path"].get<std::string>();
        if (!resolve(path) || path == kJournal) return std::nullopt;
        out.emplace_back(std::move(path), e["content"].get<std::string>());
    }
    return out;
}
}  // namespace

bool recover() {
    removeStaleTemporaries();
    auto text = readText(kJournal);
    if (!text) return true;
    const std::string where = (root() / kJournal).string();
    auto entries = journalEntries(*text);
    if (!entries) {
        auto moved = moveAside(kJournal);
        log::error(where + ": not a journal of this game; nothing applied" +
                   (moved ? "; kept aside as " + *moved : std::string()));
        return false;
    }
    bool ok = true;
    for (const auto& [relative, content] : *entries) ok = writeTextAtomic(relative, content) && ok;
    if (!ok) {
        log::error(where + ": an interrupted purchase could not be completed; trying again at the next start");
        return false;
    }
    remove(kJournal);
    log::info(where + ": completed an interrupted write of " + std::to_string(entries->size()) + " files");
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

bool appendLine(const std::string& relative, const std::string& line) {
    auto p = resolve(relative);
    if (!p) {
        log::error("refused data path outside the data folder: " + relative);
        return false;
    }
    std::error_code ec;
    fs::create_directories(p->parent_path(), ec);
    int fd = ::open(p->c_str(), O_RDWR | O_CREAT | O_APPEND, 0644);
    if (fd < 0) {
        log::error("cannot append to " + p->string());
        return false;
    }
    std::string text;
    text.reserve(line.size() + 2);
    // A last line without its newline was cut short: keep it apart from this one.
    if (const off_t end = ::lseek(fd, 0, SEEK_END); end > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, end - 1) == 1 && last != '\n') text += '\n';
    }
    text += line;
    text += '\n';
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    const bool ok = ::close(fd) == 0 && done == text.size();
    if (!ok) log::error("append failed: " + p->string());
    return ok;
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
