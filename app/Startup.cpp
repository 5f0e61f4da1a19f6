#include "app/Startup.h"

#include <climits>

#include "byteserializer/ByteSerializerRegistration2.h"
#include "core/RoutineHandler.h"
#include "engine/scene/World.h"

namespace duze {

void BuildStartupTable(vexa::StartupTable& table) {
  using A = vexa::RuntimeInitializeMethodAttribute;
  table.Add("ByteSerializerRegistration2::_RegisterAsSerializer", A(A::BeforeSceneLoad, -10000),
            &vexa::ByteSerializerRegistration2::_RegisterAsSerializer);
  table.Add("RoutineHandler::Initialize", A(A::AfterSceneLoad, INT_MIN), &vexa::RoutineHandler::Initialize);
}

void InstallStartup(eng::World& world, const vexa::StartupTable& table) {
  world.AddStartupHook(eng::StartupStage::BeforeFirstScene,
                       [&table] { table.Run(vexa::RuntimeInitializeMethodAttribute::BeforeSceneLoad); });
  world.AddStartupHook(eng::StartupStage::AfterFirstScene,
                       [&table] { table.Run(vexa::RuntimeInitializeMethodAttribute::AfterSceneLoad); });
}

}  // namespace duze
