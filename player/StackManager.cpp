#include "player/StackManager.h"

#include "flow/FixedObjects.h"
#include "flow/Score.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Instance.h"
#include "player/movement.h"
#include "progression/CharacterManager.h"

namespace game {

SL_REGISTER(StackManager) {
    c.field("Player", &StackManager::Player);
    c.field("parent", &StackManager::parent);
    c.field("prevObject", &StackManager::prevObject);
    c.field("prevObject2", &StackManager::prevObject2);
    c.field("distanceBetweenObjects", &StackManager::distanceBetweenObjects);
    c.field("stacksize", &StackManager::stacksize);
    c.field("totalstacksize", &StackManager::totalstacksize);
    c.field("sound0", &StackManager::sound0);
    c.field("gold", &StackManager::gold);
    c.field("animator2", &StackManager::animator2);
    c.field("boolPickUpFixed", &StackManager::boolPickUpFixed);
    c.op("Starting", &StackManager::Starting);
    c.op("PickUp", &StackManager::PickUp);
    c.op("PickUpFixed", &StackManager::PickUpFixed);
    c.op("collect", &StackManager::collect);
}

namespace {
constexpr const char* kCoinTag = "gold";
constexpr const char* kBundleTag = "Pick";
constexpr float kCoinPullSpeed = 11.0f;  // units per second, a little faster than the hero runs
}  // namespace

void StackManager::awake() { sl::registerInstance(instance, this); }

void StackManager::Starting() {
    if (FixedObjects* hub = FixedObjects::instance.get()) {
        sound0 = hub->sound0;
        gold = hub->Goldanimobject;
        if (!Player && hub->Player) Player = hub->Player->getComponent<movement>();
    }
    if (anchorsMissing()) findAnchors();
    animator2 = gold ? gold->getComponent<sl::Animator>() : nullptr;
    if (animator2) animator2->setBool("collect", false);
    boolPickUpFixed = false;
    totalstacksize = 10;
    stacksize = 0;
}

sl::Transform* StackManager::wornContainer() const {
    // The container belongs to the hero model, which is only in place once
    // the catalogue has put it on and marked the hero ready.
    if (!Player || !Player->start_ || !CharacterManager::instance) return nullptr;
    static const std::vector<int> kPath{0, 0, 0, 0};  // asked every frame: no list built each time
    return CharacterManager::instance->transform().childAtPath(kPath);
}

void StackManager::findAnchors() {
    sl::Transform* container = wornContainer();
    if (!container) return;
    parent = container;
    prevObject = container->childCount() > 1 ? container->children()[1] : nullptr;
    prevObject2 = container->childCount() > 2 ? container->children()[2] : nullptr;
}

void StackManager::update() {
    // A hero changed on the hero screen wears another model: the old one is
    // hidden with its anchors still set, so a missing reference alone would
    // never send later bundles to the model on show.
    if (anchorsMissing()) findAnchors();
    else if (sl::Transform* worn = wornContainer(); worn && worn != parent.get()) findAnchors();
}

void StackManager::PickUp(sl::Ref<sl::GameObject> pickedObject, bool needTag, std::string tag, bool downOrUp) {
    if (!pickedObject) return;
    sl::GameObject& picked = *pickedObject;
    if (needTag) picked.tag = tag;
    ++stacksize;
    sl::Ref<sl::Transform>& top = stacksize <= kFirstColumnSize ? prevObject : prevObject2;
    // Without the anchors there is nothing to stack on; the count still
    // records the bundle, as it would have been taken.
    if (parent && top) {
        picked.transform().setParent(parent.get(), true);
        picked.setLayerByName("picked");
        const sl::Vec3 p = top->localPosition();
        const float h = top->localScale().y;
        distanceBetweenObjects = h;
        picked.transform().setRotation(top->rotation());
        picked.transform().setLocalPosition({p.x, downOrUp ? p.y + h : p.y - h, p.z});
        top = &picked.transform();
    }
    picked.tag = kBundleTag;
}

void StackManager::onTriggerEnter(sl::Collider& other) {
    if (other.gameObject().tag != kCoinTag) return;
    startRoutine(collect());
    if (sound0 && !sound0->isPlaying()) {
        sound0->play();
        if (Score::instance) Score::instance->NewScore(1);
    }
}

void StackManager::onTriggerStay(sl::Collider& other) {
    if (other.gameObject().tag != kCoinTag || !Player) return;
    sl::Transform& coin = other.gameObject().transform();
    const sl::Vec3 hero = Player->transform().position();
    coin.setPosition(sl::math::moveTowards(coin.position(), hero, kCoinPullSpeed * sl::Time::fixedDeltaTime()));
    const sl::Vec3 left = coin.position() - hero;
    if (glm::dot(left, left) < 1e-10f) other.gameObject().setActive(false);
}

sl::Routine StackManager::collect() {
    if (animator2) {
        animator2->setBool("collect", false);
        animator2->setBool("collect", true);
    }
    co_await sl::wait(1.0f);
    if (animator2) animator2->setBool("collect", false);
}

}  // namespace game
