/*
 * Turns physics contact callbacks into text that a test can compare. The hit and overlap handlers
 * append to one list through Add, and a test drains it with Take between steps. The begin handlers
 * can also run a callback, which lets a test act from inside the contact step.
 */
#pragma once
// Shared pieces of the 2D physics tests: a component that writes down every contact step.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Contacts2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/TestWorld.h"

namespace physics_test {

// Entries read "<Step> <other object>", e.g. "HitBegin Ground".
class Recorder : public eng::Behaviour {
 public:
  std::vector<std::string> events;
  // When off, stay steps leave no entry, so the list does not grow with every frame of contact.
  bool withStays = true;
  // Set by the begin step only; stay and end leave it alone.
  eng::Hit2D lastHit;
  std::function<void(const eng::Hit2D&)> onHitBegin;
  std::function<void(const eng::Overlap2D&)> onOverlapBegin;

  std::vector<std::string> Take() { return std::exchange(events, {}); }

 protected:
  void OnHitBegin(const eng::Hit2D& h) override {
    lastHit = h;
    Add("HitBegin", h);
    // Runs after the entry and lastHit are stored, so the callback can already read both.
    if (onHitBegin) onHitBegin(h);
  }
  void OnHitStay(const eng::Hit2D& h) override {
    if (withStays) Add("HitStay", h);
  }
  void OnHitEnd(const eng::Hit2D& h) override { Add("HitEnd", h); }
  void OnOverlapBegin(const eng::Overlap2D& o) override {
    Add("OverlapBegin", o);
    if (onOverlapBegin) onOverlapBegin(o);
  }
  void OnOverlapStay(const eng::Overlap2D& o) override {
    if (withStays) Add("OverlapStay", o);
  }
  void OnOverlapEnd(const eng::Overlap2D& o) override { Add("OverlapEnd", o); }

 private:
  void Add(const char* step, const eng::Overlap2D& o) {
    events.push_back(std::string(step) + " " +
                     (o.sceneObject ? o.sceneObject->name() : std::string("<gone>")));
  }
};

using Events = std::vector<std::string>;

}  // namespace physics_test
