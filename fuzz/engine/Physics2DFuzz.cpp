// A random small 2D world: bodies and colliders of every kind with arbitrary values (NaN,
// infinities, zero and negative sizes, huge numbers), changes between and inside steps, and
// queries. Every input must end without a simulation assertion and without NaN in any pose;
// refusals are eng errors.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/RelativeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"

namespace {

// Reads the fuzz bytes front to back, each value taking the next ones, so the order of reads
// decides what an input means. Past the end Byte gives 0, which lets a half-read operation finish;
// Float then gives NaN, as 0 picks its first case.
class Input {
 public:
  Input(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  [[nodiscard]] bool done() const { return i_ >= n_; }
  uint8_t Byte() { return i_ < n_ ? d_[i_++] : 0; }
  // Mostly small values, sometimes the awkward ones.
  float Float() {
    const uint8_t k = Byte();
    switch (k % 16) {
      case 0:
        return std::nanf("");
      case 1:
        return INFINITY;
      case 2:
        return -1e30f;
      case 3:
        return 0.f;
      case 4: {
        float f;
        uint32_t u = static_cast<uint32_t>(Byte()) | static_cast<uint32_t>(Byte()) << 8 |
                     static_cast<uint32_t>(Byte()) << 16 | static_cast<uint32_t>(Byte()) << 24;
        // Any bit pattern can come out here, including denormals and NaNs; memcpy copies the bits
        // without breaking the aliasing rules.
        std::memcpy(&f, &u, 4);
        return f;
      }
      default:
        // Eleven of the sixteen kinds land here. The result runs from -8 (byte 0) through 0 (byte
        // 128) to 7.9375 (byte 255) in steps of 1/16.
        return (static_cast<float>(Byte()) - 128.f) / 16.f;
    }
  }
  // Braces evaluate left to right, so x takes its bytes before y.
  eng::Vector2 Vec() { return {Float(), Float()}; }

 private:
  const uint8_t* d_;
  size_t n_;
  size_t i_ = 0;
};

// Only engine exceptions count as refusals; any other type escapes and ends the run. After a
// refusal the rest of the operation is skipped, but the bytes it has read stay consumed.
template <class F>
void Try(F&& f) {
  try {
    f();
  } catch (const eng::Exception&) {
  }
}

void CheckFinite(const std::vector<eng::Ref<eng::Rigidbody2D>>& bodies) {
  for (const auto& b : bodies) {
    // Destroyed bodies remain in the list as empty Refs, and inactive or disabled ones are not
    // checked.
    if (!b || !b->isActiveAndEnabled()) continue;
    const eng::Vector2 p = b->position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(b->rotation())) std::abort();
  }
}

}  // namespace

// Turns the input into a list of operations: one byte chooses the operation modulo 20 and the
// following bytes are its operands. Byte 47, for example, gives 7 and sets the velocities of a
// picked body.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static eng::LogCapture quiet;
  Input in(data, size);
  // Declared before the Ref lists, so these are destroyed first and the world after them.
  eng::World world;
  std::vector<eng::Ref<eng::SceneObject>> objects;
  std::vector<eng::Ref<eng::Rigidbody2D>> bodies;
  std::vector<eng::Ref<eng::Collider2D>> colliders;
  // Takes a byte only when the list has entries; byte 7 with three entries gives index 1. The
  // result can be null, for an empty list or a dead Ref, so callers test it before using it.
  auto pick = [&](auto& list) -> decltype(list.front().get()) {
    if (list.empty()) return nullptr;
    return list[in.Byte() % list.size()].get();
  };
  int ops = 0;
  // The cap bounds the time one input can take, and the end of the data is tested only between
  // operations.
  while (!in.done() && ops++ < 200) {
    const uint8_t op = in.Byte();
    Try([&] {
      switch (op % 20) {
        case 0: {
          auto o = world.CreateObject("O");
          // The parent is picked before the new object joins the list, so an object cannot be
          // chosen as its own parent.
          eng::SceneObject* parent = pick(objects);
          if (parent && (in.Byte() & 1)) o->transform()->SetParent(parent->transform(), in.Byte() & 1);
          o->transform()->SetPosition({in.Float(), in.Float(), 0.f});
          objects.push_back(o);
          break;
        }
        case 1:
          if (auto* o = pick(objects)) {
            eng::Rigidbody2D::Def d;
            d.bodyType = static_cast<eng::RigidbodyType2D>(in.Byte() % 3);
            d.mass = in.Float();
            d.gravityScale = in.Float();
            d.linearDrag = in.Float();
            d.angularDrag = in.Float();
            d.constraints = static_cast<eng::RigidbodyConstraints2D>(in.Byte() % 8);
            d.collisionDetectionMode = static_cast<eng::CollisionDetectionMode2D>(in.Byte() % 2);
            bodies.push_back(o->AddComponent<eng::Rigidbody2D>(d));
          }
          break;
        case 2:
          if (auto* o = pick(objects))
            colliders.push_back(o->AddComponent<eng::BoxCollider2D>(eng::BoxCollider2D::Def{
                .offset = in.Vec(), .size = in.Vec(), .isTrigger = (in.Byte() & 1) != 0}));
          break;
        case 3:
          if (auto* o = pick(objects))
            colliders.push_back(o->AddComponent<eng::CircleCollider2D>(eng::CircleCollider2D::Def{
                .offset = in.Vec(), .radius = in.Float(), .isTrigger = (in.Byte() & 1) != 0}));
          break;
        case 4:
          if (auto* o = pick(objects))
            colliders.push_back(o->AddComponent<eng::CapsuleCollider2D>(eng::CapsuleCollider2D::Def{
                .size = in.Vec(), .direction = static_cast<eng::CapsuleDirection2D>(in.Byte() % 2)}));
          break;
        case 5:
        case 6:
          if (auto* o = pick(objects)) {
            // Between 0 and 13 points, so empty and too short outlines occur as well as full ones.
            std::vector<eng::Vector2> pts(in.Byte() % 14);
            for (auto& p : pts) p = in.Vec();
            if (op % 20 == 5) {
              colliders.push_back(
                  o->AddComponent<eng::PolygonCollider2D>(eng::PolygonCollider2D::Def{.points = pts}));
            } else {
              colliders.push_back(
                  o->AddComponent<eng::EdgeCollider2D>(eng::EdgeCollider2D::Def{.points = pts}));
            }
          }
          break;
        case 7:
          if (auto* b = pick(bodies)) {
            b->SetVelocity(in.Vec());
            b->SetAngularVelocity(in.Float());
          }
          break;
        case 8:
          if (auto* b = pick(bodies)) b->AddForce(in.Vec(), static_cast<eng::ForceMode2D>(in.Byte() % 2));
          break;
        case 9:
          if (auto* b = pick(bodies)) {
            b->SetBodyType(static_cast<eng::RigidbodyType2D>(in.Byte() % 3));
            b->SetMass(in.Float());
            b->SetSimulated(in.Byte() & 1);
          }
          break;
        case 10:
          if (auto* o = pick(objects)) {
            o->transform()->SetLocalScale({in.Float(), in.Float(), 1.f});
            o->transform()->SetLocalEulerAngles({in.Float(), in.Float(), in.Float()});
          }
          break;
        case 11:
          if (auto* o = pick(objects)) o->SetActive(in.Byte() & 1);
          break;
        case 12:
          if (auto* c = pick(colliders)) {
            c->SetEnabled(in.Byte() & 1);
            c->SetIsTrigger(in.Byte() & 1);
            c->SetOffset(in.Vec());
          }
          break;
        case 13:
          if (auto* o = pick(objects)) {
            if (in.Byte() & 1) {
              // Both ways of destroying are tried. The lists are not pruned, so later operations
              // can still pick the entry.
              eng::Object::DestroyImmediate(o);
            } else {
              eng::Object::Destroy(o);
            }
          }
          break;
        case 14:
          if (auto* o = pick(objects)) {
            // May be null or a body on the same object; the joint is given it either way.
            eng::Rigidbody2D* other = pick(bodies);
            if (in.Byte() & 1) {
              o->AddComponent<eng::HingeJoint2D>(eng::HingeJoint2D::Def{.connectedBody = other,
                                                                        .anchor = in.Vec(),
                                                                        .useLimits = true,
                                                                        .limits = {in.Float(), in.Float()}});
            } else {
              o->AddComponent<eng::RelativeJoint2D>(eng::RelativeJoint2D::Def{
                  .connectedBody = other, .maxForce = in.Float(), .correctionScale = in.Float()});
            }
          }
          break;
        case 15:
          eng::Physics2D::IgnoreLayerCollision(in.Byte() % 32, in.Byte() % 32, in.Byte() & 1);
          if (auto* o = pick(objects)) o->SetLayer(in.Byte() % 32);
          break;
        case 16: {
          // Read once into locals so that both ray casts get the same ray. The two query settings
          // change after the casts and so affect later queries only.
          const eng::Vector2 origin = in.Vec();
          const eng::Vector2 dir = in.Vec();
          const float dist = in.Float();
          (void)eng::Physics2D::Raycast(origin, dir, dist);
          (void)eng::Physics2D::RaycastAll(origin, dir, dist);
          eng::Physics2D::SetQueriesStartInColliders(in.Byte() & 1);
          eng::Physics2D::SetQueriesHitTriggers(in.Byte() & 1);
          break;
        }
        case 17: {
          const eng::Vector2 origin = in.Vec();
          (void)eng::Physics2D::BoxCast(origin, in.Vec(), in.Float(), in.Vec(), in.Float());
          (void)eng::Physics2D::CircleCast(origin, in.Float(), in.Vec(), in.Float());
          break;
        }
        case 18: {
          // Five slots can be fewer than the colliders hit, so full buffers are exercised too.
          std::array<eng::Ref<eng::Collider2D>, 5> buffer;
          (void)eng::Physics2D::OverlapBox(in.Vec(), in.Vec(), in.Float(), buffer);
          (void)eng::Physics2D::OverlapCircle(in.Vec(), in.Float(), buffer);
          (void)eng::Physics2D::OverlapPoint(in.Vec(), buffer);
          break;
        }
        default:
          // Runs one to four frames: byte 0 gives one, byte 7 gives 7 % 4 = 3 and so four.
          for (int i = in.Byte() % 4; i >= 0; --i) world.Frame(0.02f);
          CheckFinite(bodies);
          break;
      }
    });
  }
  // Operations after the last stepping one get a frame here. It runs outside Try, so an engine
  // exception from this step is a failure, not a refusal.
  world.Frame(0.02f);
  CheckFinite(bodies);
  return 0;
}
