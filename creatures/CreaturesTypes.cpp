/*
 * Ties the creature component classes to fixed text names in the registry passed in.
 */
#include "creatures/CreaturesTypes.h"

#include "creatures/DesertWormMediumController.h"
#include "creatures/EntityBossSmallPartController.h"
#include "creatures/EntityBullet.h"
#include "creatures/EntityController.h"
#include "creatures/FieldOfView.h"
#include "creatures/TestNewMovement.h"
#include "creatures/WaspNestController.h"
#include "creatures/WaspNestUniqueID.h"
#include "creatures/WaspQueenPartController.h"
#include "creatures/WormBossController.h"
#include "creatures/WormBossLevelController.h"
#include "engine/content/ComponentTypes.h"

namespace game {

// The names are plain strings independent of the class names: a class can be renamed freely while
// its string stays, but a changed string no longer matches files that use the old one. A further
// component needs its header included and a line here before files can name it.
void RegisterCreaturesComponentTypes(eng::ComponentTypes& types) {
  types.Register<EntityController>("EntityController");
  types.Register<FieldOfView>("FieldOfView");
  types.Register<EntityBossSmallPartController>("EntityBossSmallPartController");
  types.Register<WaspQueenPartController>("WaspQueenPartController");
  types.Register<DesertWormMediumController>("DesertWormMediumController");
  types.Register<EntityBullet>("EntityBullet");
  types.Register<TestNewMovement>("TestNewMovement");
  types.Register<WaspNestController>("WaspNestController");
  types.Register<WaspNestUniqueID>("WaspNestUniqueID");
  types.Register<WormBossController>("WormBossController");
  types.Register<WormBossLevelController>("WormBossLevelController");
}

}  // namespace game
