// Shows the selected gun in the hero's hand. Sits on the hand's holder of
// every hero model; `gunss` lists that model's gun models in catalogue order.
// The selection is the "ItemId" preference, which this component creates with
// gun 0 when it is missing.
#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace game {

class guns : public sl::Component {
    SL_COMPONENT(guns)
public:
    std::vector<sl::Ref<sl::GameObject>> gunss;  // authored

    void update() override;

    // Shows exactly the model of the stored "ItemId" (gun 0 when the stored
    // index has no model).
    void gunselect();
};

}  // namespace game
