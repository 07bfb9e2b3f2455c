// The money stack on the hero: coins and money bundles.
//
// Sits on a trigger volume that moves with the hero (the pick-up volume).
// Coins (tag "gold") that touch it are pulled to the hero's feet and vanish
// there; each arrival restarts the HUD coin icon's "collect" animation, and
// raises the score by 1 only when the coin sound is silent, so a quick run of
// coins pays once per sound. Money bundles (tag "Pick") are handed over by
// StackTrigger through PickUp and placed on one of two columns on the hero's
// back, inside the stack container of the current hero model: ten on the
// first, every further one on the second.
//
// The container is child path 0,0,0,0 of the catalogue object (its children
// 1 and 2 are the column anchors); it is looked up while any of the three
// references is missing and the hero model is in place, and again whenever
// the hero wears another model than the one the anchors belong to.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace sl {
class Animator;
class AudioSource;
}  // namespace sl

namespace game {

class movement;

class StackManager : public sl::Component {
    SL_COMPONENT(StackManager)
public:
    static inline sl::Ref<StackManager> instance;
    static constexpr int kFirstColumnSize = 10;

    sl::Ref<movement> Player;
    sl::Ref<sl::Transform> parent;       // stack container inside the hero model
    sl::Ref<sl::Transform> prevObject;   // top of the first column
    sl::Ref<sl::Transform> prevObject2;  // top of the second column
    float distanceBetweenObjects = 0;    // vertical step of the last placement
    int stacksize = 0;
    int totalstacksize = 10;
    sl::Ref<sl::AudioSource> sound0;
    sl::Ref<sl::GameObject> gold;        // the HUD coin icon
    sl::Ref<sl::Animator> animator2;     // its controller, parameter "collect"
    bool boolPickUpFixed = false;

    void awake() override;
    void start() override { Starting(); }
    void update() override;
    void onTriggerEnter(sl::Collider& other) override;
    void onTriggerStay(sl::Collider& other) override;

    void Starting();
    // Puts one bundle on top of its column, parented to the container. With
    // needTag it takes `tag` first; on the stack it is always tagged "Pick".
    // downOrUp: stack upwards (true) or hang downwards (false).
    void PickUp(sl::Ref<sl::GameObject> pickedObject, bool needTag, std::string tag, bool downOrUp);
    void PickUpFixed() { boolPickUpFixed = true; }
    sl::Routine collect();

private:
    bool anchorsMissing() const { return !parent || !prevObject || !prevObject2; }
    // The stack container of the model the hero wears now, or null while none is in place.
    sl::Transform* wornContainer() const;
    void findAnchors();
};

}  // namespace game
