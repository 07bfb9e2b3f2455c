// Diagnostic log lines. They carry no meaning for the game; tests may capture
// them through a sink to check that a bad file was reported.
//
// Levels: Debug for the game's running commentary (meshes merged, pickups
// placed, guard positions, hits), Info for events worth a line (a stale
// navigation mesh rebuilt, an interrupted write completed), Warning and Error
// for what a player or author should act on. The terminal shows warnings and
// errors only, each distinct line once; with setVerbose(true) (--verbose) it
// shows every line of every level.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace sl::log {

enum class Level { Debug, Info, Warning, Error };

void debug(const std::string& message);
void info(const std::string& message);
void warning(const std::string& message);
void error(const std::string& message);

// Replaces where lines go (the terminal by default). A sink gets every line of
// every level, repeats included. Pass nullptr to restore.
using Sink = std::function<void(Level, const std::string&)>;
void setSink(Sink sink);
// Debug and info lines reach the terminal too.
void setVerbose(bool verbose);
// The stream the terminal lines are written to (stderr by default; nullptr
// restores it). Also forgets which warnings and errors were shown.
void setTerminal(std::FILE* stream);

}  // namespace sl::log
