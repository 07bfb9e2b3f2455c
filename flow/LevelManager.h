// The level picker's manager: a second copy of the selected level number with
// the loader's "store only when larger" rule. Picking hides the running level
// and records the number; it does not reload the scene.
#pragma once

#include "platform/scene/Component.h"

namespace game {

class LevelManager : public sl::Component {
    SL_COMPONENT(LevelManager)
public:
    static inline sl::Ref<LevelManager> instance;
    static int SecilenLevelNo() { return secilenLevelNo_; }
    static void setSecilenLevelNo(int value);

    void awake() override;
    void SecilenLeveliYukle(int levelNo);
    void SonrakiLevelYukle(int levelNo) { setSecilenLevelNo(levelNo); }

private:
    static inline int secilenLevelNo_ = 0;
};

}  // namespace game
