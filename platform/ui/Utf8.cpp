/*
 * Walks the bytes once, pushing one code point per character or bad sequence, so the output never
 * holds more entries than the input has bytes.
 */
#include "platform/ui/Utf8.h"

namespace sl::ui {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        // The smallest value this length may carry; anything below it is an overlong form.
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacementChar);
            ++i;
            continue;
        }
        int taken = 0;
        // The bounds test comes before the read, so a character cut off by the end of the text
        // stops here. E2 82 AC builds 0x02, 0x82, then 0x20AC.
        while (taken < extra && i + 1 + size_t(taken) < n && (s[i + 1 + size_t(taken)] & 0xC0) == 0x80) {
            cp = (cp << 6) | (s[i + 1 + size_t(taken)] & 0x3F);
            ++taken;
        }
        if (taken < extra) {
            // Truncated: the bytes read so far stand for one bad character.
            out.push_back(kReplacementChar);
            i += 1 + size_t(taken);
            continue;
        }
        // A well-shaped sequence with a forbidden value is consumed whole: C0 80 decodes to 0,
        // below 0x80, and gives one replacement character for both bytes.
        const bool bad = cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
        out.push_back(bad ? kReplacementChar : cp);
        i += 1 + size_t(extra);
    }
    return out;
}

}  // namespace sl::ui
