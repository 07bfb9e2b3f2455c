/*
 * Takes a path to a parsed JSON document in steps that each stop at the first failure. readJson
 * runs readWhole and then parseJson, and both put the path in front of their reason, so a caller
 * can pass the message on as it is. parseJson measures the nesting before it parses. No state is
 * kept between calls.
 */
#include "platform/storage/Files.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sl::files {

// Works on the text of the path alone and does not look at the disk. Normalising first folds inner
// steps, so "a/../b" passes as "b", while "a/../../b" becomes "../b" and is refused.
std::optional<std::filesystem::path> inside(const std::filesystem::path& root, const std::string& relative) {
    std::filesystem::path p = std::filesystem::path(relative).lexically_normal();
    if (p.is_absolute()) return std::nullopt;
    for (const auto& part : p)
        if (part == "..") return std::nullopt;
    return root / p;
}

std::optional<std::string> readWhole(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = path.string() + ": " + why;
        return std::nullopt;
    };
    // Non-blocking, so a FIFO opens at once and is then turned away by fstat.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT ? "does not exist" : std::string("cannot be read (") + std::strerror(errno) + ")");
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail("cannot be read");
    if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
    // Refuses by the reported size before reading; the loop checks again against the bytes that
    // really arrive.
    if (std::size_t(st.st_size) > kMaxFileBytes)
        return fail("is too large (" + std::to_string(st.st_size) + " bytes, at most " + std::to_string(kMaxFileBytes) + ")");
    std::string out;
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal can interrupt a read before data arrives; that is no failure, so try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("cannot be read");
        if (n == 0) break;
        out.append(buf, std::size_t(n));
        // The file may grow while it is read.
        if (out.size() > kMaxFileBytes) return fail("is too large (over " + std::to_string(kMaxFileBytes) + " bytes)");
    }
    return out;
}

namespace {
// Deepest nesting of arrays and objects, counted outside strings; stops early
// once past `limit`.
int nestingDepth(const std::string& text, int limit) {
    // For [{"a":"]"}] the result is 2, since the bracket inside the string is not counted.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
            continue;
        }
        if (ch == '"') inString = true;
        else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (ch == ']' || ch == '}') {
            // A stray closer can take this below zero; the parser rejects such text at that closer
            // anyway.
            --depth;
        }
    }
    return deepest;
}
}  // namespace

std::optional<nlohmann::json> parseJson(const std::string& text, const std::string& file, std::string& error) {
    if (nestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
        error = file + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    // No callback and exceptions off: bad text comes back as a discarded value.
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        error = file + ": not valid JSON";
        return std::nullopt;
    }
    return value;
}

nlohmann::json parseOrDiscarded(const std::string& text) {
    std::string error;
    auto value = parseJson(text, "", error);
    return value ? std::move(*value) : nlohmann::json(nlohmann::json::value_t::discarded);
}

std::optional<nlohmann::json> readJson(const std::filesystem::path& path, std::string& error) {
    auto text = readWhole(path, &error);
    if (!text) return std::nullopt;
    return parseJson(*text, path.string(), error);
}

std::string jsonWhere(const std::string& file, const nlohmann::json::json_pointer& at) {
    return file + ": " + (at.empty() ? std::string("/") : at.to_string());
}

}  // namespace sl::files
