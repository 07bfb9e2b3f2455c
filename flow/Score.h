// The money score and its HUD text. The score is read from the save file at
// each level start; coins add to it during play (NewScore) and purchases take
// from it. It is saved on a level win and at every purchase.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "progression/SaveFiles.h"

namespace sl {
class Text;
}

namespace game {

class Score : public sl::Component {
    SL_COMPONENT(Score)
public:
    static inline sl::Ref<Score> instance;
    static inline std::string loadscore;     // "0" when no save file exists
    static inline std::string currentlevel;  // the save file's Level; nothing reads it

    int scoreValue = 0;  // authored start; may go negative through purchases
    sl::Ref<sl::Text> scoreText;
    PlayerData playerData;

    void awake() override;
    void start() override { Starting(); }
    void Starting();
    void DisplayScore(int incrementBy);
    void NewScore(int incrementBy);
    void ReadFromJson();
};

}  // namespace game
