/*
 * Picks the first non-empty source and cuts it down to its language part, afresh on every call, so
 * a changed override counts at once.
 */
#include "platform/system/Locale.h"

#include <cctype>
#include <cstdlib>

namespace sl::Locale {

namespace {
std::string gOverride;
}

void setOverride(const std::string& codeOrLocale) { gOverride = codeOrLocale; }

std::string codeOf(const std::string& locale) {
    std::string code;
    for (char ch : locale) {
        if (ch == '_' || ch == '.' || ch == '@' || ch == '-') break;
        code += char(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (code.empty() || code == "c" || code == "posix") return "en";
    return code;
}

std::string languageCode() {
    if (!gOverride.empty()) return codeOf(gOverride);
    // LC_ALL=C ends the search with "en", even when LANG names another language.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return codeOf(v);
    return "en";
}

}  // namespace sl::Locale
