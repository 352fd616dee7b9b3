#pragma once
// What the column 3D and bar 3D tests share: pixel counters and the tests of the state both
// charts hold alike (setters, changed flags, copy, state document), written once as a typed
// suite. Each test file describes its class in a Solid3DTraits specialisation and
// instantiates the suite for it:
//
//   template <> struct test::Solid3DTraits<TVRXChartCTColumn3D> { ... };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Column3D, Solid3DCommon, ::testing::Types<TVRXChartCTColumn3D>);
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "charttypes/AreaTestScene.h"
#include "charttypes/AxisLabelTestUtil.h"
#include "charttypes/VRXChartCTBar3D.h"
#include "charttypes/VRXChartCTColumn3D.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/controls/Application.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/xml/XmlNode.h"

namespace vrx::test {

// Pixels of colour c inside the rectangle [l, r] x [t, bottom] of the bitmap (CountColour
// counts the whole bitmap).
inline int CountIn(TBitmap& b, TColor c, int l, int t, int r, int bottom) {
  int n = 0;
  // Both ends are inclusive, and the range is clamped to the bitmap: on a bitmap 300 high, t = -5
  // and bottom = 400 scan rows 0 to 299. A rectangle wholly outside leaves a start beyond its end,
  // so the loops do not run and the result is 0.
  for (int y = std::max(t, 0); y <= std::min(bottom, b.Height() - 1); ++y)
    for (int x = std::max(l, 0); x <= std::min(r, b.Width() - 1); ++x)
      if (b.Canvas()->Pixel(x, y) == c) ++n;
  return n;
}

// A line a chart holds besides the shared ones (the column's depth grids): its getter, its
// setter and its suffix in the state document, where it follows the shared sub-objects.
template <class T>
struct OwnLine {
  // The getter is const but hands out a mutable line, which is how the tests change the held
  // object directly, behind the setter's back.
  TVRXChartLine* (T::*get)() const;
  void (T::*set)(const TVRXChartLine*);
  // Appended to "ChartLine" to form the element name in the round trip test, and printed to
  // identify the line when a check fails.
  const char* suffix;
};

// Per chart class: kTypeID and kTag ("ChartType" and the class element of the state
// document), kAutoSizeValue and kCustomSize (the initial sizes), OwnLines(),
// DrawSideBySide(type, canvas, data, left, top, right, bottom, yAxis) and DrawStacked(...),
// its side-by-side and its stacked routine over the plot (left, top) .. (right, bottom); for
// the whole-chart pictures kPicture (also the prefix of the other pictures) and kTitle,
// kPictureDepth and CheckPicture(bitmap, rows); for the value axis kValuesAlongX (the bar
// chart's runs along the bottom) and WithoutUnlabelledEnd(labels), the labels of a scene
// without the end of the scale the frame leaves unlabelled.
template <class T>
struct Solid3DTraits;

// The fixture is empty on purpose of sharing only a name and a type parameter; whatever a test
// needs it builds as locals.
template <class T>
class Solid3DCommon : public ::testing::Test {};
TYPED_TEST_SUITE_P(Solid3DCommon);

TYPED_TEST_P(Solid3DCommon, SettersMarkChangedAndRepaintTheAttachedChart) {
  using Traits = Solid3DTraits<TypeParam>;
  TVRXChart chart(nullptr);
  chart.SetBounds(0, 0, 40, 30);
  chart.HandleNeeded();
  TypeParam type(nullptr);
  chart.SetChartType(&type);
  TVRXChartLine line(nullptr);
  TVRXChartBackground fill(nullptr);
  std::vector<std::function<void()>> setters = {
      [&] { type.LabelSettings().SetXDeviation(0); },
      [&] { type.LabelSettings().SetYDeviation(0); },
      [&] { type.LabelSettings().SetMargin(4); },
      [&] { type.LabelSettings().SetShow(true); },
      [&] { type.Sizing().SetTransparency(200); },
      [&] { type.Sizing().SetAutoSize(true); },
      [&] { type.Sizing().SetAutoSizeValue(Traits::kAutoSizeValue); },
      [&] { type.Sizing().SetCustomSize(Traits::kCustomSize); },
      [&] { type.Planes().SetDepth(100); },
      [&] { type.SetMultiRow(false); },
      [&] { type.SetMultiRowIndent(5); },
      [&] { type.SetShadedBoxes(true); },
      [&] { type.SetNoEdge(false); },
      [&] { type.Sizing().SetStacked(false); },
      [&] { type.Sizing().SetFullStacked(false); },
      [&] { type.Planes().SetBottomLine(&line); },
      [&] { type.Planes().SetBackLine(&line); },
      [&] { type.Planes().SetLeftLine(&line); },
      [&] { type.Planes().SetBottomFill(&fill); },
      [&] { type.Planes().SetLeftFill(&fill); },
      [&] { type.Planes().SetBackFill(&fill); },
      [&] { type.LabelSettings().SetLabel(type.LabelSettings().Label()); },
      [&] { type.Planes().BackFill()->SetSolidColor(clRed); },  // owned objects report to the chart
  };
  for (const OwnLine<TypeParam>& own : Traits::OwnLines()) {
    setters.push_back([&type, &line, own] { (type.*own.set)(&line); });
    setters.push_back([&type, own] { (type.*own.get)()->SetWidth(2); });
  }
  for (size_t i = 0; i < setters.size(); ++i) {
    Application().ProcessMessages();
    type.NoChanged();
    setters[i]();
    EXPECT_TRUE(type.IsChanged()) << i;
    EXPECT_TRUE(chart.PaintPending()) << i;
  }
  // Writing BackPlaneFill copies the given background's state into the held one.
  fill.SetStyle(cbsSolid);
  fill.SetSolidColor(clAqua);
  type.Planes().SetBackFill(&fill);
  EXPECT_NE(type.Planes().BackFill(), &fill);
  EXPECT_EQ(type.Planes().BackFill()->SolidColor(), clAqua);
  chart.SetChartType(nullptr);
}

TYPED_TEST_P(Solid3DCommon, EveryOwnedObjectFoldsIntoIsChanged) {
  TypeParam type(nullptr);
  std::vector<std::function<void()>> changes = {[&] { type.LabelSettings().Label()->SetIndent(9); },
                                                [&] { type.Planes().LeftLine()->SetWidth(3); },
                                                [&] { type.Planes().BackLine()->SetWidth(3); },
                                                [&] { type.Planes().BottomLine()->SetWidth(3); },
                                                [&] { type.Planes().BottomFill()->SetStyle(cbsSolid); },
                                                [&] { type.Planes().LeftFill()->SetStyle(cbsSolid); },
                                                [&] { type.Planes().BackFill()->SetStyle(cbsSolid); }};
  for (const OwnLine<TypeParam>& own : Solid3DTraits<TypeParam>::OwnLines())
    changes.push_back([&type, own] { (type.*own.get)()->SetWidth(3); });
  for (size_t i = 0; i < changes.size(); ++i) {
    type.NoChanged();
    ASSERT_FALSE(type.IsChanged());
    changes[i]();
    EXPECT_TRUE(type.IsChanged()) << i;
  }
  type.NoChanged();
  EXPECT_FALSE(type.Planes().BackFill()->IsChanged());
  EXPECT_FALSE(type.LabelSettings().Label()->IsChanged());
  for (const OwnLine<TypeParam>& own : Solid3DTraits<TypeParam>::OwnLines())
    EXPECT_FALSE((type.*own.get)()->IsChanged()) << own.suffix;
}

TYPED_TEST_P(Solid3DCommon, AssignCopiesTheAppearanceButNotTheLayoutSwitches) {
  TypeParam src(nullptr);
  src.LabelSettings().Label()->SetIndent(6);
  src.LabelSettings().SetShow(false);
  src.Sizing().SetTransparency(77);
  src.Sizing().SetAutoSize(false);
  src.Sizing().SetAutoSizeValue(3);
  src.Sizing().SetCustomSize(12);
  src.LabelSettings().SetYDeviation(5);
  src.LabelSettings().SetXDeviation(-2);
  src.LabelSettings().SetMargin(9);
  src.Planes().SetDepth(33);
  src.SetShadedBoxes(false);
  src.SetNoEdge(true);
  src.Planes().LeftLine()->SetColor(clRed);
  src.Planes().BackLine()->SetColor(clRed);
  src.Planes().BottomLine()->SetColor(clRed);
  for (const OwnLine<TypeParam>& own : Solid3DTraits<TypeParam>::OwnLines())
    (src.*own.get)()->SetColor(clRed);
  src.Planes().LeftFill()->SetStyle(cbsSolid);
  src.Planes().BottomFill()->SetStyle(cbsSolid);
  src.Planes().BackFill()->SetStyle(cbsSolid);
  src.SetMultiRowIndent(1);
  src.Sizing().SetFullStacked(true);
  TypeParam dst(nullptr);
  dst.NoChanged();
  dst.Assign(&src);
  EXPECT_TRUE(dst.IsChanged());  // the transparency goes through its setter
  EXPECT_EQ(dst.LabelSettings().Label()->Indent(), 6);
  EXPECT_FALSE(dst.LabelSettings().Show());
  EXPECT_EQ(dst.Sizing().Transparency(), 77);
  EXPECT_FALSE(dst.Sizing().AutoSize());
  EXPECT_EQ(dst.Sizing().AutoSizeValue(), 3);
  EXPECT_EQ(dst.Sizing().CustomSize(), 12);
  EXPECT_EQ(dst.LabelSettings().YDeviation(), 5);
  EXPECT_EQ(dst.LabelSettings().XDeviation(), -2);
  EXPECT_EQ(dst.LabelSettings().Margin(), 9);
  EXPECT_EQ(dst.Planes().Depth(), 33);
  EXPECT_FALSE(dst.ShadedBoxes());
  EXPECT_TRUE(dst.NoEdge());
  for (TVRXChartLine* l : {dst.Planes().LeftLine(), dst.Planes().BackLine(), dst.Planes().BottomLine()})
    EXPECT_EQ(l->Color(), clRed);
  for (const OwnLine<TypeParam>& own : Solid3DTraits<TypeParam>::OwnLines())
    EXPECT_EQ((dst.*own.get)()->Color(), clRed) << own.suffix;
  EXPECT_EQ(dst.Planes().LeftFill()->Style(), cbsSolid);
  EXPECT_EQ(dst.Planes().BottomFill()->Style(), cbsSolid);
  // Not copied: BackPlaneFill and the layout switches.
  EXPECT_EQ(dst.Planes().BackFill()->Style(), cbsNone);
  EXPECT_EQ(dst.MultiRowIndent(), 5);
  EXPECT_FALSE(dst.Sizing().Stacked());
  EXPECT_FALSE(dst.Sizing().FullStacked());
  src.SetMultiRow(true);
  dst.Assign(&src);
  EXPECT_FALSE(dst.MultiRow());
  // The other 3D class: the framework's assignment error, nothing copied.
  using Other = std::conditional_t<std::is_same_v<TypeParam, TVRXChartCTColumn3D>, TVRXChartCTBar3D,
                                   TVRXChartCTColumn3D>;
  Other other(nullptr);
  TypeParam fresh(nullptr);
  EXPECT_THROW(fresh.Assign(&other), EConvertError);
  EXPECT_EQ(fresh.Planes().Depth(), 100);
  EXPECT_THROW(other.Assign(&fresh), EConvertError);
}

TYPED_TEST_P(Solid3DCommon, StateSubtreeRoundTrip) {
  using Traits = Solid3DTraits<TypeParam>;
  TypeParam type(nullptr);
  type.Sizing().SetTransparency(33);
  type.LabelSettings().SetShow(false);
  type.LabelSettings().SetYDeviation(-4);
  type.LabelSettings().SetXDeviation(6);
  type.LabelSettings().SetMargin(12);
  type.Sizing().SetAutoSize(false);
  type.Sizing().SetAutoSizeValue(7);
  type.Sizing().SetCustomSize(21);
  type.Planes().SetDepth(55);
  type.SetMultiRowIndent(3);
  type.SetShadedBoxes(false);
  type.SetNoEdge(true);
  type.Sizing().SetFullStacked(true);
  type.LabelSettings().SetAutoHideDensity(0.125);
  type.LabelSettings().Label()->SetIndent(7);
  type.Planes().LeftLine()->SetColor(clRed);
  type.Planes().BottomLine()->SetWidth(3);
  type.Planes().BottomFill()->SetStyle(cbsSolid);
  type.Planes().LeftFill()->SetSolidColor(clBlue);
  const std::vector<OwnLine<TypeParam>> own = Traits::OwnLines();
  for (size_t i = 0; i < own.size(); ++i) (type.*own[i].get)()->SetWidth(static_cast<int>(4 + i));
  type.Planes().BackLine()->SetColor(clRed);
  type.Planes().BackFill()->SetStyle(cbsSolid);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  const IVRXXmlNode root = doc.FindElement("Chart");
  type.SaveStateToXML(root, "X");
  ASSERT_EQ(root.ChildCount(), 2);
  EXPECT_EQ(root.FindElement("ChartType").ReadAttr("value", Variant()).ToInteger(), Traits::kTypeID);
  const IVRXXmlNode e = root.FindElement(std::string(Traits::kTag) + "X");
  ASSERT_FALSE(e.IsNull());
  std::vector<std::string> order = {"ChartLabel", "ChartLineLeftPlaneLine", "ChartLineBottomPlaneLine",
                                    "ChartBackgroundBottomPlaneFill", "ChartBackgroundLeftPlaneFill"};
  for (const OwnLine<TypeParam>& o : own) order.push_back(std::string("ChartLine") + o.suffix);
  for (const char* value :
       {"ColumnsTransparency", "ShowColumnsLabels", "LabelsYDeviation", "LabelsXDeviation", "LabelsMargin",
        "ColumnAutoSize", "ColumnAutoSizeValue", "ColumnCustomSize", "ChartDepth", "MultiRow",
        "MultiRowIndent", "ShadedBoxes", "ColumnNoLine", "Stacked", "FullStacked",
        "AutoHideDensity"})
    order.emplace_back(value);
  ASSERT_EQ(e.ChildCount(), static_cast<int>(order.size()));
  // The elements stand in this order in the document's text.
  const std::string text = e.SaveToString();
  size_t at = 0;
  for (const std::string& name : order) {
    const size_t found = text.find("<" + name, at);
    EXPECT_NE(found, std::string::npos) << name;
    if (found != std::string::npos) at = found + 1;
  }
  EXPECT_EQ(text.find("NoEdge"), std::string::npos);
  EXPECT_EQ(text.find("BackPlane"), std::string::npos);

  TypeParam back(nullptr);
  back.NoChanged();
  back.LoadStateFromXML(root, "X");
  EXPECT_FALSE(back.IsChanged());  // no setter ran
  EXPECT_EQ(back.Sizing().Transparency(), 33);
  EXPECT_FALSE(back.LabelSettings().Show());
  EXPECT_EQ(back.LabelSettings().YDeviation(), -4);
  EXPECT_EQ(back.LabelSettings().XDeviation(), 6);
  EXPECT_EQ(back.LabelSettings().Margin(), 12);
  EXPECT_FALSE(back.Sizing().AutoSize());
  EXPECT_EQ(back.Sizing().AutoSizeValue(), 7);
  EXPECT_EQ(back.Sizing().CustomSize(), 21);
  EXPECT_EQ(back.Planes().Depth(), 55);
  EXPECT_FALSE(back.MultiRow());
  EXPECT_EQ(back.MultiRowIndent(), 3);
  EXPECT_FALSE(back.ShadedBoxes());
  EXPECT_TRUE(back.NoEdge());
  EXPECT_TRUE(back.Sizing().Stacked());
  EXPECT_TRUE(back.Sizing().FullStacked());
  EXPECT_EQ(back.LabelSettings().AutoHideDensity(), 0.125);
  EXPECT_EQ(back.LabelSettings().Label()->Indent(), 7);
  EXPECT_EQ(back.Planes().LeftLine()->Color(), clRed);
  EXPECT_EQ(back.Planes().BottomLine()->Width(), 3);
  EXPECT_EQ(back.Planes().BottomFill()->Style(), cbsSolid);
  EXPECT_EQ(back.Planes().LeftFill()->SolidColor(), clBlue);
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ((back.*own[i].get)()->Width(), static_cast<int>(4 + i));
  // Not part of the document.
  EXPECT_EQ(back.Planes().BackLine()->Color(), clBlack);
  EXPECT_EQ(back.Planes().BackFill()->Style(), cbsNone);
}

TYPED_TEST_P(Solid3DCommon, LoadStoresStraightIntoTheFieldsWithoutCouplings) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  const IVRXXmlNode root = doc.FindElement("Chart");
  TypeParam type(nullptr);
  type.LoadStateFromXML(root, "");  // no element: zeros and false
  EXPECT_EQ(type.Sizing().Transparency(), 0);
  EXPECT_EQ(type.Planes().Depth(), 0);
  EXPECT_EQ(type.LabelSettings().Margin(), 0);
  EXPECT_FALSE(type.ShadedBoxes());
  EXPECT_FALSE(type.LabelSettings().Show());
  const IVRXXmlNode e = root.AddElement(std::string(Solid3DTraits<TypeParam>::kTag));
  e.AddElement("MultiRow").WriteBoolAttr("value", true);
  e.AddElement("Stacked").WriteBoolAttr("value", true);
  e.AddElement("ColumnsTransparency").WriteAttr("value", Variant(300));
  type.LoadStateFromXML(root, "");
  EXPECT_TRUE(type.MultiRow());
  EXPECT_TRUE(type.Sizing().Stacked());
  EXPECT_EQ(type.Sizing().Transparency(), 300 & 0xFF);
}

TYPED_TEST_P(Solid3DCommon, ChartAreaStateMakesTheSameChartTypeAgain) {
  TVRXChart chart(nullptr);
  TypeParam type(nullptr);
  type.SetMultiRow(true);
  type.Planes().SetDepth(70);
  chart.SetChartType(&type);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart", "1.0", "", nullptr);
  chart.ChartArea()->SaveStateToXML(doc.FindElement("Chart"), "");
  TVRXChart other(nullptr);
  other.ChartArea()->LoadStateFromXML(doc.FindElement("Chart"), "");
  auto* loaded = dynamic_cast<TypeParam*>(other.ChartArea()->ChartType());
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->MultiRow());
  EXPECT_EQ(loaded->Planes().Depth(), 70);
  chart.SetChartType(nullptr);
}

// Layers outside the canvas, or behind one that covers it, are skipped: the same piles drawn
// onto a canvas large enough to hold every layer, moved by an offset, give the same pixels.
TYPED_TEST_P(Solid3DCommon, SkippedStackedLayersChangeNoPixel) {
  struct SkipCase {
    const char* name;
    std::vector<std::vector<double>> rows;
    int depth, customSize;  // customSize 0: automatic size
    double max;
  };
  const std::vector<SkipCase> cases = {{"DeeperThanTheCanvas", {{20, -10}, {10, 30}}, 600, 0, 40},
                                       {"TallerThanTheCanvas", {{90, 10}, {10, 20}}, 300, 0, 40},
                                       {"WiderThanTheCanvas", {{20}, {10}}, 400, 900, 40},
                                       {"CoveringTheCanvas", {{200}, {-150}}, 500, 1200, 40},
                                       {"ReversedAndCovering", {{200}, {-150}}, 500, -1200, 40}};
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    AreaScene s;
    s.Table(c.rows);
    s.Scale(0, c.max);
    TypeParam type(nullptr);
    type.Sizing().SetStacked(true);
    type.Planes().SetDepth(c.depth);
    type.Sizing().SetAutoSize(c.customSize == 0);
    type.Sizing().SetCustomSize(c.customSize);
    type.Sizing().SetAutoSizeValue(10);
    TBitmap small(400, 300);
    s.Clear(small);
    Solid3DTraits<TypeParam>::DrawStacked(type, *small.Canvas(), s.chart.Data(), AreaScene::kLeft,
                                          AreaScene::kTop, AreaScene::kRight, AreaScene::kBottom, s.Axis());
    constexpr int kOff = 700;
    TBitmap big(400 + 2 * kOff, 300 + 2 * kOff);
    s.Clear(big);
    Solid3DTraits<TypeParam>::DrawStacked(type, *big.Canvas(), s.chart.Data(), AreaScene::kLeft + kOff,
                                          AreaScene::kTop + kOff, AreaScene::kRight + kOff,
                                          AreaScene::kBottom + kOff, s.Axis());
    int differ = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if (small.Canvas()->Pixel(x, y) != big.Canvas()->Pixel(x + kOff, y + kOff)) ++differ;
    EXPECT_EQ(differ, 0);
  }
}

// Whole charts, as a person sees them: plain, multi-row, stacked and negative, written as
// <kPicture>_chart*.png; each class checks its picture (Traits::CheckPicture).
TYPED_TEST_P(Solid3DCommon, ChartPictures) {
  using Traits = Solid3DTraits<TypeParam>;
  struct Variant3D {
    std::string suffix;
    std::function<void(TypeParam&)> setup;
    std::vector<std::vector<double>> rows;
  };
  const std::vector<Variant3D> variants = {
      {"", [](auto&) {}, {{12, 18, 15, 22}, {8, 6, 9, 7}, {3, 5, 4, 6}}},
      {"_multirow", [](auto& t) { t.SetMultiRow(true); }, {{12, 18, 15, 22}, {8, 6, 9, 7}, {3, 5, 4, 6}}},
      {"_stacked", [](auto& t) { t.Sizing().SetStacked(true); }, {{12, 18, 15, 22}, {8, 6, 9, 7}, {3, 5, 4, 6}}},
      {"_negative",
       [](auto& t) {
         t.Planes().BottomFill()->SetStyle(cbsSolid);
         t.Planes().BottomFill()->SetSolidColor(0xE0E0E0);
         t.Planes().LeftFill()->SetStyle(cbsSolid);
         t.Planes().LeftFill()->SetSolidColor(0xF0F0F0);
       },
       {{12, -8, 15, 22}, {-6, 6, 9, -7}}},
  };
  for (const Variant3D& v : variants) {
    const std::string file = std::string(Traits::kPicture) + "_chart" + v.suffix + ".png";
    TVRXChart chart(nullptr);
    chart.TitleBox()->SetText(std::string(Traits::kTitle));
    chart.Background()->SetStyle(cbsSolid);
    chart.Background()->SetSolidColor(clWhite);
    const int rows = static_cast<int>(v.rows.size());
    chart.Data()->SetTableSize(4, rows);
    const char* names[] = {"North", "South", "East"};
    for (int r = 0; r < rows; ++r) {
      chart.SeriesObjects()->Items(r)->Fill()->SetStyle(cbsSolid);
      chart.SeriesObjects()->Items(r)->Fill()->SetSolidColor(kFills[static_cast<size_t>(r)]);
      chart.Data()->SetRowsNames(r, names[r]);
      for (int c = 0; c < 4; ++c)
        chart.Data()->SetTableValue(v.rows[static_cast<size_t>(r)][static_cast<size_t>(c)], c, r);
    }
    for (int c = 0; c < 4; ++c) chart.Data()->SetColumnsNames(c, "Q" + std::to_string(c + 1));
    chart.ChartArea()->YAxis()->SetAutoScale(true);
    TypeParam type(nullptr);
    type.Planes().SetDepth(Traits::kPictureDepth);
    v.setup(type);
    chart.SetChartType(&type);
    TBitmap bmp(480, 360);
    chart.DrawTo(*bmp.Canvas());
    SavePng(bmp, file);
    EXPECT_EQ(chart.Data()->HighestForStacked(), type.Sizing().Stacked()) << file;
    Traits::CheckPicture(bmp, rows);
    chart.SetChartType(nullptr);
  }
}

// A new TYPED_TEST_P must be added to this list as well; GoogleTest checks the names against the
// tests defined above and stops the program on a mismatch.
REGISTER_TYPED_TEST_SUITE_P(Solid3DCommon, SettersMarkChangedAndRepaintTheAttachedChart,
                            EveryOwnedObjectFoldsIntoIsChanged,
                            AssignCopiesTheAppearanceButNotTheLayoutSwitches, StateSubtreeRoundTrip,
                            LoadStoresStraightIntoTheFieldsWithoutCouplings,
                            ChartAreaStateMakesTheSameChartTypeAgain, SkippedStackedLayersChangeNoPixel,
                            ChartPictures);

// ---- Checks each chart runs in its own value-parameterised suite ----

// The value axis on real pixels: each label names the value at its tick; the frame leaves one
// end of the scale unlabelled, but for the one level of all-zero data and the 0 % or 100 % of
// full-stacked piles.
template <class T>
void ExpectSolid3DAxisLabels(const char* sceneName) {
  using Traits = Solid3DTraits<T>;
  const AxisLabelScene& scene = FindAxisLabelScene(sceneName);
  const bool whole = scene.fullStacked || std::string(scene.name) == "AllZero";
  ExpectColumnBarAxisLabels<T>(scene, whole ? scene.labels : Traits::WithoutUnlabelledEnd(scene.labels),
                               Traits::kValuesAlongX,
                               std::string(Traits::kPicture) + "_axis_" + scene.name + ".png");
}

// -0.47 .. 1.17 by 1 has two ticks, -0.47 and 0.53: the frame leaves one end of a scale
// unlabelled, but the one label alone would give no scale to read, so both are labelled.
template <class T>
void ExpectSolid3DOneStepLabels() {
  using Traits = Solid3DTraits<T>;
  const AxisLabelScene& scene = FindAxisLabelScene("Anomalies");
  ASSERT_EQ(scene.labels, (std::vector<std::string>{"-0.47", "0.53"}));
  ExpectColumnBarAxisLabels<T>(scene, scene.labels, Traits::kValuesAlongX,
                               std::string(Traits::kPicture) + "_axis_OneStep.png");
}

// Slots narrower than twice ColumnAutoSizeValue, or an inset that would put the boxes in
// front of the floor: every box stays inside the frame, nothing of it left of the plot or
// below it (where the ticks and labels are).
struct KeptInCase {
  const char* name;
  int categories;
  int series;
  bool stacked;
  int indent;  // MultiRowIndent
};
inline const std::vector<KeptInCase>& KeptInCases() {
  static const std::vector<KeptInCase> cases = {{"ManyCategories", 150, 1, false, 5},
                                                {"ManyCategoriesTwoSeries", 150, 2, false, 5},
                                                {"ManyCategoriesStacked", 150, 2, true, 5},
                                                {"NegativeIndent", 2, 1, false, -10}};
  return cases;
}

template <class T>
void ExpectBoxesKeptIn(const KeptInCase& c) {
  using Traits = Solid3DTraits<T>;
  AreaScene s;
  s.Table(std::vector<std::vector<double>>(static_cast<size_t>(c.series),
                                           std::vector<double>(static_cast<size_t>(c.categories), 40)));
  s.Scale(0, 100, 20);
  T type(nullptr);
  type.LabelSettings().SetShow(false);
  type.SetMultiRowIndent(c.indent);
  type.Sizing().SetStacked(c.stacked);
  s.Clear(s.bmp);
  if (c.stacked)
    Traits::DrawStacked(type, *s.bmp.Canvas(), s.chart.Data(), AreaScene::kLeft, AreaScene::kTop,
                        AreaScene::kRight, AreaScene::kBottom, s.Axis());
  else
    Traits::DrawSideBySide(type, *s.bmp.Canvas(), s.chart.Data(), AreaScene::kLeft, AreaScene::kTop,
                           AreaScene::kRight, AreaScene::kBottom, s.Axis());
  int inside = 0, outside = 0;
  for (int y = 0; y < s.bmp.Height(); ++y)
    for (int x = 0; x < s.bmp.Width(); ++x)
      if (s.At(x, y) != clWhite) ++(x < AreaScene::kLeft || y > AreaScene::kBottom ? outside : inside);
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

}  // namespace vrx::test
