// UTF-8 to code points, for text layout.
//
// Texts come from templates, save files and the localised string table, so a
// malformed byte must never stop a text from showing: each bad sequence
// (stray continuation byte, truncated or overlong sequence, surrogate, value
// above U+10FFFF) becomes one U+FFFD replacement character and decoding
// resumes at the next byte.
#pragma once

#include <string>
#include <string_view>

namespace sl::ui {

inline constexpr char32_t kReplacementChar = 0xFFFD;

std::u32string decodeUtf8(std::string_view text);

}  // namespace sl::ui
