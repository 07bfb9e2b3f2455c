/*
 * Ties a Button's clicks to an operation found by name on another object. awake() subscribes, and
 * a click then runs callPlacement(), which applies the level interval first, then tries the
 * target's components in order and stops at the first that has the operation.
 */
#include "ads/AdButton.h"

#include "flow/SahneLeveli.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace game {

SL_REGISTER(AdButton) {
    c.field("placement", &AdButton::placement);
    c.field("operation", &AdButton::operation);
    c.field("levelInterval", &AdButton::levelInterval);
    c.field("calls", &AdButton::calls);
    c.op("callPlacement", &AdButton::callPlacement);
}

void AdButton::awake() {
    auto* button = gameObject().getComponent<sl::Button>();
    if (!button) {
        sl::log::warning(gameObject().path() + ": AdButton needs a Button on its object");
        return;
    }
    sl::Ref<AdButton> self(this);
    button->addListener([self] {
        if (AdButton* a = self.get()) a->callPlacement();
    });
}

bool AdButton::callPlacement() {
    // With levelInterval 3, level 6 gives 6 % 3 = 0 and goes on, while level 7 gives 1 and
    // returns. Testing > 0 first also keeps an interval of 0 out of the modulo.
    if (levelInterval > 0 && SahneLeveli::Level() % levelInterval != 0) return false;
    if (sl::GameObject* target = placement.get())
        for (auto& comp : target->components())
            if (comp->classInfo().operation(operation) && comp->call(operation, sl::Json::array())) {
                ++calls;
                return true;
            }
    sl::log::warning(gameObject().path() + ": no ad placement with '" + operation + "'");
    return false;
}

}  // namespace game
