// The 3D physics: one physics step of 200 moving bodies (spheres, boxes and capsules, half with
// a contact listener) over a floor of 1,000 static boxes, every body touching it. Counters:
// microseconds per step and the heap allocations per warm step beyond an empty world's frame
// (goal 0). Then ray casts and sphere overlaps through the same field: nanoseconds and
// allocations per query.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/FrameBaseline.h"
#include "bench/support/WarmMeasure.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contacts3D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace {

constexpr int kSide = 40;  // the floor: kSide × 25 boxes
constexpr int kBodies = 200;
constexpr float kDt = 0.02f;

class Listener : public eng::Behaviour {
 public:
  int hits = 0;

 protected:
  void OnHitStay3D(const eng::Hit3D&) override { ++hits; }
};

struct Field {
  eng::World world;
  std::vector<eng::Ref<eng::Rigidbody>> bodies;

  Field() {
    for (int i = 0; i < kSide; ++i) {
      for (int j = 0; j < 25; ++j) {
        auto o = world.CreateObject("Floor");
        o->transform()->SetPosition({static_cast<float>(i), 0.f, static_cast<float>(j)});
        o->AddComponent<eng::BoxCollider>(eng::BoxCollider::Def{.size = {1.f, 0.5f, 1.f}});
      }
    }
    for (int i = 0; i < kBodies; ++i) {
      auto o = world.CreateObject("Body");
      o->transform()->SetPosition({static_cast<float>(i % kSide), 0.5f, static_cast<float>(i / kSide) * 4.f});
      auto body = o->AddComponent<eng::Rigidbody>(eng::Rigidbody::Def{.useGravity = false});
      // Slow drifts along x: they stay over the floor for the whole run.
      body->SetVelocity({(i % 2 ? 0.05f : -0.05f), 0.f, 0.f});
      body->SetAngularVelocity({0.f, 10.f, 0.f});
      switch (i % 3) {
        case 0:
          o->AddComponent<eng::SphereCollider>(eng::SphereCollider::Def{.radius = 0.4f});
          break;
        case 1:
          o->AddComponent<eng::BoxCollider>(eng::BoxCollider::Def{.size = {0.6f, 0.6f, 0.6f}});
          break;
        default:
          o->AddComponent<eng::CapsuleCollider>(eng::CapsuleCollider::Def{.radius = 0.3f, .height = 1.2f});
      }
      if (i % 2 == 0) o->AddComponent<Listener>();
      bodies.push_back(body);
    }
  }
};

void Step3D(benchmark::State& state) {
  const double baseline = bench::EmptyFrameAllocations(kDt);
  Field f;
  for (int i = 0; i < 50; ++i) f.world.Frame(kDt);  // warm: every pair found, every list grown
  const long before = bench::AllocationCount();
  for (auto _ : state) f.world.Frame(kDt);
  const double n = static_cast<double>(state.iterations());
  state.counters["physics_allocs/step(warm)"] =
      static_cast<double>(bench::AllocationCount() - before) / n - baseline;
  state.SetItemsProcessed(state.iterations());  // items: steps
}
BENCHMARK(Step3D)->Unit(benchmark::kMicrosecond);

void Raycasts3D(benchmark::State& state) {
  Field f;
  for (int i = 0; i < 10; ++i) f.world.Frame(kDt);
  eng::RaycastHit hit;
  int i = 0;
  bench::MeasureWithoutAllocations(state, [&] {
    const float x = static_cast<float>(i++ % kSide);
    benchmark::DoNotOptimize(eng::Physics::Raycast({x, 5.f, 3.f}, {0.1f, -1.f, 0.05f}, hit, 20.f));
  });
  state.SetItemsProcessed(state.iterations());  // items: rays
}
BENCHMARK(Raycasts3D);

void OverlapSphere3D(benchmark::State& state) {
  Field f;
  for (int i = 0; i < 10; ++i) f.world.Frame(kDt);
  std::vector<eng::Ref<eng::Collider>> found;
  found.reserve(64);
  int i = 0;
  bench::MeasureWithoutAllocations(state, [&] {
    const float x = static_cast<float>(i++ % kSide);
    benchmark::DoNotOptimize(eng::Physics::OverlapSphere({x, 0.5f, 4.f}, 1.5f, found));
  });
  state.SetItemsProcessed(state.iterations());  // items: queries
}
BENCHMARK(OverlapSphere3D);

}  // namespace
