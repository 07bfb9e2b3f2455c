// A temporary folder removed at the end of the test; also points the data folder at it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"

namespace sl::test {

class TempDir {
public:
    TempDir() : previous_(DataFolder::root()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "sightline-test-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = mkdtemp(buf.data());
        if (!made) throw std::runtime_error("cannot make a temporary folder from " + pattern);
        path_ = made;
        DataFolder::setRoot(path_);
        Prefs::reload();
    }
    // Removes the folder and gives the data folder back to whoever had it.
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        DataFolder::setRoot(previous_);
        Prefs::reload();
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace sl::test
