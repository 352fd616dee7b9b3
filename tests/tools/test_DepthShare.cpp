// DepthShare caps a 3D chart's depth at a share of the plot's shorter side: the depth the
// frame, the data and the foreseen axis length are made with, in every 3D family, published
// last and stored only where set; the 3D areas' row indents shrink with the depth. And the 3D
// area's rows keep within the depth however many series share it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChartInput.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXValueScale.h"
#include "charttypes/VRXChartCTAreaLine3D.h"
#include "charttypes/VRXChartCTAreaSpline3D.h"
#include "charttypes/VRXChartCTBar3D.h"
#include "charttypes/VRXChartCTColumn3D.h"
#include "charttypes/VRXChartPlanes3D.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"
#include "support/TestSupport.h"

namespace vrx::cli {
namespace {

struct FitCase {
  int depth, share, width, height, fitted;
};
const FitCase kFitCases[] = {
    // 0: the depth as set, whatever the plot.
    {100, 0, 400, 300, 100},
    {100, 0, 0, 0, 100},
    {-5, 0, 400, 300, -5},
    // A share of the shorter side, never more than the depth itself.
    {100, 10, 780, 520, 52},
    {100, 10, 380, 215, 21},
    {30, 10, 780, 520, 30},
    {100, 10, 520, 780, 52},
    {100, 100, 50, 80, 50},
    {100, 150, 50, 80, 50},
    {100, 1, 99, 99, 0},
    {100, 10, 0, 300, 0},
    {-5, 10, 400, 300, 0},
    // No overflow at the int limit.
    {INT_MAX, 100, INT_MAX, INT_MAX, INT_MAX},
    {INT_MAX, 50, INT_MAX, INT_MAX, INT_MAX / 2},
};

TEST(DepthShare, FittedDepth) {
  for (const FitCase& c : kFitCases)
    EXPECT_EQ(FittedDepth(c.depth, c.share, c.width, c.height), c.fitted)
        << c.depth << " " << c.share << " " << c.width << "x" << c.height;
}

struct RowCase {
  int depth, rows, indent;
  int64_t rowIndent;
};
const RowCase kRowCases[] = {
    // Room for the indent on both sides of every row: as set (a row 0 deep included).
    {100, 3, 5, 5},
    {100, 10, 5, 5},
    {100, 1, 40, 40},
    // No room: half of each row's share, so that no row is less than 0 deep.
    {100, 17, 5, 2},
    {52, 17, 5, 1},
    {21, 17, 5, 0},
    {0, 3, 5, 0},
    {100, 11, 5, 4},
    // Without rows nothing is drawn.
    {100, 0, 5, 5},
};

TEST(DepthShare, AreaRowsKeepWithinTheDepth) {
  for (const RowCase& c : kRowCases)
    EXPECT_EQ(TVRXChartCTAreaLine3D::RowIndent(c.depth, c.rows, c.indent), c.rowIndent)
        << c.depth << " " << c.rows << " " << c.indent;
}

// ---- Every 3D family ----

struct Family {
  const char* name;
  const char* type;  // vrxchart's name
  const char* tag;   // the state document's element
  std::function<std::unique_ptr<TVRXChartCTAbstract>()> make;
  std::function<TVRXChartPlanes3D&(TVRXChartCTAbstract&)> planes;
};

template <class T>
Family Make(const char* name, const char* type, const char* tag) {
  return {name, type, tag, [] { return std::make_unique<T>(nullptr); },
          [](TVRXChartCTAbstract& t) -> TVRXChartPlanes3D& { return dynamic_cast<T&>(t).Planes(); }};
}

const Family kFamilies[] = {Make<TVRXChartCTColumn3D>("Column3D", "column3d", "Column3D"),
                            Make<TVRXChartCTBar3D>("Bar3D", "bar3d", "Bar3D"),
                            Make<TVRXChartCTAreaLine3D>("Area3D", "area3d", "AreaLine3D"),
                            Make<TVRXChartCTAreaSpline3D>("Spline3D", "spline3d", "AreaSpline3D")};

class DepthShareFamily : public ::testing::TestWithParam<Family> {};

TEST_P(DepthShareFamily, PublishedLastClampedAndStreamedWhenSet) {
  const auto type = GetParam().make();
  TVRXChartPlanes3D& planes = GetParam().planes(*type);
  std::vector<std::string> names;
  for (const TPropInfo* p : ClassInfoOf(*type)->Properties()) names.push_back(p->name);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "DepthShare");
  EXPECT_EQ(planes.DepthShare(), 0);
  EXPECT_EQ(WriteComponentToText(*type).find("DepthShare"), std::string::npos);

  for (const auto& [set, held] : {std::pair{-5, 0}, std::pair{150, 100}, std::pair{10, 10}}) {
    type->NoChanged();
    planes.SetDepthShare(set);
    EXPECT_EQ(planes.DepthShare(), held) << set;
    EXPECT_TRUE(type->IsChanged());
  }
  const std::string text = WriteComponentToText(*type);
  EXPECT_NE(text.find("DepthShare = 10"), std::string::npos) << text;
  const auto back = GetParam().make();
  ReadComponentFromText(text, *back);
  EXPECT_EQ(GetParam().planes(*back).DepthShare(), 10);
  const auto copy = GetParam().make();
  copy->Assign(type.get());
  EXPECT_EQ(GetParam().planes(*copy).DepthShare(), 10);
}

TEST_P(DepthShareFamily, StateDocumentKeepsItOnlyWhenSet) {
  const auto type = GetParam().make();
  const IVRXXmlNode doc = VRXCreateXmlDocument("ChartArea");
  type->SaveStateToXML(doc.FindElement("ChartArea"), "");
  EXPECT_EQ(doc.SaveToString().find("DepthShare"), std::string::npos);

  GetParam().planes(*type).SetDepthShare(12);
  const IVRXXmlNode doc2 = VRXCreateXmlDocument("ChartArea");
  type->SaveStateToXML(doc2.FindElement("ChartArea"), "");
  const std::string text = doc2.SaveToString();
  EXPECT_NE(text.find("<DepthShare value=\"12\""), std::string::npos) << text;
  const auto back = GetParam().make();
  back->LoadStateFromXML(VRXLoadXmlDocumentFromString(text).FindElement("ChartArea"), "");
  EXPECT_EQ(GetParam().planes(*back).DepthShare(), 12);
  // A document without it draws ChartDepth as set.
  GetParam().planes(*back).SetDepthShare(30);
  back->LoadStateFromXML(VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("ChartArea"), "");
  EXPECT_EQ(GetParam().planes(*back).DepthShare(), 0);
}

// The plot of a chart of several series on the nice scale (the scale is picked for the
// foreseen axis length, which the depth shortens), drawn by the chart type alone.
// `indentScale` (per cent) scales the 3D areas' Indent3D first.
std::vector<uint8_t> DrawPlot(const Family& f, int width, int height, int depth, int share, int* drawnDepth,
                              int indentScale = 100) {
  ChartDocument doc = LoadChartInput(test::DataPath("realshapes/several.csv"));
  SetChartType(doc, f.type);
  FitLayoutToChartType(doc);
  TVRXChart& chart = *doc.chart;
  chart.ChartArea()->YAxis()->SetScaleMode(smNice);
  TVRXChartCTAbstract& type = *chart.ChartType();
  f.planes(type).SetDepth(depth);
  f.planes(type).SetDepthShare(share);
  if (const TPropertyRef indent = FindProperty(type, "Indent3D"))
    indent.SetText(std::to_string(std::stoi(indent.GetText()) * indentScale / 100));
  chart.Data()->Refresh();
  TBitmap plot(width, height);
  plot.Canvas()->Brush()->SetColor(clWhite);
  plot.Canvas()->FillRect(Rect(0, 0, width, height));
  type.DrawOn(&plot, Rect(0, 0, width, height), chart.Data(), chart.ChartArea());
  *drawnDepth = f.planes(type).Depth();
  std::vector<uint8_t> bytes;
  for (int y = 0; y < height; ++y)
    bytes.insert(bytes.end(), plot.ScanLine(y),
                 plot.ScanLine(y) + static_cast<ptrdiff_t>(width) * plot.BytesPerPixel());
  return bytes;
}

TEST_P(DepthShareFamily, DrawsAsTheFittedChartDepth) {
  for (const auto& [w, h] : {std::pair{400, 300}, std::pair{780, 520}, std::pair{300, 700}}) {
    const int fitted = FittedDepth(100, 10, w, h);
    int after = 0, plain = 0;
    const std::vector<uint8_t> shared = DrawPlot(GetParam(), w, h, 100, 10, &after);
    EXPECT_EQ(after, 100) << "ChartDepth is back after the drawing";
    // The 3D areas' rows keep their indents in proportion to the depth.
    EXPECT_EQ(shared, DrawPlot(GetParam(), w, h, fitted, 0, &plain, fitted))
        << w << "x" << h << ": depth " << fitted;
    // A depth already below the share is drawn as it is.
    EXPECT_EQ(DrawPlot(GetParam(), w, h, 8, 10, &after), DrawPlot(GetParam(), w, h, 8, 0, &plain));
  }
}

INSTANTIATE_TEST_SUITE_P(Families, DepthShareFamily, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vrx::cli
