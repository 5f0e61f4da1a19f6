#pragma once
// Test helpers: a journal of steps ("A.Tick@2": who, which step, in which frame) and a
// component that writes every step it gets into it.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Time.h"

namespace eng::test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

inline void Note(const std::string& who, const char* step) {
  Journal().push_back(who + "." + step + "@" + std::to_string(Time::frameCount()));
}

// Entries of the journal that start with `who`.
inline std::vector<std::string> JournalOf(const std::string& who) {
  std::vector<std::string> out;
  for (const auto& e : Journal()) {
    if (e.rfind(who + ".", 0) == 0) out.push_back(e);
  }
  return out;
}

class Recorder : public Behaviour {
 public:
  std::string label = "R";
  ENG_STORED(Recorder, Behaviour, label)

 protected:
  void OnCreated() override { Note(label, "OnCreated"); }
  void OnActivated() override { Note(label, "OnActivated"); }
  void OnStarted() override { Note(label, "OnStarted"); }
  void Tick() override { Note(label, "Tick"); }
  void PhysicsTick() override { Note(label, "PhysicsTick"); }
  void LateTick() override { Note(label, "LateTick"); }
  void OnDeactivated() override { Note(label, "OnDeactivated"); }
  void OnDestroyed() override { Note(label, "OnDestroyed"); }
  void OnAppPause(bool paused) override { Note(label, paused ? "OnAppPause(true)" : "OnAppPause(false)"); }
  void OnAppQuit() override { Note(label, "OnAppQuit"); }
};

}  // namespace eng::test
