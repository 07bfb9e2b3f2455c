/*
 * Reads the command line from left to right in one pass, storing each option in Options as it is
 * met, so a repeated option with a value keeps its last one. The first problem ends the parse with
 * a message in `error` and leaves the options read so far in place. Rules that involve two options
 * wait until the loop is over, which makes them independent of the order typed.
 */
#include "app/Options.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace sl::app {

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option. It is taken as it stands, even when it starts with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--bake-navigation") o.bakeNavigation = o.headless = true;
        else if (a == "--ads-fail") o.adsFail = true;
        else if (a == "--overhead") o.overhead = true;
        else if (a == "--map") {
            if (!value(o.map)) return false;
            if (o.map.empty()) {
                error = "--map needs a file name, not an empty one";
                return false;
            }
        }
        else if (a == "--stats") o.stats = true;
        else if (a == "--render-scale") {
            if (!value(v)) return false;
            char* end = nullptr;
            // "auto" is stored as 0, which the headless runner treats like no fixed scale.
            const double s = v == "auto" ? 0.0 : std::strtod(v.c_str(), &end);
            // `end` stays null for "auto", so that test has to come before *end is read. The
            // negated range also refuses NaN.
            if (v != "auto" && (v.empty() || *end != '\0' || !(s >= 0.5 && s <= 1.0))) {
                error = "--render-scale expects auto or a number from 0.5 to 1, not '" + v + "'";
                return false;
            }
            o.renderScale = float(s);
        }
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--soak") o.soak = true;
        else if (a == "--trace") o.trace = true;
        else if (a == "--record") { if (!value(o.record)) return false; }
        else if (a == "--figures") { if (!value(o.figures)) return false; }
        else if (a == "--max-minutes") {
            if (!value(v)) return false;
            char* end = nullptr;
            double m = std::strtod(v.c_str(), &end);
            // Written as !(m > 0) because NaN would pass a test for m <= 0; the upper limit also
            // stops infinity.
            if (v.empty() || *end || !(m > 0) || m > 1e4) {
                error = "--max-minutes expects a positive number of minutes, not '" + v + "'";
                return false;
            }
            o.maxMinutes = m;
        }
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--dump") { if (!value(o.dump)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--data") { if (!value(o.data)) return false; }
        else if (a == "--lang") { if (!value(o.lang)) return false; }
        else if (a == "--assets") { if (!value(o.assets)) return false; }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--frames" || a == "--seed" || a == "--size" || a == "--level" ||
                 a == "--last") {
            if (!value(v)) return false;
            char* end = nullptr;
            if (a == "--size") {
                long w = std::strtol(v.c_str(), &end, 10);
                // For "540x960" the first number stops at the x and the second must reach the end
                // of the text. With no x the height stays 0 and fails the range test below.
                long h = (end && *end == 'x') ? std::strtol(end + 1, &end, 10) : 0;
                if (w < 64 || h < 64 || w > 8192 || h > 8192 || *end) {
                    error = "--size expects WxH, for example 540x960";
                    return false;
                }
                o.width = int(w);
                o.height = int(h);
                continue;
            }
            // strtoull sets errno only on failure, so an old ERANGE would refuse a good number.
            errno = 0;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // strtoull would accept leading spaces and signs, and turn "-1" into 2^64 - 1;
            // requiring a digit first rules these out.
            if (v.empty() || *end || v[0] == '-' || !std::isdigit(static_cast<unsigned char>(v[0]))) {
                error = a + " expects a non-negative integer, not '" + v + "'";
                return false;
            }
            // Too large is refused, never clamped or wrapped: --seed up to
            // 2^64 - 1, --frames up to 2^63 - 1 (a signed frame count).
            const unsigned long long most = a == "--frames" ? (unsigned long long)LONG_MAX : ULLONG_MAX;
            // On overflow strtoull returns 2^64 - 1, which is also a valid seed; only errno tells
            // them apart.
            if ((a == "--frames" || a == "--seed") && (errno == ERANGE || n > most)) {
                error = a + " expects an integer up to " + std::to_string(most) + ", not '" + v + "'";
                return false;
            }
            if (a == "--level" || a == "--last") {
                // An overflowed number is far above this limit as well, so errno is not needed,
                // and the cast to int cannot lose anything.
                if (n > 1000000) {
                    error = a + " expects a level number up to 1000000, not '" + v + "'";
                    return false;
                }
                (a == "--level" ? o.level : o.last) = int(n);
            } else if (a == "--frames") o.frames = long(n);
            else o.seed = n;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Tests whether the option was given, not its value, so --last 0 counts as well.
    if (o.last && !o.soak) {
        error = "--last ends a soak: it needs --soak";
        return false;
    }
    if (o.last && o.level && *o.last < *o.level) {
        error = "--last " + std::to_string(*o.last) + " comes before the first level, --level " + std::to_string(*o.level);
        return false;
    }
    // Set before the next check, so that --soak with --frames is refused just as --autoplay is. A
    // script with --autoplay alone passes.
    if (o.soak) o.autoplay = true;
    if (o.autoplay && (o.frames || (o.soak && !o.script.empty()))) {
        error = "--autoplay and --soak play by themselves: no --frames with them (and no --script with --soak)";
        return false;
    }
    return true;
}

}  // namespace sl::app
