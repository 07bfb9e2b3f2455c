// Whole-file JSON records in the data folder.
//
// Writing keeps members in the order they were added (ordered_json) and
// pretty-prints with four-space indentation:
//   {
//       "Score": "12",
//       "Level": "3"
//   }
// Reading a damaged file (not JSON, or a member of the wrong type as the caller's
// reader decides) reports it with its path, moves it aside as NAME.bad and
// reads as missing, so the caller falls back to its default and the next save
// does not overwrite the old data.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sl::JsonFile {

using OrderedJson = nlohmann::ordered_json;

bool write(const std::string& relative, const OrderedJson& record);
// The text write() puts in a file.
std::string text(const OrderedJson& record);
// Parsed content, or nullopt when missing or damaged (damaged files are moved aside).
std::optional<nlohmann::json> read(const std::string& relative);
// Reads and hands the value to `apply`; when apply returns false (with a reason)
// the file counts as damaged: reported, moved aside, and false is returned.
bool read(const std::string& relative, const std::function<bool(const nlohmann::json&, std::string& reason)>& apply);
// Reports a damaged data file and moves it aside.
void quarantine(const std::string& relative, const std::string& reason);

}  // namespace sl::JsonFile
