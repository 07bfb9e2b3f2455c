// The level gallery's view (sightline --headless --overhead): every camera and
// interface canvas of the running scene is switched off and an orthographic
// camera looks straight down on the level's floor (all of its width, and at
// least z from -1.5 to 47.5), +z (the way to the exit) up the picture. Run
// just before the final screenshot.
#pragma once

namespace sl {
class Scene;
}

namespace sl::app {

void useOverheadCamera(Scene& scene);

}  // namespace sl::app
