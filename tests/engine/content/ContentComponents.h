/*
 * Each component lists its stored fields in ENG_STORED together with its base class, and Waypoint,
 * a plain record, describes its fields through DescribeType. Members left out of these lists are
 * runtime state. RegisterContentTestTypes then ties the classes to the type names used in content
 * texts, and has to run before such a text is loaded.
 */
#pragma once
// Components with a stored field of every kind a content file holds, shared by the content
// tests, the scene-file fuzz target and the loading benchmark.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ComponentTypes.h"
#include "engine/content/HandleType.h"
#include "engine/math/Color.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/routine/Invokable.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace eng::test {

enum class Mood : int32_t { Calm = 0, Angry = 1, Sleepy = 2 };
ENG_ENUM(Mood, "Tests.Mood", Calm, Angry, Sleepy)

// A nested record with a handle inside.
struct Waypoint {
  Vector2 at;
  float wait = 0.f;
  Ref<Transform> marker;

  static void DescribeType(meta::Describer<Waypoint>& d) {
    d.Name("Tests.Waypoint")
        .Field("at", &Waypoint::at)
        .Field("wait", &Waypoint::wait)
        .Field("marker", &Waypoint::marker);
  }
};

class Marker : public Behaviour {
 public:
  std::string note;
  // Not in the stored list: it counts the calls of Poke at run time.
  int pokes = 0;
  ENG_STORED(Marker, Behaviour, note)
  ENG_INVOKABLE(Marker, Behaviour, Poke)
  void Poke() { ++pokes; }
};

class Turret : public Behaviour {
 public:
  int32_t ammo = 10;
  float range = 5.f;
  double spin = 0.0;
  bool armed = true;
  std::string label = "turret";
  char16_t glyph = u'T';
  // Holds 0 to 255; a content file that gives 256 is refused as out of range.
  uint8_t level = 1;
  int64_t serial = 0;
  Mood mood = Mood::Calm;
  Vector3 aim;
  Quaternion tilt = Quaternion::identity;
  Color tint{1.f, 1.f, 1.f, 1.f};
  Rect area;
  LayerMask mask;
  std::vector<int32_t> counts;
  std::vector<std::string> names;
  std::optional<int32_t> limit;
  Waypoint home;
  std::vector<Waypoint> route;
  std::vector<Ref<SceneObject>> targets;
  Ref<Turret> partner;
  Ref<Marker> marker;
  Ref<SceneObject> shot;  // a template
  // Field names in content files must match these exactly, so "Range" is refused for range. A new
  // stored member has to be added here.
  ENG_STORED(Turret, Behaviour, ammo, range, spin, armed, label, glyph, level, serial, mood, aim, tilt, tint,
             area, mask, counts, names, limit, home, route, targets, partner, marker, shot)

  int fired = 0;  // runtime only
};

// Lists just its own field and names Turret as the base.
class BigTurret : public Turret {
 public:
  int32_t barrels = 2;
  ENG_STORED(BigTurret, Turret, barrels)
};

// A small component of three plain fields (the benchmark's).
class Mover : public Behaviour {
 public:
  float speed = 1.f;
  Vector3 direction;
  int32_t lane = 0;
  ENG_STORED(Mover, Behaviour, speed, direction, lane)
};

// The strings are the values of "type" in content files; a name not registered is refused as an
// unknown component type.
inline void RegisterContentTestTypes(ComponentTypes& types) {
  types.Register<Marker>("Marker");
  types.Register<Turret>("Turret");
  types.Register<BigTurret>("BigTurret");
  types.Register<Mover>("Mover");
}

}  // namespace eng::test
