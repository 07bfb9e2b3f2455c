// Headless scripts: the file reader, the whole-script check against the table
// of step kinds, and the top-level settings a script that passes applies
// before the first frame ("prefs", "files", "lang", "seed", "scene").
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/ScriptSteps.h"
#include "fuzz/FuzzSupport.h"
#include "platform/storage/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    sl::fuzz::clearScratch();
    const auto file = sl::fuzz::writeInput("script.json", data, size);
    nlohmann::json script;
    std::string error;
    if (!sl::app::loadScript(file.string(), script, error)) return 0;
    sl::app::CheckedScript checked;
    if (!sl::app::checkScript(script, checked, error)) return 0;
    sl::app::Options options;
    options.data = (sl::fuzz::scratch() / "data").string();
    sl::app::ScriptRunner runner(nullptr);
    runner.prepare(script, options, error);
    sl::Prefs::reload();
    return 0;
}
