#pragma once
// A whole Draw of a 3D area chart whose places are worked out by hand, for pixel checks of
// both forms.
//
// A 400 x 300 plot bitmap; the chart area's edge 1 pixel wide and inner indents 20; the Y
// scale 0 .. 100 in steps of 20 with the ticks outside and 2 long (tick allowance 2); depth
// D = 60; categories "A", "B", "C". The layout:
//   left   = 1 + 20 + 2 + labelW (the widest of "0" .. "100", + 4), X0 = left + 1
//   top    = 1 + 20 + 60 = 81,                                      Y0 = 82
//   right  = 1 + 20 + 60 = 81,                                      X1 = 400 - 1 - 81 = 318
//   bottom = 1 + 20 + th + 15 (th: text height of "1"),             Y1 = 299 - bottom
// W = X1 - X0, H = Y1 - Y0, pos(v) = Round(H * v / 100), px(k) = X0 + Trunc(k * W / 2); the
// zero line Z = Y1; the Y labels at x = 6, the category labels at y = Y1 + 15.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "charttypes/AreaTestScene.h"
#include "charttypes/VRXChartCTAreaLine3D.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"

namespace vrx::test {

// The rows y (from 1 up) of column x where the colour differs from the row above.
inline std::vector<int> Transitions(TBitmap& b, int x) {
  std::vector<int> ys;
  for (int y = 1; y < b.Height(); ++y)
    if (b.Canvas()->Pixel(x, y) != b.Canvas()->Pixel(x, y - 1)) ys.push_back(y);
  return ys;
}

inline void ExpectNear(const std::vector<int>& got, const std::vector<int>& want, int tolerance) {
  ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
  for (size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tolerance) << i << ": " << ::testing::PrintToString(got);
}

struct Area3DHandCase {
  // Every pen of the frame in a colour of its own.
  static constexpr TColor kGridH = 0x4080C0, kGridV = 0xC08040, kLeft = 0x102030, kBack = 0x302010,
                          kBottom = 0x205020, kZGrid = 0x808000;
  static constexpr int kDepth = 60;

  AreaScene s;
  TBitmap plot{400, 300};
  TVRXChartCTArea3D* type;
  int x0 = 0, y0 = 82, x1 = 318, y1 = 0, w = 0, h = 0;

  // Series S0 (red) and S1 (blue) by default, outlined in kOutline; the areas opaque and
  // without labels.
  explicit Area3DHandCase(TVRXChartCTArea3D& t,
                          const std::vector<std::vector<double>>& rows = {{40, 80, 60}, {20, 20, 40}})
      : type(&t) {
    s.Table(rows);
    s.Scale(0, 100, 20);
    for (int j = 0; j < static_cast<int>(rows[0].size()); ++j)
      s.chart.Data()->SetColumnsNames(j, std::string(1, static_cast<char>('A' + j)));
    TVRXChartArea& area = *s.chart.ChartArea();
    area.MajorGridLineHorizontal()->SetColor(kGridH);
    area.MajorGridLineVertical()->SetColor(kGridV);
    t.Planes().SetDepth(kDepth);
    t.SetAreaTransparency(255);
    t.LabelSettings().SetShow(false);
    t.Planes().LeftLine()->SetColor(kLeft);
    t.Planes().BackLine()->SetColor(kBack);
    t.Planes().BottomLine()->SetColor(kBottom);
    t.LeftZGrid()->SetColor(kZGrid);
    TBitmap scratch(10, 10);
    TCanvas& c = *scratch.Canvas();
    c.SetFont(s.Axis()->Font());
    int labelW = 0;
    for (int v = 0; v <= 100; v += 20) labelW = std::max(labelW, c.TextWidth(IntToStr(v)));
    x0 = 1 + 20 + 2 + labelW + 4 + 1;
    c.SetFont(area.XAxis()->Font());
    y1 = 299 - (1 + 20 + c.TextHeight("1") + 15);
    w = x1 - x0;
    h = y1 - y0;
  }
  void Draw() {
    s.Clear(plot);
    type->DrawOn(&plot, Rect(0, 0, 400, 300), s.chart.Data(), s.chart.ChartArea());
  }
  int Pos(double v) const { return static_cast<int>(Round(h * v / 100.0)); }
  int Px(int k) const { return x0 + static_cast<int>((1.0 / 2) * k * w); }
  TColor At(int x, int y) { return plot.Canvas()->Pixel(x, y); }
};

// A pixel and the colour it must have, with what it shows.
struct ExpectedPixel {
  const char* what;
  int x, y;
  TColor colour;
};

}  // namespace vrx::test
