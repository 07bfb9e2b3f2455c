/*
 * Wraps POSIX descriptor calls so that work inside a folder goes through its open descriptor, not
 * a path looked up again. openPath gives the first Folder, openChild the ones below it, and the
 * other folder calls take one with an entry name. Descriptors returned as plain ints belong to the
 * caller until syncAndClose or closeFile. A durable replacement needs the order createNew,
 * writeAll, syncAndClose, rename, sync.
 */
#include "platform/storage/FolderAccess.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sl::folder {

Folder& Folder::operator=(Folder&& o) noexcept {
    // Without this test a self-move would close the descriptor and lose it. Clearing o.fd_ leaves
    // one owner, so it is closed once.
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

Folder openPath(const std::filesystem::path& path, bool create) {
    if (create) {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
    }
    return Folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Folder openChild(const Folder& in, const std::string& name, bool create) {
    if (!in.valid()) return Folder();
    // EEXIST passes because the entry may already be the wanted folder; the openat below decides.
    if (create && ::mkdirat(in.fd(), name.c_str(), 0755) != 0 && errno != EEXIST) return Folder();
    return Folder(::openat(in.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

Kind kindOf(const Folder& in, const std::string& name) {
    struct stat st {};
    if (!in.valid() || ::fstatat(in.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::Missing;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    if (S_ISREG(st.st_mode)) return Kind::File;
    if (S_ISDIR(st.st_mode)) return Kind::Directory;
    return Kind::Other;
}

int createNew(const Folder& in, const std::string& name) {
    if (!in.valid()) return -1;
    return ::openat(in.fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
}

namespace {
// A descriptor that is a regular file, or -1 with errno EINVAL.
int regularOnly(int fd) {
    struct stat st {};
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    // Blocking again for the writes themselves (a regular file never waits).
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
}  // namespace

int openForAppend(const Folder& in, const std::string& name) {
    if (!in.valid()) return -1;
    // O_RDWR, not O_WRONLY, lets endsMidLine read the last byte through the same descriptor.
    return regularOnly(
        ::openat(in.fd(), name.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
}

int openForReading(const Folder& in, const std::string& name) {
    if (!in.valid()) return -1;
    return regularOnly(::openat(in.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take only part: if 4 of 10 bytes go out, the next call sends the other 6.
        done += size_t(n);
    }
    return true;
}

bool syncAndClose(int fd) {
    // The close runs even when fsync failed, so the descriptor is gone either way.
    const bool synced = ::fsync(fd) == 0;
    return (::close(fd) == 0) && synced;
}

bool closeFile(int fd) { return fd >= 0 && ::close(fd) == 0; }

bool endsMidLine(int fd) {
    const off_t end = ::lseek(fd, 0, SEEK_END);
    char last = '\n';
    // An empty file (end 0) or a failed seek (-1) gives false; for "ab", end is 2 and offset 1
    // holds 'b', so true.
    return end > 0 && ::pread(fd, &last, 1, end - 1) == 1 && last != '\n';
}

bool rename(const Folder& in, const std::string& from, const std::string& to) {
    return in.valid() && ::renameat(in.fd(), from.c_str(), in.fd(), to.c_str()) == 0;
}

bool remove(const Folder& in, const std::string& name, bool folder) {
    return in.valid() && ::unlinkat(in.fd(), name.c_str(), folder ? AT_REMOVEDIR : 0) == 0;
}

void sync(const Folder& in) {
    if (in.valid()) ::fsync(in.fd());
}

bool lockExclusive(const Folder& f) { return f.valid() && ::flock(f.fd(), LOCK_EX | LOCK_NB) == 0; }

}  // namespace sl::folder
