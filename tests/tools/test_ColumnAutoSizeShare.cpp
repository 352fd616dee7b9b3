// ColumnAutoSizeShare of the column and bar families: with ColumnAutoSize, the margins beside a
// slot's columns give way so that the columns keep at least that share of a narrow slot; 0
// keeps today's margins. Checked on the thickness, on the pixels of 74 categories at 800 x 600,
// and on the form stream and the state document.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChartInput.h"
#include "Readable.h"
#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "charttypes/VRXChartCTBar.h"
#include "charttypes/VRXChartCTBar3D.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartCTColumn3D.h"
#include "charttypes/VRXChartFrame2D.h"
#include "control/VRXChart.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"
#include "support/TestSupport.h"

namespace vrx::cli {
namespace {

// ---- Thickness ----

struct ThicknessCase {
  int slot;
  int share;      // ColumnAutoSizeShare
  int series;     // side by side in the slot
  int64_t thickness;
};

// AutoSizeValue 10 throughout.
const ThicknessCase kThicknessCases[] = {
    // 0: today's rule, the margins give way to one pixel only when nothing is left.
    {1, 0, 1, 1}, {9, 0, 1, 1}, {20, 0, 1, 1}, {25, 0, 1, 5}, {100, 0, 1, 80}, {9, 0, 2, 1},
    // 70: wide slots keep their 10 pixels, narrow ones 70 % of the slot.
    {100, 70, 1, 80}, {67, 70, 1, 47}, {40, 70, 1, 28}, {9, 70, 1, 7}, {10, 70, 1, 8}, {3, 70, 1, 3},
    {1, 70, 1, 1}, {9, 70, 2, 3},
    // 100: no margins at all.
    {100, 100, 1, 100}, {9, 100, 1, 9}, {1, 100, 1, 1}, {9, 100, 3, 3},
    // 1 and 50.
    {9, 1, 1, 1}, {100, 1, 1, 80}, {20, 50, 1, 10}, {60, 50, 1, 40},
};

TEST(ColumnAutoSizeShare, ThicknessFromSlotAndShare) {
  TVRXChartCTColumn type(nullptr);
  for (const ThicknessCase& c : kThicknessCases) {
    type.Sizing().SetAutoSizeShare(c.share);
    // The slot centred at k = 1 of 2 halves of `slot` pixels is the whole of them.
    EXPECT_EQ(type.Sizing().SlotThickness(1, c.slot, 2, c.series), c.thickness)
        << "slot " << c.slot << " share " << c.share << " series " << c.series;
    if (c.share == 0) {
      EXPECT_EQ(c.thickness, FrameAutoThickness(c.slot, 10, c.series)) << c.slot;
    }
  }
  // A custom size stays what it is.
  type.Sizing().SetAutoSize(false);
  EXPECT_EQ(type.Sizing().SlotThickness(1, 9, 2, 1), type.Sizing().CustomSize());
}

TEST(ColumnAutoSizeShare, ClampedToPercent) {
  TVRXChartCTBar type(nullptr);
  for (const auto& [set, held] : {std::pair{-5, 0}, std::pair{0, 0}, std::pair{70, 70}, std::pair{100, 100},
                                  std::pair{150, 100}}) {
    type.NoChanged();
    type.Sizing().SetAutoSizeShare(set);
    EXPECT_EQ(type.Sizing().AutoSizeShare(), held) << set;
    EXPECT_TRUE(type.IsChanged());
  }
}

// ---- Published, streamed and stored, in every family ----

struct Family {
  const char* name;
  std::function<std::unique_ptr<TVRXChartCTAbstract>()> make;
  std::function<TVRXChartColumnSizing&(TVRXChartCTAbstract&)> sizing;
  const char* tag;
};

template <class T>
Family Make(const char* name, const char* tag) {
  return {name, [] { return std::make_unique<T>(nullptr); },
          [](TVRXChartCTAbstract& t) -> TVRXChartColumnSizing& { return dynamic_cast<T&>(t).Sizing(); }, tag};
}

const Family kFamilies[] = {Make<TVRXChartCTColumn>("Column", "Column"), Make<TVRXChartCTBar>("Bar", "Bar"),
                            Make<TVRXChartCTColumn3D>("Column3D", "Column3D"),
                            Make<TVRXChartCTBar3D>("Bar3D", "Bar3D")};

class ColumnAutoSizeShareFamily : public ::testing::TestWithParam<Family> {};

TEST_P(ColumnAutoSizeShareFamily, PublishedLastAndStreamedWhenSet) {
  const auto type = GetParam().make();
  std::vector<std::string> names;
  for (const TPropInfo* p : ClassInfoOf(*type)->Properties()) names.push_back(p->name);
  // Last but for the 3D families' DepthShare, published after it.
  if (names.back() == "DepthShare") names.pop_back();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[names.size() - 3], "LabelsFormat");
  EXPECT_EQ(names[names.size() - 2], "ColumnAutoSizeShare");
  EXPECT_EQ(names.back(), "LabelsAvoidOverlaps");
  EXPECT_EQ(WriteComponentToText(*type).find("ColumnAutoSizeShare"), std::string::npos);

  GetParam().sizing(*type).SetAutoSizeShare(70);
  const std::string text = WriteComponentToText(*type);
  EXPECT_NE(text.find("ColumnAutoSizeShare = 70"), std::string::npos) << text;
  const auto back = GetParam().make();
  ReadComponentFromText(text, *back);
  EXPECT_EQ(GetParam().sizing(*back).AutoSizeShare(), 70);

  // Assign copies it.
  const auto copy = GetParam().make();
  copy->Assign(type.get());
  EXPECT_EQ(GetParam().sizing(*copy).AutoSizeShare(), 70);
}

TEST_P(ColumnAutoSizeShareFamily, StateDocumentKeepsItOnlyWhenSetAndLast) {
  const auto type = GetParam().make();
  const IVRXXmlNode doc = VRXCreateXmlDocument("ChartArea");
  type->SaveStateToXML(doc.FindElement("ChartArea"), "");
  const std::string plain = doc.SaveToString();
  EXPECT_EQ(plain.find("ColumnAutoSizeShare"), std::string::npos);

  GetParam().sizing(*type).SetAutoSizeShare(55);
  const IVRXXmlNode doc2 = VRXCreateXmlDocument("ChartArea");
  type->SaveStateToXML(doc2.FindElement("ChartArea"), "");
  const IVRXXmlNode e = doc2.FindElement("ChartArea").FindElement(GetParam().tag);
  ASSERT_FALSE(e.IsNull());
  const std::string text = doc2.SaveToString();
  const size_t at = text.find("<ColumnAutoSizeShare value=\"55\"");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.find("<", text.find('>', at)), text.find("</" + std::string(GetParam().tag)));

  const auto back = GetParam().make();
  back->NoChanged();
  back->LoadStateFromXML(VRXLoadXmlDocumentFromString(text).FindElement("ChartArea"), "");
  EXPECT_EQ(GetParam().sizing(*back).AutoSizeShare(), 55);
  EXPECT_FALSE(back->IsChanged());
  // A document without it reads 0.
  back->LoadStateFromXML(VRXLoadXmlDocumentFromString(plain).FindElement("ChartArea"), "");
  EXPECT_EQ(GetParam().sizing(*back).AutoSizeShare(), 0);
}

INSTANTIATE_TEST_SUITE_P(Families, ColumnAutoSizeShareFamily, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnAutoSizeShare, ReadableChartsSetIt) {
  for (const char* type : {"column", "bar", "column3d", "bar3d"}) {
    ChartDocument doc = LoadChartInput(test::DataPath("realshapes/anomalies.csv"));
    SetChartType(doc, type);
    MakeReadable(doc);
    const TPropertyRef share = FindProperty(*doc.chart->ChartType(), "ColumnAutoSizeShare");
    ASSERT_TRUE(share) << type;
    EXPECT_EQ(share.GetText(), "70") << type;
  }
  ChartDocument line = LoadChartInput(test::DataPath("realshapes/anomalies.csv"));
  SetChartType(line, "line");
  EXPECT_NO_THROW(MakeReadable(line));
}

// ---- 74 categories at 800 x 600 ----

constexpr TColor kInk = 0x00205080;

// The widths of the runs of columns of pixels holding the series' colour, left to right, in
// the column chart of the anomalies.
std::vector<int> Runs(int share) {
  ChartDocument doc = LoadChartInput(test::DataPath("realshapes/anomalies.csv"));
  SetChartType(doc, "column");
  FitLayoutToChartType(doc);
  for (const char* s : {"ChartArea.ShowMarkers=False", "ChartType.ShowColumnsLabels=False", "Legend.Show=False",
                        "ChartType.ColumnsTransparency=255"})
    ApplySetting(doc, s);
  ApplySetting(doc, "ChartType.ColumnAutoSizeShare=" + std::to_string(share));
  TVRXChartSeriesColl* entries = doc.chart->SeriesObjects();
  for (int i = 0; i < entries->Count(); ++i) {
    entries->Items(i)->Fill()->SetSolidColor(kInk);
    entries->Items(i)->Line()->SetColor(kInk);
  }
  TBitmap bmp(800, 600);
  TCanvas& c = *bmp.Canvas();
  c.Brush()->SetColor(clWhite);
  c.FillRect(Rect(0, 0, 800, 600));
  doc.chart->DrawTo(c);
  std::vector<int> runs;
  int run = 0;
  for (int x = 0; x <= 800; ++x) {
    bool inked = false;
    for (int y = 0; x < 800 && y < 600 && !inked; ++y) inked = c.Pixel(x, y) == kInk;
    if (inked) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}

TEST(ColumnAutoSizeShare, SeventyFourCategoriesDrawWideColumns) {
  struct Case {
    int share;
    int least, most;  // of every column's width
  };
  // Slots of about 9.5 pixels along the plot's width (at 100 every column touches the next).
  for (const Case& c : {Case{0, 1, 1}, Case{70, 4, 8}}) {
    const std::vector<int> runs = Runs(c.share);
    ASSERT_EQ(runs.size(), 74u) << c.share;
    for (int w : runs) {
      EXPECT_GE(w, c.least) << c.share;
      EXPECT_LE(w, c.most) << c.share;
    }
  }
}

}  // namespace
}  // namespace vrx::cli
