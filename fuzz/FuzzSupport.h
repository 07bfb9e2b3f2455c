// Shared by the fuzz targets (each is one source file that includes this
// once): the start-up every program of the game makes (an engine context and
// every class registered, so the template reader checks against the full
// registry), a private scratch folder that stands in for the data folder or
// the asset folder, and the input written into a file there.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "platform/core/Log.h"
#include "platform/engine/EngineContext.h"

namespace sl::fuzz {

inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "sightline-fuzz-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = mkdtemp(buf.data());
        if (!made) std::abort();
        // Reports are the expected answer to bad input; they are not findings.
        log::setSink([](log::Level, const std::string&) {});
        return std::filesystem::path(made);
    }();
    return dir;
}

// Empties the scratch folder, so files one input made cannot pile up.
inline void clearScratch() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(scratch(), ec)) std::filesystem::remove_all(e.path(), ec);
}

inline std::filesystem::path writeInput(const std::string& relative, const std::uint8_t* data, size_t size) {
    const std::filesystem::path p = scratch() / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return p;
}

// One engine context for the whole run, installed before the first input.
inline void start() {
    static sl::EngineContext engine;
    static sl::UseEngine use(engine);
    sl::app::registerEverything();
}

inline std::string text(const std::uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace sl::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sl::fuzz::start();
    return 0;
}
