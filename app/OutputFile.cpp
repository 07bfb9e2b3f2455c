#include "app/OutputFile.h"

#include <fstream>

namespace sl::app {

bool writeOutputFile(const std::string& file, const std::string& text, bool append) {
    std::ofstream out(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!out) return false;
    out << text;
    // The buffered bytes reach the file only here: a full disk shows up at the flush.
    out.close();
    return !out.fail();
}

}  // namespace sl::app
