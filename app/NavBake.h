// The navigation bake of the content tools: builds the navigation mesh of
// every level address and stores it beside the level's template, where the
// level loader finds it (see platform/navigation/NavMeshBake.h).
//
//   sightline --bake-navigation [--assets DIR]
#pragma once

#include "app/Options.h"


namespace sl::app {

// Returns the exit status: 0 when every level was baked.
int bakeNavigation(const Options& options);

}  // namespace sl::app
