/*
 * Builds the program's help and version texts from one table of options. composeHelp() puts the
 * usage line first and one padded line per table entry after it; helpText() keeps the result, and
 * helpFirstLine() cuts its answer from that same text, so the two cannot differ.
 */
#include "app/Help.h"

#ifndef SIGHTLINE_VERSION
// Has to be a quoted string, since versionText() joins it to other text; a build that defines none
// prints "sightline unknown".
#define SIGHTLINE_VERSION "unknown"
#endif

namespace sl::app {

namespace {
// One row of the help; an option added to the parser shows up in the help only once it has a row
// here too.
struct OptionLine {
    const char* name;  // with its value, as typed
    const char* says;
};

// In the README's order; parseOptions in Options.cpp reads them.
constexpr OptionLine kOptions[] = {
    {"--headless", "run without a window (scripts, dumps, screenshots, tests)"},
    {"--script FILE", "play a JSON input script (fixed 1/40 s frames), see docs/scripts.md"},
    {"--dump FILE", "write state snapshots (JSON) there"},
    {"--frames N", "run N more frames with no input (after the script, if any)"},
    {"--screenshot FILE", "write the last frame as a PNG picture"},
    {"--data DIR", "data folder (headless runs without it use a fresh temporary one)"},
    {"--lang CODE", "language of the texts, for example tr or tr_TR"},
    {"--seed N", "seed of the random source"},
    {"--assets DIR", "asset folder (by default the one beside the program)"},
    {"--scene ADDRESS", "start from a scene template instead of build index 0"},
    {"--size WxH", "screen size in pixels (540x960)"},
    {"--stats", "print frame figures at the end (times, draw calls, allocations)"},
    {"--render-scale S", "the 3D view's resolution: auto (the window's default) or 0.5 to 1 (headless: 1)"},
    {"--ads-fail", "the ads stand-in fails every load: play without ads"},
    {"--autoplay", "the bot plays (also in the window)"},
    {"--level N", "start at level number N (with --autoplay or --soak)"},
    {"--max-minutes M", "the bot's limit of game time per level (20)"},
    {"--figures FILE", "append the difficulty figures of each level played as a JSON line"},
    {"--trace", "the bot says what it does, twice a second (stderr)"},
    {"--soak", "the bot plays every level number from --level N on, reporting memory"},
    {"--last N", "the soak stops after level number N"},
    {"--record FILE", "write the session's input as a headless script"},
    {"--map FILE.png", "play a colour map drawn with the legend of docs/levels.md"},
    {"--overhead", "the final screenshot looks straight down on the level"},
    {"--bake-navigation", "bake every level's navigation mesh beside its template"},
    {"--verbose", "show the game's diagnostic lines too (by default only warnings and errors)"},
    {"--version", "print the version and exit"},
    {"--help", "print this help and exit"},
};

std::string composeHelp() {
    std::string text = "usage: sightline [OPTION]...  (no option: the game in a window)\n";
    for (const OptionLine& o : kOptions) {
        std::string line = "  ";
        line += o.name;
        // Pads the name to a fixed column, but would also cut a longer one: with the two leading
        // spaces, a name has to stay under 20 characters to keep a gap. "--screenshot FILE" takes
        // 19 of the 22 columns.
        line.resize(22, ' ');
        text += line + o.says + "\n";
    }
    return text;
}
}  // namespace

const std::string& helpText() {
    // Composed on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::string text = composeHelp();
    return text;
}

std::string helpFirstLine() {
    const std::string& t = helpText();
    // The + 1 keeps the newline; the usage line always ends in one, so find() succeeds.
    return t.substr(0, t.find('\n') + 1);
}

std::string versionText() { return std::string("sightline ") + SIGHTLINE_VERSION + "\n"; }

}  // namespace sl::app
