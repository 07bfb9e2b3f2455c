// Diagnostic log lines. They carry no meaning for the game; tests may capture
// them through a sink to check that a bad file was reported.
#pragma once

#include <functional>
#include <string>

namespace sl::log {

enum class Level { Info, Warning, Error };

void info(const std::string& message);
void warning(const std::string& message);
void error(const std::string& message);

// Replaces where lines go (stderr by default). Pass nullptr to restore.
using Sink = std::function<void(Level, const std::string&)>;
void setSink(Sink sink);
// Suppresses Info lines on stderr (headless runs keep their output short).
void setQuiet(bool quiet);

}  // namespace sl::log
