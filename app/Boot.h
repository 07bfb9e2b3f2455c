// Start-up shared by the window and the headless runner: data folder, assets,
// language, random seed, and the first scene (build index 0, or --scene).
#pragma once

#include "app/Options.h"

namespace sl::app {

// Registers every component class and service the executable knows: the
// engine's, the game's and the demo scene's. Call once, before the first scene.
void registerEverything();

// Points the data folder at --data (when given) and claims it for this run
// (DataFolder::lock) before anything is written. False, with the reason
// printed, when another game uses the folder: the run must stop.
bool claimDataFolder(const Options& options);

// Applies the options to the engine services. False with a logged reason when
// the first scene cannot be loaded.
bool applyOptions(const Options& options);
bool loadFirstScene(const Options& options);

}  // namespace sl::app
