/*
 * Runs the 2D ray, shape-cast and overlap queries through Box2D and turns fixtures back into
 * colliders. A query checks its arguments, syncs the current scene, lets Box2D's tree offer
 * candidate fixtures and then applies the layer and trigger filter with an exact test. A collider
 * may own several fixtures, so results are reduced to one entry per collider, with creation order
 * breaking ties. Boxes and circles too small to build fall back to the ray or point query.
 * Settings are forwarded to the current scene, which also owns the ignored pairs.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsScene2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/Shapes2D.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace {

Collider2D* FixtureCollider(const b2Fixture* f) {
  // Reads the collider pointer kept in the fixture's user data. It may be null, which Passes turns
  // down, so call Passes before using the result.
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

constexpr float kAnyFinite = std::numeric_limits<float>::max();

// Distances may be infinite ("unlimited"), never NaN.
void RequireNumber(float v, const char* name) {
  if (v != v) throw ArgumentError(std::string("The value of '") + name + "' must be a number.", name);
}
void RequireFinite(Vector2 v, const char* name) { detail::RequireInRange(v, name, kAnyFinite); }
void RequireFinite(float v, const char* name) { detail::RequireInRange(v, name, kAnyFinite); }

bool Passes(const PhysicsScene2D& scene, const Collider2D* c, int32_t mask) {
  if (!c) return false;
  if (c->isTrigger() && !scene.queriesHitTriggers) return false;
  const int layer = c->sceneObject()->layer();
  // The unsigned cast and 1u keep layer 31 well defined, since its bit is the sign bit of the
  // mask.
  return (static_cast<uint32_t>(mask) & (1u << layer)) != 0;
}

RaycastHit2D HitOf(Collider2D* c, Vector2 point, Vector2 normal, float distance, float length) {
  RaycastHit2D h;
  h.collider = Ref<Collider2D>(c);
  h.rigidbody = c->attachedRigidbody();
  h.sceneObject = Ref<SceneObject>(c->sceneObject());
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  // The share of the whole cast: a hit at 2.5 m on a 10 m cast gives 0.25. The length test avoids
  // dividing by zero.
  h.fraction = length > 0.f ? distance / length : 0.f;
  return h;
}

// A cast's direction and length, or false for a cast of nothing.
struct Cast {
  Vector2 dir;
  float length = 0.f;
};
bool PrepareCast(Vector2 origin, Vector2 direction, float distance, Cast& out) {
  RequireFinite(origin, "origin");
  RequireFinite(direction, "direction");
  RequireNumber(distance, "distance");
  // Doubles keep the squares from overflowing. For (3e20, 4e20) the sum is 2.5e41, beyond a float,
  // yet the length comes out as 5e20 and the direction as (0.6, 0.8).
  const double len = std::sqrt(static_cast<double>(direction.x) * direction.x +
                               static_cast<double>(direction.y) * direction.y);
  // Written as negated comparisons so that a NaN would also end up as a cast of nothing.
  if (!(len > 1e-12) || !(distance > 0.f)) return false;
  out.dir = {static_cast<float>(direction.x / len), static_cast<float>(direction.y / len)};
  out.length = std::min(distance, Physics2D::kUnlimited);
  return true;
}

// Collects the colliders whose fixtures a test accepts; sorted by creation order, each once.
template <class Test>
std::vector<Collider2D*>& Collect(PhysicsScene2D& scene, const b2AABB& box, int32_t mask, Test test) {
  // The buffer is reused to save allocations. The returned reference holds only until the next
  // call with the same Test type on this thread, so callers must use or copy it at once.
  thread_local std::vector<Collider2D*> found;
  found.clear();
  struct Query final : b2QueryCallback {
    PhysicsScene2D* scene = nullptr;
    int32_t mask = 0;
    Test* test = nullptr;
    std::vector<Collider2D*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = FixtureCollider(f);
      // A collider with several matching fixtures is pushed once for each; the duplicates go after
      // the query.
      if (Passes(*scene, c, mask) && (*test)(f)) out->push_back(c);
      // True tells Box2D to go on with the search, so no candidate is missed.
      return true;
    }
  } q;
  q.scene = &scene;
  q.mask = mask;
  q.test = &test;
  q.out = &found;
  scene.simulation()->QueryAABB(&q, box);
  // Sorting brings the repeats of a collider together, which std::unique needs because it drops
  // only equal neighbours.
  std::sort(found.begin(), found.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->creationOrder() < b->creationOrder(); });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

b2AABB PointBox(Vector2 p) {
  b2AABB box;
  // A margin of 0.1 mm on each side gives the tree query some area. It only gathers candidates;
  // Contains decides with the exact point.
  box.lowerBound.Set(p.x - 1e-4f, p.y - 1e-4f);
  box.upperBound.Set(p.x + 1e-4f, p.y + 1e-4f);
  return box;
}

bool Contains(const b2Fixture* f, Vector2 p) {
  // Edges and chains have no inside, so a point is never held by them, even when it lies on the
  // line.
  return f->GetType() != b2Shape::e_edge && f->GetType() != b2Shape::e_chain &&
         f->TestPoint(b2Vec2(p.x, p.y));
}

// The colliders (not edges) that hold the origin, for casts that start inside.
Collider2D* FirstContaining(PhysicsScene2D& scene, Vector2 origin, int32_t mask) {
  auto& inside =
      Collect(scene, PointBox(origin), mask, [origin](const b2Fixture* f) { return Contains(f, origin); });
  // Collect sorts by creation order, so the front is the earliest created of the colliders holding
  // the origin.
  return inside.empty() ? nullptr : inside.front();
}

bool Better(float fraction, const Collider2D* c, float bestFraction, const Collider2D* best) {
  // The first candidate is taken whatever its fraction. The tie rule keeps the winner independent
  // of the order in which Box2D reports fixtures.
  return !best || fraction < bestFraction ||
         (fraction == bestFraction && c->creationOrder() < best->creationOrder());
}

int Fill(const std::vector<Collider2D*>& found, std::span<Ref<Collider2D>> results) {
  // Extra colliders are dropped without notice: five found with room for three writes the three
  // created first and returns 3. Slots past the count keep their old contents.
  const size_t n = std::min(found.size(), results.size());
  for (size_t i = 0; i < n; ++i) results[i] = Ref<Collider2D>(found[i]);
  return static_cast<int>(n);
}

// The cast shape as a simulation shape: a box or a circle at the origin frame.
struct CastShape {
  b2PolygonShape box;
  b2CircleShape circle;
  // Points at box or circle inside this same object, so a copy would still refer to the original.
  // Pass it by reference.
  const b2Shape* shape = nullptr;
  b2Transform xf;
};

bool MakeBox(Vector2 size, float angle, Vector2 origin, CastShape& out) {
  // False here, or from SafeConvex below, means no usable polygon; the callers then query with a
  // ray or a point instead.
  if (!(size.x > 0.f) || !(size.y > 0.f)) return false;
  // Corners lie around the origin: a size of (2, 1) gives x of -1 and 1 and y of -0.5 and 0.5.
  // Position and angle go into xf, so the shape itself stays unrotated.
  const Vector2 corners[4] = {{-size.x * 0.5f, -size.y * 0.5f},
                              {size.x * 0.5f, -size.y * 0.5f},
                              {size.x * 0.5f, size.y * 0.5f},
                              {-size.x * 0.5f, size.y * 0.5f}};
  Vector2 hull[4];
  int m = 0;
  if (!detail::SafeConvex(corners, 4, hull, m)) return false;
  b2Vec2 v[4];
  for (int i = 0; i < m; ++i) v[i].Set(hull[i].x, hull[i].y);
  out.box.Set(v, m);
  out.shape = &out.box;
  out.xf.Set(b2Vec2(origin.x, origin.y), angle * Mathf::Deg2Rad);
  return true;
}

bool MakeCircle(float radius, Vector2 origin, CastShape& out) {
  // Refuses negative radii and those below the smallest supported one; callers then fall back to a
  // ray or a point.
  if (!(radius >= detail::kMinRadius)) return false;
  out.circle.m_radius = radius;
  out.circle.m_p.SetZero();
  out.shape = &out.circle;
  out.xf.Set(b2Vec2(origin.x, origin.y), 0.f);
  return true;
}

bool OverlapsShape(const b2Fixture* f, const CastShape& cast) {
  const b2Transform& xf = f->GetBody()->GetTransform();
  // A chain has one child per segment, and b2TestOverlap compares a single child at a time, so
  // each has to be tried.
  for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
    if (b2TestOverlap(f->GetShape(), i, cast.shape, 0, xf, cast.xf)) return true;
  }
  return false;
}

int OverlapShape(const CastShape& shape, std::span<Ref<Collider2D>> results, int32_t mask) {
  PhysicsScene2D& scene = PhysicsScene2D::Current();
  // Sync must come before the tree query, or the query would see shapes and poses from before the
  // latest changes.
  scene.Sync();
  b2AABB box;
  shape.shape->ComputeAABB(&box, shape.xf, 0);
  return Fill(Collect(scene, box, mask, [&shape](const b2Fixture* f) { return OverlapsShape(f, shape); }),
              results);
}

RaycastHit2D ShapeCast(PhysicsScene2D& scene, const CastShape& cast, Vector2 origin, const Cast& c,
                       int32_t mask) {
  // The cast does not rotate, so the box around its start and end covers the whole path. A circle
  // of radius 0.5 moved 10 m along x from 0 spans -0.5 to 10.5.
  b2AABB start;
  cast.shape->ComputeAABB(&start, cast.xf, 0);
  b2Transform endXf = cast.xf;
  endXf.p += c.length * b2Vec2(c.dir.x, c.dir.y);
  b2AABB end;
  cast.shape->ComputeAABB(&end, endXf, 0);
  b2AABB swept;
  swept.Combine(start, end);
  Collider2D* best = nullptr;
  // Above the largest valid fraction of 1, so it cannot pass for a real hit.
  float bestFraction = 2.f;
  Vector2 bestPoint, bestNormal;
  const bool startInside = scene.queriesStartInColliders;
  struct Query final : b2QueryCallback {
    std::vector<b2Fixture*> fixtures;
    bool ReportFixture(b2Fixture* f) override {
      fixtures.push_back(f);
      return true;
    }
  };
  // Kept per thread to reuse its storage, hence the clear before each query. Fixtures are gathered
  // first and tested after the tree query has ended.
  thread_local Query q;
  q.fixtures.clear();
  scene.simulation()->QueryAABB(&q, swept);
  b2DistanceProxy castProxy;
  castProxy.Set(cast.shape, 0);
  for (b2Fixture* f : q.fixtures) {
    Collider2D* col = FixtureCollider(f);
    if (!Passes(scene, col, mask)) continue;
    const bool edge = f->GetType() == b2Shape::e_edge || f->GetType() == b2Shape::e_chain;
    if (OverlapsShape(f, cast)) {
      // A shape already touching at the start counts as a hit at fraction 0, facing back along the
      // cast. Solid colliders need queriesStartInColliders for that; edges count regardless, as
      // they have no inside to start in.
      if ((startInside || edge) && Better(0.f, col, bestFraction, best)) {
        best = col;
        bestFraction = 0.f;
        bestPoint = origin;
        bestNormal = {-c.dir.x, -c.dir.y};
      }
      // Moves on even when the overlap was not reported, so a collider's overlapping fixture is
      // never cast against.
      continue;
    }
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2ShapeCastInput in;
      // The fixture is proxy A and stands still, while the cast shape is proxy B and carries the
      // whole translation. Lambda is therefore the fraction of the cast length travelled at
      // contact.
      in.proxyA.Set(f->GetShape(), i);
      in.proxyB = castProxy;
      in.transformA = xf;
      in.transformB = cast.xf;
      in.translationB = c.length * b2Vec2(c.dir.x, c.dir.y);
      b2ShapeCastOutput out;
      if (!b2ShapeCast(&out, &in)) continue;
      if (!(out.lambda >= 0.f && out.lambda <= 1.f) || !Better(out.lambda, col, bestFraction, best)) continue;
      b2Vec2 n = out.normal;
      // Makes the normal face against the motion: for a cast along (1, 0), a normal of (1, 0) has
      // a dot product of 1 and becomes (-1, 0).
      if (b2Dot(n, b2Vec2(c.dir.x, c.dir.y)) > 0.f) n = -n;
      best = col;
      bestFraction = out.lambda;
      bestPoint = {out.point.x, out.point.y};
      bestNormal = {n.x, n.y};
    }
  }
  if (!best) return {};
  // Turns the fraction back into metres: 0.25 of a 20 m cast is a distance of 5.
  return HitOf(best, bestPoint, bestNormal, bestFraction * c.length, c.length);
}

}  // namespace

// ---------------------------------------------------------------- settings

Vector2 Physics2D::gravity() { return PhysicsScene2D::Current().gravity(); }
void Physics2D::SetGravity(Vector2 g) { PhysicsScene2D::Current().SetGravity(g); }
bool Physics2D::queriesHitTriggers() { return PhysicsScene2D::Current().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { PhysicsScene2D::Current().queriesHitTriggers = hit; }
bool Physics2D::queriesStartInColliders() { return PhysicsScene2D::Current().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool report) {
  PhysicsScene2D::Current().queriesStartInColliders = report;
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsScene2D::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  return PhysicsScene2D::Current().GetIgnoreLayerCollision(layer1, layer2);
}

void Physics2D::IgnoreCollision(const Ref<Collider2D>& collider1, const Ref<Collider2D>& collider2,
                                bool ignore) {
  // Changing a pair needs two live colliders, so an absent one raises an error naming the
  // argument. The getter below answers false instead.
  if (!collider1) throw ArgumentNull("collider1");
  if (!collider2) throw ArgumentNull("collider2");
  PhysicsScene2D::Current().IgnorePair(*collider1, *collider2, ignore);
}

bool Physics2D::GetIgnoreCollision(const Ref<Collider2D>& collider1, const Ref<Collider2D>& collider2) {
  if (!collider1 || !collider2) return false;
  return PhysicsScene2D::Current().PairIgnored(*collider1, *collider2);
}

// ---------------------------------------------------------------- rays

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) {
  Cast c;
  if (!PrepareCast(origin, direction, distance, c)) return {};
  PhysicsScene2D& scene = PhysicsScene2D::Current();
  scene.Sync();
  // Box2D's ray cast gives no hit on a solid shape that holds its start, so these colliders are
  // looked up first. Nothing can be nearer than distance 0, hence the early return.
  if (scene.queriesStartInColliders) {
    if (Collider2D* in = FirstContaining(scene, origin, layerMask))
      return HitOf(in, origin, {-c.dir.x, -c.dir.y}, 0.f, c.length);
  }
  struct Nearest final : b2RayCastCallback {
    PhysicsScene2D* scene = nullptr;
    int32_t mask = 0;
    Collider2D* best = nullptr;
    float fraction = 2.f;
    b2Vec2 point, normal;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
      Collider2D* col = FixtureCollider(f);
      // A result of -1 makes Box2D skip this fixture and keep the ray at its present length, so
      // filtered colliders do not block those behind them.
      if (!Passes(*scene, col, mask)) return -1.f;
      if (Better(fr, col, fraction, best)) {
        best = col;
        fraction = fr;
        point = p;
        normal = n;
      }
      // Clips the ray to this hit, so Box2D can leave out anything farther away.
      return fr;
    }
  } cb;
  cb.scene = &scene;
  cb.mask = layerMask;
  const b2Vec2 p1(origin.x, origin.y);
  const b2Vec2 p2 = p1 + c.length * b2Vec2(c.dir.x, c.dir.y);
  // Box2D's ray needs a length above zero, and adding a short cast to a large coordinate can round
  // away: in floats, 1000000 + 0.01 is still 1000000. Such a ray is skipped and reports nothing.
  if ((p2 - p1).LengthSquared() > 0.f) scene.simulation()->RayCast(&cb, p1, p2);
  if (!cb.best) return {};
  return HitOf(cb.best, {cb.point.x, cb.point.y}, {cb.normal.x, cb.normal.y}, cb.fraction * c.length,
               c.length);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int32_t layerMask) {
  std::vector<RaycastHit2D> hits;
  Cast c;
  if (!PrepareCast(origin, direction, distance, c)) return hits;
  PhysicsScene2D& scene = PhysicsScene2D::Current();
  scene.Sync();
  struct Entry {
    Collider2D* collider;
    float fraction;
    Vector2 point, normal;
  };
  std::vector<Entry> entries;
  // As in Raycast, but every collider holding the origin gets an entry at fraction 0, and the ray
  // still runs on to find the rest.
  if (scene.queriesStartInColliders) {
    for (Collider2D* in : Collect(scene, PointBox(origin), layerMask,
                                  [origin](const b2Fixture* f) { return Contains(f, origin); }))
      entries.push_back({in, 0.f, origin, {-c.dir.x, -c.dir.y}});
  }
  struct All final : b2RayCastCallback {
    PhysicsScene2D* scene = nullptr;
    int32_t mask = 0;
    std::vector<Entry>* out = nullptr;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
      Collider2D* col = FixtureCollider(f);
      if (!Passes(*scene, col, mask)) return -1.f;
      out->push_back({col, fr, {p.x, p.y}, {n.x, n.y}});
      // Returning 1 leaves the ray at full length, so hits behind this one are reported too.
      return 1.f;
    }
  } cb;
  cb.scene = &scene;
  cb.mask = layerMask;
  cb.out = &entries;
  const b2Vec2 p1(origin.x, origin.y);
  const b2Vec2 p2 = p1 + c.length * b2Vec2(c.dir.x, c.dir.y);
  if ((p2 - p1).LengthSquared() > 0.f) scene.simulation()->RayCast(&cb, p1, p2);
  // The order matters twice: it is the order of the result, and it puts the nearest entry of each
  // collider first for the loop below.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.fraction < b.fraction ||
           (a.fraction == b.fraction && a.collider->creationOrder() < b.collider->creationOrder());
  });
  // A collider of several pieces is hit once, at its nearest piece.
  std::vector<const Collider2D*> seen;
  for (const Entry& e : entries) {
    // With pieces of one collider at 0.2 and 0.5, the entry at 0.2 is kept and the later one
    // skipped. A collider holding the origin keeps its entry at 0.
    if (std::find(seen.begin(), seen.end(), e.collider) != seen.end()) continue;
    seen.push_back(e.collider);
    hits.push_back(HitOf(e.collider, e.point, e.normal, e.fraction * c.length, c.length));
  }
  return hits;
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                int32_t layerMask) {
  RequireFinite(size, "size");
  RequireFinite(angle, "angle");
  Cast c;
  if (!PrepareCast(origin, direction, distance, c)) return {};
  CastShape shape;
  // A box without usable area still casts, as a ray from its centre. Raycast prepares the cast
  // anew, so it gets the original arguments.
  if (!MakeBox(size, angle, origin, shape)) return Raycast(origin, direction, distance, layerMask);
  PhysicsScene2D& scene = PhysicsScene2D::Current();
  scene.Sync();
  return ShapeCast(scene, shape, origin, c, layerMask);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   int32_t layerMask) {
  RequireFinite(radius, "radius");
  Cast c;
  if (!PrepareCast(origin, direction, distance, c)) return {};
  CastShape shape;
  // Too small a radius, zero and negative ones included, casts a plain ray from the centre.
  if (!MakeCircle(radius, origin, shape)) return Raycast(origin, direction, distance, layerMask);
  PhysicsScene2D& scene = PhysicsScene2D::Current();
  scene.Sync();
  return ShapeCast(scene, shape, origin, c, layerMask);
}

// ---------------------------------------------------------------- overlaps

int Physics2D::OverlapPoint(Vector2 point, std::span<Ref<Collider2D>> results, int32_t layerMask) {
  RequireFinite(point, "point");
  PhysicsScene2D& scene = PhysicsScene2D::Current();
  scene.Sync();
  return Fill(
      Collect(scene, PointBox(point), layerMask, [point](const b2Fixture* f) { return Contains(f, point); }),
      results);
}

int Physics2D::OverlapCircle(Vector2 point, float radius, std::span<Ref<Collider2D>> results,
                             int32_t layerMask) {
  RequireFinite(point, "point");
  RequireFinite(radius, "radius");
  CastShape shape;
  // With too small a radius only colliders that hold the centre count, so edges are then not
  // found.
  if (!MakeCircle(radius, point, shape)) return OverlapPoint(point, results, layerMask);
  return OverlapShape(shape, results, layerMask);
}

int Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, std::span<Ref<Collider2D>> results,
                          int32_t layerMask) {
  RequireFinite(point, "point");
  RequireFinite(size, "size");
  RequireFinite(angle, "angle");
  CastShape shape;
  // The angle is in degrees and no longer matters once the box has shrunk to a point test.
  if (!MakeBox(size, angle, point, shape)) return OverlapPoint(point, results, layerMask);
  return OverlapShape(shape, results, layerMask);
}

Ref<Collider2D> Physics2D::OverlapPoint(Vector2 point, int32_t layerMask) {
  // One slot is enough: Fill writes in creation order, so it receives the earliest created match.
  // The two overloads below work the same way.
  Ref<Collider2D> one[1];
  return OverlapPoint(point, std::span<Ref<Collider2D>>(one), layerMask) > 0 ? one[0] : Ref<Collider2D>();
}

Ref<Collider2D> Physics2D::OverlapCircle(Vector2 point, float radius, int32_t layerMask) {
  Ref<Collider2D> one[1];
  return OverlapCircle(point, radius, std::span<Ref<Collider2D>>(one), layerMask) > 0 ? one[0]
                                                                                      : Ref<Collider2D>();
}

Ref<Collider2D> Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int32_t layerMask) {
  Ref<Collider2D> one[1];
  return OverlapBox(point, size, angle, std::span<Ref<Collider2D>>(one), layerMask) > 0 ? one[0]
                                                                                        : Ref<Collider2D>();
}

}  // namespace eng
