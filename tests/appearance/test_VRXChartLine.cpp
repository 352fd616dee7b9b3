/*
 * Pins down the chart line's three values, width, colour and style, as seen through setters, pen
 * setup, assignment, XML and published defaults. A counting observer plays the owning chart, so
 * each repaint request shows up as a number, while most lines here have no owner. Setters clamp
 * and compare with the held value, whereas loading and assigning store what they are given and
 * leave IsChanged false.
 */
#include "appearance/VRXChartLine.h"

#include <gtest/gtest.h>

#include "AppearanceTestUtil.h"
#include "appearance/VRXChartMarker.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {
namespace {

TEST(Line, InitialValues) {
  TVRXChartLine line(nullptr);
  EXPECT_EQ(line.Width(), 1);
  EXPECT_EQ(line.Color(), clBlack);
  EXPECT_EQ(line.Style(), psSolid);
  EXPECT_FALSE(line.IsChanged());
}

struct WidthCase {
  int given, stored;
  bool changes;  // from the initial width 1
};

class LineWidth : public ::testing::TestWithParam<WidthCase> {};

// Width starts at 1, so 0 and -7 clamp to the value already held and count as no change; 3 and
// INT_MAX are stored as given and notify the chart once.
TEST_P(LineWidth, ClampsBelowOneAndReportsOnlyChanges) {
  test::CountingObserver chart;
  TVRXChartLine line(&chart);
  line.SetWidth(GetParam().given);
  EXPECT_EQ(line.Width(), GetParam().stored);
  EXPECT_EQ(line.IsChanged(), GetParam().changes);
  EXPECT_EQ(chart.objectChanged, GetParam().changes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Values, LineWidth,
                         ::testing::Values(WidthCase{1, 1, false}, WidthCase{0, 1, false}, WidthCase{-7, 1, false},
                                           WidthCase{3, 3, true}, WidthCase{INT_MAX, INT_MAX, true}));

TEST(Line, ColourAndStyleSettersCompare) {
  test::CountingObserver chart;
  TVRXChartLine line(&chart);
  line.SetColor(clBlack);
  line.SetStyle(psSolid);
  EXPECT_EQ(chart.objectChanged, 0);
  line.SetColor(clRed);
  line.SetStyle(psDot);
  EXPECT_EQ(chart.objectChanged, 2);
  EXPECT_TRUE(line.IsChanged());
  // Without an owner nothing repaints and nothing fails.
  TVRXChartLine orphan(nullptr);
  orphan.SetColor(clRed);
  EXPECT_TRUE(orphan.IsChanged());
}

TEST(Line, SetupCanvasPen) {
  TVRXChartLine line(nullptr);
  line.SetWidth(3);
  line.SetColor(clRed);
  line.SetStyle(psDash);
  TPen pen;
  line.SetupCanvasPen(pen);
  EXPECT_EQ(pen.Width(), 3);
  EXPECT_EQ(pen.Color(), clRed);
  EXPECT_EQ(pen.Style(), psDash);
}

TEST(Line, AssignCopiesRawFieldsAndForeignSourcesFail) {
  TVRXChartLine a(nullptr), b(nullptr);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode e = doc.FindElement("Chart").AddElement("ChartLine");
  // Only Color is written, so the load finds no Width and stores 0, a value SetWidth cannot
  // produce. If Assign went through the setter, the copy would stay at 1.
  e.AddElement("Color").WriteAttr("value", Variant(clBlue));
  a.LoadStateFromXML(doc.FindElement("Chart"), "");
  ASSERT_EQ(a.Width(), 0);  // the load stores what it reads
  b.Assign(&a);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Color(), clBlue);
  EXPECT_FALSE(b.IsChanged());
  TVRXChartMarker foreign(nullptr);
  // Red replaces the copied blue, so the check after the failed Assign shows that the line kept
  // its own value.
  b.SetColor(clRed);
  EXPECT_THROW(b.Assign(&foreign), EConvertError);
  EXPECT_EQ(b.Color(), clRed);
  EXPECT_THROW(b.Assign(nullptr), EConvertError);
}

TEST(Line, XmlRoundTripWithSuffix) {
  TVRXChartLine a(nullptr);
  a.SetWidth(4);
  a.SetColor(0x00ABCDEF);
  a.SetStyle(psDashDotDot);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode area = doc.FindElement("Chart").AddElement("ChartArea");
  a.SaveStateToXML(area, "Edge");
  IVRXXmlNode e = area.FindElement("ChartLineEdge");
  ASSERT_FALSE(e.IsNull());
  // Width through the plain integer attribute, the others as variant integers.
  EXPECT_EQ(e.FindElement("Width").ReadIntAttr("value", -1), 4);
  EXPECT_EQ(ReadIntProp(e, "Style"), psDashDotDot);

  // Parsing the saved text again makes the load depend on what was written and not on the live
  // node tree.
  const IVRXXmlNode reread = VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Chart");
  TVRXChartLine b(nullptr);
  b.LoadStateFromXML(reread.FindElement("ChartArea"), "Edge");
  EXPECT_EQ(b.Width(), 4);
  EXPECT_EQ(b.Color(), 0x00ABCDEF);
  EXPECT_EQ(b.Style(), psDashDotDot);
  EXPECT_FALSE(b.IsChanged());

  // The element without the suffix does not exist: everything reads 0.
  TVRXChartLine c(nullptr);
  // Starting from red proves that the 0 below comes from the load and not from the initial black.
  c.SetColor(clRed);
  c.LoadStateFromXML(reread.FindElement("ChartArea"), "");
  EXPECT_EQ(c.Width(), 0);
  EXPECT_EQ(c.Color(), 0);
  EXPECT_EQ(c.Style(), psSolid);
}

TEST(Line, PublishedDefaultsAreTheInitialValues) {
  TVRXChartLine line(nullptr);
  const TClassInfo* info = ClassInfoOf(line);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Name(), "TVRXChartLine");
  for (const char* name : {"Width", "Color", "Style"}) {
    const TPropInfo* p = info->FindProperty(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_TRUE(p->HoldsDefault(line)) << name;
  }
  // Leaving the default once shows that HoldsDefault reads the object's current value.
  line.SetWidth(2);
  EXPECT_FALSE(info->FindProperty("Width")->HoldsDefault(line));
}

}  // namespace
}  // namespace vrx
