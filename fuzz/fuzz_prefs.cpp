// The preference store (prefs.json) and the game's checked reads of its keys.
#include "fuzz/FuzzSupport.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Prefs.h"
#include "progression/StoredValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool ready = (sl::DataFolder::setRoot(sl::fuzz::scratch()), true);
    (void)ready;
    sl::fuzz::clearScratch();
    sl::fuzz::writeInput("prefs.json", data, size);
    sl::Prefs::reload();
    sl::Prefs::all();
    game::stored::level();
    game::stored::character();
    game::stored::item();
    return 0;
}
