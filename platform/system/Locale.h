// The phone's language, read from the locale environment on this platform.
//
// Order: an override (--lang CODE, e.g. "tr" or "tr_TR.UTF-8"), then LC_ALL,
// LC_MESSAGES, LANG. The result is the lower-case language code ("tr", "ru",
// "en"...); "C", "POSIX" and empty values read as "en".
#pragma once

#include <string>

namespace sl::Locale {

void setOverride(const std::string& codeOrLocale);  // empty clears it
std::string languageCode();
// Language code of a locale string ("pt_BR.UTF-8" -> "pt").
std::string codeOf(const std::string& locale);

}  // namespace sl::Locale
