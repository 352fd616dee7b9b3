#pragma once
// Fixtures of the column and bar chart tests: a chart with a small data table whose series
// are painted in one solid colour each (fill and outline alike, so a column is one run of one
// colour), scans of pixel runs along a row or a column of a bitmap, and the checks of what
// the two chart types share (settings, copying, documents, streams, degenerate drawing),
// written once and run by each chart type's tests.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXChartScaleBreak.h"
#include "charttypes/VRXChartColumnBar2D.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/imaging/PngImage.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"
#include "persistence/VRXXMLNodeNames.h"
#include "support/TestSupport.h"

namespace vrx::test {

inline constexpr TColor kSeriesColours[] = {static_cast<TColor>(0x3050E0), static_cast<TColor>(0x20A040),
                                            static_cast<TColor>(0xC06010), static_cast<TColor>(0x808000)};

// rows[r][c] is the value of series r in category c.
inline void FillTable(TVRXChart& chart, const std::vector<std::vector<double>>& rows) {
  TVRXChartData* data = chart.Data();
  const int cols = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  data->SetTableSize(cols, static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c)
      data->SetTableValue(rows[r][c], static_cast<int>(c), static_cast<int>(r));
    TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Items(static_cast<int>(r));
    entry->Fill()->SetStyle(cbsSolid);
    entry->Fill()->SetSolidColor(kSeriesColours[r % 4]);
    entry->Line()->SetColor(kSeriesColours[r % 4]);
    entry->Marker()->SetStyle(cmtNone);
  }
  data->Refresh();
}

// A white bitmap.
inline TBitmap WhiteBitmap(int width, int height) {
  TBitmap b(width, height);
  b.Canvas()->Brush()->SetColor(clWhite);
  b.Canvas()->FillRect(Rect(0, 0, width, height));
  return b;
}

struct TRun {
  TColor colour;
  int first;
  int last;
  friend bool operator==(const TRun&, const TRun&) = default;
  friend std::ostream& operator<<(std::ostream& os, const TRun& r) {
    return os << "{0x" << std::hex << r.colour << std::dec << ", " << r.first << ".." << r.last << "}";
  }
};

// The runs of colours other than `background` along pixel row y from x0 to x1 (inclusive),
// or along pixel column x from y0 to y1.
inline std::vector<TRun> Runs(TBitmap& b, bool alongRow, int fixed, int from, int to,
                              TColor background = clWhite) {
  std::vector<TRun> runs;
  for (int i = from; i <= to; ++i) {
    const TColor c = alongRow ? b.Canvas()->Pixel(i, fixed) : b.Canvas()->Pixel(fixed, i);
    if (c == background) continue;
    if (!runs.empty() && runs.back().colour == c && runs.back().last == i - 1)
      runs.back().last = i;
    else
      runs.push_back(TRun{c, i, i});
  }
  return runs;
}
inline std::vector<TRun> RowRuns(TBitmap& b, int y, int x0, int x1) { return Runs(b, true, y, x0, x1); }
inline std::vector<TRun> ColumnRuns(TBitmap& b, int x, int y0, int y1) { return Runs(b, false, x, y0, y1); }

inline void SavePng(const TBitmap& b, const std::string& name) {
  TPngImage png;
  png.Assign(&b);
  png.SaveToFile(OutputPath(name));
}

// The pixels in which two bitmaps of the same size differ.
inline int DifferingPixels(TBitmap& a, TBitmap& b) {
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differing += a.Canvas()->Pixel(x, y) != b.Canvas()->Pixel(x, y);
  return differing;
}

// The pixels of one colour.
inline int CountPixels(TBitmap& b, TColor colour) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Canvas()->Pixel(x, y) == colour;
  return n;
}

// A chart with the chart type attached, value labels off, and a white 500 x 260 canvas for
// the chart type's own drawing routines. The tests of each chart type derive their fixture
// from it and add Draw() (its side-by-side or stacked routine, after the stacking switch)
// and SetStacked().
template <class ChartType>
struct ColBarFixture {
  TVRXChart chart{nullptr};
  ChartType type{nullptr};
  TBitmap canvas = WhiteBitmap(500, 260);
  ColBarFixture() {
    chart.SetChartType(&type);
    type.LabelSettings().SetShow(false);
  }
  TVRXChartYAxis* YAxis() { return chart.ChartArea()->YAxis(); }
};

// One pile of the stacked forms: the table, the switch, the axis maximum and the segments
// expected in it.
struct StackCase {
  const char* name;
  std::vector<std::vector<double>> rows;
  bool full;
  double maximum;  // the Y axis's stored maximum (minimum 0), or 0: scale to the data
  std::vector<std::pair<int, std::pair<double, double>>> segments;  // series, from .. to (drawn units)
};

// The table, the scale and the switch of a stack case on a fixture.
template <class Fixture>
void SetUpPile(Fixture& f, const StackCase& c) {
  FillTable(f.chart, c.rows);
  if (c.maximum > 0) {
    f.YAxis()->SetMaxValue(Variant(c.maximum));
  } else {
    f.chart.Data()->SetHighestForStacked(true);
    f.YAxis()->SetAutoScale(true);
  }
  if (c.full)
    f.type.Sizing().SetFullStacked(true);
  else
    f.SetStacked(true);
}

// Value labels where the rules put them: the table drawn with its labels (on yellow, moved by
// the deviations 3 along X and 2 along Y) equals the table drawn without them plus `byHand`
// drawing the expected labels onto it. The axis is scaled to the data, or 0 .. 100 stacked.
template <class Fixture>
void ExpectLabelsAsDrawnByHand(const std::vector<std::vector<double>>& rows, bool stacked,
                               const std::function<void(Fixture&)>& byHand, const std::string& picture,
                               const std::string& format = "") {
  auto setUp = [&](Fixture& f, bool labels) {
    f.type.LabelSettings().SetFormat(format);
    FillTable(f.chart, rows);
    if (stacked)
      f.YAxis()->SetMaxValue(Variant(100));
    else
      f.YAxis()->SetAutoScale(true);
    f.SetStacked(stacked);
    f.type.LabelSettings().Label()->Background()->SetStyle(cbsSolid);
    f.type.LabelSettings().Label()->Background()->SetSolidColor(clYellow);
    f.type.LabelSettings().SetXDeviation(3);
    f.type.LabelSettings().SetYDeviation(2);
    f.type.LabelSettings().SetShow(labels);
    f.Draw();
  };
  Fixture shown;
  setUp(shown, true);
  Fixture plain;
  setUp(plain, false);
  byHand(plain);
  SavePng(shown.canvas, picture);
  EXPECT_EQ(DifferingPixels(shown.canvas, plain.canvas), 0);
}

// How the two chart types name their stacking switch.
template <class ChartType>
struct TStacking {
  const char* name;                // the published property and the state element
  bool (ChartType::*get)() const;  // ColumnsStacked / BarsStacked
  void (ChartType::*set)(bool);    // SetColumnsStacked / SetBarsStacked
};

// The couplings of the two switches, the chart area's questions following the stacking
// switch: FullStacked on turns stacking on, FullStacked off leaves it, stacking off turns
// FullStacked off, stacking on leaves it.
template <class ChartType>
void ExpectStackingCouplings(const TStacking<ChartType>& stacking) {
  struct Step {
    bool full;  // which setter: SetFullStacked, or the stacking switch's
    bool value;
    bool stacked;
    bool fullAfter;
  };
  const Step steps[] = {
      {true, true, true, true},  {true, false, true, false},   {true, true, true, true},
      {false, true, true, true}, {false, false, false, false}, {false, true, true, false},
  };
  ChartType type(nullptr);
  for (const Step& s : steps) {
    if (s.full)
      type.Sizing().SetFullStacked(s.value);
    else
      (type.*stacking.set)(s.value);
    EXPECT_EQ((type.*stacking.get)(), s.stacked);
    EXPECT_EQ(type.Sizing().FullStacked(), s.fullAfter);
  }
  EXPECT_TRUE(type.StacksHighestValue());
  EXPECT_FALSE(type.LetsScaleBreakMoveLimits());
  (type.*stacking.set)(false);
  EXPECT_FALSE(type.StacksHighestValue());
  EXPECT_TRUE(type.LetsScaleBreakMoveLimits());
}

// The initial values, published as the form-stream defaults; change tracking that asks the
// owned objects and compares nothing. A new chart type reports a change: its labels'
// background starts changed (and the column chart's constructor ends with a setter).
template <class ChartType>
void ExpectInitialValuesAndChangeTracking(const TStacking<ChartType>& stacking, int customSize) {
  ChartType type(nullptr);
  EXPECT_TRUE(type.IsChanged());
  type.NoChanged();
  EXPECT_FALSE(type.IsChanged());
  EXPECT_TRUE(type.LabelSettings().Show());
  EXPECT_TRUE(type.Sizing().AutoSize());
  EXPECT_EQ(type.Sizing().AutoSizeValue(), 10);
  EXPECT_EQ(type.Sizing().CustomSize(), customSize);
  EXPECT_EQ(type.Sizing().Transparency(), 150);
  EXPECT_EQ(type.LabelSettings().Margin(), 4);
  EXPECT_EQ(type.LabelSettings().XDeviation(), 0);
  EXPECT_EQ(type.LabelSettings().YDeviation(), 0);
  EXPECT_FALSE((type.*stacking.get)());
  EXPECT_FALSE(type.Sizing().FullStacked());
  type.AxisLines().YLine()->SetColor(clRed);  // an owned object's change folds in
  EXPECT_TRUE(type.IsChanged());
  type.NoChanged();
  EXPECT_FALSE(type.AxisLines().YLine()->IsChanged());
  type.LabelSettings().SetMargin(4);  // no comparison: the same value still marks
  EXPECT_TRUE(type.IsChanged());
  type.NoChanged();
  type.AxisLines().SetYLine(type.AxisLines().YLine());  // the held line itself: nothing at all
  EXPECT_FALSE(type.IsChanged());
  // Published defaults are the initial values.
  ChartType fresh(nullptr);
  const TClassInfo* info = ClassInfoOf(fresh);
  ASSERT_NE(info, nullptr);
  for (const char* name :
       {"LabelsXDeviation", "LabelsYDeviation", "LabelsMargin", "ShowColumnsLabels", "ColumnsTransparency",
        "ColumnAutoSize", "ColumnAutoSizeValue", "ColumnCustomSize", stacking.name, "FullStacked"}) {
    const TPropInfo* p = info->FindProperty(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_TRUE(p->HoldsDefault(fresh)) << name;
  }
  for (const char* name : {"ColumnsLabels", "YLine", "XLine"})
    EXPECT_NE(info->FindProperty(name), nullptr) << name;
}

// Assign from another chart of the same type copies every setting both chart types share
// (the transparency through its setter, so the copy is marked changed) and never FullStacked;
// the stacking switch only where `copiesStacking` (the bar chart: the field alone, without the
// coupling). Any other source, the sibling chart type included, fails with the framework's
// assignment error.
template <class ChartType, class Sibling>
void ExpectAssignCopiesTheSettings(const TStacking<ChartType>& stacking, bool copiesStacking) {
  ChartType src(nullptr);
  src.Sizing().SetFullStacked(true);  // the stacking switch too
  src.Sizing().SetCustomSize(12);
  src.Sizing().SetAutoSize(false);
  src.Sizing().SetAutoSizeValue(3);
  src.LabelSettings().SetShow(false);
  src.Sizing().SetTransparency(77);
  src.LabelSettings().SetMargin(9);
  src.LabelSettings().SetXDeviation(-2);
  src.LabelSettings().SetYDeviation(5);
  src.AxisLines().YLine()->SetWidth(3);
  src.AxisLines().XLine()->SetColor(clBlue);
  src.LabelSettings().Label()->SetIndent(6);
  ChartType dst(nullptr);
  dst.NoChanged();
  dst.Assign(&src);
  EXPECT_EQ((dst.*stacking.get)(), copiesStacking);
  EXPECT_FALSE(dst.Sizing().FullStacked());
  EXPECT_EQ(dst.Sizing().CustomSize(), 12);
  EXPECT_FALSE(dst.Sizing().AutoSize());
  EXPECT_EQ(dst.Sizing().AutoSizeValue(), 3);
  EXPECT_FALSE(dst.LabelSettings().Show());
  EXPECT_EQ(dst.Sizing().Transparency(), 77);
  EXPECT_EQ(dst.LabelSettings().Margin(), 9);
  EXPECT_EQ(dst.LabelSettings().XDeviation(), -2);
  EXPECT_EQ(dst.LabelSettings().YDeviation(), 5);
  EXPECT_EQ(dst.AxisLines().YLine()->Width(), 3);
  EXPECT_EQ(dst.AxisLines().XLine()->Color(), clBlue);
  EXPECT_EQ(dst.LabelSettings().Label()->Indent(), 6);
  EXPECT_TRUE(dst.IsChanged());
  // From a chart that is not stacked: FullStacked stays on either way.
  ChartType plain(nullptr);
  dst.Sizing().SetFullStacked(true);
  dst.Assign(&plain);
  EXPECT_EQ((dst.*stacking.get)(), !copiesStacking);
  EXPECT_TRUE(dst.Sizing().FullStacked());
  TVRXChartLine foreign(nullptr);
  EXPECT_THROW(dst.Assign(&foreign), EConvertError);
  Sibling sibling(nullptr);
  EXPECT_THROW(dst.Assign(&sibling), EConvertError);
}

// Saved and loaded through a state document, made by its identifier as the chart area's load
// does: the values come back without a change reported, the lines are not stored. A load
// stores the fields as they are, without the couplings, and missing values read as 0 / false.
template <class ChartType>
void ExpectStateDocumentRoundTrip(const TStacking<ChartType>& stacking, int chartTypeID,
                                  const std::string& element) {
  ChartType src(nullptr);
  src.Sizing().SetTransparency(201);
  src.LabelSettings().SetShow(false);
  src.LabelSettings().SetYDeviation(-3);
  src.LabelSettings().SetXDeviation(7);
  src.LabelSettings().SetMargin(11);
  src.Sizing().SetFullStacked(true);
  src.Sizing().SetAutoSize(false);
  src.Sizing().SetAutoSizeValue(13);
  src.Sizing().SetCustomSize(55);
  src.LabelSettings().SetAutoHideDensity(0.25);
  src.LabelSettings().Label()->SetIndent(5);
  src.AxisLines().YLine()->SetWidth(4);  // not part of the document
  IVRXXmlNode doc = VRXCreateXmlDocument("Root").FindElement("Root");
  src.SaveStateToXML(doc, "A");
  EXPECT_EQ(ReadIntProp(doc, xmltag::kChartType), chartTypeID);
  const IVRXXmlNode own = doc.FindElement(element + "A");
  ASSERT_FALSE(own.IsNull());
  EXPECT_TRUE(ReadBoolProp(own, stacking.name));
  std::unique_ptr<TVRXChartCTAbstract> made = MakeChartType(chartTypeID);
  auto* dst = dynamic_cast<ChartType*>(made.get());
  ASSERT_NE(dst, nullptr);
  dst->NoChanged();
  dst->LoadStateFromXML(doc, "A");
  EXPECT_FALSE(dst->IsChanged());
  EXPECT_EQ(dst->Sizing().Transparency(), 201);
  EXPECT_FALSE(dst->LabelSettings().Show());
  EXPECT_EQ(dst->LabelSettings().YDeviation(), -3);
  EXPECT_EQ(dst->LabelSettings().XDeviation(), 7);
  EXPECT_EQ(dst->LabelSettings().Margin(), 11);
  EXPECT_TRUE((dst->*stacking.get)());
  EXPECT_TRUE(dst->Sizing().FullStacked());
  EXPECT_FALSE(dst->Sizing().AutoSize());
  EXPECT_EQ(dst->Sizing().AutoSizeValue(), 13);
  EXPECT_EQ(dst->Sizing().CustomSize(), 55);
  EXPECT_EQ(dst->LabelSettings().AutoHideDensity(), 0.25);
  EXPECT_EQ(dst->LabelSettings().Label()->Indent(), 5);
  EXPECT_EQ(dst->AxisLines().YLine()->Width(), 1);

  IVRXXmlNode odd =
      VRXLoadXmlDocumentFromString("<R><" + element + "><FullStacked value=\"true\"/></" + element + "></R>");
  ChartType loose(nullptr);
  loose.LoadStateFromXML(odd.FindElement("R"), "");
  EXPECT_TRUE(loose.Sizing().FullStacked());
  EXPECT_FALSE((loose.*stacking.get)());
  EXPECT_EQ(loose.Sizing().Transparency(), 0);
  EXPECT_EQ(loose.Sizing().CustomSize(), 0);
}

// The published properties through a form stream: values away from their defaults come
// back, defaults are left out (the label's font, like every font, is always written).
template <class ChartType>
void ExpectFormStreamRoundTrip(const TStacking<ChartType>& stacking, int customSize) {
  TComponent form(nullptr);
  form.SetName("Form1");
  auto* fresh = new ChartType(&form);
  fresh->SetName("Fresh");
  auto* type = new ChartType(&form);
  type->SetName("Changed");
  type->Sizing().SetFullStacked(true);
  type->Sizing().SetCustomSize(17);
  type->Sizing().SetTransparency(90);
  type->LabelSettings().SetYDeviation(-4);
  type->LabelSettings().SetShow(false);
  type->LabelSettings().SetAutoHideDensity(0.125);
  type->AxisLines().YLine()->SetWidth(3);
  type->LabelSettings().Label()->SetIndent(7);
  const std::string text = WriteComponentToText(form);
  const std::string freshPart = text.substr(text.find("Fresh"), text.find("Changed") - text.find("Fresh"));
  for (const char* name : {"ColumnCustomSize", "ColumnsTransparency", stacking.name, "FullStacked", "YLine",
                           "ColumnsLabels.Indent", "AutoHideDensity"})
    EXPECT_EQ(freshPart.find(name), std::string::npos) << name << "\n" << text;
  TComponent copy(nullptr);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<ChartType*>(copy.FindComponent("Changed"));
  ASSERT_NE(read, nullptr) << text;
  EXPECT_TRUE((read->*stacking.get)());
  EXPECT_TRUE(read->Sizing().FullStacked());
  EXPECT_EQ(read->Sizing().CustomSize(), 17);
  EXPECT_EQ(read->Sizing().Transparency(), 90);
  EXPECT_EQ(read->LabelSettings().YDeviation(), -4);
  EXPECT_FALSE(read->LabelSettings().Show());
  EXPECT_EQ(read->LabelSettings().AutoHideDensity(), 0.125);
  EXPECT_EQ(read->AxisLines().YLine()->Width(), 3);
  EXPECT_EQ(read->LabelSettings().Label()->Indent(), 7);
  auto* readFresh = dynamic_cast<ChartType*>(copy.FindComponent("Fresh"));
  ASSERT_NE(readFresh, nullptr);
  EXPECT_EQ(readFresh->Sizing().CustomSize(), customSize);
}

// Without categories or without series the drawing routines draw nothing, not even an
// enabled break line.
template <class Fixture>
void ExpectNoDataDrawsNothing() {
  for (const std::vector<std::vector<double>>& rows : {std::vector<std::vector<double>>{}, {{}}}) {
    for (const bool stacked : {false, true}) {
      Fixture f;
      FillTable(f.chart, rows);
      f.SetStacked(stacked);
      f.YAxis()->ScaleBreak()->SetEnabled(true);
      f.YAxis()->ScaleBreak()->SetAppearance(sbaBoth);
      f.Draw();
      for (int y = 0; y < f.canvas.Height(); ++y)
        ASSERT_TRUE(RowRuns(f.canvas, y, 0, f.canvas.Width() - 1).empty()) << y << " stacked " << stacked;
    }
  }
}

// Values no scale can show and sizes no slot can hold draw what they can, without failing,
// through the drawing routines and the whole Draw, with and without the scale break.
template <class Fixture>
void ExpectExtremesDrawWithoutFailing() {
  const double kInf = std::numeric_limits<double>::infinity();
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<std::vector<double>> rows;
    bool autoSize;
    int customSize;
    int autoSizeValue;
    bool stacked;
    bool full;
  };
  const Case cases[] = {
      {{{1e300, -1e300}, {kInf, -kInf}, {kNaN, 5}}, true, 40, 10, false, false},
      {{{1e300, -1e300}, {kInf, -kInf}, {kNaN, 5}}, true, 40, 10, true, true},
      {{{50, 60}}, false, -1000000, 10, false, false},
      {{{50, 60}}, false, 2147483647, 10, true, false},
      {{{50, 60}}, true, 40, 1000000000, false, false},
      {{{50, 60}}, true, 40, -2147483647, true, false},
  };
  for (const Case& c : cases) {
    for (const bool withBreak : {false, true}) {
      Fixture f;
      FillTable(f.chart, c.rows);
      f.type.Sizing().SetAutoSize(c.autoSize);
      f.type.Sizing().SetCustomSize(c.customSize);
      f.type.Sizing().SetAutoSizeValue(c.autoSizeValue);
      f.SetStacked(c.stacked);
      f.type.Sizing().SetFullStacked(c.full);
      f.type.LabelSettings().SetShow(true);
      f.YAxis()->ScaleBreak()->SetEnabled(withBreak);
      f.YAxis()->ScaleBreak()->SetAppearance(sbaBoth);
      EXPECT_NO_THROW(f.Draw());
      TBitmap plot = WhiteBitmap(300, 200);
      EXPECT_NO_THROW(f.type.DrawOn(&plot, Rect(0, 0, 300, 200), f.chart.Data(), f.chart.ChartArea()));
    }
  }
}

// A ragged break line is seeded once per drawing: the white and the black rendering draw the
// same segments, so the compositor keeps the whole line (with a seed per rendering it would
// keep only the few pixels both happened to share). Unjoined 7-pixel segments of one pixel's
// width along the plot give about one pixel per step: at least `minPixels` of the yellow line.
template <class ChartType>
void ExpectRaggedBreakSurvivesTheTransparencyPass(int minPixels, const std::string& picture) {
  ASSERT_FALSE(ScaleBreakSeed().has_value());  // seeded from the clock
  TVRXChart chart(nullptr);
  ChartType type(nullptr);
  chart.SetChartType(&type);
  FillTable(chart, {{50, 1200}});
  TVRXChartArea* area = chart.ChartArea();
  area->YAxis()->SetMaxValue(Variant(400));
  TVRXChartScaleBreak* brk = area->YAxis()->ScaleBreak();
  brk->SetEnabled(true);
  brk->SetAppearance(sbaPositive);
  brk->SetStyle2D(sbt2DRagged);
  brk->SetSpacing(1);
  type.Sizing().SetTransparency(255);
  type.LabelSettings().SetShow(false);
  for (int pass = 0; pass < 3; ++pass) {
    TBitmap plot = WhiteBitmap(400, 300);
    type.DrawOn(&plot, Rect(0, 0, 400, 300), chart.Data(), area);
    EXPECT_GT(CountPixels(plot, clYellow), minPixels) << pass;
    if (pass == 0) SavePng(plot, picture);
  }
}

// Slots narrower than twice the free space beside a column or bar: kNarrowSlotCategories
// categories of 50 in `series` series, side by side or stacked.
struct NarrowSlotCase {
  const char* name;
  int series;
  bool stacked;
};
constexpr int kNarrowSlotCategories = 128;
inline const std::vector<NarrowSlotCase>& NarrowSlotCases() {
  static const std::vector<NarrowSlotCase> cases = {
      {"OneSeries", 1, false}, {"TwoSeries", 2, false}, {"Stacked", 2, true}};
  return cases;
}

// The scene of case `c` drawn by the fixture's routine (after its stacking switch): `inked(f)`,
// the pixel lines a scan across the slots finds inked, are `centres`.
template <class Fixture>
void ExpectOneLinePerNarrowSlot(const NarrowSlotCase& c, const std::vector<int>& centres,
                                const std::function<std::vector<int>(Fixture&)>& inked) {
  Fixture f;
  FillTable(f.chart, std::vector<std::vector<double>>(static_cast<size_t>(c.series),
                                                      std::vector<double>(kNarrowSlotCategories, 50)));
  f.SetStacked(c.stacked);
  f.Draw();
  EXPECT_EQ(inked(f), centres);
}

}  // namespace vrx::test
