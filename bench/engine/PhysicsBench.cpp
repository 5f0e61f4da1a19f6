// 2D physics through the engine against the same world built directly in Box2D, in one run:
// 500 dynamic circles falling through 2,000 static boxes and settling, 1,000 steps, with no
// contact listener and with one on every dynamic body. Counters: the raw Box2D time, the ratio
// (goal <= 1.1 without listener) and the heap allocations per step once warm (the last half).
// Then 1,000 ray casts through the same field: nanoseconds and allocations per ray.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/FrameBaseline.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Contacts2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"

namespace {

// Builds one scene twice, in plain Box2D and through the engine, and compares time and end
// positions. Field and Spawn are the shared source of both layouts, so a change there reaches both
// worlds. The remaining physical settings are written out in RawWorld, while EngineWorld mostly
// relies on engine defaults, so the two have to be kept matching by hand. Settle steps both worlds
// in each iteration and counts the bodies that ended apart; Raycasts uses the engine world only.
constexpr int kStatics = 2000;
constexpr int kBodies = 500;
constexpr int kSteps = 1000;
constexpr float kDt = 0.02f;
constexpr float kRadius = 0.25f;

// Centre and half extents. The engine's collider takes full sizes, so EngineWorld doubles hx and
// hy.
struct StaticBox {
  float x, y, hx, hy;
};

// Pegs in a staggered grid, a floor and two walls: 2,000 boxes in all.
std::vector<StaticBox> Field() {
  std::vector<StaticBox> out;
  out.push_back({-76.f, 20.f, 1.f, 30.f});
  out.push_back({76.f, 20.f, 1.f, 30.f});
  // Floor boxes are 1.5 apart but 1.52 wide, so neighbours overlap by 0.02 and leave no gap
  // between them.
  for (int i = 0; i < 98; ++i)
    out.push_back({-75.f + 1.5f * static_cast<float>(i) + 0.75f, -1.f, 0.76f, 0.5f});
  // The walls and floor make 100 boxes, so the pegs fill 19 rows of 100. Both loops test the size,
  // so the total stops exactly at kStatics even if the last row is cut short.
  for (int row = 0; out.size() < static_cast<size_t>(kStatics); ++row) {
    for (int col = 0; col < 100 && out.size() < static_cast<size_t>(kStatics); ++col) {
      // Odd rows shift by half the 1.5 spacing, which puts their pegs under the gaps of the row
      // above.
      const float x = -74.f + 1.5f * static_cast<float>(col) + (row % 2 ? 0.75f : 0.f);
      out.push_back({x, 1.5f + 2.f * static_cast<float>(row), 0.15f, 0.15f});
    }
  }
  return out;
}

eng::Vector2 Spawn(int i) {
  // Ten rows of 50, with odd rows moved by 0.3. Body 0 starts at (-50, 42) and body 499 at (48.3,
  // 52.8). The spacing of 2 by 1.2 is wider than a circle's 0.5 diameter, so none touch at the
  // start, and all begin above the top pegs at 37.5.
  return {-50.f + 2.f * static_cast<float>(i % 50) + 0.3f * static_cast<float>(i / 50 % 2),
          42.f + 1.2f * static_cast<float>(i / 50)};
}

// The callbacks only bump a counter, so what the listener run adds is the delivery of contacts
// rather than work done in the handler.
class Listener final : public eng::Behaviour {
 public:
  int contacts = 0;

 protected:
  void OnHitBegin(const eng::Hit2D&) override { ++contacts; }
  void OnHitStay(const eng::Hit2D&) override { ++contacts; }
  void OnHitEnd(const eng::Hit2D&) override { ++contacts; }
};

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// --- raw Box2D ---
struct RawWorld {
  // EngineWorld sets no gravity, so this value has to equal the engine's own or the two worlds
  // drift apart.
  b2World world{b2Vec2(0.f, -9.81f)};
  std::vector<b2Body*> bodies;
  RawWorld() {
    b2BodyDef gd;
    // A default b2BodyDef is static, and this one body carries all the boxes as fixtures.
    b2Body* ground = world.CreateBody(&gd);
    for (const StaticBox& s : Field()) {
      // The corners in the order the engine hands them over (its checked hull).
      const b2Vec2 corners[4] = {{s.x - s.hx, s.y - s.hy},
                                 {s.x + s.hx, s.y - s.hy},
                                 {s.x + s.hx, s.y + s.hy},
                                 {s.x - s.hx, s.y + s.hy}};
      b2PolygonShape box;
      box.Set(corners, 4);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0.4f;
      // Box2D clones the shape here, so the local box may go out of scope.
      ground->CreateFixture(&fd);
    }
    for (int i = 0; i < kBodies; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      const eng::Vector2 p = Spawn(i);
      bd.position.Set(p.x, p.y);
      // Damping here and friction on the fixtures are spelled out, while EngineWorld leaves them
      // at the engine's defaults.
      bd.angularDamping = 0.05f;
      b2Body* b = world.CreateBody(&bd);
      b2CircleShape c;
      c.m_radius = kRadius;
      b2FixtureDef fd;
      fd.shape = &c;
      fd.friction = 0.4f;
      b->CreateFixture(&fd);
      // Mass 1 with the inertia of the shape, as the engine sets it, so both worlds move alike.
      b2MassData area;
      c.ComputeMass(&area, 1.f);
      const float centred = area.I - area.mass * b2Dot(area.center, area.center);
      b2MassData md;
      md.mass = 1.f;
      md.center = (1.f / area.mass) * (area.mass * area.center);
      md.I = centred * (1.f / area.mass) + 1.f * b2Dot(md.center, md.center);
      b->SetMassData(&md);
      bodies.push_back(b);
    }
  }
};

// --- the same through the engine ---
struct EngineWorld {
  eng::World world;
  std::vector<eng::Ref<eng::Rigidbody2D>> bodies;
  explicit EngineWorld(bool listener) {
    for (const StaticBox& s : Field()) {
      auto o = world.CreateObject("Static");
      o->transform()->SetPosition({s.x, s.y, 0.f});
      o->AddComponent<eng::BoxCollider2D>(eng::BoxCollider2D::Def{.size = {2.f * s.hx, 2.f * s.hy}});
    }
    for (int i = 0; i < kBodies; ++i) {
      auto o = world.CreateObject("Body");
      const eng::Vector2 p = Spawn(i);
      o->transform()->SetPosition({p.x, p.y, 0.f});
      bodies.push_back(o->AddComponent<eng::Rigidbody2D>());
      o->AddComponent<eng::CircleCollider2D>(eng::CircleCollider2D::Def{.radius = kRadius});
      if (listener) o->AddComponent<Listener>();
    }
  }
};

void Settle(benchmark::State& state) {
  const bool listener = state.range(0) != 0;
  const double baseline = bench::EmptyFrameAllocations(kDt);
  double raw = 0.0;
  double engine = 0.0;
  double allocsPerStep = 0.0;
  int diverged = 0;  // bodies whose end pose differs between the two worlds
  for (auto _ : state) {
    // Both worlds are new in each iteration, since a settled one cannot be reused, and their
    // construction stays outside the clock readings.
    RawWorld r;
    auto t0 = std::chrono::steady_clock::now();
    // 8 velocity and 3 position iterations per step.
    for (int i = 0; i < kSteps; ++i) r.world.Step(kDt, 8, 3);
    auto t1 = std::chrono::steady_clock::now();
    raw += Seconds(t0, t1);

    EngineWorld e(listener);
    t0 = std::chrono::steady_clock::now();
    long warmAllocs = 0;
    for (int i = 0; i < kSteps; ++i) {
      // Taken before step 500 runs, so the difference covers steps 500 to 999, matching the kSteps
      // / 2 divisor.
      if (i == kSteps / 2) warmAllocs = bench::AllocationCount();
      e.world.Frame(kDt);
    }
    t1 = std::chrono::steady_clock::now();
    allocsPerStep += static_cast<double>(bench::AllocationCount() - warmAllocs) / (kSteps / 2);
    engine += Seconds(t0, t1);
    // The framework's reported time is the engine run alone; the raw run shows up only in the
    // counters.
    state.SetIterationTime(Seconds(t0, t1));
    for (int i = 0; i < kBodies; ++i) {
      const b2Vec2 p = r.bodies[static_cast<size_t>(i)]->GetPosition();
      const eng::Vector2 q = e.bodies[static_cast<size_t>(i)]->position();
      // The comparison is exact, so even a rounding difference in x or y counts. Rotation is not
      // compared.
      if (p.x != q.x || p.y != q.y) ++diverged;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["raw_ms"] = raw / n * 1e3;
  state.counters["engine_ms"] = engine / n * 1e3;
  state.counters["ratio"] = engine / raw;
  // The allocations of an empty world's frame are taken off, leaving what the physics scene adds.
  state.counters["physics_allocs/step(warm)"] = allocsPerStep / n - baseline;
  state.counters["diverged"] = diverged / n;
}
BENCHMARK(Settle)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("listener")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void Raycasts(benchmark::State& state) {
  EngineWorld e(false);
  // 200 frames are 4 simulated seconds, so the rays meet a scene already in motion.
  for (int i = 0; i < 200; ++i) e.world.Frame(kDt);
  constexpr int kRays = 1000;
  std::vector<eng::Vector2> dirs;
  for (int i = 0; i < kRays; ++i) {
    // The step is about 2π / 1000, so the rays sweep one full turn. Taking -|sin| - 0.1 keeps y
    // between -0.1 and -1.1, so each ray points down into the field: ray 0 is (1, -0.1).
    const float a = static_cast<float>(i) * 0.00628f;
    dirs.push_back({std::cos(a), -std::abs(std::sin(a)) - 0.1f});
  }
  int hits = 0;
  (void)eng::Physics2D::Raycast({0.f, 45.f}, dirs[0], 100.f);  // warm
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < kRays; ++i) {
      const eng::Vector2 origin{-60.f + 0.12f * static_cast<float>(i), 45.f};
      hits += eng::Physics2D::Raycast(origin, dirs[static_cast<size_t>(i)], 100.f) ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(hits);
  // One iteration casts kRays rays. The flag scales that by the iteration count and the inversion
  // turns the rate into seconds per ray.
  state.counters["per_ray"] =
      benchmark::Counter(static_cast<double>(kRays),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs/ray"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / kRays, benchmark::Counter::kAvgIterations);
}
BENCHMARK(Raycasts)->Unit(benchmark::kMicrosecond);

}  // namespace
