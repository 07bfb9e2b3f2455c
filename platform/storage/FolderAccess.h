// The operating-system calls behind the data folder, in one place, so a port
// whose file system has no descriptors, links or locks (a browser build) only
// writes its own FolderAccess.cpp.
//
// Everything is opened relative to a folder's descriptor and never through a
// symbolic link: a link planted in the data folder cannot send a write
// anywhere else. Names given here are single entries of one folder ("save",
// "save.json"), never paths. Calls return false (or an invalid Folder) and
// leave errno set on failure; nothing throws or blocks on a FIFO.
#pragma once

#include <filesystem>
#include <string>

namespace sl::folder {

// An open folder; closed with the object.
class Folder {
public:
    Folder() = default;
    explicit Folder(int fd) : fd_(fd) {}
    Folder(Folder&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Folder& operator=(Folder&& o) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();
    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

enum class Kind { Missing, File, Directory, Link, Other };

// The folder at an absolute path, created with its parents when `create`
// (a link on the way to it is followed: the player or the system chose it).
Folder openPath(const std::filesystem::path& path, bool create);
// The sub-folder `name` of `in`, created when missing and `create`; a link or
// anything else in its place fails (see kindOf).
Folder openChild(const Folder& in, const std::string& name, bool create);
// What `name` in `in` is, without following a link.
Kind kindOf(const Folder& in, const std::string& name);

// A new file `name` for writing, created only if nothing of that name is
// there (O_EXCL) and without waiting on a FIFO. Returns a descriptor or -1.
int createNew(const Folder& in, const std::string& name);
// `name` opened for appending, created when missing; -1 when it is a link
// (errno ELOOP) or anything but a regular file (errno EINVAL).
int openForAppend(const Folder& in, const std::string& name);
// `name` opened for reading without following a link; -1 when it is a link
// (ELOOP) or not a regular file (EINVAL).
int openForReading(const Folder& in, const std::string& name);

// The whole of `data` to `fd`; false on a short or failed write (a full disk).
bool writeAll(int fd, const std::string& data);
// Flushes `fd` to the disk and closes it; false if either failed.
bool syncAndClose(int fd);
bool closeFile(int fd);
// True when the file's last byte is there and is not a newline.
bool endsMidLine(int fd);
// Renames within one folder (replacing `to`, never following links).
bool rename(const Folder& in, const std::string& from, const std::string& to);
// Removes the entry `name` (a file, link or FIFO; an empty folder with `folder`).
bool remove(const Folder& in, const std::string& name, bool folder = false);
// Flushes the folder's entries (a rename) to the disk.
void sync(const Folder& in);

// Holds an advisory lock on the folder while `f` is open, without waiting:
// false (errno EWOULDBLOCK) when another process holds it.
bool lockExclusive(const Folder& f);

}  // namespace sl::folder
