#include "engine/physics/Physics.h"

#include <array>
#include <cmath>

#include "engine/core/Exceptions.h"

namespace eng {
namespace {

constexpr Vector3 kDefaultGravity{0.f, -9.81f, 0.f};

struct Settings {
  Vector3 gravity = kDefaultGravity;
  // Bit j of masks[i]: layers i and j collide.
  std::array<uint32_t, 32> masks = [] {
    std::array<uint32_t, 32> m{};
    m.fill(~0u);
    return m;
  }();
};

Settings& S() {
  static Settings s;
  return s;
}

bool InRange(int layer) { return layer >= 0 && layer <= 31; }

}  // namespace

Vector3 Physics::gravity() { return S().gravity; }

void Physics::SetGravity(Vector3 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z))
    throw ArgumentError("Gravity must be finite.", "gravity");
  S().gravity = gravity;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!InRange(layer1) || !InRange(layer2))
    throw ArgumentError("Layers must be in the range 0 to 31.", InRange(layer1) ? "layer2" : "layer1");
  auto& m = S().masks;
  if (ignore) {
    m[layer1] &= ~(1u << layer2);
    m[layer2] &= ~(1u << layer1);
  } else {
    m[layer1] |= 1u << layer2;
    m[layer2] |= 1u << layer1;
  }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!InRange(layer1) || !InRange(layer2)) return false;
  return (S().masks[layer1] & (1u << layer2)) == 0;
}

void Physics::ResetSettings() { S() = Settings{}; }

}  // namespace eng
