// The save files as the game reads them at every level start: the money and
// level, the bought heroes and guns, the sound and music switches, and the
// journal of an interrupted purchase. The first byte picks the file.
#include "fuzz/FuzzSupport.h"
#include "platform/storage/DataFolder.h"
#include "progression/SaveFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool ready = (sl::DataFolder::setRoot(sl::fuzz::scratch()), true);
    (void)ready;
    if (size == 0) return 0;
    static const char* files[] = {game::saves::kSave, game::saves::kChar, game::saves::kItems, game::saves::kSound,
                                  game::saves::kMusic, sl::DataFolder::kJournal};
    const char* file = files[data[0] % 6];
    sl::fuzz::clearScratch();
    sl::DataFolder::writeTextAtomic(file, sl::fuzz::text(data + 1, size - 1));
    switch (data[0] % 6) {
        case 0: game::saves::readPlayerData(); break;
        case 1: case 2: game::saves::readUnlockData(file); break;
        case 3: game::saves::readSoundData(); break;
        case 4: game::saves::readMusicData(); break;
        default: sl::DataFolder::recover(); break;
    }
    return 0;
}
