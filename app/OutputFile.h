// Files a run writes for its caller (--record, --figures, --dump): written
// whole and checked to the end, so a full disk, /dev/full or an unwritable
// path is reported (and fails the run) instead of leaving an empty file
// behind a success.
#pragma once

#include <string>

namespace sl::app {

// Replaces `file` with `text` (or appends it when `append`); false when any
// part of it, the final flush included, could not be written.
bool writeOutputFile(const std::string& file, const std::string& text, bool append = false);

}  // namespace sl::app
