/*
 * Lets a bot play one level, or a run of levels as a soak test, and turns the result into an exit
 * status. play sets up the data folder, preferences and first scene, runs the steps of a lead
 * script if one is given, then hands over to playLevel or soak. playLevel repeats one cycle: look
 * at the scene, ask the bot for a step, run it through the ScriptRunner, record it and update the
 * figures. Because the bot acts through script steps, the recorded session can be written as a
 * script that starts from the header made by sessionHeader.
 */
#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <malloc.h>
#include <unistd.h>

#include "app/Boot.h"
#include "app/Headless.h"
#include "app/OutputFile.h"
#include "app/ScriptRunner.h"
#include "app/autoplay/Bot.h"
#include "app/autoplay/Figures.h"
#include "app/autoplay/Sight.h"
#include "flow/SahneLeveli.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"

namespace sl::app::autoplay {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

enum class Outcome { Won, Lost, OutOfTime, Failed };

// The session's steps, kept only when they are to be written (a soak of
// 182 levels would otherwise hold every step of every level).
struct Recorder {
    // Starts as the session header with an empty step list; play moves it in, and writeScript
    // reads it from here at the end.
    ordered_json script;
    bool on = false;
    void add(const json& step) {
        if (on) appendStep(script, step);
    }
};

// The outcome starts as Failed, so an early return from playLevel only has to fill in why.
struct LevelRun {
    Outcome outcome = Outcome::Failed;
    int level = 0;
    std::string address;
    double seconds = 0;  // game time from the level's start to the panel
    int hp = 0, money = 0;
    std::string why;
    Figures figures;
};

// The engine's frame counter: frames at the fixed frame time are the bot's clock.
long framesRun() { return Time::frameCount(); }

std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Plays the level that is loading or loaded now until its level-complete
// panel, the hero's death, or `maxFrames` frames.
LevelRun playLevel(ScriptRunner& runner, Recorder& rec, long maxFrames, bool trace) {
    LevelRun run;
    run.level = Prefs::getInt("LevelId", 0);
    run.address = game::SahneLeveli::levelPath(run.level);
    Bot bot;
    Sight previous;
    const long startFrame = framesRun();
    // Negative means the level is not ready yet, and seconds stays 0 until then. A level ready at
    // 2.5 s and now at 10 s has run for 7.5 s, so loading time is not counted.
    double startTime = -1;
    std::string error;
    for (;;) {
        if (Application::quitRequested()) {
            run.why = "the window was closed";
            return run;
        }
        // Fetched again on each pass, since a step may have replaced the scene.
        Scene* scene = SceneManager::activeScene();
        if (!scene) {
            run.why = "no scene is running";
            return run;
        }
        Sight s = look(*scene, &previous);
        if (s.levelReady && startTime < 0) startTime = s.gameTime;
        run.hp = s.hp;
        run.money = s.money;
        run.seconds = startTime >= 0 ? s.gameTime - startTime : 0;
        // A win is tested before a loss and before the frame limit, so a level won on the last
        // allowed frame still counts as won.
        if (s.won) {
            run.outcome = Outcome::Won;
            return run;
        }
        if (s.lost) {
            run.outcome = Outcome::Lost;
            run.why = "the hero died";
            return run;
        }
        // The limit is tested between steps, so a step of several frames may run slightly past it.
        if (framesRun() - startFrame >= maxFrames) {
            run.outcome = Outcome::OutOfTime;
            return run;
        }
        const json step = bot.next(s);
        // True when the frame count modulo 20 is 0 or 1, so with steps of two frames it prints one
        // line per 20 frames, half a second of game time.
        if (trace && (framesRun() / 2) % 10 == 0)
            std::fprintf(stderr, "%7.2f s  hero (%.1f, %.1f) HP %d  enemies %d  %s  %s\n", s.gameTime, s.hero.x, s.hero.z, s.hp,
                         s.enemiesLeft, bot.doing().c_str(), step.dump().c_str());
        // A step may run several frames, so the figures get its measured length: 4 frames at 0.025
        // s count as 0.1 s.
        const long before = framesRun();
        if (!runner.runStep(step, error)) {
            run.why = "input " + step.dump() + " failed: " + error;
            return run;
        }
        rec.add(step);
        if (Scene* after = SceneManager::activeScene())
            run.figures.observe(*after, look(*after, &s), double(framesRun() - before) * kScriptFrameSeconds);
        // Moved last, because the look after the step still compares against s.
        previous = std::move(s);
    }
}

std::string minutes(double m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", m);
    return buf;
}

// Times are rounded to hundredths: 12.3456 becomes 1234.56, then 1235, then 12.35.
ordered_json figuresJson(const LevelRun& r) {
    ordered_json j;
    j["level"] = r.level;
    j["template"] = r.address;
    j["won"] = r.outcome == Outcome::Won;
    j["game_seconds"] = std::round(r.seconds * 100) / 100;
    j["clear_seconds"] = std::round(r.figures.clearSeconds() * 100) / 100;
    j["seen_seconds"] = std::round(r.figures.seenSeconds * 100) / 100;
    j["hits"] = r.figures.hits;
    j["damage"] = r.figures.damage;
    j["hp"] = r.hp;
    j["money"] = r.money;
    return j;
}

std::string closingLine(const LevelRun& r, double maxMinutes) {
    const std::string head = "autoplay: level " + std::to_string(r.level);
    switch (r.outcome) {
        case Outcome::Won:
            return head + " won in " + fixed(r.seconds, 1) + " s (HP " + std::to_string(r.hp) + ", money " +
                   std::to_string(r.money) + ")";
        case Outcome::Lost:
            return head + " lost after " + fixed(r.seconds, 1) + " s: " + r.why + " (money " + std::to_string(r.money) + ")";
        case Outcome::OutOfTime:
            return head + " not won within " + minutes(maxMinutes) + " minutes of game time (HP " + std::to_string(r.hp) +
                   ", " + std::to_string(r.figures.hits) + " hits)";
        case Outcome::Failed: break;
    }
    return head + " stopped: " + r.why;
}

// Won gives 0, out of time 3, lost or failed 1. Status 2 is left to play, for a script that cannot
// be loaded or prepared.
int statusOf(Outcome o) { return o == Outcome::Won ? 0 : o == Outcome::OutOfTime ? 3 : 1; }

// Prints a level's figures and appends them to --figures; false (reported) when that write failed.
bool reportFigures(const Options& o, const LevelRun& r) {
    // dump() without an indent gives a single line, which keeps the figures file at one JSON
    // object per line.
    const std::string line = figuresJson(r).dump();
    std::printf("autoplay figures: %s\n", line.c_str());
    if (o.figures.empty()) return true;
    // Emptied when the session began.
    if (writeOutputFile(o.figures, line + "\n", true)) return true;
    std::fprintf(stderr, "sightline: cannot append to %s\n", o.figures.c_str());
    return false;
}

// Between two levels of a soak: the next-level button on the panel, and the
// ad card's close button when the stand-in shows an interstitial.
bool tapWhenShown(ScriptRunner& runner, Recorder& rec, const std::string& path) {
    // False covers a missing scene, a missing or inactive object and a failed step alike; callers
    // take it as "nothing tapped". A step is recorded only after it has run.
    Scene* scene = SceneManager::activeScene();
    GameObject* o = scene ? scene->findByPath(path) : nullptr;
    if (!o || !o->activeInHierarchy()) return false;
    const json step = {{"tap", {{"path", path}}}};
    std::string error;
    if (!runner.runStep(step, error)) return false;
    rec.add(step);
    return true;
}

bool nextLevel(ScriptRunner& runner, Recorder& rec) {
    // The saved LevelId on entry is the level to wait for: the loop succeeds once a ready level
    // with this number is neither won nor finishing.
    const int from = Prefs::getInt("LevelId", 0);
    std::string error;
    // This counts passes, not frames. A pass without a tap runs four frames, so 2400 such passes
    // last 9600 frames, or 240 s of game time.
    for (int frame = 0; frame < 40 * 60; ++frame) {
        Scene* scene = SceneManager::activeScene();
        if (!scene) return false;
        Sight s = look(*scene, nullptr);
        if (s.levelReady && !s.won && s.levelNumber == from && frame > 0 && !s.finishing) return true;
        // The ad's close button is tried first, and the next-level button only if that was not
        // tapped. When neither could be tapped, a few plain frames let the game move on.
        if (!tapWhenShown(runner, rec, "AdStandIn/Card/Close") &&
            !tapWhenShown(runner, rec, "Menu/MenuCanvas/LevelPanel/NextLevel")) {
            const json step = {{"frames", 4u}};
            if (!runner.runStep(step, error)) return false;
            rec.add(step);
        }
    }
    return false;
}

// Runs plain frames until the level's hero stands ready (the soak's start).
bool untilPlayable(ScriptRunner& runner, Recorder& rec) {
    std::string error;
    // One frame a pass, so the wait ends after 1200 frames, or 30 s of game time.
    for (int i = 0; i < 40 * 30; ++i) {
        Scene* scene = SceneManager::activeScene();
        if (scene && look(*scene, nullptr).levelReady) return true;
        const json step = {{"frames", 1u}};
        if (!runner.runStep(step, error)) return false;
        rec.add(step);
    }
    return false;
}

int soak(const Options& o, ScriptRunner& runner, Recorder& rec, long maxFrames, bool& figuresWritten) {
    if (!untilPlayable(runner, rec)) {
        std::printf("soak: the first level did not start\n");
        return 1;
    }
    // The baseline is taken once the first level is playable, so start-up and the first load do
    // not count as growth.
    const long startRss = residentBytes();
    const long startHeap = heapInUseBytes();
    std::printf("soak: start (level %d playable), resident %.1f MB, heap in use %.1f MB\n", Prefs::getInt("LevelId", 0),
                double(startRss) / 1048576.0, double(startHeap) / 1048576.0);
    long lastRss = startRss;
    int won = 0;
    const int first = Prefs::getInt("LevelId", 0);
    // One past the last level number to play: every one, or up to --last.
    const int end = o.last ? std::min(*o.last + 1, game::SahneLeveli::totallevel) : game::SahneLeveli::totallevel;
    // The end is exclusive: --last 10 gives 11, unless the game has fewer levels.
    for (int level = first; level < end; ++level) {
        LevelRun r = playLevel(runner, rec, maxFrames, o.trace);
        // reportFigures stands left of && so that it still runs after an earlier write has failed;
        // the flag, once false, stays false.
        figuresWritten = reportFigures(o, r) && figuresWritten;
        if (r.outcome != Outcome::Won) {
            std::printf("%s\n", closingLine(r, o.maxMinutes).c_str());
            std::printf("soak: stopped at level %d after %d levels won\n", r.level, won);
            return statusOf(r.outcome);
        }
        ++won;
        if (o.trace)
            std::fprintf(stderr, "soak: level %d won, resident %.1f MB, heap in use %.1f MB\n", level,
                         double(residentBytes()) / 1048576.0, double(heapInUseBytes()) / 1048576.0);
        // Sampled every 20 wins and after the final level, so 45 levels are measured at 20, 40 and
        // 45, and the growth below always uses a reading from the end.
        if (won % 20 == 0 || level + 1 == end) {
            lastRss = residentBytes();
            std::printf("soak: %d levels won, resident %.1f MB, heap in use %.1f MB\n", won, double(lastRss) / 1048576.0,
                        double(heapInUseBytes()) / 1048576.0);
        }
        std::fflush(stdout);
        if (level + 1 < end && !nextLevel(runner, rec)) {
            std::printf("soak: the next level after %d did not start\n", level);
            return 1;
        }
    }
    const double growth = double(lastRss - startRss) / 1048576.0;
    std::printf("soak: %d levels won, resident memory %.1f MB at the start, %.1f MB at the end, growth %.1f MB\n", won,
                double(startRss) / 1048576.0, double(lastRss) / 1048576.0, growth);
    // Growth of 4.9 MB passes and 5.0 MB fails. Memory that shrank gives a negative growth and
    // passes.
    return growth < 5.0 ? 0 : 1;
}

}  // namespace

// Captures the state as it is now, so call it after the data root is set and the preferences are
// reloaded, and before play changes them. --level replaces the saved LevelId in the header only.
ordered_json sessionHeader(const Options& o) {
    ordered_json h;
    h["seed"] = o.seed.value_or(1);
    ordered_json prefs = ordered_json::object();
    for (const auto& [key, value] : Prefs::all()) prefs[key] = value;
    if (o.level) prefs["LevelId"] = *o.level;
    h["prefs"] = prefs;
    ordered_json files = ordered_json::object();
    for (const std::string& f : DataFolder::listFiles()) {
        // rfind with position 0 can match only at the start, so this is a prefix test. Names
        // containing .tmp or .bad are left out, as are files that cannot be read.
        const bool save = f.rfind("save/", 0) == 0 || f.rfind("sound/", 0) == 0 || f.rfind("music/", 0) == 0;
        if (!save || f.find(".tmp") != std::string::npos || f.find(".bad") != std::string::npos) continue;
        if (auto text = DataFolder::readText(f)) files[f] = *text;
    }
    if (!files.empty()) h["files"] = files;
    return h;
}

// Joins a step to the previous one when both only run frames, or both hold an equal joystick:
// frames 2 then frames 4 becomes frames 6. Any other step is appended and ends the run, so the
// order of input is kept.
void appendStep(ordered_json& script, const json& step) {
    ordered_json& steps = script["steps"];
    if (!steps.is_array()) steps = ordered_json::array();
    const bool plain = step.size() == 1 && step.contains("frames");
    const bool held = step.size() == 2 && step.contains("frames") && step.contains("joystick");
    if ((plain || held) && !steps.empty()) {
        ordered_json& last = steps.back();
        // Converting to plain json puts both sides in the same type, whose sorted keys make member
        // order irrelevant.
        const bool same = plain ? (last.size() == 1 && last.contains("frames"))
                                : (last.size() == 2 && last.contains("joystick") && json(last["joystick"]) == step["joystick"]);
        if (same && last.contains("frames")) {
            last["frames"] = last["frames"].get<unsigned long>() + step["frames"].get<unsigned long>();
            return;
        }
    }
    steps.push_back(ordered_json::parse(step.dump()));
}

bool writeScript(const std::string& file, const ordered_json& script) {
    // One step a line: a long session stays readable and diffable.
    std::ostringstream out;
    out << "{\n";
    bool first = true;
    for (auto it = script.begin(); it != script.end(); ++it) {
        // Held back so that the steps come last, one to a line, wherever they stand in the object.
        if (it.key() == "steps") continue;
        out << (first ? "" : ",\n") << " " << json(it.key()).dump() << ": " << it.value().dump();
        first = false;
    }
    out << (first ? "" : ",\n") << " \"steps\": [\n";
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // function; a script without steps writes an empty list.
    const ordered_json& steps = script.contains("steps") ? script["steps"] : ordered_json::array();
    for (size_t i = 0; i < steps.size(); ++i) out << "  " << steps[i].dump() << (i + 1 < steps.size() ? ",\n" : "\n");
    out << " ]\n}\n";
    return writeOutputFile(file, out.str());
}

long heapInUseBytes() {
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    // uordblks leaves out large blocks that malloc maps separately; hblkhd adds them.
    return long(m.uordblks + m.hblkhd);
#else
    return 0;  // mallinfo2 is glibc's alone
#endif
}

long residentBytes() {
    // Freed heap the allocator still holds counts as resident until it is
    // handed back; a leak check wants the memory in use.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    std::ifstream statm("/proc/self/statm");
    // The first two numbers in statm are the total and resident sizes in pages: 500 resident pages
    // of 4096 bytes make 2048000 bytes. An unreadable file gives 0.
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * sysconf(_SC_PAGESIZE);
}

int play(Options& o, ScriptRunner& runner) {
    // The order matters: the root decides which folder the preferences are reloaded from, and the
    // header then copies those preferences and files.
    if (!o.data.empty()) DataFolder::setRoot(o.data);
    DataFolder::createDirectory("");
    Prefs::reload();
    ordered_json script = sessionHeader(o);
    std::string error;
    json lead;  // a script whose steps run before the bot takes over
    if (!o.script.empty()) {
        if (!loadScript(o.script, lead, error)) {
            std::fprintf(stderr, "sightline: %s\n", error.c_str());
            return 2;
        }
        // A top-level key of the lead script replaces the header's whole value, prefs included, so
        // --level has to be applied again afterwards.
        for (auto& [key, value] : lead.items())
            if (key != "steps") script[key] = value;
        if (o.level) script["prefs"]["LevelId"] = *o.level;
    }
    if (!runner.prepare(json::parse(script.dump()), o, error)) {
        std::fprintf(stderr, "sightline: %s\n", error.c_str());
        return 2;
    }
    applyOptions(o);
    if (!loadFirstScene(o)) {
        std::fprintf(stderr, "sightline: the first scene did not load\n");
        return 1;
    }
    script["steps"] = ordered_json::array();
    // Moving empties the local script, so from here on the session lives in rec.script alone.
    Recorder rec{std::move(script), !o.record.empty()};
    // The lead script's steps end within --max-minutes too.
    runner.limitFrames(maxFramesOf(o), maxMinutesText(o));
    // Without a lead script, lead is still null and the loop is skipped.
    if (lead.is_object())
        for (size_t i = 0; i < lead["steps"].size(); ++i) {
            if (!runner.runStep(lead["steps"][i], error)) {
                std::fprintf(stderr, "sightline: script failed: step %zu: %s\n", i, error.c_str());
                return 1;
            }
            rec.add(lead["steps"][i]);
        }
    runner.limitFrames(-1, "");
    // Ten minutes at 0.025 s a frame are 24000 frames, rounded because the division may not come
    // out whole. playLevel counts from its own first frame, so in a soak each level gets the full
    // allowance.
    const long maxFrames = std::lround(o.maxMinutes * 60.0 / kScriptFrameSeconds);
    // The figures file holds this session's levels, one line each.
    bool figuresWritten = o.figures.empty() || writeOutputFile(o.figures, "");
    if (!figuresWritten) std::fprintf(stderr, "sightline: cannot write %s\n", o.figures.c_str());
    int status;
    if (o.soak) {
        status = soak(o, runner, rec, maxFrames, figuresWritten);
    } else {
        LevelRun r = playLevel(runner, rec, maxFrames, o.trace);
        figuresWritten = reportFigures(o, r) && figuresWritten;
        std::printf("%s\n", closingLine(r, o.maxMinutes).c_str());
        status = statusOf(r.outcome);
    }
    // A failed write turns only a success into 1; a status already set, such as 3 for out of time,
    // is kept.
    if (!figuresWritten) status = status ? status : 1;
    // Written after a lost or unfinished level too, so that such a session can also be replayed.
    if (rec.on && !writeScript(o.record, rec.script)) {
        std::fprintf(stderr, "sightline: cannot write %s\n", o.record.c_str());
        status = status ? status : 1;
    }
    return status;
}

}  // namespace sl::app::autoplay
