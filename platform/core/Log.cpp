/*
 * Sends each message through emit(), either to the installed sink or, with a level prefix, to
 * stderr.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace sl::log {
namespace {
Sink gSink;
bool gQuiet = false;

void emit(Level level, const std::string& message) {
    // A sink receives all levels, Info included even when quiet is set, and replaces the stderr
    // output.
    if (gSink) {
        gSink(level, message);
        return;
    }
    if (level == Level::Info && gQuiet) return;
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
}
}  // namespace

void info(const std::string& m) { emit(Level::Info, m); }
void warning(const std::string& m) { emit(Level::Warning, m); }
void error(const std::string& m) { emit(Level::Error, m); }
void setSink(Sink sink) { gSink = std::move(sink); }
void setQuiet(bool quiet) { gQuiet = quiet; }

}  // namespace sl::log
