/*
 * Exercises grid pathfinding through a fixture that owns a test world and builds grids on demand.
 * Make adds a grid to the active Pathfinding and Block spawns a collider at a node's position, so
 * a test sizes the grid first, places walls next, scans, and then asks for paths. Cells turns the
 * flat node indices of a path into (x, z) pairs for comparison. The last test goes through
 * StartPath instead, where the answer arrives by callback once the world has advanced a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/pathfinding/Pathfinding.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/testing/TestWorld.h"

namespace {

// A grid of 1 m nodes centred on the origin: node (x, z) sits at (x + 0.5 − w/2, z + 0.5 − d/2).
struct GridFixture : ::testing::Test {
  eng::testing::TestWorld world;
  // Points at the grid made last and is null until Make runs, so Block and Cells need Make first.
  eng::GridGraph* grid = nullptr;

  void Make(int width, int depth) {
    grid = &eng::Pathfinding::active().AddGridGraph();
    grid->is2D = true;
    grid->cutCorners = false;
    // The probe has a radius of 0.25 m, and a neighbour's centre lies 0.5 m from the edge of a
    // unit box on this node, so a wall blocks its own node alone.
    grid->collision.diameter = 0.5f;
    grid->SetDimensions(width, depth, 1.f);
    grid->SetCenter({});
  }
  // A solid box over node (x, z).
  void Block(int x, int z, bool trigger = false, int layer = 0) {
    // The position depends on the grid's dimensions and centre. Walls stay in the world when Make
    // is called again.
    const eng::Vector3 p = grid->NodePosition(x, z);
    world.Spawn("Wall", p).Layer(layer).Add<eng::BoxCollider2D>(
        eng::BoxCollider2D::Def{.isTrigger = trigger});
  }
  [[nodiscard]] std::vector<std::pair<int, int>> Cells(const eng::Path& path) const {
    std::vector<std::pair<int, int>> out;
    // Indices run row by row: with a width of 10, node 23 is (3, 2).
    for (int n : path.nodes) out.emplace_back(n % grid->width(), n / grid->width());
    return out;
  }
};

TEST_F(GridFixture, AScanMarksTheNodesThatSolidCollidersCover) {
  Make(6, 4);
  grid->collision.mask = ~(1 << 8);
  Block(2, 1);
  Block(4, 2, /*trigger=*/true);
  Block(1, 3, false, /*layer=*/8);  // not in the mask
  eng::Pathfinding::active().Scan();
  for (int z = 0; z < 4; ++z)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(grid->IsWalkable(x, z), !(x == 2 && z == 1)) << x << "," << z;
  // Column 6 of row 0 would be flat index 6, which is the walkable node (0, 1), so the range has
  // to be checked per axis.
  EXPECT_FALSE(grid->IsWalkable(-1, 0));
  EXPECT_FALSE(grid->IsWalkable(6, 0));
}

TEST_F(GridFixture, CornerCuttingDecidesADiagonalPastABlockedCorner) {
  struct Case {
    bool cutCorners;
    std::vector<std::pair<int, int>> cells;
  };
  for (const Case& c : {Case{false, {{0, 0}, {0, 1}, {1, 1}}}, Case{true, {{0, 0}, {1, 1}}}}) {
    SCOPED_TRACE(c.cutCorners);
    Make(3, 3);
    Block(1, 0);
    grid->Scan();
    // Set after the scan, so the flag must take effect in FindPath without a rescan. With (1, 0)
    // blocked, the diagonal is allowed only when corners may be cut; otherwise the path steps
    // through (0, 1).
    grid->cutCorners = c.cutCorners;
    const eng::Path path = grid->FindPath(grid->NodePosition(0, 0), grid->NodePosition(1, 1));
    ASSERT_FALSE(path.error) << path.errorLog;
    EXPECT_EQ(Cells(path), c.cells);
  }
}

TEST_F(GridFixture, APathGoesAroundAWall) {
  Make(10, 10);
  // Column 5 is filled from row 0 to row 7, which leaves rows 8 and 9 as the only way across.
  for (int z = 0; z < 8; ++z) Block(5, z);
  grid->Scan();
  const eng::Path path = grid->FindPath(grid->NodePosition(1, 1), grid->NodePosition(8, 1));
  ASSERT_FALSE(path.error) << path.errorLog;
  const auto cells = Cells(path);
  ASSERT_EQ(cells.front(), std::make_pair(1, 1));
  ASSERT_EQ(cells.back(), std::make_pair(8, 1));
  // Stays false if the path never enters column 5, so the final check also proves that the wall's
  // column was crossed.
  bool overTheTop = false;
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_TRUE(grid->IsWalkable(cells[i].first, cells[i].second));
    if (cells[i].first == 5) overTheTop = cells[i].second >= 8;
    if (i > 0) {
      // Steps of at most one node per axis rule out a jump over the wall.
      EXPECT_LE(std::abs(cells[i].first - cells[i - 1].first), 1);
      EXPECT_LE(std::abs(cells[i].second - cells[i - 1].second), 1);
    }
  }
  EXPECT_TRUE(overTheTop);
  ASSERT_EQ(path.vectorPath.size(), cells.size());
  EXPECT_EQ(path.vectorPath.front(), grid->NodePosition(1, 1));
}

TEST_F(GridFixture, EndsInsideAWallUseTheNearestWalkableNode) {
  Make(10, 10);
  for (int z = 0; z < 8; ++z) Block(5, z);
  grid->Scan();
  // Just left of the wall node's centre: (4, 3) is nearest; the end sits on (6, 3) itself.
  const eng::Vector3 inside = grid->NodePosition(5, 3) + eng::Vector3(-0.2f, 0.f, 0.f);
  // The start is 0.8 m from the centre of (4, 3) and 1.2 m from that of (6, 3).
  const eng::Path path = grid->FindPath(inside, grid->NodePosition(6, 3));
  ASSERT_FALSE(path.error) << path.errorLog;
  EXPECT_EQ(Cells(path).front(), std::make_pair(4, 3));
  EXPECT_EQ(Cells(path).back(), std::make_pair(6, 3));
  // Far outside the grid: the nearest edge node.
  EXPECT_EQ(grid->NearestWalkableNode({-100.f, grid->NodePosition(0, 2).y, 0.f}), 0 + 2 * 10);
}

TEST_F(GridFixture, UnconnectedEndsAndAFullyBlockedGridGiveErrors) {
  Make(5, 3);
  for (int z = 0; z < 3; ++z) Block(2, z);
  grid->Scan();
  // The full column splits the grid into two regions, so both ends are walkable but no route joins
  // them.
  EXPECT_TRUE(grid->FindPath(grid->NodePosition(0, 0), grid->NodePosition(4, 0)).error);
  Make(1, 1);
  Block(0, 0);
  grid->Scan();
  // The only node is blocked, so neither end has a walkable node to snap to.
  EXPECT_TRUE(grid->FindPath({}, {}).error);
}

TEST_F(GridFixture, InvalidSizesAndCentresAreRefused) {
  Make(4, 4);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int width;
    int depth;
    float nodeSize;
    const char* param;
  };
  // NaN compares false with everything, so a plain "not positive" test would let it through.
  for (const Case& c : {Case{0, 4, 1.f, "width"}, Case{4, 0, 1.f, "depth"}, Case{-3, 4, 1.f, "width"},
                        Case{4, 4, 0.f, "nodeSize"}, Case{4, 4, -1.f, "nodeSize"},
                        Case{4, 4, nan, "nodeSize"}, Case{4, 4, inf, "nodeSize"}}) {
    SCOPED_TRACE(c.param);
    try {
      grid->SetDimensions(c.width, c.depth, c.nodeSize);
      ADD_FAILURE() << "accepted";
    } catch (const eng::ArgumentError& e) {
      EXPECT_EQ(e.ParamName(), c.param);
    }
  }
  EXPECT_EQ(grid->width(), 4);  // a refused change leaves the grid as it was
  EXPECT_THROW(grid->SetCenter({nan, 0.f, 0.f}), eng::ArgumentError);
  EXPECT_THROW(grid->SetCenter({0.f, inf, 0.f}), eng::ArgumentError);
}

TEST_F(GridFixture, ALevelWideGridHasTheLevelManagersShape) {
  // Motherships at x = −10 and 110: 120 / 0.3 = 400 nodes, minus 10; centred at x = 50.
  Make(1, 1);
  // 0.3 has no exact float value, so the quotient can fall just below 400, and a bare cast would
  // then cut it to 399.
  grid->SetDimensions(static_cast<int>(std::nearbyint(120.f / 0.3f)) - 10, 48, 0.3f);
  grid->SetCenter({120.f * 0.5f - 10.f, 0.f, 0.f});
  EXPECT_EQ(grid->width(), 390);
  EXPECT_NEAR(grid->NodePosition(0, 0).x, 50.f - 58.35f, 1e-3f);
  // (47 + 0.5 − 24) · 0.3 = 7.05; the second index runs along world y because the grid is 2D.
  EXPECT_NEAR(grid->NodePosition(389, 47).y, 7.05f, 1e-3f);
}

TEST_F(GridFixture, RequestsAreAnsweredInTheNextFrame) {
  std::optional<eng::Path> answer;
  eng::Pathfinding::active().StartPath({}, {}, [&](const eng::Path& p) { answer = p; });
  EXPECT_FALSE(answer);
  world.Frame();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->error);  // no graph yet
  Make(4, 4);
  grid->Scan();
  answer.reset();
  eng::Pathfinding::active().StartPath(grid->NodePosition(0, 0), grid->NodePosition(3, 3),
                                       [&](const eng::Path& p) { answer = p; });
  world.Frame();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->error);
  // Three diagonal steps join the corners, which makes four nodes including both ends.
  EXPECT_EQ(answer->nodes.size(), 4u);
  EXPECT_EQ(eng::Pathfinding::active().pendingRequests(), 0);
}

}  // namespace
