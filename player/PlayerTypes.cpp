#include "player/PlayerTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/meta/Registration.h"
#include "player/BubbleController.h"
#include "player/Duze.h"
#include "player/EntityTransformController.h"
#include "player/GrabController.h"
#include "player/Manipulatable.h"
#include "player/ShootController.h"
#include "player/TransformOnContactController.h"
#include "player/Weapon.h"
#include "player/WeaponController.h"
#include "player/WeaponOnOffController.h"

namespace game {

void RegisterPlayerTypes() { eng::meta::Register<Weapons, Weapon>(); }

void RegisterPlayerComponentTypes(eng::ComponentTypes& types) {
  types.Register<Duze>("Duze");
  types.Register<WeaponController>("WeaponController");
  types.Register<WeaponOnOffController>("WeaponOnOffController");
  types.Register<Manipulatable>("Manipulatable");
  types.Register<GrabController>("GrabController");
  types.Register<ShootController>("ShootController");
  types.Register<EntityTransformController>("EntityTransformController");
  types.Register<TransformOnContactController>("TransformOnContactController");
  types.Register<BubbleController>("BubbleController");
}

}  // namespace game
