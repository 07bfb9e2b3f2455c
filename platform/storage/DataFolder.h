// The game's persistent data folder and whole-file operations inside it.
//
// Location: --data DIR, else $XDG_DATA_HOME/sightline, else
// ~/.local/share/sightline. Paths given to these functions are relative to the
// folder ("/save/save.json" and "save/save.json" are the same file); a path that
// would leave the folder (absolute after the root, or with "..") is refused.
// Every write is atomic: a temporary file in the same folder is written,
// flushed and renamed over the old one, so a crash leaves the old or the new file.
// Nothing is written or read through a symbolic link inside the folder: a link
// where a game file or folder belongs is moved aside (NAME.bad) and reported by
// its own name, then the write goes on. Temporaries are created only where
// nothing of their name is (a FIFO there cannot stall a save); whatever is left
// of the name is removed first.
#pragma once

#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sl::DataFolder {

namespace fs = std::filesystem;

void setRoot(const fs::path& root);
fs::path root();

// Claims the folder for this process with an advisory lock held until the
// process ends (or the root changes), so two games cannot write one folder
// from two starting states. False with `error` set when another game holds it.
// Called before anything is written, by every kind of run.
bool lock(std::string& error);

// Absolute path of a relative data path; nullopt if it would leave the folder.
std::optional<fs::path> resolve(const std::string& relative);

bool exists(const std::string& relative);
bool directoryExists(const std::string& relative);
bool createDirectory(const std::string& relative);  // with parents
// Nullopt with `error` (when given) set to "FILE: reason" (see files::readWhole).
std::optional<std::string> readText(const std::string& relative, std::string* error = nullptr);
bool writeTextAtomic(const std::string& relative, const std::string& content);
// Appends one line (a newline is added) to a log file, creating it: one write
// at the end of the file, not flushed to the disk. The exception to the
// atomic writes above, for logs whose cost must not grow with their length
// (analytics events). A line cut short by a crash stays on its own: the next
// append starts a new line first.
bool appendLine(const std::string& relative, const std::string& line);
bool remove(const std::string& relative);
// Moves a damaged file aside as NAME.bad (NAME.bad2, ... if taken) and returns the new name.
std::optional<std::string> moveAside(const std::string& relative);
// Every regular file below the folder, relative, sorted.
std::vector<std::string> listFiles();

// Atomic write of any absolute path (used by the preference store and tools).
bool writeFileAtomic(const fs::path& path, const std::string& content);
// A seam for tests: when set, every atomic write calls it with its temporary
// and its target once the new content is flushed to the temporary, just
// before the rename, so a test can stop a write exactly there (by throwing)
// and look at both files. Empty in the game.
using BeforeRename = std::function<void(const fs::path& temporary, const fs::path& target)>;
BeforeRename& beforeRename();

// Several files replaced all-or-nothing (a purchase changes the money and the
// owned list, a win the money and the level): their new contents go first,
// atomically, into the journal file kJournal; then each file is replaced and
// the journal removed. A crash before the journal is in place leaves every old
// file; after it, recover() at the next start writes every new one. Pairs are
// (relative path, content).
// The journal also keeps a digest of each file it replaces: an entry is
// applied only while the file still holds that old content, so a journal left
// by a failed write (a full disk) never overwrites a newer save. A journal
// still there is completed before any later write of this process; one that
// cannot be completed keeps its entries for the files the new write leaves alone.
inline constexpr const char* kJournal = "journal.json";
bool writeTogether(const std::vector<std::pair<std::string, std::string>>& files);
// Start-up repair after an interrupted run: removes the stale "*.tmp" files of
// interrupted writes and finishes a journalled write. Returns false (reported)
// when the journal could not be applied; it is then kept aside.
bool recover();

}  // namespace sl::DataFolder
