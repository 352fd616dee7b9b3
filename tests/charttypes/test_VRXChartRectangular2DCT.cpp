/*
 * Draws line charts into bitmaps and compares single pixels with positions worked out from the
 * frame, and whole regions with reference bitmaps painted by plain canvas calls. LineScene joins a
 * chart, a line chart type and a white plot. Its Render draws them and returns a TVRXChartFrame2D
 * laid out for the same bitmap, from which the tests turn values and categories into expected
 * pixels. Settings therefore have to be made before Render. Text is checked by building the
 * expected labels, painting them with TextsAlone and counting Differences. The later tests treat
 * the chart type as an object: defaults, change tracking, copying, saved state and its link to the
 * drawing area.
 */
#include "charttypes/VRXChartRectangular2DCT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTLine.h"
#include "charttypes/VRXChartFrame2D.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Pen.h"
#include "framework/imaging/PngImage.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"
#include "persistence/VRXXMLNodeNames.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

// TColor holds blue, green and red from the high byte down, so 0x00A0A0FF is a light red and
// 0x00008000 a green. The five colours differ from one another and from white, so one pixel tells
// which part was painted there last.
constexpr TColor kGridH = 0x00C0C0C0;
constexpr TColor kGridV = 0x00A0A0FF;
constexpr TColor kYLine = clBlue;
constexpr TColor kXLine = 0x00008000;
constexpr TColor kSeries = clRed;

// Leaves the canvas with a solid white brush. Text drawn afterwards would get a filled background
// unless the caller clears the brush, as TextsAlone does.
void FillWhite(TBitmap& bmp) {
  TCanvas& c = *bmp.Canvas();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clWhite);
  c.FillRect(Rect(0, 0, bmp.Width(), bmp.Height()));
}

// A line chart on a chart control, drawn straight into a white plot bitmap with the chart
// area as owner, in colours that tell each part apart; data opaque, labels and markers off.
struct LineScene {
  // Members are destroyed in reverse order, so the line goes while its chart still exists. The
  // opposite order has its own test, DrawingAreaIsTheLastOwnerAndIsForgottenWhenGone.
  TVRXChart chart{nullptr};
  TVRXChartCTLine line{nullptr};
  TBitmap plot;

  // All cells get the same value, so each series is a horizontal line. The default 50 puts it on a
  // grid row; tests that read the grid rows pass 0, which moves it down onto the X axis.
  LineScene(int cols, int rows, double value = 50) {
    chart.SetChartType(&line);
    TVRXChartData& d = *chart.Data();
    d.SetTableSize(cols, rows);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) d.SetTableValue(value, c, r);
      d.GetRowsLines(r)->SetColor(kSeries);
    }
    // Names run from A to Z and then start again: column 26 is "A" once more.
    for (int c = 0; c < cols; ++c) d.SetColumnsNames(c, std::string(1, static_cast<char>('A' + c % 26)));
    // A maximum of 100 in steps of 25 gives the four steps and five value labels that several
    // tests count on.
    Area().YAxis()->SetMaxValue(Variant(100));
    Area().YAxis()->SetMajorStep(Variant(25));
    Area().MajorGridLineHorizontal()->SetColor(kGridH);
    Area().MajorGridLineVertical()->SetColor(kGridV);
    Area().SetShowMarkers(false);
    line.AxisLines().YLine()->SetColor(kYLine);
    line.AxisLines().XLine()->SetColor(kXLine);
    // At 255 the data is opaque, so its pixels are exactly kSeries. A lower value would mix in the
    // grid colour and break the colour comparisons.
    line.SetElementsTransparency(255);
    line.LabelSettings().SetShow(false);
  }
  TVRXChartArea& Area() { return *chart.ChartArea(); }
  TVRXChartData& Data() { return *chart.Data(); }

  // The bitmap width that gives the plot a width of w pixels (the layout's left side does not
  // depend on the bitmap's width).
  int WidthFor(int w, int h = 300) {
    // The probe measures the margin right of X1. X0 + w is the wanted X1, 1 turns that index into
    // a count, and the margin follows. With X0 = 60, a margin of 23 and w = 300 the width is 384,
    // and X1 = 383 - 23 = 360.
    TBitmap probe(1000, h);
    TVRXChartFrame2D f(probe, Area(), Data());
    const int right = 999 - f.X1();
    return f.X0() + w + 1 + right;
  }
  TVRXChartFrame2D Render(int bw, int bh = 300) {
    // Resizing and whitening come first, so a scene can be rendered repeatedly without traces of
    // the earlier picture.
    plot.SetSize(bw, bh);
    FillWhite(plot);
    // Laid out from the settings as they are now. A caller that changes the layout afterwards has
    // to render again to get matching positions.
    TVRXChartFrame2D f(plot, Area(), Data());
    line.DrawOn(&plot, Rect(0, 0, bw, bh), &Data(), &Area());
    return f;
  }
  TColor At(int x, int y) { return plot.Canvas()->Pixel(x, y); }
};

struct TextAt {
  // The top left corner of the text, as TextOut takes it; centring has already been worked in.
  int x, y;
  std::string text;
};

// What the texts alone look like in `font` on a white bitmap of the plot's size.
TBitmap TextsAlone(const TBitmap& like, const TFont* font, const std::vector<TextAt>& texts) {
  TBitmap bmp(like.Width(), like.Height());
  FillWhite(bmp);
  TCanvas& c = *bmp.Canvas();
  c.SetFont(font);
  // With a filled background a label would wipe out parts of its neighbour where the two overlap.
  c.Brush()->SetStyle(bsClear);
  for (const TextAt& t : texts) c.TextOut(t.x, t.y, t.text);
  return bmp;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) that differ.
int Differences(TBitmap& a, TBitmap& b, int x0, int y0, int x1, int y1) {
  // Adds the comparison result as 0 or 1. The upper bounds are exclusive, so a bitmap's width and
  // height cover its last column and row.
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += a.Canvas()->Pixel(x, y) != b.Canvas()->Pixel(x, y);
  return n;
}

// The category labels as the frame places them: centred on X0 + Trunc(k * W / (C - 1)).
std::vector<TextAt> CategoryLabels(TCanvas& measure, const TVRXChartFrame2D& f,
                                   const std::vector<std::string>& names, const std::vector<int>& xs) {
  // The measuring canvas must already hold the X axis font, because TextWidth uses the current
  // one. xs needs an entry for each name. Half the width is truncated, so a text 7 pixels wide
  // starts 3 left of its tick.
  std::vector<TextAt> out;
  for (size_t i = 0; i < names.size(); ++i) {
    out.push_back({xs[i] - measure.TextWidth(names[i]) / 2, f.CategoryLabelsAt(), names[i]});
  }
  return out;
}

// ---- helpers of the frame ----

TEST(Frame2DTest, SlotPositionsTruncateTheScaledFraction) {
  // The position is k * size / n without its fraction: 1 * 301 / 2 = 150.5 gives 150. With n = 0
  // there are no slots and the result is 0 instead of a division by zero. The last case takes size
  // to the int limit.
  struct Case {
    int64_t k;
    int size;
    int64_t n;
    int pos;
  } cases[] = {{1, 301, 2, 150}, {2, 301, 2, 301}, {1, 300, 1, 300},
               {3, 400, 8, 150}, {5, 7, 0, 0},     {1, 2147483647, 1, 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(FrameSlotPos(c.k, c.size, c.n), c.pos) << c.k << "/" << c.n;
}

// Outside and crossing ticks ask for their size, inside ticks and none for 0, and the larger
// request wins. In the last case the 7 belongs to a tick that is not drawn, so 3 remains.
TEST(Frame2DTest, TickAllowanceCountsOutsideTicksOnly) {
  EXPECT_EQ(FrameTickAllowance(ttOutside, 2, ttOutside, 5), 5);
  EXPECT_EQ(FrameTickAllowance(ttCross, 7, ttOutside, 5), 7);
  EXPECT_EQ(FrameTickAllowance(ttInside, 7, ttInside, 5), 0);
  EXPECT_EQ(FrameTickAllowance(ttNone, 7, ttCross, 3), 3);
}

// The direct pixel paths give what the canvas routines give.
TEST(Frame2DTest, VerticalLinesAsDrawLineDrawsThem) {
  // The cases vary pen style, pen width, pixel format, direction and clipping, since a shortcut
  // that writes pixels directly has to match DrawLine under all of these or leave the work to it.
  struct Case {
    const char* name;
    TPenStyle style;
    int width;
    TPixelFormat format;
    int ya, yb;
  } cases[] = {
      {"solid", psSolid, 1, pf24bit, 10, 50},     {"upwards", psSolid, 1, pf24bit, 50, 10},
      {"32 bit", psSolid, 1, pf32bit, 0, 59},     {"beyond the bitmap", psSolid, 1, pf24bit, -30, 400},
      {"dashed", psDash, 1, pf24bit, 5, 55},      {"thick", psSolid, 3, pf24bit, 5, 55},
      {"one pixel", psSolid, 1, pf24bit, 20, 20},
  };
  // The bitmap is 80 wide, so 79 is its last column, while -3, 80 and 200 lie outside and must
  // leave no pixel.
  const std::vector<int> xs = {-3, 0, 1, 2, 7, 30, 31, 79, 80, 200};
  for (const Case& c : cases) {
    TBitmap fast(80, 60, c.format), slow(80, 60, c.format);
    FillWhite(fast);
    FillWhite(slow);
    // Both canvases get the same pen, so a difference can come only from the drawing routine.
    for (TBitmap* b : {&fast, &slow}) {
      b->Canvas()->Pen()->SetColor(0x00123456);
      b->Canvas()->Pen()->SetStyle(c.style);
      b->Canvas()->Pen()->SetWidth(c.width);
    }
    FrameVerticalLines(*fast.Canvas(), xs, c.ya, c.yb);
    for (int x : xs) DrawLine(x, c.ya, x, c.yb, *slow.Canvas());
    EXPECT_EQ(Differences(fast, slow, 0, 0, 80, 60), 0) << c.name;
    // The pen position counts as well: a later LineTo on the same canvas has to start from the
    // same place.
    EXPECT_EQ(fast.Canvas()->PenPos(), slow.Canvas()->PenPos()) << c.name;
  }
}

// Covers placing, clipping at two edges, both pixel formats and both kinds of brush, comparing the
// result with TextOut pixel by pixel.
TEST(Frame2DTest, TextAsTextOutDrawsIt) {
  struct Case {
    const char* name;
    int x, y;
    bool centred;
    TPixelFormat format;
    bool clearBrush;
  } cases[] = {
      {"plain", 10, 10, false, pf24bit, true},
      {"centred", 60, 20, true, pf24bit, true},
      {"32 bit", 10, 30, false, pf32bit, true},
      {"cut at the left", -12, 5, false, pf24bit, true},
      {"cut at the bottom", 40, 52, true, pf24bit, true},
      {"solid brush", 20, 20, true, pf24bit, false},
  };
  for (const Case& c : cases) {
    TBitmap fast(120, 60, c.format), slow(120, 60, c.format);
    FillWhite(fast);
    FillWhite(slow);
    for (TBitmap* b : {&fast, &slow}) {
      b->Canvas()->Font()->SetColor(0x00204080);
      b->Canvas()->Font()->SetSize(11);
      // Yellow shows up behind the text if the brush fills. With the solid brush both bitmaps must
      // have that background, with the clear one neither.
      b->Canvas()->Brush()->SetColor(clYellow);
      b->Canvas()->Brush()->SetStyle(c.clearBrush ? bsClear : bsSolid);
    }
    // Mixes wide and narrow glyphs, descenders, a space, a comma and a non-ASCII letter, so
    // spacing and decoding both have to agree with TextOut.
    const std::string text = "Wq 12,5 gÄ";
    FrameTextOut(*fast.Canvas(), c.x, c.y, text, c.centred);
    TCanvas& sc = *slow.Canvas();
    sc.TextOut(c.centred ? c.x - sc.TextWidth(text) / 2 : c.x, c.y, text);
    EXPECT_EQ(Differences(fast, slow, 0, 0, 120, 60), 0) << c.name;
    TBitmap blank(120, 60, c.format);
    FillWhite(blank);
    // Guards against an empty pass: two bitmaps without text would also be equal.
    EXPECT_GT(Differences(fast, blank, 0, 0, 120, 60), 20) << c.name;  // the text is there
  }
}

TEST(Frame2DTest, LayoutFromIndentsEdgeTicksAndFonts) {
  LineScene s(2, 1);
  // The edge of 3 and the minor ticks of 6 enter the sums below as numbers of their own, so a
  // layout that left one out would miss the expected position.
  s.Area().Edge()->SetWidth(3);
  s.Area().YAxis()->SetMinorTickSize(6);
  TBitmap bmp(400, 300);
  TVRXChartFrame2D f(bmp, s.Area(), s.Data());
  TCanvas& c = *bmp.Canvas();
  c.SetFont(s.Area().YAxis()->Font());
  // The maximum of 100 has the widest label here, so its width, with 4 pixels added, sets the room
  // left of the axis.
  const int labelW = c.TextWidth("100") + 4;
  c.SetFont(s.Area().XAxis()->Font());
  const int textH = c.TextHeight("1");
  EXPECT_EQ(f.ValueLabelsAt(), 3 + 20 - 15);
  // Edge 3, indent 20, ticks 6, the label room and 1 more. With a text 18 pixels wide the label
  // room is 22 and X0 is 52.
  EXPECT_EQ(f.X0(), 3 + 20 + 6 + labelW + 1);
  EXPECT_EQ(f.Y0(), 3 + 20 + 1);
  EXPECT_EQ(f.X1(), 400 - 1 - 23);
  // Counted up from the last row: with a text height of 13 it is 299 - (23 + 13 + 15) = 248, and
  // the category labels start 15 lower, at 263.
  EXPECT_EQ(f.Y1(), 300 - 1 - (23 + textH + 15));
  EXPECT_EQ(f.CategoryLabelsAt(), 300 - 1 - (23 + textH + 15) + 15);
  // The scale starts at 0 here, so the zero line is the bottom of the plot. A negative minimum
  // lifts it, as NegativeMinimumPutsTheXAxisOnTheZeroLine shows.
  EXPECT_EQ(f.Zero(), f.Y1());
  EXPECT_EQ(f.StepCount(), 4);
}

// ---- category geometry ----

struct GeometryCase {
  int cols, w;
  // Kept apart from the ticks because the two can differ: points may follow a rounded step, while
  // ticks are placed one by one.
  std::vector<int> points;  // offsets from X0
  std::vector<int> ticks;
};

class CategoryGeometryTest : public testing::TestWithParam<GeometryCase> {};

// Checks one category layout in four places: the computed points, the painted polyline, the grid
// lines with their ticks, and the labels below.
TEST_P(CategoryGeometryTest, PointsGridTicksAndLabels) {
  const GeometryCase& gc = GetParam();
  LineScene s(gc.cols, 1);
  const TVRXChartFrame2D f = s.Render(s.WidthFor(gc.w));
  // The expected offsets hold for exactly this plot width, so nothing further is worth checking if
  // the bitmap was sized wrongly.
  ASSERT_EQ(f.W(), gc.w);
  const int y50 = f.Y1() - f.Pos(50);

  const TVRXChartPoints pts =
      s.line.GenerateBasicElementsPoints(&s.Data(), 0, f.X0(), f.X1(), f.Y0(), f.Y1(), TVRXValueScale(*s.Area().YAxis()));
  ASSERT_EQ(pts.size(), gc.points.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_EQ(pts[i].X, f.X0() + gc.points[i]);
    EXPECT_EQ(pts[i].Y, y50);
  }
  // The polyline runs from the first point to the last, whose own pixel stays out.
  EXPECT_EQ(s.At(f.X0(), y50), kSeries);
  EXPECT_EQ(s.At(f.X0() + gc.points.back() - 1, y50), kSeries);
  // Compared with the series colour and not with white, because 50 is also a grid row and its line
  // may show here.
  EXPECT_NE(s.At(f.X0() + gc.points.back() + 1, y50), kSeries);

  for (int off : gc.ticks) {
    const int x = f.X0() + off;
    if (off != 0) {
      EXPECT_EQ(s.At(x, f.Y0() + 3), kGridV) << off;  // X0 itself is the Y axis line
    }
    // A tick reaches two pixels below the axis, and both are checked.
    EXPECT_EQ(s.At(x, f.Zero() + 1), kXLine) << off;
    EXPECT_EQ(s.At(x, f.Zero() + 2), kXLine) << off;
  }
  // Nothing between the ticks below the axis.
  for (int x = f.X0() + 1; x < f.X0() + gc.ticks.back(); ++x) {
    bool isTick = false;
    for (int off : gc.ticks) isTick |= x == f.X0() + off;
    if (!isTick) {
      // One stray pixel fails the test, so a tick drawn a pixel away from its place is caught here
      // too.
      ASSERT_EQ(s.At(x, f.Zero() + 1), clWhite) << x;
    }
  }

  std::vector<std::string> names;
  std::vector<int> xs;
  for (int c = 0; c < gc.cols; ++c) {
    names.push_back(std::string(1, static_cast<char>('A' + c)));
    // Labels follow the ticks, not the points: with 3 columns on 301 pixels the last label is
    // centred at 301 although the last point is at 300.
    xs.push_back(f.X0() + gc.ticks[static_cast<size_t>(c)]);
  }
  TCanvas& pc = *s.plot.Canvas();
  pc.SetFont(s.Area().XAxis()->Font());
  TBitmap expected = TextsAlone(s.plot, s.Area().XAxis()->Font(), CategoryLabels(pc, f, names, xs));
  EXPECT_EQ(Differences(s.plot, expected, 0, f.CategoryLabelsAt(), s.plot.Width(), s.plot.Height()), 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, CategoryGeometryTest,
                         testing::Values(GeometryCase{2, 300, {0, 300}, {0, 300}},
                                         // dx = Round(150.5) = 150; the ticks truncate k * 301 / 2.
                                         GeometryCase{3, 301, {0, 150, 300}, {0, 150, 301}},
                                         // dx = 6 drifts 10 * 0.3 = 3 by the last point, within
                                         // half a slot (3.15): the rounded step stays.
                                         GeometryCase{11, 63, {0, 6, 12, 18, 24, 30, 36, 42, 48, 54, 60},
                                                      {0, 6, 12, 18, 25, 31, 37, 44, 50, 56, 63}},
                                         // dx = 5 drifts 3 as well, beyond half a slot (2.65):
                                         // every point stands on its tick.
                                         GeometryCase{11, 53, {0, 5, 10, 15, 21, 26, 31, 37, 42, 47, 53},
                                                      {0, 5, 10, 15, 21, 26, 31, 37, 42, 47, 53}}));

// Many categories on few pixels: the rounded step would pile the points up (dx = 0) or end
// the series short of the plot (dx = 1 for 1,000 categories on 700 pixels). There each point
// stands on its tick, X0 + Trunc(i * W / (C - 1)), reaching the right edge.
TEST(LineChartTest, PointsStandOnTheirTicksWhereTheRoundedStepDrifts) {
  // onTicks tells which of two rules applies. For 700 categories on 700 pixels the step 700 / 699
  // rounds to 1, so the last point would fall at 699, one pixel short. That is more than half a
  // slot, so the ticks are used. For 701 categories the step is exactly 1 and stays.
  struct Case {
    int cols, w;
    bool onTicks;
  } cases[] = {
      {2, 300, false}, {3, 301, false}, {11, 63, false}, {11, 53, true}, {701, 700, false},
      {3, 3, true},  // dx = Round(1.5) = 2 would end at 4, beyond the plot's 3
      {700, 700, true}, {702, 700, true}, {1000, 700, true}, {100000, 700, true},
  };
  for (const Case& c : cases) {
    LineScene s(c.cols, 1);
    const int left = 40, right = left + c.w;
    // Asks for the points directly with made-up plot edges and renders nothing, which keeps the
    // case of 100,000 categories cheap.
    const TVRXChartPoints pts = s.line.GenerateBasicElementsPoints(&s.Data(), 0, left, right, 10, 210, TVRXValueScale(*s.Area().YAxis()));
    ASSERT_EQ(pts.size(), static_cast<size_t>(c.cols));
    // Halves round to even: 150.5 becomes 150 and 1.5 becomes 2, which the cases with 3 columns
    // rely on.
    const int64_t dx = Round(static_cast<double>(c.w) / (c.cols - 1));
    // Mismatches are counted and reported once, instead of giving up to 100,000 messages.
    int wrong = 0;
    for (int i = 0; i < c.cols; ++i) {
      const int want = c.onTicks ? left + FrameSlotPos(i, c.w, c.cols - 1) : static_cast<int>(left + i * dx);
      wrong += pts[static_cast<size_t>(i)].X != want;
    }
    EXPECT_EQ(wrong, 0) << c.cols << " categories on " << c.w << " pixels";
    if (c.onTicks) {
      EXPECT_EQ(pts.back().X, right) << c.cols;
    }
  }
}

// Renders the chart, then paints the same labels with TextOut on an empty bitmap and compares the
// label band of the two.
TEST(LineChartTest, CategoryLabelsLookAsTextOutDrawsThem) {
  // Labels are placed glyph by glyph; whatever the text, the pixels are TextOut's.
  struct Case {
    const char* name;
    std::vector<std::string> names;
    int fontSize;
    bool bold;
  } cases[] = {
      {"words", {"Jan 2024", "g_y|", "W.W", "~!@#"}, 8, false},
      {"non-ASCII and empty", {"Äpfel", "", "naïve", "x"}, 10, false},
      {"bold and tight", {"100000", "99999", "12345", "0"}, 9, true},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.names.size());
    LineScene s(n, 1, 0);
    for (int i = 0; i < n; ++i) s.Data().SetColumnsNames(i, c.names[static_cast<size_t>(i)]);
    s.Area().XAxis()->Font()->SetSize(c.fontSize);
    if (c.bold) s.Area().XAxis()->Font()->SetStyle(TFontStyles{fsBold});
    const TVRXChartFrame2D f = s.Render(300);
    std::vector<std::string> shown;
    std::vector<int> xs;
    for (int i = 0; i < n; ++i) {
      // An empty name shows as the category's number counted from 1, so the empty second name is
      // expected as "2".
      shown.push_back(c.names[static_cast<size_t>(i)].empty() ? IntToStr(i + 1)
                                                              : c.names[static_cast<size_t>(i)]);
      // n labels span n - 1 slots, which puts the first on X0 and the last on X0 + W.
      xs.push_back(f.X0() + FrameSlotPos(i, f.W(), n - 1));
    }
    TCanvas& pc = *s.plot.Canvas();
    pc.SetFont(s.Area().XAxis()->Font());
    TBitmap expected = TextsAlone(s.plot, s.Area().XAxis()->Font(), CategoryLabels(pc, f, shown, xs));
    EXPECT_EQ(Differences(s.plot, expected, 0, f.CategoryLabelsAt(), s.plot.Width(), s.plot.Height()), 0) << c.name;
  }
}

TEST(LineChartTest, OverlappingCategoryLabelsJoinAsTextOutJoinsThem) {
  // 2,000 categories on 300 pixels: labels pile up, and repeated glyphs at one place are
  // drawn once; the band must still be TextOut's for every label.
  const int n = 2000;
  LineScene s(n, 1, 0);
  // The products run from 0 to 13993, so the names have one to five digits and their centred
  // starts fall differently.
  for (int i = 0; i < n; ++i) s.Data().SetColumnsNames(i, IntToStr(i * 7));
  // 300 is the width of the bitmap; the plot inside it is narrower still, so many labels share a
  // pixel column.
  const TVRXChartFrame2D f = s.Render(300);
  TCanvas& pc = *s.plot.Canvas();
  pc.SetFont(s.Area().XAxis()->Font());
  std::vector<std::string> shown;
  std::vector<int> xs;
  for (int i = 0; i < n; ++i) {
    shown.push_back(IntToStr(i * 7));
    xs.push_back(f.X0() + FrameSlotPos(i, f.W(), n - 1));
  }
  TBitmap expected = TextsAlone(s.plot, s.Area().XAxis()->Font(), CategoryLabels(pc, f, shown, xs));
  EXPECT_EQ(Differences(s.plot, expected, 0, f.CategoryLabelsAt(), s.plot.Width(), s.plot.Height()), 0);
}

// One category leaves zero slots to divide the width by, so the frame draws no vertical grid,
// ticks or category labels and the points stay on X0.
TEST(LineChartTest, SingleCategoryIsOnePointWithoutGridTicksOrLabel) {
  LineScene s(1, 2);
  const TVRXChartFrame2D f = s.Render(400);
  for (int r = 0; r < 2; ++r) {
    const TVRXChartPoints pts =
        s.line.GenerateBasicElementsPoints(&s.Data(), r, f.X0(), f.X1(), f.Y0(), f.Y1(), TVRXValueScale(*s.Area().YAxis()));
    ASSERT_EQ(pts.size(), 1u);
    // Both rows hold 50, so they give the same point at the left edge.
    EXPECT_EQ(pts[0], (TPoint{f.X0(), f.Y1() - f.Pos(50)}));
  }
  int grid = 0, below = 0;
  for (int y = 0; y < s.plot.Height(); ++y)
    for (int x = 0; x < s.plot.Width(); ++x) {
      grid += s.At(x, y) == kGridV;
      // Counted from X0 rightwards, because left of it the value label of 0 is centred on the axis
      // and reaches below it.
      if (y > f.Zero() && x >= f.X0()) below += s.At(x, y) != clWhite;
    }
  EXPECT_EQ(grid, 0);
  EXPECT_EQ(below, 0);  // no X tick, no category label
}

// The table has one row, so 0 is the only valid index. The other indexes still give one point per
// column, all at (0, 0), which cannot be a computed place as the plot starts at 10.
TEST(LineChartTest, RowOutOfRangeGivesPointsAtTheOrigin) {
  LineScene s(3, 1);
  for (int row : {-1, 1, 7}) {
    const TVRXChartPoints pts =
        s.line.GenerateBasicElementsPoints(&s.Data(), row, 10, 310, 10, 210, TVRXValueScale(*s.Area().YAxis()));
    ASSERT_EQ(pts.size(), 3u);
    for (const TPoint& p : pts) EXPECT_EQ(p, (TPoint{0, 0}));
  }
}

TEST(LineChartTest, HugeAndNonFiniteValuesSaturateAndStillDraw) {
  LineScene s(4, 1, 0);
  // Scaled to pixels, these values lie far outside an int, so the conversion has to stop at a
  // limit instead of overflowing.
  s.Data().SetTableValue(1e300, 0, 0);
  s.Data().SetTableValue(-1e300, 1, 0);
  s.Data().SetTableValue(std::numeric_limits<double>::infinity(), 2, 0);
  s.Data().SetTableValue(std::numeric_limits<double>::quiet_NaN(), 3, 0);
  // Labels and markers are switched on so that their drawing also meets the extreme points.
  s.line.LabelSettings().SetShow(true);
  s.Area().SetShowMarkers(true);
  const TVRXChartFrame2D f = s.Render(400);
  const TVRXChartPoints pts =
      s.line.GenerateBasicElementsPoints(&s.Data(), 0, f.X0(), f.X1(), f.Y0(), f.Y1(), TVRXValueScale(*s.Area().YAxis()));
  ASSERT_EQ(pts.size(), 4u);
  // Y grows downwards, so a huge positive value or infinity has to end up above Y0 and a huge
  // negative one below Y1.
  EXPECT_LT(pts[0].Y, f.Y0());  // far above the plot
  EXPECT_GT(pts[1].Y, f.Y1());  // far below it
  EXPECT_LT(pts[2].Y, f.Y0());
  // The line runs off the plot through its first segments, and the frame is still there.
  EXPECT_EQ(s.At(f.X0(), f.Y0() + 5), kYLine);
  // Huge spacing: a plot edge near the int range does not overflow either.
  const TVRXChartPoints far =
      s.line.GenerateBasicElementsPoints(&s.Data(), 0, std::numeric_limits<int>::min(),
                                         std::numeric_limits<int>::max(), 0, 100, TVRXValueScale(*s.Area().YAxis()));
  // The distance between these edges does not fit an int, yet the last category still has to land
  // on the right edge.
  EXPECT_EQ(far[3].X, std::numeric_limits<int>::max());
}

TEST(LineChartTest, EmptyCategoryNameIsLabelledByItsNumber) {
  // The chart with an empty second name looks exactly like the one named "2".
  LineScene a(3, 1), b(3, 1);
  // Only column 1 differs between the two scenes, so equal pictures mean that the empty name was
  // replaced by "2".
  a.Data().SetColumnsNames(1, "");
  b.Data().SetColumnsNames(1, "2");
  const TVRXChartFrame2D f = a.Render(400);
  b.Render(400);
  EXPECT_EQ(Differences(a.plot, b.plot, 0, 0, 400, 300), 0);
  // A blank name draws a blank: the label row under the middle category is empty.
  LineScene blank(3, 1);
  blank.Data().SetColumnsNames(1, " ");
  blank.Render(400);
  // Three categories make two slots, so the middle label is centred on half the plot width.
  const int mid = f.X0() + f.W() / 2;
  // Shows that "2" really was drawn in this place, which gives meaning to the empty strip checked
  // next.
  EXPECT_GT(Differences(a.plot, blank.plot, mid - 10, f.CategoryLabelsAt(), mid + 10, 300), 0);
  for (int y = f.CategoryLabelsAt(); y < 300; ++y)
    for (int x = mid - 3; x <= mid + 3; ++x) ASSERT_EQ(blank.At(x, y), clWhite);
}

// ---- the Y axis ----

struct YLabelCase {
  const char* name;
  TDataType type;
};

class YAxisLabelTest : public testing::TestWithParam<YLabelCase> {};

// Looks at grid rows, ticks and labels for the values 0, 25, 50, 75 and 100, with the labels
// ending in the indicator of the data's value type.
TEST_P(YAxisLabelTest, FiveGridLinesTicksAndLabelsWithTheIndicator) {
  LineScene s(2, 1, 0);
  s.Data().SetValuesType(GetParam().type);
  const TVRXChartFrame2D f = s.Render(400);
  ASSERT_EQ(f.StepCount(), 4);
  TCanvas& pc = *s.plot.Canvas();
  pc.SetFont(s.Area().YAxis()->Font());
  std::vector<TextAt> labels;
  for (int k = 0; k <= 4; ++k) {
    const int v = 25 * k;
    const int y = f.Y1() - f.Pos(v);
    if (k > 0) {
      EXPECT_EQ(s.At(f.X0() + 5, y), kGridH) << v;  // the zero row is the X axis
    }
    // The value ticks take the two pixels left of the axis line.
    EXPECT_EQ(s.At(f.X0() - 1, y), kYLine) << v;
    EXPECT_EQ(s.At(f.X0() - 2, y), kYLine) << v;
    const std::string text = IntToStr(v);
    // The indicator is read from the data after its type was set, so the expected text follows the
    // case being run.
    labels.push_back({f.ValueLabelsAt(), y - pc.TextHeight(text) / 2, text + s.Data().ValIndicator()});
  }
  // Between the grid rows no horizontal line.
  EXPECT_EQ(s.At(f.X0() + 5, f.Y1() - f.Pos(12)), clWhite);
  EXPECT_EQ(s.At(f.X0(), f.Y0() + 5), kYLine);  // the Y axis line
  TBitmap expected = TextsAlone(s.plot, s.Area().YAxis()->Font(), labels);
  // The region stops before X0 - 2 to leave out the ticks, and above the category labels, neither
  // of which is in the expected bitmap.
  EXPECT_EQ(Differences(s.plot, expected, 0, 0, f.X0() - 2, f.CategoryLabelsAt()), 0);
}

INSTANTIATE_TEST_SUITE_P(Types, YAxisLabelTest,
                         testing::Values(YLabelCase{"numbers", dtNumber}, YLabelCase{"money", dtMoney}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Frame2DTest, LabelValuesCanBeMappedWhileTicksStay) {
  // Half steps shown as whole numbers (halves to even), as the column chart does.
  LineScene s(2, 1, 0);
  // The steps fall on 0, 0.5, 1, 1.5 and 2. Rounded to even these read 0, 0, 1, 2 and 2, so two
  // pairs of labels repeat while their places differ.
  s.Area().YAxis()->SetMaxValue(Variant(2));
  s.Area().YAxis()->SetMajorStep(Variant(0.5));
  struct Case {
    bool rounded;
    std::vector<std::string> texts;
  } cases[] = {{true, {"0", "0", "1", "2", "2"}}, {false, {"0", "0.5", "1", "1.5", "2"}}};
  for (const Case& c : cases) {
    // Fixed here because "0.5" and "1.5" are compared as drawn and would change with another
    // separator.
    FormatSettings().DecimalSeparator = '.';
    s.plot.SetSize(400, 300);
    FillWhite(s.plot);
    // The frame is used directly, without DrawOn, so the bitmap holds nothing but value ticks and
    // labels.
    TVRXChartFrame2D f(s.plot, s.Area(), s.Data());
    ASSERT_EQ(f.StepCount(), 4);
    if (c.rounded) {
      f.DrawValueTicksAndLabels(*s.line.AxisLines().YLine(),
                            [](double v) { return static_cast<double>(Round(v)); });
    } else {
      f.DrawValueTicksAndLabels(*s.line.AxisLines().YLine());
    }
    TCanvas& pc = *s.plot.Canvas();
    std::vector<TextAt> labels;
    for (int k = 0; k <= 4; ++k) {
      const int y = f.Y1() - f.Pos(0.5 * k);
      // The tick stays at the unrounded value in both cases: the mapping changes the text, not the
      // place.
      EXPECT_EQ(s.At(f.X0() - 1, y), kYLine);
      labels.push_back({f.ValueLabelsAt(), y - pc.TextHeight(c.texts[k]) / 2, c.texts[k]});
    }
    TBitmap expected = TextsAlone(s.plot, s.Area().YAxis()->Font(), labels);
    EXPECT_EQ(Differences(s.plot, expected, 0, 0, f.X0() - 2, f.CategoryLabelsAt()), 0) << c.rounded;
  }
}

TEST(LineChartTest, NegativeMinimumPutsTheXAxisOnTheZeroLine) {
  LineScene s(3, 1, 0);
  // With the middle cell left at 0 the series rises from -50 through 0 to 50 and crosses the axis
  // at the second category.
  s.Data().SetTableValue(-50, 0, 0);
  s.Data().SetTableValue(50, 2, 0);
  s.Area().YAxis()->SetAutoScale(true);  // reads the data's -50 .. 50
  const TVRXChartFrame2D f = s.Render(400);
  ASSERT_EQ(f.Zero(), f.Y1() - f.Pos(0));
  // Zero has to be well above the bottom. Otherwise an axis drawn at the bottom as usual could
  // pass the checks below.
  ASSERT_LT(f.Zero(), f.Y1() - 50);
  for (int x = f.X0() + 1; x <= f.X1(); x += 7) {
    if (s.At(x, f.Zero()) == kSeries) continue;  // where the series crosses 0
    EXPECT_EQ(s.At(x, f.Zero()), kXLine) << x;
  }
  // The ticks hang from the zero line and so move up with it, unlike the labels.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(s.At(f.X0() + FrameSlotPos(k, f.W(), 2), f.Zero() + 2), kXLine);
  // The category labels stay at the bottom.
  TCanvas& pc = *s.plot.Canvas();
  pc.SetFont(s.Area().XAxis()->Font());
  const std::vector<int> xs = {f.X0(), f.X0() + FrameSlotPos(1, f.W(), 2), f.X0() + f.W()};
  TBitmap expected = TextsAlone(s.plot, s.Area().XAxis()->Font(), CategoryLabels(pc, f, {"A", "B", "C"}, xs));
  EXPECT_EQ(Differences(s.plot, expected, 0, f.CategoryLabelsAt(), 400, 300), 0);
}

// ---- the transparency pass ----

struct TransparencyCase {
  // 0 leaves the data invisible and 255 makes it opaque. The shadow does not follow it: at 0 the
  // line is gone but its shadow is still expected in full colour.
  uint8_t transparency;
  bool shadow;
  bool lineShown;
  bool shadowShown;
};

class TransparencyTest : public testing::TestWithParam<TransparencyCase> {};

TEST_P(TransparencyTest, OpaqueInvisibleAndShadow) {
  const TransparencyCase& tc = GetParam();
  LineScene s(2, 1);
  s.line.SetElementsTransparency(tc.transparency);
  s.Area().SetShadow(tc.shadow);
  s.Area().SetShadowDepth(4);
  s.Area().SetShadowColor(0x00402010);
  const TVRXChartFrame2D f = s.Render(400);
  const int y = f.Y1() - f.Pos(50);
  // Two categories put the vertical grid lines at the plot's ends, so this column crosses nothing
  // but the horizontal grid rows.
  const int x = f.X0() + 40;
  // The series lies on the grid row of 50, so an invisible line uncovers the grid colour and not
  // white.
  EXPECT_EQ(s.At(x, y), tc.lineShown ? kSeries : kGridH);
  // The shadow falls 4 pixels lower, between two grid rows, where the plot is white without it.
  EXPECT_EQ(s.At(x, y + 4), tc.shadowShown ? TColor{0x00402010} : clWhite);
  EXPECT_EQ(s.At(f.X0(), f.Y0() + 5), kYLine);  // the frame is drawn in any case
}

INSTANTIATE_TEST_SUITE_P(Cases, TransparencyTest,
                         testing::Values(TransparencyCase{255, false, true, false},
                                         TransparencyCase{0, false, false, false},
                                         TransparencyCase{0, true, false, true},
                                         TransparencyCase{255, true, true, true}));

TEST(LineChartTest, HalfTransparentLineBlendsWithTheGrid) {
  LineScene s(2, 1);
  s.line.SetElementsTransparency(150);
  const TVRXChartFrame2D f = s.Render(400);
  // Per channel q + ((p - q) * (255 - 150)) div 255, q the red line, p the grid's 0xC0.
  const TColor over = s.At(f.X0() + 41, f.Y1() - f.Pos(50));
  // Red is 255 + (-63 * 105) / 255 = 255 - 25 = 230, as the division truncates towards zero. Green
  // is 192 * 105 / 255 = 79. Blue equals green, because the series has neither and the grid is
  // grey.
  const int red = 255 + ((0xC0 - 255) * 105) / 255;
  const int green = 0 + ((0xC0 - 0) * 105) / 255;
  EXPECT_EQ(over, static_cast<TColor>(red + green * 256 + green * 65536));
}

// ---- markers and value labels ----

struct MarkerCase {
  const char* name;
  bool showMarkers;
  bool showLabels;
};

class MarkerLabelTest : public testing::TestWithParam<MarkerCase> {};

// Compares the render with a base picture onto which the expected marker and label are painted by
// hand.
TEST_P(MarkerLabelTest, AtTheirPoints) {
  // One category: one point, no polyline segment; what the data adds is marker and label.
  const MarkerCase& mc = GetParam();
  LineScene s(1, 1, 40);
  TVRXChartMarker& m = *s.Data().GetRowMarker(0);
  m.SetStyle(cmtSquare);
  m.SetSize(4);
  m.SetColor(0x0000A000);
  s.Data().SetRowsNames(0, "North");
  s.Data().SetTableValue(12.5, 0, 0);
  // Margin, deviations and marker size all differ, so each can be told apart in the label position
  // expected below.
  s.line.LabelSettings().SetMargin(3);
  s.line.LabelSettings().SetXDeviation(2);
  s.line.LabelSettings().SetYDeviation(-1);
  FormatSettings().DecimalSeparator = '.';
  // The scene starts with markers and labels off, so this first render gives the bare frame.
  const TVRXChartFrame2D base = s.Render(400);
  // Has to be taken before the next Render, which whitens the plot and draws over it.
  TBitmap expected(s.plot);

  s.Area().SetShowMarkers(mc.showMarkers);
  s.line.LabelSettings().SetShow(mc.showLabels);
  s.Render(400);
  const TPoint p{base.X0(), base.Y1() - base.Pos(12.5)};
  if (mc.showMarkers) m.Draw(*expected.Canvas(), p.X, p.Y);
  if (mc.showLabels) {
    // Centred on a point right of the marker, its top 1.5 marker sizes above the point; the
    // marker's size moves it whether or not the marker is drawn.
    s.line.LabelSettings().Label()->Draw(*expected.Canvas(), "North: 12.5", p.X + 3 + 2 + 4 + 25, p.Y - 1 - 6,
                                         claLeftTop, clcHorizontal);
  }
  EXPECT_EQ(Differences(s.plot, expected, 0, 0, 400, 300), 0);
  if (mc.showMarkers) {
    // Makes sure the marker is really visible, which two equal pictures alone would not show.
    EXPECT_EQ(s.At(p.X + 1, p.Y), TColor{0x0000A000});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkerLabelTest,
                         testing::Values(MarkerCase{"markers_and_labels", true, true},
                                         MarkerCase{"labels_without_markers", false, true},
                                         MarkerCase{"markers_only", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineChartTest, NoSeriesDrawsTheFrameOnly) {
  // An empty table has neither rows nor columns to draw, but axes and layout must still work.
  LineScene s(0, 0);
  const TVRXChartFrame2D f = s.Render(400);
  EXPECT_EQ(s.At(f.X0(), f.Y0() + 5), kYLine);
  EXPECT_EQ(s.At(f.X0() + 5, f.Zero()), kXLine);
}

// ---- the chart type as an object ----

TEST(Rectangular2DTest, BaseHasNoElementsToDraw) {
  // The base class leaves drawing the elements to its descendants, so both the whole DrawOn and
  // the direct call must end in EAbstractError.
  TVRXChart chart(nullptr);
  TVRXChartRectangular2DCT base(nullptr);
  chart.SetChartType(&base);
  chart.Data()->SetTableSize(2, 1);
  TBitmap plot(300, 200);
  EXPECT_THROW(base.DrawOn(&plot, Rect(0, 0, 300, 200), chart.Data(), chart.ChartArea()), EAbstractError);
  TVRXChartPoints pts(2);
  EXPECT_THROW(base.DrawChartElements(*plot.Canvas(), chart.Data(), 0, pts, 0, 1, 0, 1), EAbstractError);
}

TEST(Rectangular2DTest, InitialValuesAndChangeTracking) {
  TVRXChartCTLine line(nullptr);
  EXPECT_TRUE(line.LabelSettings().Show());
  EXPECT_EQ(line.ElementsTransparency(), 150);
  EXPECT_EQ(line.LabelSettings().Margin(), 4);
  EXPECT_EQ(line.LabelSettings().XDeviation(), 0);
  EXPECT_EQ(line.LabelSettings().YDeviation(), 0);
  EXPECT_EQ(line.DrawingArea(), nullptr);
  // Clears the change flag, so that what IsChanged reports afterwards comes from the one call
  // under test.
  line.NoChanged();
  EXPECT_FALSE(line.IsChanged());
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // line as their argument.
    void (*change)(TVRXChartCTLine&);
  } cases[] = {
      {"YLine", [](TVRXChartCTLine& l) { l.AxisLines().YLine()->SetColor(clRed); }},
      {"XLine", [](TVRXChartCTLine& l) { l.AxisLines().XLine()->SetWidth(3); }},
      {"Labels", [](TVRXChartCTLine& l) { l.LabelSettings().Label()->SetIndent(5); }},
      {"setter", [](TVRXChartCTLine& l) { l.LabelSettings().SetMargin(4); }},  // stores without comparing
      {"line itself", [](TVRXChartCTLine& l) { l.AxisLines().SetXLine(l.AxisLines().XLine()); }},
  };
  for (const Case& c : cases) {
    line.NoChanged();
    c.change(line);
    // Changes inside the nested lines and the label must reach the chart type's own flag. Giving
    // the X line to itself is the one case that must leave it clear.
    EXPECT_EQ(line.IsChanged(), std::string(c.name) != "line itself") << c.name;
    line.NoChanged();
    EXPECT_FALSE(line.IsChanged()) << c.name;
  }
}

TEST(Rectangular2DTest, PublishedPropertiesHoldTheirInitialValuesAsDefaults) {
  TVRXChartCTLine line(nullptr);
  const TClassInfo* info = ClassInfoOf(line);
  ASSERT_NE(info, nullptr);
  for (const char* name : {"YLine", "XLine", "LabelsXDeviation", "LabelsYDeviation", "LabelsMargin",
                           "ShowLabels", "Labels", "ElementsTransparency", "AutoHideDensity", "Series"}) {
    const TPropInfo* prop = info->FindProperty(name);
    ASSERT_NE(prop, nullptr) << name;
    // Object properties are only looked up by name; the comparison with a default is made for the
    // plain values.
    if (prop->kind != TPropKind::Object) {
      EXPECT_TRUE(prop->HoldsDefault(line)) << name;
    }
  }
  // One above the initial 150, so the property no longer holds its default.
  line.SetElementsTransparency(151);
  EXPECT_FALSE(info->FindProperty("ElementsTransparency")->HoldsDefault(line));
  EXPECT_NE(FindClassInfo("TVRXChartCTLine"), nullptr);
}

TEST(Rectangular2DTest, AssignCopiesSettingsAndRefusesForeignSources) {
  TVRXChartCTLine a(nullptr), b(nullptr);
  a.LabelSettings().SetShow(false);
  a.SetElementsTransparency(77);
  a.LabelSettings().SetMargin(9);
  a.LabelSettings().SetXDeviation(-3);
  a.LabelSettings().SetYDeviation(5);
  a.LabelSettings().SetAutoHideDensity(0.5);
  a.LabelSettings().Label()->SetIndent(6);
  a.AxisLines().YLine()->SetColor(clRed);
  a.AxisLines().XLine()->SetWidth(4);
  // Cleared so that the IsChanged check after the copy sees what Assign itself did.
  b.NoChanged();
  b.Assign(&a);
  EXPECT_FALSE(b.LabelSettings().Show());
  EXPECT_EQ(b.ElementsTransparency(), 77);
  EXPECT_EQ(b.LabelSettings().Margin(), 9);
  EXPECT_EQ(b.LabelSettings().XDeviation(), -3);
  EXPECT_EQ(b.LabelSettings().YDeviation(), 5);
  EXPECT_EQ(b.LabelSettings().AutoHideDensity(), 0.5);
  EXPECT_EQ(b.LabelSettings().Label()->Indent(), 6);
  EXPECT_EQ(b.AxisLines().YLine()->Color(), clRed);
  EXPECT_EQ(b.AxisLines().XLine()->Width(), 4);
  EXPECT_TRUE(b.IsChanged());  // ElementsTransparency goes through its setter
  TVRXChartLine foreign(nullptr);
  // A line setting is not a chart type, so the copy has to be refused with EConvertError.
  EXPECT_THROW(b.Assign(&foreign), EConvertError);
}

TEST(Rectangular2DTest, StateDocumentRoundTrip) {
  TVRXChartCTLine a(nullptr);
  a.LabelSettings().SetShow(false);
  a.SetElementsTransparency(201);
  a.LabelSettings().SetMargin(7);
  a.LabelSettings().SetXDeviation(-2);
  a.LabelSettings().SetYDeviation(3);
  a.LabelSettings().SetAutoHideDensity(0.25);
  a.LabelSettings().Label()->SetIndent(5);
  a.AxisLines().YLine()->SetColor(clRed);
  IVRXXmlNode root = VRXCreateXmlDocument("Chart");
  IVRXXmlNode doc = root.FindElement("Chart");
  // The suffix "A" becomes part of the element's name, AreaLineA, and loading has to pass the same
  // one to find it.
  a.SaveStateToXML(doc, "A");
  EXPECT_EQ(doc.FindElement("ChartType").ReadAttr("value", Variant(-1)).ToInt64(), 0);
  const IVRXXmlNode e = doc.FindElement("AreaLineA");
  // Stops here if the element is missing, since the reads below depend on it.
  ASSERT_FALSE(e.IsNull());
  EXPECT_FALSE(e.FindElement("ChartLabel").IsNull());
  EXPECT_EQ(e.FindElement("ElementsTransparency").ReadAttr("value", Variant(0)).ToInt64(), 201);

  TVRXChartCTLine b(nullptr);
  // Cleared first, because loading a state, unlike Assign, is expected to leave the object
  // unchanged in this sense.
  b.NoChanged();
  b.LoadStateFromXML(doc, "A");
  EXPECT_FALSE(b.LabelSettings().Show());
  EXPECT_EQ(b.ElementsTransparency(), 201);
  EXPECT_EQ(b.LabelSettings().Margin(), 7);
  EXPECT_EQ(b.LabelSettings().XDeviation(), -2);
  EXPECT_EQ(b.LabelSettings().YDeviation(), 3);
  EXPECT_EQ(b.LabelSettings().AutoHideDensity(), 0.25);
  EXPECT_EQ(b.LabelSettings().Label()->Indent(), 5);
  EXPECT_EQ(b.AxisLines().YLine()->Color(), clBlack);  // the lines are not part of the document
  EXPECT_FALSE(b.IsChanged());
  // A missing element reads the defaults of the reads: 0 and false.
  TVRXChartCTLine c(nullptr);
  // There is no AreaLineB in the document, so the reads fall back to their own defaults and
  // replace the initial values: the transparency becomes 0, not 150.
  c.LoadStateFromXML(doc, "B");
  EXPECT_EQ(c.ElementsTransparency(), 0);
  EXPECT_FALSE(c.LabelSettings().Show());
}

TEST(Rectangular2DTest, DrawingAreaIsTheLastOwnerAndIsForgottenWhenGone) {
  // Held by a pointer so that the chart can be destroyed before the line, against the usual order
  // of scopes.
  auto chart = std::make_unique<TVRXChart>(nullptr);
  TVRXChartCTLine line(nullptr);
  chart->SetChartType(&line);
  chart->Data()->SetTableSize(2, 1);
  TBitmap plot(300, 200);
  line.DrawOn(&plot, Rect(0, 0, 300, 200), chart->Data(), chart->ChartArea());
  EXPECT_EQ(line.DrawingArea(), chart->ChartArea());
  // The line has just recorded this chart's area as its drawing area and has to drop it here, or
  // the marker call below would use a destroyed object.
  chart.reset();
  // With the chart gone, markers are no longer asked of its area.
  TVRXChart other(nullptr);
  other.Data()->SetTableSize(2, 1);
  other.Data()->GetRowMarker(0)->SetStyle(cmtSquare);
  TVRXChartPoints pts{{10, 10}, {20, 20}};
  // There is no expectation on the result: the call has to return without reaching for the old
  // area.
  line.DrawChartMarkers(*plot.Canvas(), other.Data(), 0, pts);
}

// ---- a picture to look at ----

TEST(LineChartTest, PictureOfAWholeChart) {
  // Goes through the chart's own DrawTo, so title, background and plot are drawn together, whereas
  // LineScene calls the chart type directly.
  TVRXChart chart(nullptr);
  TVRXChartCTLine line(nullptr);
  chart.SetChartType(&line);
  chart.TitleBox()->SetText("Line chart");
  chart.Background()->SetStyle(cbsSolid);
  chart.Background()->SetSolidColor(clWhite);
  chart.ChartArea()->MajorGridLineHorizontal()->SetColor(0x00D0D0D0);
  chart.ChartArea()->MajorGridLineVertical()->SetColor(0x00D0D0D0);
  TVRXChartData& d = *chart.Data();
  d.SetTableSize(6, 3);
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
  const TColor colours[] = {clRed, clBlue, 0x00008000};
  for (int r = 0; r < 3; ++r) {
    d.SetRowsNames(r, std::string("S") + static_cast<char>('1' + r));
    d.GetRowsLines(r)->SetColor(colours[r]);
    d.GetRowsLines(r)->SetWidth(2);
    // Counts up from cmtSquare, which relies on the marker types being consecutive, so the three
    // series get different shapes.
    d.GetRowMarker(r)->SetStyle(static_cast<TVRXChartMarkerTypes>(cmtSquare + r));
    d.GetRowMarker(r)->SetColor(colours[r]);
    // Gives values with one decimal. The rows are centred on 10, 22 and 34 and swing by at most 9,
    // so they stay between 1 and 43, below the axis maximum of 50.
    for (int c = 0; c < 6; ++c) d.SetTableValue(std::round(100 + 120 * r + 90 * std::sin(c + r)) / 10, c, r);
  }
  for (int c = 0; c < 6; ++c) d.SetColumnsNames(c, months[c]);
  chart.ChartArea()->YAxis()->SetMaxValue(Variant(50));
  chart.ChartArea()->YAxis()->SetMajorStep(Variant(10));
  chart.ChartArea()->SetShadow(true);
  line.SetElementsTransparency(255);
  d.SetRowsNames(0, "North");
  line.LabelSettings().Label()->Edge()->SetColor(clGray);
  TBitmap bmp(480, 320);
  chart.DrawTo(*bmp.Canvas());
  TPngImage png;
  png.Assign(&bmp);
  // Saved for looking at; the test does not compare it with a stored picture.
  png.SaveToFile(test::OutputPath("line_chart_480x320.png"));
  // A loose check that the first series was drawn at all: its line, two pixels wide across the
  // plot, gives well over 100 red pixels.
  int red = 0;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 480; ++x) red += bmp.Canvas()->Pixel(x, y) == clRed;
  EXPECT_GT(red, 100);
}

}  // namespace
}  // namespace vrx
