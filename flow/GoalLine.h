// The goal line under the HUD's top row. It starts with the level's goal
// ("KILL ALL ENEMIES", written by the text localiser beside it); once no enemy
// is left and the exit stands open (the hero's `dooropen`, set by the hub), it
// tells the player where to go next: "GO TO THE EXIT" in the phone's language
// (the localisation table's own key "gotoexit"). Should the exit close again,
// the goal it showed before comes back.
//
// Sits on the goal text's object; writes the first text component it finds
// there (basic, styled interface, styled in-world) in every frame tick in
// which the exit's state differs from what the line shows.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace sl {
class TextGraphic;
}

namespace game {

class GoalLine : public sl::Component {
    SL_COMPONENT(GoalLine)
public:
    std::string exitKey = "gotoexit";  // authored: the key of the text shown once the exit is open
    bool showsExit = false;            // run-time: the line reads the exit text

    void update() override;

private:
    sl::TextGraphic* target();
    std::string goal_;  // the text it replaced
};

}  // namespace game
