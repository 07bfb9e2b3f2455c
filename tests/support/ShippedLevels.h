// The addresses of the shipped level templates, read from the committed asset
// catalogue. Suites that run a case per level call it while their cases are
// registered, before any test has set the asset folder, so it reads the
// source tree's catalogue directly. An unreadable catalogue gives no levels
// (and so no cases), never an exception at registration.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sl::test {

inline std::vector<std::string> shippedLevelAddresses() {
    std::vector<std::string> out;
    std::ifstream in(std::filesystem::path(SIGHTLINE_ASSET_DIR) / "addresses.json");
    auto catalogue = nlohmann::json::parse(in, nullptr, false);
    if (catalogue.is_object())
        for (auto& [address, file] : catalogue.items()) out.push_back(address);
    return out;
}

}  // namespace sl::test
