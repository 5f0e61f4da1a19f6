#pragma once
// The device plug-in: key-values in the player preferences, the saved-game slot through the
// platform's saved-games client. Waits run as tasks polled once per frame.
//
// A save refuses to overlap another (isSaveInProgress). Should the platform never answer, the
// save is released after kSaveTimeoutSeconds of real time; each save carries a generation number
// and an answer that arrives for a released save is dropped, so it cannot commit old bytes over a
// newer save nor end the newer save's turn.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/task/CancellationTokenSource.h"
#include "icloud/ICloud.h"

namespace vexa {

class Cloud_Android : public ICloud {
 public:
  static constexpr const char* google_fileName = "cloudData";
  // The shared budget of the open and the read of GetData, and the budget of the listing.
  static constexpr float kWaitLimitSeconds = 10.f;
  static constexpr int kSaveTimeoutSeconds = 60;

  Cloud_Android();
  ~Cloud_Android() override;

  void Initialize() override;
  void Synchronize() override {}
  [[nodiscard]] std::string GetString(const std::string& key) override;
  void SetString(const std::string& key, const std::string& value) override;
  [[nodiscard]] float GetFloat(const std::string& key) override;
  void SetFloat(const std::string& key, float value) override;
  [[nodiscard]] int32_t GetInt(const std::string& key) override;
  void SetInt(const std::string& key, int32_t value) override;
  [[nodiscard]] eng::Task<std::optional<Bytes>> GetData() override;
  [[nodiscard]] eng::Task<bool> SaveData(Bytes data,
                                         std::shared_ptr<const CloudMetadata> metadata = nullptr) override;

  void Log(const std::string& message);

  [[nodiscard]] bool isSaveInProgress() const { return state_->isSaveInProgress; }

 private:
  // Shared with the platform's callbacks, which may outlive the plug-in.
  struct SaveState {
    bool isSaveInProgress = false;
    uint64_t generation = 0;  // of the save in progress (or of the last one)
    eng::CancellationTokenSource watchdog;
  };

  static void Release(SaveState& s);
  static eng::Task<> Watchdog(std::shared_ptr<SaveState> state, uint64_t generation,
                              eng::CancellationToken token);

  std::shared_ptr<SaveState> state_;
};

}  // namespace vexa
