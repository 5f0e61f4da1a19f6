/*
 * Forwards both start-up hooks to the shared table, each with its own load type.
 */
#include "game/RTInvoker.h"

#include "engine/core/Exceptions.h"

namespace game {

namespace {
void Run(int32_t loadType) {
  // A hook that fires before the table is set fails loudly rather than skipping the start-up
  // entries.
  if (!RTInvoker::table) throw eng::InvalidOperation("The start-up table was not handed to RTInvoker.");
  RTInvoker::table->Run(loadType);
}
}  // namespace

void RTInvoker::OnBSL() { Run(vexa::RuntimeInitializeMethodAttribute::BeforeSceneLoad); }

void RTInvoker::OnASL() { Run(vexa::RuntimeInitializeMethodAttribute::AfterSceneLoad); }

}  // namespace game
