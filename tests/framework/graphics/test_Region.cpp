/*
 * Checks regions made from rectangles and polygons by which pixels they contain. Polygon results
 * are drawn as rows of characters and compared with a picture in the table, while rectangle
 * operations are compared through their bounds.
 */
#include <gtest/gtest.h>

#include "framework/graphics/Region.h"

namespace vrx {
namespace {

// Right and bottom are excluded, so the area (0, 0, 6, 5) gives five rows of six characters.
std::vector<std::string> Art(const TRegion& r, const TRect& area) {
  std::vector<std::string> rows;
  for (int y = area.Top; y < area.Bottom; ++y) {
    std::string row;
    for (int x = area.Left; x < area.Right; ++x) row += r.Contains(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

struct PolyCase {
  const char* name;
  std::vector<TPoint> points;
  std::vector<std::string> art;  // over (0, 0, 6, 5)
};

class RegionPolygon : public ::testing::TestWithParam<PolyCase> {};

TEST_P(RegionPolygon, PixelCentresByEvenOdd) {
  const PolyCase& c = GetParam();
  EXPECT_EQ(Art(TRegion::FromPolygon(c.points), Rect(0, 0, 6, 5)), c.art) << c.name;
}

// Both slants share the line x + y = 5. The centre of pixel (4, 0) is (4.5, 0.5), exactly on it:
// "right slant" leaves it out and "left slant" takes it in, so shapes meeting there neither
// overlap nor leave a gap.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RegionPolygon,
    ::testing::Values(
        // A rectangle polygon covers l..r-1 / t..b-1, like a rectangle.
        PolyCase{"box", {{1, 1}, {4, 1}, {4, 3}, {1, 3}}, {"......", ".###..", ".###..", "......", "......"}},
        // Centres exactly on a slanted edge are out on a right edge and in on a left edge.
        PolyCase{"right slant", {{0, 0}, {5, 0}, {0, 5}}, {"####..", "###...", "##....", "#.....", "......"}},
        PolyCase{"reversed orientation", {{0, 0}, {0, 5}, {5, 0}}, {"####..", "###...", "##....", "#.....", "......"}},
        PolyCase{"left slant", {{5, 0}, {5, 5}, {0, 5}}, {"....#.", "...##.", "..###.", ".####.", "#####."}},
        // Two overlapping squares in one outline: the overlap is outside (even-odd).
        PolyCase{"even-odd overlap",
                 {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 2}, {6, 2}, {6, 5}, {0, 5}},
                 {"####..", "####..", "##..##", "##..##", "######"}},
        PolyCase{"degenerate", {{0, 0}, {5, 0}, {3, 0}}, {"......", "......", "......", "......", "......"}}),
    [](const auto& info) {
      std::string n = info.param.name;
      // The cast is needed because isalnum is undefined for negative char values.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Region, RectIntersectOffsetAndBounds) {
  TRegion r = TRegion::FromRect(Rect(1, 1, 5, 4));
  EXPECT_EQ(r.Bounds(), Rect(1, 1, 5, 4));
  TRegion i = r.Intersect(Rect(3, 0, 10, 2));
  EXPECT_EQ(i.Bounds(), Rect(3, 1, 5, 2));
  EXPECT_TRUE(r.Intersect(Rect(10, 10, 20, 20)).IsEmpty());
  i.Offset(-3, 4);
  EXPECT_EQ(i.Bounds(), Rect(0, 5, 2, 6));
  EXPECT_TRUE(i.Contains(1, 5));
  EXPECT_FALSE(i.Contains(2, 5));
  EXPECT_EQ(TRegion::FromPolygon(std::vector<TPoint>{{1, 1}, {5, 1}, {5, 4}, {1, 4}}), r);
}

TEST(Region, HugeCoordinatesStayInTheLimit) {
  // Differences between these corners reach 4000000000, beyond a 32-bit int. The triangle covers
  // the whole limit, so each row is one span.
  const std::vector<TPoint> pts{{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
  TRegion r = TRegion::FromPolygon(pts, Rect(0, 0, 100, 50));
  EXPECT_EQ(r.Bounds(), Rect(0, 0, 100, 50));
  EXPECT_EQ(r.Row(10).size(), 1u);
}

}  // namespace
}  // namespace vrx
