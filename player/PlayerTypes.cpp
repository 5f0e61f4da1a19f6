/*
 * Registers the ship folder's types with the engine in two separate steps. One describes Weapons
 * and Weapon to the meta registry and takes no arguments; the other fills the component table the
 * caller passes in, pairing a name with a class so that scene and template files can refer to
 * components by name. A component named in such a file needs its line here.
 */
#include "player/PlayerTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/meta/Registration.h"
#include "player/ASPriority.h"
#include "player/AnimationHelper.h"
#include "player/AutoShootTargetController.h"
#include "player/BubbleController.h"
#include "player/Cannon.h"
#include "player/Duze.h"
#include "player/EntityTransformController.h"
#include "player/GrabController.h"
#include "player/GrabReleaseController.h"
#include "player/HUDButton.h"
#include "player/Manipulatable.h"
#include "player/ShootController.h"
#include "player/ShootTapController.h"
#include "player/TransformOnContactController.h"
#include "player/Ufo_Laser.h"
#include "player/Weapon.h"
#include "player/WeaponController.h"
#include "player/WeaponImageHelper.h"
#include "player/WeaponOnOffController.h"
#include "player/WeaponTakeOffController.h"
#include "player/WeaponTakeOnController.h"

namespace game {

// These two are described as types only and get no component name, so they are absent from the
// table below.
void RegisterPlayerTypes() { eng::meta::Register<Weapons, Weapon>(); }

// Each string is written out by hand and matches its class name. It is the name the files use, so
// renaming a class must leave its string alone or existing files stop resolving.
void RegisterPlayerComponentTypes(eng::ComponentTypes& types) {
  types.Register<Duze>("Duze");
  types.Register<WeaponController>("WeaponController");
  types.Register<WeaponOnOffController>("WeaponOnOffController");
  types.Register<Manipulatable>("Manipulatable");
  types.Register<GrabController>("GrabController");
  types.Register<ShootController>("ShootController");
  types.Register<EntityTransformController>("EntityTransformController");
  types.Register<GrabReleaseController>("GrabReleaseController");
  types.Register<WeaponImageHelper>("WeaponImageHelper");
  types.Register<HUDButton>("HUDButton");
  types.Register<WeaponTakeOffController>("WeaponTakeOffController");
  types.Register<WeaponTakeOnController>("WeaponTakeOnController");
  types.Register<ShootTapController>("ShootTapController");
  types.Register<Ufo_Laser>("Ufo_Laser");
  types.Register<Cannon>("Cannon");
  types.Register<AutoShootTargetController>("AutoShootTargetController");
  types.Register<ASPriority>("ASPriority");
  types.Register<AnimationHelper>("AnimationHelper");
  types.Register<TransformOnContactController>("TransformOnContactController");
  types.Register<BubbleController>("BubbleController");
}

}  // namespace game
