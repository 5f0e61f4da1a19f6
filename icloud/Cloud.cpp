/*
 * Sends the cloud-save calls to a single plug-in object held in one slot. The slot is filled the
 * first time a plug-in is needed, unless one was installed beforehand. The asynchronous calls wrap
 * the plug-in's task in a coroutine.
 */
#include "icloud/Cloud.h"

#include "engine/platform/Application.h"
#include "icloud/Cloud_Android.h"
#include "icloud/Cloud_Editor.h"

namespace vexa {

namespace {
std::unique_ptr<ICloud>& Plugin() {
  static std::unique_ptr<ICloud> plugin;
  return plugin;
}

// Finishes once the plug-in's task does; with Cloud_Android that is when the save has been started
// or refused, not when it is committed.
eng::Task<> DropResult(eng::Task<bool> save) { (void)co_await save; }

eng::Task<std::optional<Cloud::Bytes>> PassOn(eng::Task<std::optional<Cloud::Bytes>> get) {
  co_return co_await get;
}
}  // namespace

ICloud& Cloud::plugin() {
  // Must stay a reference: the assignments below fill the shared slot through it.
  auto& p = Plugin();
  if (!p) {
    if (eng::Application::isEditor()) {
      p = std::make_unique<Cloud_Editor>();
    } else {
      p = std::make_unique<Cloud_Android>();
    }
  }
  return *p;
}

// Destroys the former plug-in, so a reference obtained earlier from plugin() must not be used
// afterwards.
void Cloud::ResetPlugin(std::unique_ptr<ICloud> plugin) { Plugin() = std::move(plugin); }

void Cloud::Init() {
  Initialize();
  Synchronize();
}

void Cloud::Initialize() { plugin().Initialize(); }
void Cloud::Synchronize() { plugin().Synchronize(); }
void Cloud::SetString(const std::string& key, const std::string& value) { plugin().SetString(key, value); }
std::string Cloud::GetString(const std::string& key) { return plugin().GetString(key); }
void Cloud::SetFloat(const std::string& key, float value) { plugin().SetFloat(key, value); }
float Cloud::GetFloat(const std::string& key) { return plugin().GetFloat(key); }
void Cloud::SetInt(const std::string& key, int32_t value) { plugin().SetInt(key, value); }
int32_t Cloud::GetInt(const std::string& key) { return plugin().GetInt(key); }

eng::Task<> Cloud::SaveData(Bytes data, std::shared_ptr<const CloudMetadata> metadata) {
  return DropResult(plugin().SaveData(std::move(data), std::move(metadata)));
}

eng::Task<std::optional<Cloud::Bytes>> Cloud::GetData() { return PassOn(plugin().GetData()); }

}  // namespace vexa
