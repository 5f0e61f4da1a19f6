// Rect, Bounds, colours and layer masks.
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Rect.h"

namespace {

using namespace eng;

TEST(Rect, MinCornerContainsAndOverlaps) {
  // The arguments are x, y, width and height, so the far corner is (1 + 4, 2 + 6) = (5, 8).
  const Rect r{1.f, 2.f, 4.f, 6.f};
  EXPECT_EQ(r.xMax(), 5.f);
  EXPECT_EQ(r.yMax(), 8.f);
  EXPECT_TRUE(r.center().ExactlyEquals({3.f, 5.f}));
  EXPECT_TRUE(r.Contains(Vector2(1.f, 2.f)));
  EXPECT_FALSE(r.Contains(Vector2(5.f, 3.f)));  // max edge excluded
  EXPECT_FALSE(r.Contains(Vector2(0.99f, 3.f)));
  EXPECT_TRUE(r.Overlaps({4.f, 7.f, 3.f, 3.f}));
  EXPECT_FALSE(r.Overlaps({5.f, 2.f, 3.f, 3.f}));  // touching only
  // The same area as r, described from its far corner: 5 - 4 = 1 and 8 - 6 = 2. With negative
  // sizes no point is both past the start and before the end, so the plain test fails; passing
  // true accepts either direction.
  const Rect inverted{5.f, 8.f, -4.f, -6.f};
  EXPECT_FALSE(inverted.Contains(Vector3(3.f, 5.f, 0.f)));
  EXPECT_TRUE(inverted.Contains(Vector3(3.f, 5.f, 0.f), true));
  EXPECT_TRUE(inverted.Overlaps(r, true));
  EXPECT_TRUE(Rect::MinMaxRect(1.f, 2.f, 5.f, 8.f) == r);
}

TEST(Bounds, SizeExtentsContainsEncapsulateIntersects) {
  Bounds b{{0.f, 0.f, 0.f}, {2.f, 4.f, 6.f}};
  // The second argument is the full size, and extents hold half of it.
  EXPECT_TRUE(b.extents.ExactlyEquals({1.f, 2.f, 3.f}));
  EXPECT_TRUE(b.min().ExactlyEquals({-1.f, -2.f, -3.f}));
  EXPECT_TRUE(b.Contains({1.f, 2.f, 3.f}));  // faces inclusive
  EXPECT_FALSE(b.Contains({1.01f, 0.f, 0.f}));
  // Growing to x = 5 leaves the other faces in place, so the centre moves to (-1 + 5) / 2 = 2.
  b.Encapsulate(Vector3(5.f, 0.f, 0.f));
  EXPECT_TRUE(b.min().ExactlyEquals({-1.f, -2.f, -3.f}));
  EXPECT_TRUE(b.max().ExactlyEquals({5.f, 2.f, 3.f}));
  EXPECT_TRUE(b.center.ExactlyEquals({2.f, 0.f, 0.f}));
  // This box starts at x = 6 - 1 = 5, exactly on the face of b. Unlike Rect::Overlaps, touching
  // counts here. The next box starts at 6.5 and misses.
  const Bounds touching{{6.f, 0.f, 0.f}, {2.f, 2.f, 2.f}};
  EXPECT_TRUE(b.Intersects(touching));
  EXPECT_FALSE(b.Intersects(Bounds{{7.f, 0.f, 0.f}, {1.f, 1.f, 1.f}}));
}

TEST(Color, ByteConversionsRoundHalfToEvenAndClamp) {
  const Color32 c = Color(1.f, 0.5f, -0.2f, 2.f);
  EXPECT_EQ(c, Color32(255, 128, 0, 255));                     // 127.5 goes to the even 128
  const Color32 d = Color(0.5f / 255.f * 3.f, 0.f, 0.f, 0.f);  // 1.5 -> 2
  EXPECT_EQ(d.r, 2);
  // Going back divides by 255, so 51 gives 0.2.
  const Color back = Color32(255, 0, 51, 128);
  EXPECT_TRUE(back.ExactlyEquals({1.f, 0.f, 0.2f, 128.f / 255.f}));
  EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 2.f) == Color::white);
  // Blending bytes cuts off the fraction, unlike the conversion from Color: 127.5 becomes 127 and
  // 0.5 becomes 0.
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 10, 1}, 0.5f), Color32(127, 127, 5, 0));
}

TEST(LayerMask, NameTable) {
  // The name table is shared by the whole process, so it is reset before and after to keep these
  // names from reaching other tests.
  LayerMask::ResetLayerNames();
  LayerMask::SetLayerName(13, "DUZE");
  LayerMask::SetLayerName(12, "Enemy");
  EXPECT_EQ(LayerMask::NameToLayer("DUZE"), 13);
  EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(12), "Enemy");
  EXPECT_EQ(LayerMask::LayerToName(5), "UI");
  EXPECT_EQ(LayerMask::LayerToName(4), "");
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  // Layers run from 0 to 31; an index outside that range is answered rather than throwing.
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  // Each known name sets the bit of its layer, 1 << 13 and 1 << 12. The unknown name adds nothing;
  // its look-up result of -1 must not be used as a shift.
  EXPECT_EQ(LayerMask::GetMask({"DUZE", "Enemy", "nope"}), 8192 | 4096);
  LayerMask::SetLayerName(31, "Top");
  // Layer 31 is the sign bit, so the mask is negative as an int32.
  EXPECT_EQ(LayerMask::GetMask({"Top"}), static_cast<int32_t>(0x80000000u));
  const LayerMask m = 1 << 13;
  EXPECT_EQ(static_cast<int32_t>(m), 8192);
  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("DUZE"), -1);
  EXPECT_EQ(LayerMask::LayerToName(0), "Default");
}

}  // namespace
