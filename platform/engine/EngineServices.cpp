/*
 * Fills the engine's registration tables once per process, then hands out the function that builds
 * the interface overlay. Component classes go in first, then the scene services, each as a factory
 * with a number that places it among the others. No service is built here: a factory needs a
 * Scene, and runs only when one is given to it. The overlay builder goes both to the default for
 * later contexts and to the context current at the time of the call.
 */
#include "platform/engine/EngineServices.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/EngineContext.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneService.h"
#include "platform/services/LocalAdsOverlay.h"
#include "platform/ui/BarFill.h"
#include "platform/ui/ScreenAnchor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeshPro.h"
#include "platform/ui/TextMeshProUGUI.h"
#include "platform/ui/UiSystem.h"

namespace sl {

void registerEngineServices() {
    // Set before the work starts, so a call made from within a registration would return at once
    // instead of adding entries twice. The early return also skips the overlay assignment at the
    // end; a context created after the first call gets its builder from the default instead.
    static bool done = false;
    if (done) return;
    done = true;

    registerComponent<Collider>();
    registerComponent<BoxCollider>();
    registerComponent<CapsuleCollider>();
    registerComponent<SphereCollider>();
    registerComponent<MeshCollider>();
    registerComponent<Rigidbody>();
    registerComponent<CharacterController>();
    registerComponent<CharacterJoint>();
    registerComponent<NavMeshAgent>();
    registerComponent<NavMeshSource>();
    registerComponent<Camera>();
    registerComponent<Light>();
    registerComponent<MeshRenderer>();
    registerComponent<LineRenderer>();
    registerComponent<ParticleSystem>();
    registerComponent<Animator>();
    registerComponent<AudioSource>();
    registerComponent<AudioListener>();
    registerComponent<RectTransform>();
    registerComponent<Canvas>();
    registerComponent<EventSystem>();
    registerComponent<Button>();
    registerComponent<Image>();
    registerComponent<Slider>();
    registerComponent<BarFill>();
    registerComponent<ScreenAnchor>();
    registerComponent<Text>();
    registerComponent<TextMeshPro>();
    registerComponent<TextMeshProUGUI>();
    registerComponent<FloatingJoystick>();
    registerComponent<ScrollRect>();
    registerComponent<GridLayoutGroup>();

    // The order sorts the services' hooks within each step of the frame.
    registerSceneService(100, [](Scene& s) { return std::make_unique<PhysicsWorld>(s); });
    // Lower numbers come first, so within one step physics (100) has run its hook before
    // navigation (200). A service that must sit between them takes a number between those two.
    registerSceneService(200, [](Scene& s) { return std::make_unique<NavigationWorld>(s); });
    // Before the interface: the ad card is up in the frame its ad opens.
    registerSceneService(450, [](Scene& s) { return std::make_unique<LocalAdsOverlay>(s); });
    registerSceneService(500, [](Scene& s) { return std::make_unique<UiSystem>(s); });
    // Passed by name, without a lambda, because the factory already takes a Scene& and returns a
    // unique_ptr to SceneService. At 510 its hooks follow the interface's at 500.
    registerSceneService(510, makeTweenRunner);
    registerSceneService(900, makeAudioService);

    // Captures nothing and receives the scene as an argument, so copies can outlive this function
    // and serve whichever scene is drawn. It is copied into the default, not moved, because the
    // assignment below still needs it.
    OverlayBuilder overlay = [](Scene& s, DrawList2D& list) { UiSystem::buildOverlay(s, list); };
    setDefaultOverlayBuilder(overlay);
    // A context installed before registration gets it too.
    EngineContext::current().overlay = overlay;
}

}  // namespace sl
