/*
 * Ties each game class's C++ type to the component registry, through one explicit call per class.
 * The includes supply the types and the calls enter them, so a new class needs both its header and
 * its line. A missing header stops the build, but a missing line still compiles and shows up only
 * when something asks for the class by name. Fields and operations are not described here; each
 * class lists its own in its SL_REGISTER block.
 */
#include "game/GameComponents.h"

#include "ads/AdButton.h"
#include "ads/BannerClearance.h"
#include "ads/bannerreklam.h"
#include "ads/gecisreklami.h"
#include "ads/odullureklam.h"
#include "combat/Door.h"
#include "combat/Finishdoor.h"
#include "combat/Objectpool.h"
#include "combat/Rotator.h"
#include "combat/WheelController.h"
#include "combat/area.h"
#include "combat/bombbullettrigger.h"
#include "combat/breakable.h"
#include "combat/bullettrigger.h"
#include "combat/collisionenter.h"
#include "combat/destroyblood.h"
#include "combat/electricbutton.h"
#include "combat/enemybullettrigger.h"
#include "combat/enemycollisionenter.h"
#include "combat/lasertrigger.h"
#include "combat/playersbullet.h"
#include "combat/playerscollisionenter.h"
#include "combat/spawnbullet.h"
#include "combat/specialenemybullettrigger.h"
#include "enemies/FieldOfViewenemy.h"
#include "enemies/FieldOfViewspecialenemy.h"
#include "enemies/NavigationBaker.h"
#include "enemies/enemy.h"
#include "enemies/specialenemy.h"
#include "flow/FixedObjects.h"
#include "flow/LevelManager.h"
#include "flow/LevelProgressbar.h"
#include "flow/SahneLeveli.h"
#include "flow/Score.h"
#include "flow/SpriteAtlasScript.h"
#include "flow/characterselectscreen.h"
#include "flow/GoalLine.h"
#include "flow/levelpanelscore.h"
#include "flow/levels.h"
#include "flow/menu.h"
#include "flow/nextlevel.h"
#include "localisation/TextLocalizer.h"
#include "player/BombButton.h"
#include "player/CameraController.h"
#include "player/HeroSilhouette.h"
#include "player/FieldOfView.h"
#include "player/Markers.h"
#include "player/PickupObject.h"
#include "player/Players.h"
#include "player/StackManager.h"
#include "player/StackTrigger.h"
#include "player/curve.h"
#include "player/movement.h"
#include "progression/CharacterManager.h"
#include "levelbuild/CombineMesh.h"
#include "levelbuild/HeroStart.h"
#include "levelbuild/LevelGenerator.h"
#include "levelbuild/wall.h"
#include "progression/buttoncontrol.h"
#include "progression/guns.h"
#include "platform/scene/Registry.h"

namespace game {

// Runs straight through with no conditions, so a call enters the whole list whatever the level or
// platform. Each class appears once; search the list before adding a line, since the groups do not
// follow the order of the includes.
void registerGameComponents() {
    using sl::registerComponent;
    // Grouped by folder; a template can name a class only once it is listed here.
    registerComponent<FixedObjects>();
    registerComponent<GoalLine>();
    registerComponent<LevelManager>();
    registerComponent<LevelProgressbar>();
    registerComponent<SahneLeveli>();
    registerComponent<Score>();
    registerComponent<SpriteAtlasScript>();
    registerComponent<characterselectscreen>();
    registerComponent<levelpanelscore>();
    registerComponent<levels>();
    registerComponent<menu>();
    // What a template may set on the exit, and the operations Next and WriteFile, come from the
    // SL_REGISTER block in flow/nextlevel.cpp. A new field is added there and this line stays as
    // it is.
    registerComponent<nextlevel>();
    registerComponent<CameraController>();
    registerComponent<HeroSilhouette>();
    registerComponent<FieldOfView>();
    // Shootpoint, fovcollider and Floor have no include named after them. The rule is one line per
    // class, not per header, so a class added to an existing header still needs its own.
    registerComponent<Shootpoint>();
    registerComponent<fovcollider>();
    registerComponent<Floor>();
    registerComponent<PickupObject>();
    registerComponent<StackManager>();
    registerComponent<StackTrigger>();
    registerComponent<movement>();
    registerComponent<Players>();
    registerComponent<BombButton>();
    registerComponent<curve>();
    // FieldOfView, FieldOfViewenemy and FieldOfViewspecialenemy are separate types with separate
    // lines; registering one does not cover the others.
    registerComponent<FieldOfViewenemy>();
    registerComponent<FieldOfViewspecialenemy>();
    registerComponent<NavigationBaker>();
    registerComponent<enemy>();
    registerComponent<specialenemy>();
    registerComponent<Objectpool>();
    registerComponent<area>();
    registerComponent<bombbullettrigger>();
    registerComponent<bullettrigger>();
    registerComponent<collisionenter>();
    registerComponent<destroyblood>();
    registerComponent<enemybullettrigger>();
    registerComponent<enemycollisionenter>();
    registerComponent<lasertrigger>();
    registerComponent<playersbullet>();
    registerComponent<playerscollisionenter>();
    registerComponent<spawnbullet>();
    registerComponent<specialenemybullettrigger>();
    registerComponent<Door>();
    registerComponent<Finishdoor>();
    registerComponent<Rotator>();
    registerComponent<WheelController>();
    registerComponent<breakable>();
    registerComponent<electricbutton>();
    registerComponent<CharacterManager>();
    registerComponent<buttoncontrol>();
    registerComponent<guns>();
    registerComponent<TextLocalizer>();
    // Another class with no include of its own name, so it is easily missed when lines are checked
    // against the headers.
    registerComponent<TextLocalizerSendinfo>();
    registerComponent<AdButton>();
    registerComponent<BannerClearance>();
    registerComponent<bannerreklam>();
    registerComponent<gecisreklami>();
    registerComponent<odullureklam>();
    registerComponent<CombineMesh>();
    // Its SL_REGISTER sits in levelbuild/CombineMesh.cpp next to CombineMesh's. Both blocks are
    // empty, so neither class offers a field of its own to set, yet each needs its line to be
    // found by name.
    registerComponent<EditorModeLevelManager>();
    registerComponent<HeroStart>();
    registerComponent<LevelGenerator>();
    registerComponent<wall>();
}

}  // namespace game
