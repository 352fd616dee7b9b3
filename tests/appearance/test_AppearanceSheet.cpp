// One picture with every appearance primitive, written for a person to look at (and kept as
// a smoke test of them working together on one canvas).
#include <gtest/gtest.h>

#include "AppearanceTestUtil.h"
#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "framework/graphics/Picture.h"
#include "framework/imaging/PngImage.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

// Draws everything on one bitmap, saves it as PNG and loads the file again. The checks are coarse:
// the loaded picture must be 480 wide and the sheet must hold at least one navy pixel. A misplaced
// or wrongly shaded shape would pass.
TEST(AppearanceSheet, RendersEveryPrimitive) {
  TBitmap sheet = test::White(480, 330);
  TCanvas& c = *sheet.Canvas();

  // Row 1: the ten markers at size 6 and 12.
  for (int st = cmtNone; st <= cmtSevenPointStar; ++st) {
    // The first pass draws small navy markers at y 20, the second larger maroon ones at y 55.
    // Style st is placed at x = 24 + st * 45, so st = 9 lies at 429.
    for (int k = 0; k < 2; ++k) {
      TVRXChartMarker m(nullptr);
      m.SetStyle(static_cast<TVRXChartMarkerTypes>(st));
      m.SetSize(k == 0 ? 6 : 12);
      m.SetColor(k == 0 ? clNavy : clMaroon);
      m.Draw(c, 24 + st * 45, k == 0 ? 20 : 55);
    }
  }

  // Row 2: the five fills, outlined.
  TBitmap tile(8, 8);
  // Yellow with a teal top-left quarter: the tile is not symmetric, so a flipped image would show.
  tile.Canvas()->Brush()->SetColor(clYellow);
  tile.Canvas()->FillRect(Rect(0, 0, 8, 8));
  tile.Canvas()->Brush()->SetColor(clTeal);
  tile.Canvas()->FillRect(Rect(0, 0, 4, 4));
  TPicture pic;
  pic.SetGraphic(&tile);
  TVRXChartLine edge(nullptr);
  edge.SetColor(clBlack);
  for (int st = cbsNone; st <= cbsSolid; ++st) {
    TVRXChartBackground bg(nullptr);
    bg.SetStyle(static_cast<TVRXChartBackgroundStyle>(st));
    bg.SetImage(&pic);
    bg.SetSolidColor(clSkyBlue);
    bg.SetGradientColorBegin(clWhite);
    bg.SetGradientColorEnd(clNavy);
    // Boxes 82 wide at a step of 92 leave gaps of 10; st = 4 spans 378 to 460.
    bg.DrawRectangle(c, edge, Bounds(10 + st * 92, 85, 82, 60));
  }

  // Row 3: a slanted gradient plane, a rectangle shadow, a composited picture with shadow
  // over a gradient, a pie and a ring slice, ticks.
  TVRXChartBackground plane(nullptr);
  plane.SetStyle(cbsGradient);
  plane.SetGradientColorBegin(clLime);
  plane.SetGradientColorEnd(clGreen);
  c.Pen()->SetColor(clBlack);
  plane.DrawBackgroundReg(c, std::vector<TPoint>{{10, 250}, {40, 170}, {110, 170}, {80, 250}});

  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clSilver);
  // Fills the rectangle without an outline. The pen of the sheet stays clear until it is set back
  // to psSolid before the slices.
  c.Pen()->SetStyle(psClear);
  c.Rectangle(130, 170, 190, 230);
  DrawRectangleShadow(130, 170, 60, 60, sheet, clBlack, 8, 128, true);
  sheet.SetPixelFormat(pf24bit);

  TBitmap plot(120, 90), white(120, 90), black(120, 90);
  TVRXChartBackground grad(nullptr);
  grad.SetStyle(cbsGradient);
  grad.SetGradientColorBegin(clWhite);
  grad.SetGradientColorEnd(clSkyBlue);
  grad.DrawBackground(*plot.Canvas(), Rect(0, 0, 120, 90));
  // Both bitmaps get the same shapes and differ only in their background, so a pixel that is equal
  // in both belongs to a shape and one that differs is background. A shape added to one must be
  // added to the other.
  for (TBitmap* b : {&white, &black}) {
    TCanvas& w = *b->Canvas();
    w.Brush()->SetColor(b == &white ? clWhite : clBlack);
    w.FillRect(Rect(0, 0, 120, 90));
    w.Brush()->SetColor(clRed);
    w.FillRect(Rect(10, 40, 30, 85));
    w.Brush()->SetColor(clBlue);
    w.FillRect(Rect(40, 20, 60, 85));
    w.Brush()->SetColor(clLime);
    w.FillRect(Rect(70, 55, 90, 85));
    w.Brush()->SetColor(clYellow);
    w.Pen()->SetColor(clBlack);
    w.Ellipse(95, 5, 119, 29);
  }
  DrawTransparency(plot, white, black, true, clGray, 5, 128, 180);
  c.Draw(210, 160, plot);

  // Ends the clear pen set for the shadowed rectangle.
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetColor(clBlack);
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clFuchsia);
  PieSlice(c, Rect(340, 160, 400, 220), 30, 150);
  c.Brush()->SetColor(clAqua);
  DnutSlice(c, Rect(405, 160, 470, 225), 200, 320, 14);

  TVRXChartLine tick(nullptr);
  for (int i = 0; i < 4; ++i) {
    DrawXTick(c, 350 + i * 30, 280, 6, static_cast<TVRXChartTickTypes>(i), tick);
    DrawYTick(c, 30 + i * 40, 300, 6, static_cast<TVRXChartTickTypes>(i), tick);
  }
  // The line at y 280 passes through the X tick positions 350, 380, 410 and 440 and is drawn after
  // the ticks.
  DrawLine(340, 280, 460, 280, c);

  TPngImage png;
  png.Assign(&sheet);
  const std::string file = test::OutputPath("appearance_sheet.png");
  png.SaveToFile(file);
  TPicture back;
  // Loading through TPicture tests the file as written, not the image still in memory.
  back.LoadFromFile(file);
  EXPECT_EQ(back.Width(), 480);
  EXPECT_GT(test::CountColorIn(sheet, clNavy), 0);
}

}  // namespace
}  // namespace vrx
