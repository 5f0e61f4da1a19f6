/*
 * Measures distances between convex shapes and casts rays against them. ConvexDistance grows a
 * simplex of support-point differences toward the origin: each round asks both shapes for a new
 * corner, reduces the simplex to the part nearest the origin, and stops when no real progress is
 * left. The weights kept with the corners then turn that nearest point back into one point on each
 * core. Radii stay out of the search and are subtracted at the end. RayCast filters by bounds,
 * settles a start inside the shape through ConvexDistance, and only then solves for the entry
 * point.
 */
#include "engine/physics/Shapes3D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"

namespace eng::detail {

namespace {

// The distance routine works in double: its sub-simplex tests compare small differences of
// large sums, and the result is rounded to float once at the end.
struct D3 {
  double x = 0, y = 0, z = 0;
};
D3 D(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 F(D3 v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }
D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 operator-(D3 a) { return {-a.x, -a.y, -a.z}; }
D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// A simplex corner: the Minkowski point w = pa - pb and the two shape points it came from.
struct Corner {
  D3 w, pa, pb;
};

// The first n corners are in use. Their lambda weights add up to 1, so the same weights that blend
// the w values into the nearest point also blend pa and pb into the matching shape points.
struct Simplex {
  Corner c[4];
  double lambda[4] = {1, 0, 0, 0};
  int n = 0;
};

// Keeps the corners listed in `keep` with their weights.
void Reduce(Simplex& s, std::initializer_list<std::pair<int, double>> keep) {
  // Copied out before writing back, because the kept indices need not be ascending: keeping 0, 3,
  // 1 in place would overwrite slot 1 with corner 3 before corner 1 was read.
  Corner nc[4];
  double nl[4] = {0, 0, 0, 0};
  int m = 0;
  for (const auto& [i, l] : keep) {
    nc[m] = s.c[i];
    nl[m] = l;
    ++m;
  }
  for (int i = 0; i < m; ++i) {
    s.c[i] = nc[i];
    s.lambda[i] = nl[i];
  }
  s.n = m;
}

// Projects the origin onto the segment and clamps it to the ends. With corners (-1,1,0) and
// (3,1,0), t = 4/16 = 0.25, so the weights are 0.75 and 0.25 and the nearest point is (0,1,0). Two
// equal corners give len2 = 0 and keep corner i.
void ClosestOnSegment(Simplex& s, int i, int j) {
  const D3 a = s.c[i].w;
  const D3 ab = s.c[j].w - a;
  const double len2 = Dot(ab, ab);
  const double t = len2 > 0 ? std::clamp(-Dot(a, ab) / len2, 0.0, 1.0) : 0.0;
  if (t <= 0)
    Reduce(s, {{i, 1.0}});
  else if (t >= 1)
    Reduce(s, {{j, 1.0}});
  else
    Reduce(s, {{i, 1 - t}, {j, t}});
}

// Closest point of triangle (i, j, k) to the origin, by its Voronoi regions.
void ClosestOnTriangle(Simplex& s, int i, int j, int k) {
  const D3 a = s.c[i].w, b = s.c[j].w, c = s.c[k].w;
  // The dot products d1 to d6 place the origin relative to each corner along the two edges from a.
  // Corner and edge regions return early and drop the corners that do not contribute; what remains
  // is the face interior, where va, vb and vc, divided by their sum, are the weights of i, j and
  // k.
  const D3 ab = b - a, ac = c - a, ap = -a;
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return Reduce(s, {{i, 1.0}});
  const D3 bp = -b;
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return Reduce(s, {{j, 1.0}});
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    const double v = d1 / (d1 - d3);
    return Reduce(s, {{i, 1 - v}, {j, v}});
  }
  const D3 cp = -c;
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return Reduce(s, {{k, 1.0}});
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    const double w = d2 / (d2 - d6);
    return Reduce(s, {{i, 1 - w}, {k, w}});
  }
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return Reduce(s, {{j, 1 - w}, {k, w}});
  }
  const double sum = va + vb + vc;
  if (!(sum > 0)) return ClosestOnSegment(s, i, j);  // degenerate (flat) triangle
  const double denom = 1.0 / sum;
  const double v = vb * denom, w = vc * denom;
  Reduce(s, {{i, 1 - v - w}, {j, v}, {k, w}});
}

D3 Point(const Simplex& s) {
  D3 p;
  for (int i = 0; i < s.n; ++i) p = p + s.c[i].w * s.lambda[i];
  return p;
}

// Whether the origin lies on the far side of face (i, j, k) from corner `o`.
bool OutsideFace(const Simplex& s, int i, int j, int k, int o) {
  // Only the signs of the two sides are compared, so the winding of the face does not matter. A
  // flat tetrahedron gives sideO = 0 and its face counts as outside, so it is measured instead of
  // being taken to enclose the origin.
  const D3 a = s.c[i].w;
  const D3 n = Cross(s.c[j].w - a, s.c[k].w - a);
  const double side0 = Dot(-a, n);
  const double sideO = Dot(s.c[o].w - a, n);
  return side0 * sideO < 0 || sideO == 0;
}

// Returns false when the origin is inside the tetrahedron (the shapes' cores intersect).
bool ClosestOnTetrahedron(Simplex& s) {
  // Three corners of a face, then the corner opposite it.
  static constexpr int kFaces[4][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
  double best = -1;
  Simplex bestS;
  for (const auto& f : kFaces) {
    if (!OutsideFace(s, f[0], f[1], f[2], f[3])) continue;
    // Each face works on its own copy, since ClosestOnTriangle discards corners that the remaining
    // faces still need.
    Simplex t = s;
    ClosestOnTriangle(t, f[0], f[1], f[2]);
    const D3 p = Point(t);
    const double d = Dot(p, p);
    if (best < 0 || d < best) {
      best = d;
      bestS = t;
    }
  }
  if (best < 0) return false;
  s = bestS;
  return true;
}

// The farthest point of the difference a - b along d is a's farthest point along d minus b's
// farthest point along -d, so the difference shape never has to be built.
Corner SupportCorner(const Shape3D& a, const Shape3D& b, D3 d) {
  const Vector3 df = F(d);
  Corner c;
  c.pa = D(a.Support(df));
  c.pb = D(b.Support(-df));
  c.w = c.pa - c.pb;
  return c;
}

constexpr int kMaxIterations = 64;
// Measured against the squared distance, so the stopping test behaves alike for near and far
// shapes.
constexpr double kRelativeTolerance = 1e-10;

}  // namespace

// NaN fails both comparisons inside InRange and an infinity exceeds a finite limit, so one test
// rejects non-finite and oversized values alike.
void RequireInRange(Vector3 v, const char* name, float limit) {
  if (!InRange(v, limit))
    throw ArgumentError(std::string("The value of '") + name + "' must be finite and in range.", name);
}

void Shape3D::Bounds(Vector3& min, Vector3& max) const {
  Vector3 e{radius, radius, radius};
  Vector3 lo = a, hi = a;
  if (kind == Kind::Capsule) {
    lo = Vector3::Min(a, b);
    hi = Vector3::Max(a, b);
  } else if (kind == Kind::Box) {
    // Extent along each world axis: the box's half sizes projected onto it.
    const float hx = half.x, hy = half.y, hz = half.z;
    // Absolute values make the extent independent of which way an axis points. Half sizes of 1 and
    // 1, turned 45 degrees about z, give 0.707 + 0.707 = 1.414 along x.
    e.x += std::fabs(axes[0].x) * hx + std::fabs(axes[1].x) * hy + std::fabs(axes[2].x) * hz;
    e.y += std::fabs(axes[0].y) * hx + std::fabs(axes[1].y) * hy + std::fabs(axes[2].y) * hz;
    e.z += std::fabs(axes[0].z) * hx + std::fabs(axes[1].z) * hy + std::fabs(axes[2].z) * hz;
  }
  min = lo - e;
  max = hi + e;
}

// Needs no unit direction, because only signs are used. Ties resolve the same way each time: a
// capsule returns a, and a box takes its positive half size.
Vector3 Shape3D::Support(Vector3 d) const {
  switch (kind) {
    case Kind::Sphere:
      return a;
    case Kind::Capsule:
      return Vector3::Dot(d, b - a) > 0.f ? b : a;
    case Kind::Box: {
      Vector3 p = a;
      for (int i = 0; i < 3; ++i) p += axes[i] * (Vector3::Dot(d, axes[i]) >= 0.f ? half[i] : -half[i]);
      return p;
    }
  }
  return a;
}

bool BoundsOverlap(const Shape3D& a, const Shape3D& b) {
  Vector3 amin, amax, bmin, bmax;
  a.Bounds(amin, amax);
  b.Bounds(bmin, bmax);
  // Bounds that merely touch count as overlapping.
  return amin.x <= bmax.x && bmin.x <= amax.x && amin.y <= bmax.y && bmin.y <= amax.y && amin.z <= bmax.z &&
         bmin.z <= amax.z;
}

Shape3D PointShape(Vector3 p, float radius) {
  Shape3D s;
  s.kind = Shape3D::Kind::Sphere;
  // b has to follow a: RayCast sends spheres through RayCapsule, which reads both ends and would
  // otherwise see a segment running to b.
  s.a = s.b = p;
  s.radius = radius;
  return s;
}

Distance3D ConvexDistance(const Shape3D& a, const Shape3D& b) {
  Simplex s;
  s.c[0] = SupportCorner(a, b, D(b.a - a.a));
  s.lambda[0] = 1;
  s.n = 1;
  bool overlapping = false;
  for (int iter = 0; iter < kMaxIterations; ++iter) {
    const D3 v = Point(s);
    const double vv = Dot(v, v);
    // The origin is practically on the simplex, and v is too short to serve as the next search
    // direction.
    if (vv <= 1e-24) {
      overlapping = true;
      break;
    }
    const Corner w = SupportCorner(a, b, -v);
    // No support point gets closer to the origin: v is the distance.
    if (vv - Dot(v, w.w) <= kRelativeTolerance * vv) break;
    // A corner already in the simplex adds nothing and would make it degenerate, so the search
    // ends with the current result.
    bool known = false;
    for (int i = 0; i < s.n; ++i) {
      const D3 d = s.c[i].w - w.w;
      known = known || Dot(d, d) == 0;
    }
    if (known) break;
    s.c[s.n] = w;
    // The weight stays 0 until one of the reductions below assigns it. If the tetrahedron encloses
    // the origin, the earlier weights are left as they were and still add up to 1.
    s.lambda[s.n] = 0;
    ++s.n;
    if (s.n == 2) {
      ClosestOnSegment(s, 0, 1);
    } else if (s.n == 3) {
      ClosestOnTriangle(s, 0, 1, 2);
    } else if (!ClosestOnTetrahedron(s)) {
      overlapping = true;
      break;
    }
    // A step that does not shrink the distance ends the search (rounding at the limit).
    const D3 nv = Point(s);
    if (Dot(nv, nv) >= vv) break;
  }
  D3 pa, pb;
  double total = 0;
  // Dividing by the total removes rounding drift from the weights, keeping the blended points on
  // the cores.
  for (int i = 0; i < s.n; ++i) total += s.lambda[i];
  if (!(total > 0)) total = 1;
  for (int i = 0; i < s.n; ++i) {
    pa = pa + s.c[i].pa * (s.lambda[i] / total);
    pb = pb + s.c[i].pb * (s.lambda[i] / total);
  }
  Distance3D out;
  out.overlapping = overlapping;
  out.pointA = F(pa);
  out.pointB = F(overlapping ? pa : pb);
  const D3 gap = pb - pa;
  out.coreDistance = overlapping ? 0.f : static_cast<float>(std::sqrt(Dot(gap, gap)));
  out.gap = out.coreDistance - a.radius - b.radius;
  return out;
}

namespace {

// Entry of a ray into a sphere; false when it misses or starts inside.
bool RaySphere(D3 c, double r, D3 o, D3 d, double& t) {
  const D3 oc = o - c;
  const double bq = Dot(oc, d);
  const double cq = Dot(oc, oc) - r * r;
  const double h = bq * bq - cq;
  if (h < 0) return false;
  t = -bq - std::sqrt(h);
  return t >= 0;
}

bool RayCapsule(const Shape3D& s, D3 o, D3 d, double& t, D3& normal) {
  const D3 a = D(s.a), b = D(s.b);
  const double r = s.radius;
  const D3 ba = b - a, oa = o - a;
  const double baba = Dot(ba, ba);
  bool found = false;
  if (baba > 0) {
    const double bard = Dot(ba, d), baoa = Dot(ba, oa), rdoa = Dot(d, oa), oaoa = Dot(oa, oa);
    // The side surface is an infinite cylinder whose quadratic is scaled by baba to avoid dividing
    // by the axis length. qa nears 0 when the ray runs along the axis, where only the caps can be
    // hit. y is the hit's position along the axis, also scaled, so values from 0 to baba lie
    // between the ends.
    const double qa = baba - bard * bard;
    const double qb = baba * rdoa - baoa * bard;
    const double qc = baba * oaoa - baoa * baoa - r * r * baba;
    const double h = qb * qb - qa * qc;
    if (qa > 1e-12 && h >= 0) {
      const double tc = (-qb - std::sqrt(h)) / qa;
      const double y = baoa + tc * bard;
      if (tc >= 0 && y > 0 && y < baba) {
        t = tc;
        normal = (oa + d * tc - ba * (y / baba)) * (1.0 / r);
        found = true;
      }
    }
  }
  // Both caps are tried even after a side hit, and the smallest t wins. A sphere has baba = 0 and
  // is handled entirely here.
  for (const D3 cap : {a, b}) {
    double tc = 0;
    if (RaySphere(cap, r, o, d, tc) && (!found || tc < t)) {
      t = tc;
      normal = (o + d * tc - cap) * (1.0 / r);
      found = true;
    }
  }
  return found;
}

// Intersects the ray's intervals between the three pairs of faces, in the box's own axes. With h =
// 1, lo = -3 and ld = 1, the interval is 2 to 4, entered through the negative face. The last axis
// to raise tmin supplies the normal.
bool RayBox(const Shape3D& s, D3 o, D3 d, double& t, D3& normal) {
  double tmin = 0, tmax = 1e300;
  int axis = -1;
  double sign = 0;
  for (int i = 0; i < 3; ++i) {
    const D3 ax = D(s.axes[i]);
    const double lo = Dot(o - D(s.a), ax);
    const double ld = Dot(d, ax);
    const double h = s.half[i];
    if (std::fabs(ld) < 1e-15) {
      if (lo < -h || lo > h) return false;
      continue;
    }
    double t1 = (-h - lo) / ld, t2 = (h - lo) / ld;
    double enterSign = -1;  // entering through the -h face
    if (t1 > t2) {
      std::swap(t1, t2);
      enterSign = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = enterSign;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0) return false;  // starts inside
  t = tmin;
  normal = D(s.axes[axis]) * sign;
  return true;
}

// Whether the ray meets the box [min, max] within maxDistance (slabs; a cheap first cut).
bool RayMeetsBounds(Vector3 min, Vector3 max, Vector3 o, Vector3 d, float maxDistance) {
  const float mins[3] = {min.x, min.y, min.z}, maxs[3] = {max.x, max.y, max.z};
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
  float t0 = 0.f, t1 = maxDistance;
  for (int i = 0; i < 3; ++i) {
    // A zero component has no usable inverse, so the origin must already lie between these two
    // planes.
    if (ds[i] == 0.f) {
      if (os[i] < mins[i] || os[i] > maxs[i]) return false;
      continue;
    }
    const float inv = 1.f / ds[i];
    float ta = (mins[i] - os[i]) * inv, tb = (maxs[i] - os[i]) * inv;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

bool RayCast(const Shape3D& s, Vector3 origin, Vector3 direction, float maxDistance, RayHit3D& out) {
  Vector3 min, max;
  s.Bounds(min, max);
  // A little slack: the exact tests below decide.
  const Vector3 slack{1e-4f, 1e-4f, 1e-4f};
  if (!RayMeetsBounds(min - slack, max + slack, origin, direction, maxDistance)) return false;
  // Inside first: the entry tests below only see rays coming from outside.
  const bool inBounds = origin.x >= min.x && origin.y >= min.y && origin.z >= min.z && origin.x <= max.x &&
                        origin.y <= max.y && origin.z <= max.z;
  // The bounds test spares most rays the distance search. A start exactly on the surface has gap 0
  // and also counts as inside.
  if (inBounds && ConvexDistance(PointShape(origin), s).gap <= 0.f) {
    out.distance = 0.f;
    out.normal = -direction;
    out.inside = true;
    return true;
  }
  const D3 o = D(origin), d = D(direction);
  double t = 0;
  D3 n;
  bool hit = false;
  if (s.kind == Shape3D::Kind::Box) {
    hit = RayBox(s, o, d, t, n);
  } else {
    hit = RayCapsule(s, o, d, t, n);
  }
  if (!hit || t > maxDistance) return false;
  // Renormalised because the normal is built from axes and points stored as float.
  const double len = std::sqrt(Dot(n, n));
  out.distance = static_cast<float>(t);
  out.normal = len > 0 ? F(n * (1.0 / len)) : -direction;
  out.inside = false;
  return true;
}

}  // namespace eng::detail
