/*
 * Draws markers on a small white bitmap and compares the set of changed pixels with sets worked
 * out independently here. Polygon styles are checked twice: first the corner list from
 * PolygonPoints, then the drawn pixels against an even-odd fill of those corners. The remaining
 * tests cover canvas state after drawing, extreme coordinates, repaint requests, assignment, XML
 * and published defaults.
 */
#include "appearance/VRXChartMarker.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "AppearanceTestUtil.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Picture.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {
namespace {

using test::PixelSet;

// Independent even-odd reference on pixel centres (px + 1/2, py + 1/2): a pixel is inside when
// an odd number of edges cross its row's centre line at or left of its centre.
bool InsideEvenOdd(const std::vector<TPoint>& poly, int px, int py) {
  int crossings = 0;
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    TPoint a = poly[i], b = poly[(i + 1) % n];
    // Corners lie on whole coordinates and row centres on halves, so a horizontal edge meets no
    // centre line; skipping it also keeps dy from being 0.
    if (a.Y == b.Y) continue;
    // With the ends ordered by Y, dy is positive and the comparison below can be multiplied
    // through by it without turning round.
    if (a.Y > b.Y) std::swap(a, b);
    // Row centre 2py+1 (doubled) within [2ya, 2yb).
    if (2 * py + 1 < 2 * a.Y || 2 * py + 1 >= 2 * b.Y) continue;
    // Crossing X = xa + (py + 1/2 - ya)·dx/dy; counted when X <= px + 1/2, in doubled integers.
    const long long dy = b.Y - a.Y, dx = b.X - a.X;
    // For the edge (0, 0) to (4, 4) and row 1 this is 0 + 3 * 4 = 12; pixel 1 compares it with 3 *
    // 4 = 12 and counts the crossing, so a centre exactly on the edge counts as right of it.
    const long long lhs = 2LL * a.X * dy + (2LL * py + 1 - 2LL * a.Y) * dx;  // 2·X·dy
    if (lhs <= (2LL * px + 1) * dy) ++crossings;
  }
  return crossings % 2 == 1;
}

// Each polygon is tested on its own and the results are united, so overlapping parts stay filled
// instead of cancelling out.
PixelSet Fill(const std::vector<std::vector<TPoint>>& polys, int w, int h) {
  PixelSet s;
  for (const auto& poly : polys)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (InsideEvenOdd(poly, x, y)) s.insert({x, y});
  return s;
}

// Both corners are inclusive: equal corners give one pixel, and reversed ones give an empty set.
PixelSet Box(int x0, int y0, int x1, int y1) {
  PixelSet s;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) s.insert({x, y});
  return s;
}

// Centre 15 leaves 15 pixels on every side, more than the largest size passed to DrawMarker, 9, so
// no shape is clipped.
constexpr int kCx = 15, kCy = 15, kSide = 31;

PixelSet DrawMarker(TVRXChartMarkerTypes style, int size, TColor color = clRed) {
  TBitmap bmp = test::White(kSide, kSide);
  TVRXChartMarker m(nullptr);
  m.SetStyle(style);
  m.SetSize(size);
  m.SetColor(color);
  m.Draw(*bmp.Canvas(), kCx, kCy);
  // Every changed pixel must have the marker's own colour, which would expose an outline drawn by
  // a pen of another colour.
  for (const auto& [x, y] : test::PixelsNot(bmp)) EXPECT_EQ(bmp.Canvas()->Pixel(x, y), color) << x << "," << y;
  return test::PixelsNot(bmp);
}

struct PolygonCase {
  TVRXChartMarkerTypes style;
  std::vector<TPoint> points;  // relative to the centre, size 6
};

class MarkerPolygon : public ::testing::TestWithParam<PolygonCase> {};

// The corner lists at size 6 around (15, 15), written out from the rounding rule: s/3 = 2,
// s/2 = 3 and 2s/3 = 4 are whole; the seven-point star's quarters round halves to even on the
// sum: 15 + 1.5 -> 16, 15 - 1.5 -> 14, 15 + 4.5 -> 20, 15 - 4.5 -> 10.
TEST_P(MarkerPolygon, CornersAndPixelsAtSizeSix) {
  const PolygonCase& c = GetParam();
  std::vector<TPoint> expected;
  for (TPoint p : c.points) expected.push_back({kCx + p.X, kCy + p.Y});
  EXPECT_EQ(TVRXChartMarker::PolygonPoints(c.style, kCx, kCy, 6), expected);

  std::vector<std::vector<TPoint>> polys;
  if (c.style == cmtSixPointStar) {
    // The six corners form two separate triangles, one pointing up and one down. Joined into a
    // single outline they would describe a different shape.
    polys = {{expected[0], expected[1], expected[2]}, {expected[3], expected[4], expected[5]}};
  } else {
    polys = {expected};
  }
  const PixelSet want = Fill(polys, kSide, kSide);
  // Without this check an empty reference would let a marker that draws nothing pass.
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(DrawMarker(c.style, 6), want);
}

// Each style appears once, so its number is enough for a unique test name.
INSTANTIATE_TEST_SUITE_P(
    Styles, MarkerPolygon,
    ::testing::Values(
        PolygonCase{cmtTriangle, {{0, -6}, {6, 6}, {-6, 6}}},
        PolygonCase{cmtDiamond, {{0, -6}, {6, 0}, {0, 6}, {-6, 0}}},
        PolygonCase{cmtFourPointStar, {{0, -6}, {2, -2}, {6, 0}, {2, 2}, {0, 6}, {-2, 2}, {-6, 0}, {-2, -2}}},
        PolygonCase{cmtFivePointStar,
                    {{0, -6}, {2, -3}, {6, -3}, {3, 0}, {4, 4}, {0, 2}, {-4, 4}, {-3, 0}, {-6, -3}, {-2, -3}}},
        PolygonCase{cmtSixPointStar, {{0, -6}, {4, 3}, {-4, 3}, {0, 6}, {4, -3}, {-4, -3}}},
        PolygonCase{cmtSevenPointStar,
                    {{0, -6}, {1, -1}, {5, -3}, {3, 0}, {5, 3}, {1, 1}, {3, 5}, {0, 3}, {-3, 5}, {-1, 1}, {-5, 3},
                     {-3, 0}, {-5, -3}, {-1, -1}}}),
    [](const auto& info) { return std::to_string(static_cast<int>(info.param.style)); });

TEST(Marker, SevenPointStarRoundsHalvesToEven) {
  // Around (1, 1) with s = 2: 1 + 0.5 -> 2, 1 - 0.5 -> 0, 1 + 1.5 -> 2 (halves to even).
  const std::vector<TPoint> p = TVRXChartMarker::PolygonPoints(cmtSevenPointStar, 1, 1, 2);
  // Corners that round to the same point, as p[1] and p[2] do here, both stay in the list, so the
  // count does not depend on the size.
  ASSERT_EQ(p.size(), 14u);
  EXPECT_EQ(p[1], (TPoint{2, 0}));  // R(1.5), R(0.5)
  EXPECT_EQ(p[2], (TPoint{2, 0}));  // R(2.5) = 2, R(0)
  EXPECT_EQ(p[13], (TPoint{0, 0}));  // R(0.5), R(0.5)
}

// Size counts the pixels on each side of the centre: 6 gives 13 by 13, and 0 still leaves the
// centre pixel.
TEST(Marker, SquareFillsTwoSizePlusOnePixels) {
  EXPECT_EQ(DrawMarker(cmtSquare, 6), Box(kCx - 6, kCy - 6, kCx + 6, kCy + 6));
  EXPECT_EQ(DrawMarker(cmtSquare, 0), Box(kCx, kCy, kCx, kCy));
}

TEST(Marker, CircleOfSizeSixIsTheThirteenPixelDisc) {
  // The framework's ellipse in the box (x - 6, y - 6) - (x + 7, y + 7), clear pen.
  const char* art[13] = {"....#####....", "..#########..", ".###########.", ".###########.", "#############",
                         "#############", "#############", "#############", "#############", ".###########.",
                         ".###########.", "..#########..", "....#####...."};
  PixelSet want;
  // Row 0, column 0 of the art falls on (9, 9), the top left of the box around (15, 15).
  for (int r = 0; r < 13; ++r)
    for (int col = 0; col < 13; ++col)
      if (art[r][col] == '#') want.insert({kCx - 6 + col, kCy - 6 + r});
  EXPECT_EQ(DrawMarker(cmtCircle, 6), want);
}

TEST(Marker, CircleFillsInsideItsBox) {
  const PixelSet got = DrawMarker(cmtCircle, 9);
  const PixelSet box = Box(kCx - 9, kCy - 9, kCx + 9, kCy + 9);
  for (const auto& p : got) EXPECT_TRUE(box.count(p)) << p.first << "," << p.second;
  // It reaches the box on all four sides, leaves the corners, and is symmetric.
  for (auto p : {std::pair{kCx - 9, kCy}, {kCx + 9, kCy}, {kCx, kCy - 9}, {kCx, kCy + 9}, {kCx, kCy}})
    EXPECT_TRUE(got.count(p));
  for (auto p : {std::pair{kCx - 9, kCy - 9}, {kCx + 9, kCy + 9}}) EXPECT_FALSE(got.count(p));
  for (const auto& [x, y] : got) {
    EXPECT_TRUE(got.count({2 * kCx - x, y}));
    EXPECT_TRUE(got.count({x, 2 * kCy - y}));
    // Swaps the offsets from the centre, a mirror along the diagonal: (6, 15) has offset (-9, 0)
    // and needs (15, 6) as its partner.
    EXPECT_TRUE(got.count({y - kCy + kCx, x - kCx + kCy}));
  }
}

TEST(Marker, NoneLeavesTheCanvasAlone) {
  TBitmap bmp = test::White(8, 8);
  TCanvas& c = *bmp.Canvas();
  // A filled style would replace both values, leaving a brush in the marker colour and a clear
  // pen, so they reveal whether cmtNone touches the canvas.
  c.Brush()->SetColor(clBlue);
  c.Pen()->SetStyle(psDash);
  TVRXChartMarker m(nullptr);
  m.SetStyle(cmtNone);
  m.Draw(c, 4, 4);
  EXPECT_TRUE(test::PixelsNot(bmp).empty());
  EXPECT_EQ(c.Brush()->Color(), clBlue);
  EXPECT_EQ(c.Pen()->Style(), psDash);
}

TEST(Marker, FilledStylesLeaveSolidBrushAndClearPen) {
  TBitmap bmp = test::White(8, 8);
  TVRXChartMarker m(nullptr);
  m.SetColor(clLime);
  // The style is still the initial square. Draw leaves its brush and pen on the canvas, so
  // whatever draws next has to set its own.
  m.Draw(*bmp.Canvas(), 4, 4);
  EXPECT_EQ(bmp.Canvas()->Brush()->Style(), bsSolid);
  EXPECT_EQ(bmp.Canvas()->Brush()->Color(), clLime);
  EXPECT_EQ(bmp.Canvas()->Pen()->Style(), psClear);
}

TEST(Marker, TriangleOfSizeZeroIsAPoint) {
  const std::vector<TPoint> p = TVRXChartMarker::PolygonPoints(cmtTriangle, 5, 5, 0);
  EXPECT_EQ(p, (std::vector<TPoint>{{5, 5}, {5, 5}, {5, 5}}));
  const PixelSet got = DrawMarker(cmtTriangle, 0);
  // Three equal corners enclose no area, so either nothing or a single pixel is accepted.
  EXPECT_LE(got.size(), 1u);
}

TEST(Marker, CustomImageIsCentredWithDivTowardZero) {
  TBitmap img(5, 3);
  img.Canvas()->Brush()->SetColor(clBlue);
  img.Canvas()->FillRect(Rect(0, 0, 5, 3));
  TPicture pic;
  pic.SetGraphic(&img);
  TVRXChartMarker m(nullptr);
  m.SetStyle(cmtCustomImage);
  m.SetCustomImage(&pic);
  TBitmap bmp = test::White(20, 20);
  bmp.Canvas()->Brush()->SetColor(clRed);
  m.Draw(*bmp.Canvas(), 10, 10);
  // Half of 5 and of 3, cut to 2 and 1, puts the image's corner at (8, 9), and five by three
  // pixels then end at (12, 11).
  EXPECT_EQ(test::PixelsNot(bmp), Box(8, 9, 12, 11));  // from x - 2, y - 1
  EXPECT_EQ(bmp.Canvas()->Brush()->Color(), clRed);   // brush untouched

  // An empty picture draws nothing.
  TVRXChartMarker empty(nullptr);
  empty.SetStyle(cmtCustomImage);
  TBitmap other = test::White(8, 8);
  empty.Draw(*other.Canvas(), 4, 4);
  EXPECT_TRUE(test::PixelsNot(other).empty());
}

TEST(Marker, HugeSizesAndFarCentresDoNotOverflow) {
  TBitmap bmp = test::White(16, 16);
  for (TVRXChartMarkerTypes st : {cmtSquare, cmtCircle, cmtTriangle, cmtSevenPointStar, cmtSixPointStar}) {
    TVRXChartMarker m(nullptr);
    m.SetStyle(st);
    m.SetSize(INT_MAX);
    // Centre plus size is INT_MAX + INT_MAX here, beyond an int. The test asks only that the calls
    // return and does not look at pixels.
    m.Draw(*bmp.Canvas(), INT_MAX, INT_MIN);
    m.SetSize(INT_MIN);
    m.Draw(*bmp.Canvas(), 8, 8);
  }
  SUCCEED();
}

TEST(Marker, SettersRepaintOnlyOnChangeAndNeverMarkChanged) {
  test::CountingObserver chart;
  TVRXChartMarker m(&chart);
  // These three are the initial values, so each setter finds nothing to change and the chart is
  // not told.
  m.SetSize(6);
  m.SetColor(clBlack);
  m.SetStyle(cmtSquare);
  EXPECT_EQ(chart.objectChanged, 0);
  m.SetSize(3);
  m.SetColor(clRed);
  m.SetStyle(cmtDiamond);
  m.SetCustomImage(m.CustomImage());  // the held picture: nothing
  EXPECT_EQ(chart.objectChanged, 3);
  // Unlike the line's setters, the marker's leave IsChanged false even after a real change; only
  // the repaint request goes out.
  EXPECT_FALSE(m.IsChanged());
}

TEST(Marker, AssignCopiesAndForeignSourceFails) {
  TVRXChartMarker a(nullptr), b(nullptr);
  a.SetColor(clRed);
  a.SetSize(9);
  a.SetStyle(cmtFivePointStar);
  TBitmap img(2, 2);
  TPicture pic;
  pic.SetGraphic(&img);
  a.SetCustomImage(&pic);
  b.Assign(&a);
  EXPECT_EQ(b.Color(), clRed);
  EXPECT_EQ(b.Size(), 9);
  EXPECT_EQ(b.Style(), cmtFivePointStar);
  EXPECT_EQ(b.CustomImage()->Width(), 2);
  // Each marker keeps a picture object of its own: assignment carries over the content, seen in
  // the width, and not the pointer.
  EXPECT_NE(b.CustomImage(), a.CustomImage());

  TPicture foreign;
  EXPECT_THROW(b.Assign(&foreign), EConvertError);
  EXPECT_EQ(b.Size(), 9);
}

TEST(Marker, XmlRoundTripAndMissingValuesReadZero) {
  TVRXChartMarker a(nullptr);
  a.SetColor(0x123456);
  a.SetSize(11);
  a.SetStyle(cmtSevenPointStar);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode root = doc.FindElement("Chart");
  a.SaveStateToXML(root, "S");
  IVRXXmlNode e = root.FindElement("ChartMarkerS");
  ASSERT_FALSE(e.IsNull());
  // The style is saved as its enum number, so reordering the enum would change what saved charts
  // mean.
  EXPECT_EQ(ReadIntProp(e, "Style"), 9);

  TVRXChartMarker b(nullptr);
  b.LoadStateFromXML(VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Chart"), "S");
  EXPECT_EQ(b.Color(), 0x123456);
  EXPECT_EQ(b.Size(), 11);
  EXPECT_EQ(b.Style(), cmtSevenPointStar);

  TVRXChartMarker c(nullptr);
  c.SetColor(clRed);
  // No such element exists, so the load overwrites the held values with 0 instead of keeping them.
  // The style becomes cmtNone, and such a marker draws nothing.
  c.LoadStateFromXML(root, "Missing");
  EXPECT_EQ(c.Color(), 0);
  EXPECT_EQ(c.Size(), 0);
  EXPECT_EQ(c.Style(), cmtNone);
}

}  // namespace
}  // namespace vrx

namespace vrx {
namespace {

TEST(Marker, PublishedDefaultsAreTheInitialValues) {
  TVRXChartMarker m(nullptr);
  const TClassInfo* info = ClassInfoOf(m);
  ASSERT_NE(info, nullptr);
  for (const char* name : {"Color", "Size", "Style"}) {
    const TPropInfo* p = info->FindProperty(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_TRUE(p->HoldsDefault(m)) << name;
  }
  // The picture has a kind of its own and is left out of the default check above.
  EXPECT_EQ(info->FindProperty("CustomImage")->kind, TPropKind::Picture);
  m.SetStyle(cmtCircle);
  EXPECT_FALSE(info->FindProperty("Style")->HoldsDefault(m));
  // The published form of the style is the constant's name, while the XML form is its number.
  EXPECT_EQ(info->FindProperty("Style")->get(m).text, "cmtCircle");
}

}  // namespace
}  // namespace vrx
