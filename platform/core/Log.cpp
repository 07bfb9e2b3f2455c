#include "platform/core/Log.h"

#include <mutex>
#include <unordered_set>

namespace sl::log {
namespace {
// Lines come from the game loop and from worker threads (loading, audio).
std::mutex gLogMutex;
Sink gSink;
bool gVerbose = false;
std::FILE* gTerminal = nullptr;
// Warnings and errors already on the terminal. A run that reports more
// distinct lines than this goes on printing them, repeats and all, rather than
// growing without bound.
std::unordered_set<std::string> gShown;
constexpr std::size_t kShownLimit = 4096;

bool firstTime(const std::string& line) {
    if (gShown.size() >= kShownLimit) return !gShown.count(line);
    return gShown.insert(line).second;
}

void emit(Level level, const std::string& message) {
    std::lock_guard lock(gLogMutex);
    if (gSink) {
        gSink(level, message);
        return;
    }
    const bool serious = level == Level::Warning || level == Level::Error;
    if (!serious && !gVerbose) return;
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::string line = prefix + message;
    if (serious && !firstTime(line)) return;
    std::fprintf(gTerminal ? gTerminal : stderr, "%s\n", line.c_str());
}
}  // namespace

void debug(const std::string& m) { emit(Level::Debug, m); }
void info(const std::string& m) { emit(Level::Info, m); }
void warning(const std::string& m) { emit(Level::Warning, m); }
void error(const std::string& m) { emit(Level::Error, m); }
void setSink(Sink sink) {
    std::lock_guard lock(gLogMutex);
    gSink = std::move(sink);
}
void setVerbose(bool verbose) {
    std::lock_guard lock(gLogMutex);
    gVerbose = verbose;
}
void setTerminal(std::FILE* stream) {
    std::lock_guard lock(gLogMutex);
    gTerminal = stream;
    gShown.clear();
}

}  // namespace sl::log
