// What `sightline --help` and `sightline --version` print.
//
// The help is a first line (the usage) and then every option on a line of its
// own, in the order the README lists them; a wrong command line is answered
// with the first line alone (and exit status 2).
#pragma once

#include <string>

namespace sl::app {

// The whole help, ending in a newline.
const std::string& helpText();
// Its first line, with its newline.
std::string helpFirstLine();
// "sightline VERSION", with its newline.
std::string versionText();

}  // namespace sl::app
