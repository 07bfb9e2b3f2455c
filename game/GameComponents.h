// The game's component classes, registered by name so templates, scripts and
// state dumps can use them. The executable and the test main call this once
// at start-up, after registerEngineServices(); a new component class adds its
// line to GameComponents.cpp (a test checks that every SL_REGISTER is listed).
#pragma once

namespace game {

void registerGameComponents();

}  // namespace game
