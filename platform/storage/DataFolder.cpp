#include "platform/storage/DataFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/FolderAccess.h"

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
struct Held {
    folder::Folder dir;
    fs::path root;
};
Held& held() {
    static Held h;
    return h;
}
}  // namespace

void setRoot(const fs::path& root) {
    rootRef() = fs::absolute(root);
    if (held().root != rootRef()) held() = Held{};  // the lock belongs to the folder it was taken on
}
fs::path root() { return rootRef(); }

bool lock(std::string& error) {
    Held& h = held();
    if (h.dir.valid() && h.root == root()) return true;
    folder::Folder dir = folder::openPath(root(), true);
    if (!dir.valid()) {
        error = "cannot open the data folder " + root().string() + " (" + std::strerror(errno) + ")";
        return false;
    }
    if (!folder::lockExclusive(dir)) {
        if (errno == EWOULDBLOCK) {
            error = "the data folder " + root().string() +
                    " is in use by another game; close that game first, or give another folder with --data DIR";
            return false;
        }
        // A file system without locks (some network folders): play on, unguarded.
        log::warning("cannot lock the data folder " + root().string() + " (" + std::strerror(errno) + ")");
    }
    h = Held{std::move(dir), root()};
    return true;
}

std::optional<fs::path> resolve(const std::string& relative) {
    // Save paths are written "/save/save.json": a leading slash means the data folder.
    std::string rel = relative;
    while (!rel.empty() && (rel.front() == '/' || rel.front() == '\\')) rel.erase(0, 1);
    // "/save/save.json" arrives here as "save/save.json". With its slash it would be an absolute
    // path, and joining that to the root would discard the root.
    return files::inside(root(), rel);
}

namespace {

// The entries of a relative data path ("save", "save.json"), or nullopt when it
// would leave the folder.
std::optional<std::vector<std::string>> entriesOf(const std::string& relative) {
    auto p = resolve(relative);
    if (!p) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& part : p->lexically_relative(root()))
        if (!part.empty() && part != ".") out.push_back(part.string());
    return out;
}

std::string joined(const std::vector<std::string>& parts, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

// Renames `name` in `in` to NAME.bad (NAME.bad2, ... if taken); the new name, or nullopt.
std::optional<std::string> setAside(const folder::Folder& in, const std::string& name) {
    for (int i = 1; i < 1000; ++i) {
        const std::string target = name + (i == 1 ? ".bad" : ".bad" + std::to_string(i));
        if (folder::kindOf(in, target) != folder::Kind::Missing) continue;
        if (!folder::rename(in, name, target)) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

// Moves what stands where a game file or folder belongs out of the way,
// reported by its own name (`where`), never by where a link there points.
void clearTheWay(const folder::Folder& in, const std::string& name, const fs::path& where, const char* what) {
    const auto aside = setAside(in, name);
    std::string shown;
    if (aside) {
        // Relative inside the data folder; an absolute path elsewhere (writeFileAtomic).
        const fs::path moved = where.parent_path() / *aside;
        const fs::path inside = moved.lexically_relative(root());
        shown = inside.empty() || *inside.begin() == ".." ? moved.string() : inside.generic_string();
    }
    log::error(where.string() + ": " + what + " where the game keeps its data; " +
               (aside ? "kept aside as " + shown : std::string("could not move it aside")));
}

const char* describe(folder::Kind k) {
    return k == folder::Kind::Link ? "a symbolic link" : k == folder::Kind::File ? "a file" : "not a regular file or folder";
}

// The folder at `parts[0..count)` below the root, never through a link. With
// `create`, missing folders are made and whatever stands in their place is set aside.
folder::Folder openFolder(const std::vector<std::string>& parts, size_t count, bool create) {
    folder::Folder at = folder::openPath(root(), create);
    for (size_t i = 0; i < count && at.valid(); ++i) {
        const folder::Kind k = folder::kindOf(at, parts[i]);
        if (k != folder::Kind::Directory && k != folder::Kind::Missing) {
            if (!create) return folder::Folder();
            clearTheWay(at, parts[i], root() / joined(parts, i + 1), describe(k));
        }
        if (k == folder::Kind::Missing && !create) return folder::Folder();
        at = folder::openChild(at, parts[i], create);
    }
    return at;
}

// A file's folder and its name there.
struct Place {
    folder::Folder dir;
    std::string name;
    std::string shown;  // the relative path, for messages
};

std::optional<Place> place(const std::string& relative, bool create) {
    auto parts = entriesOf(relative);
    if (!parts || parts->empty()) return std::nullopt;
    folder::Folder dir = openFolder(*parts, parts->size() - 1, create);
    if (!dir.valid()) return std::nullopt;
    return Place{std::move(dir), parts->back(), joined(*parts, parts->size())};
}

// Writes `content` as the file `name` of `dir` through an exclusive temporary
// and a rename; `where` names the file in messages.
bool writeAt(const folder::Folder& dir, const std::string& name, const fs::path& where, const std::string& content) {
    if (const folder::Kind k = folder::kindOf(dir, name); k == folder::Kind::Link || k == folder::Kind::Other)
        clearTheWay(dir, name, where, describe(k));
    const std::string tmp = name + ".tmp";
    int fd = folder::createNew(dir, tmp);
    if (fd < 0 && errno == EEXIST) {
        // Left by an interrupted write, or planted: removed, never opened.
        folder::remove(dir, tmp);
        fd = folder::createNew(dir, tmp);
    }
    if (fd < 0) {
        log::error("cannot write " + where.string() + ".tmp (" + std::strerror(errno) + ")");
        return false;
    }
    if (!folder::writeAll(fd, content)) {
        folder::closeFile(fd);
        folder::remove(dir, tmp);
        log::error("write failed: " + where.string() + ".tmp");
        return false;
    }
    const bool flushed = folder::syncAndClose(fd);
    if (flushed && beforeRename()) beforeRename()(fs::path(where.string() + ".tmp"), where);
    if (!flushed || !folder::rename(dir, tmp, name)) {
        folder::remove(dir, tmp);
        log::error("could not replace " + where.string());
        return false;
    }
    // The rename itself lives in the folder: flush it too, so a power cut
    // after a write that reported success cannot bring the old file back.
    folder::sync(dir);
    return true;
}

bool writeRelative(const std::string& relative, const std::string& content) {
    auto p = place(relative, true);
    if (!p) {
        log::error(entriesOf(relative) ? "cannot open the folder of " + (root() / relative).string()
                                       : "refused data path outside the data folder: " + relative);
        return false;
    }
    return writeAt(p->dir, p->name, root() / p->shown, content);
}

enum class Settled { Clear, NotOurs, Pending };
Settled settleJournal(const std::vector<std::string>& leftAlone, std::vector<std::pair<std::string, std::string>>* kept);

}  // namespace

bool exists(const std::string& relative) {
    auto p = place(relative, false);
    return p && folder::kindOf(p->dir, p->name) == folder::Kind::File;
}

bool directoryExists(const std::string& relative) {
    auto parts = entriesOf(relative);
    return parts && openFolder(*parts, parts->size(), false).valid();
}

bool createDirectory(const std::string& relative) {
    auto parts = entriesOf(relative);
    return parts && openFolder(*parts, parts->size(), true).valid();
}

std::optional<std::string> readText(const std::string& relative, std::string* error) {
    auto p = resolve(relative);
    if (!p) {
        if (error) *error = relative + ": not a path inside the data folder";
        return std::nullopt;
    }
    // Reads do not follow links either: a link's target is no game file.
    auto at = place(relative, false);
    if (!at) {
        // A folder on the way is missing, or is a link (which is never followed).
        if (error) *error = p->string() + ": does not exist";
        return std::nullopt;
    }
    if (folder::kindOf(at->dir, at->name) == folder::Kind::Link) {
        if (error) *error = p->string() + ": is a symbolic link";
        return std::nullopt;
    }
    return files::readWhole(*p, error);
}

BeforeRename& beforeRename() {
    static BeforeRename hook;
    return hook;
}

bool writeFileAtomic(const fs::path& path, const std::string& content) {
    folder::Folder dir = folder::openPath(path.parent_path(), true);
    if (!dir.valid()) {
        log::error("cannot write " + path.string() + " (" + std::strerror(errno) + ")");
        return false;
    }
    return writeAt(dir, path.filename().string(), path, content);
}

namespace {

// 64-bit FNV-1a of a file's content, in hex: what a journal entry replaces.
std::string digest(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// The digest of what is in a data file now; null when missing or unreadable.
nlohmann::json currentDigest(const std::string& relative) {
    auto text = readText(relative);
    return text ? nlohmann::json(digest(*text)) : nlohmann::json(nullptr);
}

struct Entry {
    std::string path, content;
    std::optional<nlohmann::json> was;  // absent in journals of earlier versions: applied as they stand
};

// The journal's entries, or nullopt when it is not one this game wrote.
std::optional<std::vector<Entry>> journalEntries(const std::string& text) {
    auto j = files::parseOrDiscarded(text);
    if (!j.is_object() || !j.contains("files") || !j["files"].is_array()) return std::nullopt;
    std::vector<Entry> out;
    for (const auto& e : j["files"]) {
        if (!e.is_object() || !e.contains("path") || !e.contains("content") || !e["path"].is_string() ||
            !e["content"].is_string())
            return std::nullopt;
        Entry entry{e["path"].get<std::string>(), e["content"].get<std::string>(), std::nullopt};
        if (!resolve(entry.path) || resolve(entry.path) == resolve(kJournal)) return std::nullopt;
        if (e.contains("was")) {
            if (!e["was"].is_string() && !e["was"].is_null()) return std::nullopt;
            entry.was = e["was"];
        }
        out.push_back(std::move(entry));
    }
    return out;
}

std::string journalText(const std::vector<Entry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entries) {
        nlohmann::json j = {{"path", e.path}, {"content", e.content}};
        if (e.was) j["was"] = *e.was;
        list.push_back(std::move(j));
    }
    return nlohmann::json{{"files", list}}.dump(1);
}

enum class Applied { Done, Newer, Failed };

// One journal entry: written while its file still holds what the journal replaced.
Applied apply(const Entry& e) {
    if (e.was) {
        auto now = readText(e.path);
        if (now && *now == e.content) return Applied::Done;
        const bool untouched = now ? (e.was->is_string() && e.was->get<std::string>() == digest(*now)) : e.was->is_null();
        if (!untouched) return Applied::Newer;
    }
    return writeRelative(e.path, e.content) ? Applied::Done : Applied::Failed;
}

bool samePath(const std::string& a, const std::string& b) { return resolve(a) == resolve(b); }

// Completes (or discards as superseded) a journal still in the folder and removes
// it. When an entry cannot be written, the journal stays; the entries for files
// outside `leftAlone` go to `kept` for the caller's next journal. True when no
// journal is left (Clear, or NotOurs when it was set aside unread).
Settled settleJournal(const std::vector<std::string>& leftAlone, std::vector<std::pair<std::string, std::string>>* kept) {
    auto at = place(kJournal, false);
    if (!at || folder::kindOf(at->dir, at->name) == folder::Kind::Missing) return Settled::Clear;
    const std::string where = (root() / kJournal).string();
    auto text = readText(kJournal);
    auto entries = text ? journalEntries(*text) : std::nullopt;
    if (!entries) {
        auto moved = moveAside(kJournal);
        log::error(where + ": not a journal of this game; nothing applied" + (moved ? "; kept aside as " + *moved : std::string()));
        return Settled::NotOurs;
    }
    bool ok = true;
    int written = 0;
    for (const auto& e : *entries) {
        switch (apply(e)) {
            case Applied::Done: ++written; break;
            case Applied::Newer: log::info(where + ": " + e.path + " was saved again after the journal; the newer file is kept"); break;
            case Applied::Failed: ok = false; break;
        }
    }
    if (!ok) {
        if (kept)
            for (const auto& e : *entries)
                if (std::none_of(leftAlone.begin(), leftAlone.end(), [&](const std::string& p) { return samePath(p, e.path); }))
                    kept->emplace_back(e.path, e.content);
        return Settled::Pending;
    }
    remove(kJournal);
    log::info(where + ": completed an interrupted write of " + std::to_string(written) + " files");
    return Settled::Clear;
}

}  // namespace

bool writeTogether(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::string> paths;
    for (const auto& [relative, content] : files) {
        if (!resolve(relative)) {
            log::error("refused data path outside the data folder: " + relative);
            return false;
        }
        paths.push_back(relative);
    }
    // A journal a failed write left behind goes first; what it could not
    // finish rides along in this one, so replacing the journal loses nothing.
    std::vector<std::pair<std::string, std::string>> earlier;
    settleJournal(paths, &earlier);
    std::vector<Entry> entries;
    for (const auto& [relative, content] : earlier) entries.push_back({relative, content, currentDigest(relative)});
    for (const auto& [relative, content] : files) entries.push_back({relative, content, currentDigest(relative)});
    if (!writeRelative(kJournal, journalText(entries))) return false;
    bool ok = true;
    for (const auto& e : entries) ok = writeRelative(e.path, e.content) && ok;
    // On a failed write the journal stays, so the next start (or the next
    // write) tries again.
    return ok && remove(kJournal);
}

namespace {
void removeStaleTemporaries() {
    std::error_code ec;
    if (!fs::is_directory(root(), ec)) return;
    std::vector<fs::path> stale;
    // Of any kind: a link, a FIFO or a folder of a temporary's name would stall or redirect the next save.
    for (auto it = fs::recursive_directory_iterator(root(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".tmp") {
            stale.push_back(it->path());
            if (it->is_directory(ec) && !it->is_symlink(ec)) it.disable_recursion_pending();
        }
    for (const auto& p : stale) {
        fs::remove_all(p, ec);  // removes a link itself, never what it points to
        log::info("removed " + p.lexically_relative(root()).string() + " left by an interrupted write");
    }
}
}  // namespace

bool recover() {
    removeStaleTemporaries();
    switch (settleJournal({}, nullptr)) {
        case Settled::Clear: return true;
        case Settled::NotOurs: return false;
        case Settled::Pending: break;
    }
    log::error((root() / kJournal).string() + ": an interrupted write could not be completed; trying again at the next start");
    return false;
}

bool writeTextAtomic(const std::string& relative, const std::string& content) {
    if (!resolve(relative)) {
        log::error("refused data path outside the data folder: " + relative);
        return false;
    }
    // A journal still here would otherwise be replayed over this newer write at the next start.
    if (!samePath(relative, kJournal)) settleJournal({}, nullptr);
    return writeRelative(relative, content);
}

bool appendLine(const std::string& relative, const std::string& line) {
    auto p = place(relative, true);
    if (!p) {
        log::error(resolve(relative) ? "cannot open the folder of " + (root() / relative).string()
                                     : "refused data path outside the data folder: " + relative);
        return false;
    }
    int fd = folder::openForAppend(p->dir, p->name);
    if (fd < 0 && (errno == ELOOP || errno == EINVAL)) {
        clearTheWay(p->dir, p->name, root() / p->shown, describe(folder::kindOf(p->dir, p->name)));
        fd = folder::openForAppend(p->dir, p->name);
    }
    const fs::path where = root() / p->shown;
    if (fd < 0) {
        log::error("cannot append to " + where.string());
        return false;
    }
    std::string text;
    text.reserve(line.size() + 2);
    // A last line without its newline was cut short: keep it apart from this one.
    if (folder::endsMidLine(fd)) text += '\n';
    text += line;
    text += '\n';
    const bool written = folder::writeAll(fd, text);
    const bool ok = folder::closeFile(fd) && written;
    if (!ok) log::error("append failed: " + where.string());
    return ok;
}

bool remove(const std::string& relative) {
    auto p = place(relative, false);
    if (!p) return false;
    return folder::remove(p->dir, p->name) || folder::remove(p->dir, p->name, true);
}

std::optional<std::string> moveAside(const std::string& relative) {
    auto p = place(relative, false);
    if (!p || folder::kindOf(p->dir, p->name) == folder::Kind::Missing) return std::nullopt;
    auto aside = setAside(p->dir, p->name);
    if (!aside) return std::nullopt;
    // Named by where it now lies, never by where a link there points.
    const std::string dir = p->shown.find('/') == std::string::npos ? std::string() : p->shown.substr(0, p->shown.rfind('/') + 1);
    return dir + *aside;
}

std::vector<std::string> listFiles() {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root(), ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root(), ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) out.push_back(it->path().lexically_relative(root()).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace sl::DataFolder
