// What vrxchart turns on for the value labels of a chart it makes from a table: a label that
// would cover one drawn before it is left out (LabelsAvoidOverlaps), so that the clustered
// columns of values in the billions no longer draw 1.33G over 1.25G; --set turns it off again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ChartInput.h"
#include "Options.h"
#include "Readable.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartLabelSettings.h"
#include "control/VRXChart.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "support/TestSupport.h"

namespace vrx::cli {
namespace {

// The billions table as `vrxchart render` prepares it, with `settings` given by --set after.
ChartDocument Prepared(const std::string& type, const std::vector<std::string>& settings = {}) {
  ChartDocument doc = LoadChartInput(test::DataPath("realshapes/billions.csv"));
  SetChartType(doc, type);
  FitLayoutToChartType(doc);
  MakeReadable(doc);
  for (const std::string& s : settings) ApplySetting(doc, s);
  return doc;
}

bool Lists(ChartDocument& doc, const std::string& line) {
  return DescribeProperties(doc).find("\n" + line + "\n") != std::string::npos;
}

TEST(ReadableLabelOverlaps, OnForEveryTypeThatDrawsValueLabels) {
  for (const std::string& type : ChartTypeNames()) {
    ChartDocument doc = Prepared(type);
    if (type == "pie" || type == "doughnut") {
      EXPECT_EQ(DescribeProperties(doc).find("LabelsAvoidOverlaps"), std::string::npos) << type;
      continue;
    }
    EXPECT_TRUE(Lists(doc, "ChartType.LabelsAvoidOverlaps = True")) << type;
    ChartDocument off = Prepared(type, {"ChartType.LabelsAvoidOverlaps=False"});
    EXPECT_TRUE(Lists(off, "ChartType.LabelsAvoidOverlaps = False")) << type;
  }
}

struct Picture {
  TBitmap bmp{800, 600};
  std::vector<TRect> placed;
  size_t refused = 0;
};

Picture Render(ChartDocument& doc) {
  Picture p;
  TCanvas& c = *p.bmp.Canvas();
  c.Brush()->SetColor(clWhite);
  c.FillRect(Rect(0, 0, 800, 600));
  doc.chart->DrawTo(c);
  const TVRXChartLabelSettings& labels =
      static_cast<TVRXChartCTColumn*>(doc.chart->ChartType())->LabelSettings();
  p.placed = labels.PlacedLabels().Boxes();
  p.refused = labels.PlacedLabels().Refused();
  return p;
}

bool Same(const TBitmap& a, const TBitmap& b) {
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<size_t>(a.Width()) * a.BytesPerPixel()) != 0)
      return false;
  return true;
}

// 8 quarters of 3 series at 800 x 600: the gamma label of 2021 Q3 (1.25G) stands where beta's
// (1.33G) does and is left out; every other label is drawn, none on another.
TEST(ReadableLabelOverlaps, TheBillionsKeepTheirLabelsApart) {
  ChartDocument doc = Prepared("column");
  const Picture on = Render(doc);
  EXPECT_EQ(on.refused, 1u);
  EXPECT_EQ(on.placed.size(), 23u);
  for (size_t i = 0; i < on.placed.size(); ++i)
    for (size_t j = i + 1; j < on.placed.size(); ++j) {
      const TRect& a = on.placed[i];
      const TRect& b = on.placed[j];
      EXPECT_FALSE(a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom)
          << i << " " << j;
    }
  ChartDocument plainDoc = Prepared("column", {"ChartType.LabelsAvoidOverlaps=False"});
  const Picture off = Render(plainDoc);
  EXPECT_TRUE(off.placed.empty());
  EXPECT_FALSE(Same(on.bmp, off.bmp));
}

}  // namespace
}  // namespace vrx::cli
