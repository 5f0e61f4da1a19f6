/*
 * Turns corner lists into convex, counter-clockwise polygons small enough for one physics shape,
 * and holds the range checks for numbers from game code. SafeConvex wraps a point set in its
 * convex hull. ConvexPieces keeps the outline of a path: it simplifies the path, makes it
 * counter-clockwise, cuts it into triangles and joins these into larger convex pieces. Both return
 * false when no usable polygon results. The helpers share one sign rule: a positive Cross is a
 * left turn, so they depend on counter-clockwise input.
 */
#include "engine/physics/detail/Shapes2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"

namespace eng::detail {

namespace {

// Twice the signed area of the triangle o, a, b: positive for a left turn, 0 on a line. (0, 0),
// (1, 0), (0, 1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum: a unit square gives 1 counter-clockwise and −1 clockwise. Summing in double limits
// the loss when large coordinates cancel out.
float SignedArea(const std::vector<Vector2>& p) {
  double a = 0.0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const Vector2 u = p[i];
    const Vector2 v = p[(i + 1) % n];
    a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
  }
  return static_cast<float>(a * 0.5);
}

bool Close(Vector2 a, Vector2 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy < kWeldDistance * kWeldDistance;
}

// Drops repeated and collinear corners of a closed path.
void Simplify(std::vector<Vector2>& p) {
  std::vector<Vector2> out;
  for (Vector2 v : p) {
    // Compares with the last corner kept, not the last one read, so a run of tiny steps cannot
    // slip through.
    if (out.empty() || !Close(out.back(), v)) out.push_back(v);
  }
  while (out.size() > 1 && Close(out.front(), out.back())) out.pop_back();
  bool changed = true;
  // Dropping a corner gives its neighbours new neighbours, so the scan starts again after each
  // removal.
  while (changed && out.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
      const Vector2 a = out[(i + out.size() - 1) % out.size()];
      const Vector2 b = out[i];
      const Vector2 c = out[(i + 1) % out.size()];
      // The cross product is the length a–c times the height of b over it. At length 10 the limit
      // is 1e-5, so b goes when it is within about 1e-6 of the line.
      const float len = Vector2::Distance(a, c);
      if (std::fabs(Cross(a, b, c)) <= 1e-7f * std::max(1.f, len * len)) {
        out.erase(out.begin() + static_cast<long>(i));
        changed = true;
        break;
      }
    }
  }
  p = std::move(out);
}

// Straight corners fail as well as right turns, so accepted pieces have only true corners.
bool IsConvex(const std::vector<Vector2>& p) {
  const size_t n = p.size();
  for (size_t i = 0; i < n; ++i) {
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) <= 0.f) return false;
  }
  return true;
}

// Points on the border count as inside, so no ear is cut with another corner touching it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0.f && Cross(b, c, p) >= 0.f && Cross(c, a, p) >= 0.f;
}

// Ear clipping of a counter-clockwise simple polygon.
bool Triangulate(std::vector<Vector2> p, std::vector<std::vector<Vector2>>& tris) {
  // Upper limit on the passes; each one removes a corner or gives up. A path of n corners yields n
  // − 2 triangles.
  size_t guard = p.size() * p.size() + 8;
  while (p.size() > 3) {
    if (guard-- == 0) return false;
    bool clipped = false;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
      const Vector2 a = p[(i + n - 1) % n];
      const Vector2 b = p[i];
      const Vector2 c = p[(i + 1) % n];
      // A corner that is straight or turns inwards cannot be an ear.
      if (Cross(a, b, c) <= 0.f) continue;
      bool inside = false;
      for (size_t j = 0; j < n && !inside; ++j) {
        // The ear's own corners lie on its border and would count as inside.
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        inside = InTriangle(p[j], a, b, c);
      }
      if (inside) continue;
      tris.push_back({a, b, c});
      p.erase(p.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) return false;
  }
  if (Cross(p[0], p[1], p[2]) <= 0.f) return false;
  tris.push_back(p);
  return true;
}

// Joins two counter-clockwise convex pieces along a shared edge when the result stays convex
// and small enough.
bool TryMerge(const std::vector<Vector2>& a, const std::vector<Vector2>& b, std::vector<Vector2>& out) {
  // The two shared corners count once: two triangles give 3 + 3 − 2 = 4 corners.
  if (a.size() + b.size() - 2 > static_cast<size_t>(kMaxPieceVertices)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const Vector2 a0 = a[i];
    const Vector2 a1 = a[(i + 1) % a.size()];
    for (size_t j = 0; j < b.size(); ++j) {
      // Both pieces run counter-clockwise, so a shared edge is walked in opposite directions.
      // Exact comparison works because the corners are unchanged copies from one path.
      if (!(b[j].ExactlyEquals(a1) && b[(j + 1) % b.size()].ExactlyEquals(a0))) continue;
      out.clear();
      // a from a1 around to a0, then b's corners strictly between a0 and a1.
      for (size_t k = 0; k < a.size(); ++k) out.push_back(a[(i + 1 + k) % a.size()]);
      // Starts at 2 to skip the shared edge's ends. A, B, C and A, C, D share C–A and give A, B,
      // C, D.
      for (size_t k = 2; k < b.size(); ++k) out.push_back(b[(j + k) % b.size()]);
      return IsConvex(out);
    }
  }
  return false;
}

}  // namespace

// Raises an ArgumentError that carries the name, so callers check before they change any state.
void RequireInRange(float v, const char* name, float limit) {
  if (!InRange(v, limit))
    throw ArgumentError(std::string("The value of '") + name + "' must be finite and in range.", name);
}

void RequireInRange(Vector2 v, const char* name, float limit) {
  RequireInRange(v.x, name, limit);
  RequireInRange(v.y, name, limit);
}

// On false `outCount` is 0 and `out` is untouched. On true `out` receives up to kMaxPieceVertices
// corners, so it must have that much room.
bool SafeConvex(const Vector2* points, int n, Vector2* out, int& outCount) {
  outCount = 0;
  std::array<Vector2, 64> welded{};
  int m = 0;
  for (int i = 0; i < n && m < static_cast<int>(welded.size()); ++i) {
    if (!InRange(points[i], 2.f * kMaxCoordinate)) return false;
    bool dup = false;
    for (int j = 0; j < m && !dup; ++j) dup = Close(welded[static_cast<size_t>(j)], points[i]);
    if (!dup) welded[static_cast<size_t>(m++)] = points[i];
  }
  if (m < 3) return false;
  // The hull passes need the points from left to right, with ties in x ordered by y.
  std::sort(welded.begin(), welded.begin() + m,
            [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Monotone chain, strictly convex corners only.
  std::array<Vector2, 130> hull{};
  // First pass, the lower hull: earlier points are popped until the new one makes a left turn.
  int k = 0;
  for (int i = 0; i < m; ++i) {
    while (k >= 2 && Cross(hull[static_cast<size_t>(k - 2)], hull[static_cast<size_t>(k - 1)],
                           welded[static_cast<size_t>(i)]) <= 0.f)
      --k;
    hull[static_cast<size_t>(k++)] = welded[static_cast<size_t>(i)];
  }
  // Second pass, back from right to left for the upper hull. `lower` keeps it from popping the
  // finished lower chain.
  for (int i = m - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && Cross(hull[static_cast<size_t>(k - 2)], hull[static_cast<size_t>(k - 1)],
                               welded[static_cast<size_t>(i)]) <= 0.f)
      --k;
    hull[static_cast<size_t>(k++)] = welded[static_cast<size_t>(i)];
  }
  // The second pass ends on the starting point, which is thus stored twice: a square leaves k at 5
  // and has 4 corners.
  const int count = k - 1;
  // A hull with too many corners is refused, not thinned out.
  if (count < 3 || count > kMaxPieceVertices) return false;
  std::vector<Vector2> poly(hull.begin(), hull.begin() + count);
  if (!(SignedArea(poly) >= kMinPieceArea)) return false;
  for (int i = 0; i < count; ++i) out[i] = poly[static_cast<size_t>(i)];
  outCount = count;
  return true;
}

// `pieces` is emptied first and stays empty when the result is false.
bool ConvexPieces(const std::vector<Vector2>& path, std::vector<std::vector<Vector2>>& pieces) {
  pieces.clear();
  for (Vector2 v : path) {
    if (!Finite(v)) return false;
  }
  std::vector<Vector2> p = path;
  Simplify(p);
  if (p.size() < 3) return false;
  const float area = SignedArea(p);
  if (!(std::fabs(area) >= kMinPieceArea)) return false;
  // Triangulate and IsConvex accept left turns only, so a clockwise path is reversed.
  if (area < 0.f) std::reverse(p.begin(), p.end());
  // A convex path that is small enough needs no cutting.
  if (IsConvex(p) && p.size() <= static_cast<size_t>(kMaxPieceVertices)) {
    pieces.push_back(std::move(p));
    return true;
  }
  std::vector<std::vector<Vector2>> parts;
  if (!Triangulate(p, parts)) return false;
  std::vector<Vector2> merged;
  bool again = true;
  // Greedy joining: each success shortens the list by one, so the loop ends. The search restarts
  // because the grown piece may now fit one that it was compared with before.
  while (again) {
    again = false;
    for (size_t i = 0; i < parts.size() && !again; ++i) {
      for (size_t j = i + 1; j < parts.size() && !again; ++j) {
        if (TryMerge(parts[i], parts[j], merged)) {
          parts[i] = merged;
          // j is greater than i, so the erase does not shift the joined piece.
          parts.erase(parts.begin() + static_cast<long>(j));
          again = true;
        }
      }
    }
  }
  pieces = std::move(parts);
  return true;
}

}  // namespace eng::detail
