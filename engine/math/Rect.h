/*
 * Stores one corner and a signed size, and works out the far edges on demand as corner plus size.
 * Moving an edge therefore rewrites the size, while setting the position or centre carries the
 * whole rectangle along. A negative size puts the max edge below the min edge; the plain tests
 * take the edges as they are, and the allowInverse forms account for the sign.
 */
#pragma once
// Axis-aligned rectangle: (x, y) is the min corner, width and height may be negative.
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vector2 position, Vector2 size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static const Rect zero;

  // The edges are not sorted: xmin 4 with xmax 1 gives x = 4 and width = -3.
  [[nodiscard]] static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
  constexpr void Set(float newX, float newY, float newWidth, float newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
  }

  [[nodiscard]] constexpr Vector2 position() const { return {x, y}; }
  [[nodiscard]] constexpr Vector2 size() const { return {width, height}; }
  [[nodiscard]] constexpr Vector2 center() const { return {x + width / 2.f, y + height / 2.f}; }
  [[nodiscard]] constexpr Vector2 min() const { return {xMin(), yMin()}; }
  [[nodiscard]] constexpr Vector2 max() const { return {xMax(), yMax()}; }
  [[nodiscard]] constexpr float xMin() const { return x; }
  [[nodiscard]] constexpr float yMin() const { return y; }
  [[nodiscard]] constexpr float xMax() const { return width + x; }
  [[nodiscard]] constexpr float yMax() const { return height + y; }
  constexpr void SetCenter(Vector2 c) {
    x = c.x - width / 2.f;
    y = c.y - height / 2.f;
  }
  constexpr void SetPosition(Vector2 p) {
    x = p.x;
    y = p.y;
  }
  // The (x, y) corner stays put, so the centre moves.
  constexpr void SetSize(Vector2 s) {
    width = s.x;
    height = s.y;
  }
  // Moving an edge keeps the opposite edge.
  constexpr void SetXMin(float v) {
    // Read before x changes, since xMax is computed from x. With x = 2 and width = 6, SetXMin(5)
    // keeps the edge at 8 and leaves width 3; SetXMin(10) leaves width -2.
    const float xmax = xMax();
    x = v;
    width = xmax - x;
  }
  constexpr void SetYMin(float v) {
    const float ymax = yMax();
    y = v;
    height = ymax - y;
  }
  // A value below x gives a negative width.
  constexpr void SetXMax(float v) { width = v - x; }
  constexpr void SetYMax(float v) { height = v - y; }

  // Min edges inclusive, max edges exclusive. With allowInverse a negative size also counts.
  [[nodiscard]] constexpr bool Contains(Vector2 p) const {
    // Half-open edges mean that of two rectangles meeting at x = 10, only the right one contains a
    // point there. A zero or negative size contains nothing.
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  [[nodiscard]] constexpr bool Contains(Vector3 p) const { return Contains(Vector2(p.x, p.y)); }
  [[nodiscard]] constexpr bool Contains(Vector3 p, bool allowInverse) const {
    if (!allowInverse) return Contains(p);
    // The x edge stays inclusive and the far edge exclusive whichever way the width runs: x = 10
    // with width = -4 accepts values above 6 up to and including 10.
    const bool inX =
        (width < 0.f && p.x <= xMin() && p.x > xMax()) || (width >= 0.f && p.x >= xMin() && p.x < xMax());
    const bool inY =
        (height < 0.f && p.y <= yMin() && p.y > yMax()) || (height >= 0.f && p.y >= yMin() && p.y < yMax());
    return inX && inY;
  }
  // Open overlap: touching edges do not count.
  [[nodiscard]] constexpr bool Overlaps(const Rect& o) const {
    // A zero-size rectangle strictly inside another still overlaps it, although it contains no
    // point.
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  // Takes o by value so that it can be reordered without changing the caller's rectangle.
  [[nodiscard]] constexpr bool Overlaps(Rect o, bool allowInverse) const {
    Rect self = *this;
    if (allowInverse) {
      self = self.OrderedMinMax();
      o = o.OrderedMinMax();
    }
    return self.Overlaps(o);
  }

  // Exact comparison of the stored fields: the same area described with a negative size is not
  // equal.
  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  friend constexpr bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

 private:
  [[nodiscard]] constexpr Rect OrderedMinMax() const {
    Rect r = *this;
    if (r.width < 0.f) {
      // The corner must move while the width is still negative: x = 10, width = -4 becomes x = 6,
      // width = 4.
      r.x += r.width;
      r.width = -r.width;
    }
    if (r.height < 0.f) {
      r.y += r.height;
      r.height = -r.height;
    }
    return r;
  }
};

// Defined outside the struct because Rect is still incomplete inside its own body.
inline constexpr Rect Rect::zero{0.f, 0.f, 0.f, 0.f};

}  // namespace eng
