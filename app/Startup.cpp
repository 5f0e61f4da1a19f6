/*
 * Fills the table of start-up methods and ties it to the world's start-up stages. The table is
 * built first and then installed; installing registers the described types at once, while the
 * hooks it adds run later, when the world reaches their stages. Table entries run through two
 * hooks, one on each side of the first scene, and a few engine-level methods are hooked directly
 * beside them.
 */
#include "app/Startup.h"

#include <climits>

#include "android_package/AndroidInputChecker.h"
#include "android_package/AndroidSettings.h"
#include "buildconfig/BuildConfigLoader.h"
#include "byteserializer/ByteSerializerRegistration2.h"
#include "catalog-extension/CatalogAtlasLoader.h"
#include "core/RoutineHandler.h"
#include "editorfilereference/EditorFileReference.h"
#include "engine/meta/Registration.h"
#include "engine/scene/World.h"
#include "game/GameCoreTypes.h"
#include "game/RTInvoker.h"
#include "game/Settings.h"
#include "icloud/Cloud.h"
#include "loadinghandler/GameManager.h"
#include "player/PlayerTypes.h"
#include "screens/ScreensTypes.h"
#include "storagemanager/StorageManager.h"
#include "storagemanager/StorageTypes.h"
#include "uitools/SharedEventSystem.h"
#include "vjson/VJsonTypes.h"
#include "world/VibrationManager.h"

namespace duze {

void BuildStartupTable(vexa::StartupTable& table) {
  using A = vexa::RuntimeInitializeMethodAttribute;
  // The only entry that runs before the first scene; the others are all after-load entries.
  table.Add("ByteSerializerRegistration2::_RegisterAsSerializer", A(A::BeforeSceneLoad, -10000),
            &vexa::ByteSerializerRegistration2::_RegisterAsSerializer);
  // INT_MIN is the lowest order an int can hold, while the other after-load entries share order 0,
  // so this number alone sets the routine handler apart from them.
  table.Add("RoutineHandler::Initialize", A(A::AfterSceneLoad, INT_MIN), &vexa::RoutineHandler::Initialize);
  table.Add("StorageManager::Init", A(A::AfterSceneLoad, 0), &vexa::StorageManager::Init);
  table.Add("GameManager::Init", A(A::AfterSceneLoad, 0), &vexa::GameManager::Init);
  table.Add("AndroidInputProxy::InitializePlugin", A(A::AfterSceneLoad, 0),
            &vexa::AndroidInputProxy::InitializePlugin);
  table.Add("SharedEventSystem::Initilize", A(A::AfterSceneLoad, 0), &vexa::SharedEventSystem::Initilize);
  table.Add("Cloud::Init", A(A::AfterSceneLoad, 0), &vexa::Cloud::Init);
  table.Add("Settings::OnCreated", A(A::AfterSceneLoad, 0), &game::Settings::OnCreated);
}

void RegisterTypes() {
  eng::meta::RegisterEngineTypes();
  vexa::RegisterVJsonTypes();
  vexa::RegisterStorageManagerTypes();
  vexa::RegisterEditorFileReferenceTypes();
  game::RegisterGameCoreTypes();
  game::RegisterScreensTypes();
  game::RegisterPlayerTypes();
}

void InstallStartup(eng::World& world, const vexa::StartupTable& table) {
  // Runs during installation, not as a hook, so the types are known before even the Earliest
  // stage.
  RegisterTypes();
  // Engine-level hooks beside the table.
  world.AddStartupHook(eng::StartupStage::Earliest, &vexa::BuildConfigLoader::EditorInit);
  world.AddStartupHook(eng::StartupStage::BeforeFirstScene, &vexa::CatalogAtlasLoader::Init);
  world.AddStartupHook(eng::StartupStage::BeforeFirstScene, &game::VibrationManager::Initialize);
  // Keeps only a pointer, so the table must outlive the start-up stages and must be set before
  // they run; main holds it in the same block in which it boots and plays the world.
  game::RTInvoker::table = &table;
  world.AddStartupHook(eng::StartupStage::BeforeFirstScene, &game::RTInvoker::OnBSL);
  world.AddStartupHook(eng::StartupStage::AfterFirstScene, &game::RTInvoker::OnASL);
  world.AddStartupHook(eng::StartupStage::AfterFirstScene,
                       &vexa::Android::AndroidBuildInformationDataLogger::OnStarted);
}

}  // namespace duze
