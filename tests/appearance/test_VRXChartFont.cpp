#include "appearance/VRXChartFont.h"

#include <gtest/gtest.h>

#include "AppearanceTestUtil.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {
namespace {

TEST(Font, EscapementInTenthsOfADegree) {
  TVRXChartFont f(nullptr);
  f.SetOrientation(7);
  // Two setters differ by one letter: SetEscapment takes degrees and multiplies by 10, so 45 is
  // stored as 450, while SetEscapement takes tenths. The orientation is independent of both.
  f.SetEscapment(45);
  EXPECT_EQ(f.GetEscapment(), 450);
  EXPECT_EQ(f.Orientation(), 7);
  f.SetEscapement(123);  // the font's own setter stores tenths unchanged
  EXPECT_EQ(f.GetEscapment(), 123);
  f.SetEscapment(INT_MAX);  // saturates instead of overflowing
  EXPECT_EQ(f.GetEscapment(), INT_MAX);
}

TEST(Font, QualityTakesTheLowByte) {
  TVRXChartFont f(nullptr);
  EXPECT_EQ(f.GetQuality(), fqDefault);
  f.SetQuality(0x100 + fqNonAntialiased);
  EXPECT_EQ(f.GetQuality(), fqNonAntialiased);
  EXPECT_EQ(f.Quality(), fqNonAntialiased);
}

TEST(Font, SmoothFontIsTheProcessSetting) {
  const bool was = GetFontSmoothing();
  SetFontSmoothing(true);
  EXPECT_TRUE(TVRXChartFont::GetSmoothFont());
  SetFontSmoothing(false);
  EXPECT_FALSE(TVRXChartFont(nullptr).GetSmoothFont());
  // The setting is shared by the whole process, so the old value must be put back or later tests
  // would run with smoothing off.
  SetFontSmoothing(was);
}

TEST(Font, ChangesFireTheEventAndTellTheOwnerAtOnce) {
  test::CountingObserver chart;
  TVRXChartFont f(&chart);
  int events = 0;
  f.OnChange = [&](TObject*) { ++events; };
  const int before = chart.fontChanged;
  f.SetSize(12);
  f.SetEscapment(10);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(chart.fontChanged - before, 2);
  // A font change is no chart object's change: what the chart does with it is its own choice
  // (the chart control repaints at once, the chart base does nothing).
  EXPECT_EQ(chart.objectChanged, 0);
}

TEST(Font, OtherOwnersGetNothing) {
  TPersistent notAnObserver;
  TVRXChartFont f(&notAnObserver);
  f.SetSize(12);
  EXPECT_EQ(f.Size(), 12);
  TVRXChartFont orphan(nullptr);
  orphan.SetName("DejaVu Sans");
  EXPECT_EQ(orphan.Name(), "DejaVu Sans");
}

TEST(Font, XmlRoundTrip) {
  TVRXChartFont a(nullptr);
  a.SetCharset(RUSSIAN_CHARSET);
  a.SetColor(0x00336699);
  a.SetName("DejaVu Serif");
  a.SetSize(14);
  a.SetPitch(fpFixed);
  a.SetStyle(TFontStyles{fsBold, fsStrikeOut});
  a.SetQuality(fqAntialiased);
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode root = doc.FindElement("Chart");
  a.SaveStateToXML(root, "");
  IVRXXmlNode e = root.FindElement("ChartFont");
  EXPECT_EQ(ReadStrProp(e, "Name"), "DejaVu Serif");
  EXPECT_TRUE(ReadBoolProp(e.FindElement("Style"), "fsBold"));
  EXPECT_FALSE(ReadBoolProp(e.FindElement("Style"), "fsItalic"));

  TVRXChartFont b(nullptr);
  b.LoadStateFromXML(VRXLoadXmlDocumentFromString(doc.SaveToString()).FindElement("Chart"), "");
  EXPECT_EQ(b.Charset(), RUSSIAN_CHARSET);
  EXPECT_EQ(b.Color(), 0x00336699);
  EXPECT_EQ(b.Name(), "DejaVu Serif");
  EXPECT_EQ(b.Size(), 14);
  EXPECT_EQ(b.Height(), a.Height());
  EXPECT_EQ(b.Pitch(), fpFixed);
  EXPECT_EQ(b.Style(), (TFontStyles{fsBold, fsStrikeOut}));
  EXPECT_EQ(b.Quality(), fqAntialiased);
}

// A font of the default quality writes no Quality (the documents of default fonts stay as
// they were), and a document without one reads the default.
TEST(Font, QualityIsWrittenOnlyWhereNotTheDefault) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode root = doc.FindElement("Chart");
  TVRXChartFont(nullptr).SaveStateToXML(root, "");
  EXPECT_TRUE(root.FindElement("ChartFont").FindElement("Quality").IsNull());
  TVRXChartFont f(nullptr);
  f.SetQuality(fqAntialiased);
  f.LoadStateFromXML(root, "");
  EXPECT_EQ(f.Quality(), fqDefault);
}

TEST(Font, LoadAddsTrueFlagsAndSizeWinsOverHeight) {
  IVRXXmlNode doc = VRXCreateXmlDocument("Chart");
  IVRXXmlNode e = doc.FindElement("Chart").AddElement("ChartFontT");
  WriteIntProp(e, "Height", 40);
  WriteIntProp(e, "Size", 9);
  IVRXXmlNode style = e.AddElement("Style");
  WriteBoolProp(style, "fsBold", false);
  WriteBoolProp(style, "fsItalic", true);
  TVRXChartFont f(nullptr);
  // Bold is set beforehand to show that loading merges: a true flag is added, a false one removes
  // nothing.
  f.SetStyle(TFontStyles{fsBold});
  f.LoadStateFromXML(doc.FindElement("Chart"), "T");
  EXPECT_EQ(f.Style(), (TFontStyles{fsBold, fsItalic}));  // false leaves bold bold
  EXPECT_EQ(f.Size(), 9);
  // The size is applied after the height and replaces it, so the 40 is lost. At 96 pixels per
  // inch, 9 points are 9 * 96 / 72 = 12 pixels, and the sign marks a height given by character
  // size.
  EXPECT_EQ(f.Height(), -12);
  // A missing name reads as the integer 0 and becomes the name "0"; a missing colour is black.
  EXPECT_EQ(f.Name(), "0");
  EXPECT_EQ(f.Color(), 0);
}

TEST(Font, LoadRepaintsThroughTheSetters) {
  test::CountingObserver chart;
  TVRXChartFont f(&chart);
  const int before = chart.fontChanged;
  f.LoadStateFromXML(VRXCreateXmlDocument("Chart").FindElement("Chart"), "");
  EXPECT_GE(chart.fontChanged - before, 6);
}

TEST(Font, PublishesTheFontsProperties) {
  TVRXChartFont f(nullptr);
  const TClassInfo* info = ClassInfoOf(f);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Name(), "TVRXChartFont");
  for (const char* name : {"Charset", "Color", "Height", "Name", "Pitch", "Size", "Style"})
    EXPECT_NE(info->FindProperty(name), nullptr) << name;
}

}  // namespace
}  // namespace vrx
