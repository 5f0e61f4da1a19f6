#pragma once
// A fresh world and job list per test, and a receiver that records every call with its frame.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "callbackmanager/CallbackManager.h"
#include "callbackmanager/ICallbackReceiver.h"
#include "engine/scene/Time.h"
#include "engine/testing/TestWorld.h"

namespace cbtest {

struct Call {
  int id = 0;
  float time = 0.f;
  int frame = 0;
  friend bool operator==(const Call&, const Call&) = default;
};

inline void PrintTo(const Call& c, std::ostream* os) {
  *os << "{" << c.id << ", " << c.time << ", @" << c.frame << "}";
}

class Recorder : public vexa::ICallbackReceiver {
 public:
  void OnCallback(int methodID, float time) override {
    calls.push_back({methodID, time, eng::Time::frameCount()});
    if (onCall) onCall(methodID, time);
  }
  // The values passed, in order.
  [[nodiscard]] std::vector<float> Times() const {
    std::vector<float> out;
    for (const auto& c : calls) out.push_back(c.time);
    return out;
  }
  [[nodiscard]] std::vector<int> Ids() const {
    std::vector<int> out;
    for (const auto& c : calls) out.push_back(c.id);
    return out;
  }
  std::vector<Call> calls;
  std::function<void(int, float)> onCall;
};

class CallbackTest : public ::testing::Test {
 protected:
  // Binary-exact frame times keep the sums exact.
  static constexpr float kQuarter = 0.25f;

  CallbackTest() { vexa::CallbackManager::ResetForTests(); }
  ~CallbackTest() override { vexa::CallbackManager::ResetForTests(); }

  void Frames(int n, float dt = kQuarter) { world.Frames(n, dt); }
  // Frame number the next world frame will have.
  [[nodiscard]] int NextFrame() const { return eng::Time::frameCount() + 1; }

  eng::testing::TestWorld world;
  Recorder receiver;
};

}  // namespace cbtest
