#pragma once
// Reading the value axis's labels off a drawn chart: a label is found where the pixels hold
// exactly the text drawn alone in the axis's font, so a test names the texts it expects and
// the order they stand in along the axis. The scenes are the data sets whose labels once lied
// (a minimum that is not whole, values below 1, data below 0, all zeros, a minimum set by
// hand, full-stacked piles), each with the labels of its ticks on a flat chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "axes/VRXChartAxis.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartLegend.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/imaging/PngImage.h"
#include "support/TestSupport.h"

namespace vrx::test {

// Which pixels of a picture are ink (one colour), and where a text stands alone in that ink.
class TInkMap {
 public:
  TInkMap(TBitmap& bitmap, TColor ink) : w_(bitmap.Width()), h_(bitmap.Height()), ink_(ColorToRGB(ink)) {
    cells_.resize(static_cast<size_t>(w_) * h_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) cells_[Index(x, y)] = ColorToRGB(bitmap.Canvas()->Pixel(x, y)) == ink_;
  }

  // The top-left corners of the places where `text`, drawn in `font` with a clear brush,
  // matches the ink exactly, with no other ink within `ringX` pixels left and right of its
  // cell or one pixel above and below.
  std::vector<TPoint> Find(const TFont& font, const std::string& text, int ringX = 2) const {
    TBitmap cell(1, 1);
    cell.Canvas()->SetFont(&font);
    const int tw = cell.Canvas()->TextWidth(text), th = cell.Canvas()->TextHeight(text);
    const int mw = tw + 2 * ringX, mh = th + 2;
    cell.SetSize(mw, mh);
    cell.Canvas()->Brush()->SetColor(clWhite);
    cell.Canvas()->FillRect(Rect(0, 0, mw, mh));
    cell.Canvas()->Brush()->SetStyle(bsClear);
    cell.Canvas()->SetFont(&font);
    cell.Canvas()->TextOut(ringX, 1, text);
    std::vector<uint8_t> mask(static_cast<size_t>(mw) * mh);
    int firstInk = -1;
    for (int y = 0; y < mh; ++y)
      for (int x = 0; x < mw; ++x) {
        const bool ink = ColorToRGB(cell.Canvas()->Pixel(x, y)) == ink_;
        mask[static_cast<size_t>(y) * mw + x] = ink;
        if (ink && firstInk < 0) firstInk = y * mw + x;
      }
    std::vector<TPoint> found;
    if (firstInk < 0) return found;
    const int fx = firstInk % mw, fy = firstInk / mw;
    for (int oy = 0; oy + mh <= h_; ++oy)
      for (int ox = 0; ox + mw <= w_; ++ox) {
        if (!cells_[Index(ox + fx, oy + fy)]) continue;  // the text's first ink pixel is not here
        bool same = true;
        for (int y = 0; y < mh && same; ++y)
          for (int x = 0; x < mw && same; ++x)
            same = cells_[Index(ox + x, oy + y)] == mask[static_cast<size_t>(y) * mw + x];
        if (same) found.push_back(TPoint{ox + ringX, oy + 1});
      }
    return found;
  }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * w_ + x; }
  int w_, h_;
  TColor ink_;
  std::vector<uint8_t> cells_;
};

// A data set and how the Y axis is scaled for it, with the labels of its ticks on a flat
// chart, from the lowest tick up.
struct AxisLabelScene {
  const char* name;
  std::vector<std::vector<double>> rows;  // rows[series][category]
  std::function<void(TVRXChartYAxis&)> scale;  // none: AutoScale
  bool fullStacked;
  std::vector<std::string> labels;
};

inline const std::vector<AxisLabelScene>& AxisLabelScenes() {
  // A scale set by hand, with the stored minimum read.
  auto byHand = [](double min, double max, double step) {
    return [=](TVRXChartYAxis& y) {
      y.SetAutoScale(false);
      y.LoadStoredMinValue(Variant(min));
      y.LoadStoredMaxValue(Variant(max));
      y.SetMajorStep(Variant(step));
      y.SetUseMinValue(true);
    };
  };
  static const std::vector<AxisLabelScene> scenes = {
      // Scaled -0.47 .. 1.17 by 1: the second tick stands at 0.53.
      {"Anomalies", {{-0.47, 0.12, 0.65, 1.17}}, {}, false, {"-0.47", "0.53"}},
      // -6.5 .. 14 by 2: every tick half a unit off the whole numbers.
      {"NotWholeMinimum",
       {{12.5, 8, -6.5, 14}, {-4, 3.5, 9, 11.5}},
       {},
       false,
       {"-6.5", "-4.5", "-2.5", "-0.5", "1.5", "3.5", "5.5", "7.5", "9.5", "11.5", "13.5"}},
      // The mirror image of 3 .. 150: steps of 15.
      {"BelowZero",
       {{-150, -80, -3, -42}},
       {},
       false,
       {"-150", "-135", "-120", "-105", "-90", "-75", "-60", "-45", "-30", "-15", "0"}},
      {"AllZero", {{0, 0, 0}}, {}, false, {"0"}},
      {"MinimumByHand",
       {{-150, -80, -3, -42}},
       byHand(-160, 0, 20),
       false,
       {"-160", "-140", "-120", "-100", "-80", "-60", "-40", "-20", "0"}},
      {"BelowOne",
       {{0.00007, 0.0002, 0.0005, 0.00031}},
       byHand(0.00007, 0.0005, 0.0001),
       false,
       {"0.00007", "0.00017", "0.00027", "0.00037", "0.00047"}},
      // Both piles fill the maximum (the series' largest values summed, 114.3, scaled by 12):
      // 0 .. 100 % by 10.
      {"FullStacked",
       {{42.5, 45.2}, {38.1, 36.8}, {29.4, 31.0}},
       {},
       true,
       {"0 %", "10 %", "20 %", "30 %", "40 %", "50 %", "60 %", "70 %", "80 %", "90 %", "100 %"}},
      // 0 .. 1e308 by 50: the most steps a scale has (16384), every tick on the bottom row,
      // whose label reads alone, not under the 16383 others.
      {"MoreStepsThanRows", {{100, 1e308}}, byHand(0, 1e308, 50), false, {"0"}},
  };
  return scenes;
}

inline const AxisLabelScene& FindAxisLabelScene(const std::string& name) {
  for (const AxisLabelScene& s : AxisLabelScenes())
    if (name == s.name) return s;
  throw std::runtime_error("no axis label scene " + name);
}

// Each of `labels` found once on `bmp` in `font`, in order along the axis: upwards for a
// vertical value axis, rightwards for the bar charts' (`horizontal`). The picture is written
// out to look at.
inline void ExpectLabelsOnPicture(TBitmap& bmp, const TFont& font, const std::vector<std::string>& labels,
                                  bool horizontal, const std::string& picture) {
  TPngImage png;
  png.Assign(&bmp);
  png.SaveToFile(OutputPath(picture));
  const TInkMap ink(bmp, font.Color());
  std::vector<TPoint> at;
  for (const std::string& text : labels) {
    const std::vector<TPoint> found = ink.Find(font, text);
    ASSERT_EQ(found.size(), 1u) << "the label \"" << text << "\" is found " << found.size() << " times in "
                                << picture;
    at.push_back(found[0]);
  }
  for (size_t k = 1; k < at.size(); ++k) {
    if (horizontal)
      EXPECT_GT(at[k].X, at[k - 1].X) << labels[k] << " in " << picture;
    else
      EXPECT_LT(at[k].Y, at[k - 1].Y) << labels[k] << " in " << picture;
  }
}

// The scene drawn whole through DrawTo on a white width x height bitmap, without legend and
// title, with `type` attached; `prepare` sets what the chart type needs (value labels off,
// full stacking). Then each of `labels` is expected once in the Y axis's font, in order along
// the axis (ExpectLabelsOnPicture).
inline void ExpectAxisLabels(TVRXChartCTAbstract& type, const AxisLabelScene& scene,
                             const std::vector<std::string>& labels, bool horizontal,
                             const std::function<void()>& prepare, const std::string& picture,
                             int width = 600, int height = 400) {
  TVRXChart chart(nullptr);
  chart.SetBounds(0, 0, width, height);
  chart.SetChartType(&type);
  chart.Legend()->SetShow(false);
  chart.TitleBox()->SetText("");
  TVRXChartData& data = *chart.Data();
  data.SetTableSize(scene.rows.empty() ? 0 : static_cast<int>(scene.rows[0].size()),
                    static_cast<int>(scene.rows.size()));
  for (size_t r = 0; r < scene.rows.size(); ++r)
    for (size_t c = 0; c < scene.rows[r].size(); ++c)
      data.SetTableValue(scene.rows[r][c], static_cast<int>(c), static_cast<int>(r));
  data.Refresh();
  TVRXChartYAxis& yAxis = *chart.ChartArea()->YAxis();
  if (scene.scale)
    scene.scale(yAxis);
  else
    yAxis.SetAutoScale(true);
  if (prepare) prepare();
  TBitmap bmp(width, height);
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, width, height));
  chart.DrawTo(*bmp.Canvas());
  chart.SetChartType(nullptr);
  ExpectLabelsOnPicture(bmp, *yAxis.Font(), labels, horizontal, picture);
}

// The scenes the value axis of the column and bar charts, flat and 3D, is checked on.
inline const std::vector<const char*>& ColumnBarAxisScenes() {
  static const std::vector<const char*> names = {"Anomalies",     "NotWholeMinimum", "BelowZero",  "AllZero",
                                                 "MinimumByHand", "BelowOne",        "FullStacked"};
  return names;
}

// A column or bar chart type T (flat or 3D) drawing `scene` with its value labels off, its
// piles full-stacked for a full-stacked scene: `labels` along its value axis (ExpectAxisLabels),
// the picture named `picture`.
template <class T>
void ExpectColumnBarAxisLabels(const AxisLabelScene& scene, const std::vector<std::string>& labels,
                               bool horizontal, const std::string& picture) {
  T type(nullptr);
  ExpectAxisLabels(
      type, scene, labels, horizontal,
      [&] {
        type.LabelSettings().SetShow(false);
        if (scene.fullStacked) type.Sizing().SetFullStacked(true);
      },
      picture);
}

// The labels of a scene without its lowest or its highest tick (the 3D charts leave one out).
inline std::vector<std::string> WithoutFirst(std::vector<std::string> labels) {
  if (!labels.empty()) labels.erase(labels.begin());
  return labels;
}
inline std::vector<std::string> WithoutLast(std::vector<std::string> labels) {
  if (!labels.empty()) labels.pop_back();
  return labels;
}

}  // namespace vrx::test
