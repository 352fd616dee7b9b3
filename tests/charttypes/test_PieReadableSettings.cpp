// The readable-pie settings of the pie and the doughnut (OtherShare, LabelContent,
// ShareDecimals, LabelLayout, LabelsFormat): published after every older property, kept in the
// state document only when set, clamped, and what they change in the drawing and the legend.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "charttypes/PieTestScene.h"
#include "charttypes/VRXChartCTDoughnut.h"
#include "charttypes/VRXChartCTPie2D.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"

namespace vrx {
namespace {

// Runs one set of expectations over the pie and the doughnut: each row of the kind table supplies
// a factory, and every test builds its own objects from it. SetAll moves the settings off their
// defaults, so one lost on the way through text or XML shows up as a default in the object read
// back. Further tests set values beyond their ranges, compare legend names, and ask a pie for the
// text of a hand-made slice. The last ones draw into bitmaps, either probing pixels at known
// angles or just getting through extreme input.
struct Kind {
  const char* name;
  std::function<std::unique_ptr<TVRXChartCTCircular>()> make;
  // Element name of the type inside ChartArea; the range test builds its XML by hand around it.
  const char* tag;
  const char* lastOlder;  // the property published last before the new ones
};

const Kind kKinds[] = {
    {"Pie", [] { return std::make_unique<TVRXChartCTPie2D>(nullptr); }, "Pie", "ExplodeAutoScale"},
    {"Doughnut", [] { return std::make_unique<TVRXChartCTDoughnut>(nullptr); }, "Doughnut", "PieTransparency"},
};

class PieReadableSettingsTest : public ::testing::TestWithParam<Kind> {};

// The numbers lie inside their ranges, so clamping leaves them alone and they can be compared
// exactly after a round trip.
void SetAll(TVRXChartCTCircular& c) {
  c.SetOtherShare(2.5);
  c.SetLabelContent(plcNameShare);
  c.SetShareDecimals(1);
  c.SetLabelLayout(pllAvoidOverlaps);
  c.LabelSettings().SetFormat("L.1");
}

TEST_P(PieReadableSettingsTest, PublishedAfterTheOlderPropertiesDefaultsLeftOut) {
  const auto type = GetParam().make();
  std::vector<std::string> names;
  for (const TPropInfo* p : ClassInfoOf(*type)->Properties()) names.push_back(p->name);
  const auto at = std::find(names.begin(), names.end(), GetParam().lastOlder);
  ASSERT_NE(at, names.end());
  // Takes the whole tail of the list, so a property published after LabelsFormat fails the
  // comparison as well as a wrong order does.
  const std::vector<std::string> added(at + 1, names.end());
  EXPECT_EQ(added, (std::vector<std::string>{"OtherShare", "LabelContent", "ShareDecimals", "LabelLayout",
                                             "LabelsFormat"}));
  const std::string plain = WriteComponentToText(*type);
  for (const std::string& n : added) EXPECT_EQ(plain.find(n), std::string::npos) << n;

  SetAll(*type);
  const std::string text = WriteComponentToText(*type);
  for (const char* line : {"OtherShare = 2.5", "LabelContent = plcNameShare", "ShareDecimals = 1",
                           "LabelLayout = pllAvoidOverlaps"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The format has no line in the text check above; reading back into a fresh object is what
  // proves it was written.
  const auto back = GetParam().make();
  ReadComponentFromText(text, *back);
  EXPECT_EQ(back->OtherShare(), 2.5);
  EXPECT_EQ(back->LabelContent(), plcNameShare);
  EXPECT_EQ(back->ShareDecimals(), 1);
  EXPECT_EQ(back->LabelLayout(), pllAvoidOverlaps);
  EXPECT_EQ(back->LabelSettings().Format(), "L.1");
}

TEST_P(PieReadableSettingsTest, StateDocumentKeepsThemOnlyWhenSet) {
  const auto type = GetParam().make();
  const IVRXXmlNode doc = VRXCreateXmlDocument("ChartArea");
  const IVRXXmlNode root = doc.FindElement("ChartArea");
  type->SaveStateToXML(root, "");
  const std::string plain = doc.SaveToString();
  for (const char* n : {"OtherShare", "LabelContent", "ShareDecimals", "LabelLayout"})
    EXPECT_EQ(plain.find(n), std::string::npos) << n;

  SetAll(*type);
  // A second document, because the first already holds the elements of the plain save.
  const IVRXXmlNode doc2 = VRXCreateXmlDocument("ChartArea");
  type->SaveStateToXML(doc2.FindElement("ChartArea"), "");
  const std::string text = doc2.SaveToString();
  // After the explode list, in their order.
  size_t pos = text.find("<Explodes");
  // Each search starts at the previous hit, so an element standing too early is not found. A
  // missing explode list fails too: pos is then npos, and a search from there finds nothing.
  for (const char* n : {"<OtherShare", "<LabelContent", "<ShareDecimals", "<LabelLayout"}) {
    const size_t next = text.find(n, pos);
    ASSERT_NE(next, std::string::npos) << n;
    pos = next;
  }
  const auto back = GetParam().make();
  // Clears the change mark first, so that the IsChanged check below tells only of the load.
  back->NoChanged();
  back->LoadStateFromXML(VRXLoadXmlDocumentFromString(text).FindElement("ChartArea"), "");
  EXPECT_EQ(back->OtherShare(), 2.5);
  EXPECT_EQ(back->LabelContent(), plcNameShare);
  EXPECT_EQ(back->ShareDecimals(), 1);
  EXPECT_EQ(back->LabelLayout(), pllAvoidOverlaps);
  EXPECT_EQ(back->LabelSettings().Format(), "L.1");
  EXPECT_FALSE(back->IsChanged());
  // A document written before they existed reads the defaults, whatever was set.
  back->LoadStateFromXML(VRXLoadXmlDocumentFromString(plain).FindElement("ChartArea"), "");
  // The object still held 2.5 and the other set values from the load before, so these defaults
  // show that an absent element resets its setting instead of leaving it.
  EXPECT_EQ(back->OtherShare(), 0);
  EXPECT_EQ(back->LabelContent(), plcValue);
  EXPECT_EQ(back->ShareDecimals(), 0);
  EXPECT_EQ(back->LabelLayout(), pllAtSlice);
}

TEST_P(PieReadableSettingsTest, ValuesOutsideTheirRangeKeepToIt) {
  const auto type = GetParam().make();
  struct Share {
    double set, held;
  };
  // NaN needs its own case: it compares false with both bounds, so a plain clamp would let it
  // through. Infinity is simply above 100 and ends there.
  for (const Share& s : {Share{-1, 0}, Share{150, 100}, Share{std::numeric_limits<double>::quiet_NaN(), 0},
                         Share{std::numeric_limits<double>::infinity(), 100}, Share{7.5, 7.5}}) {
    type->SetOtherShare(s.set);
    EXPECT_EQ(type->OtherShare(), s.held) << s.set;
  }
  for (const auto& [set, held] : {std::pair{-3, 0}, std::pair{9, TVRXChartCTCircular::kMaxShareDecimals}, std::pair{2, 2}}) {
    type->SetShareDecimals(set);
    EXPECT_EQ(type->ShareDecimals(), held) << set;
  }
  // A document's values too; ordinals outside their enumeration read as the default.
  const std::string tag = GetParam().tag;
  // Written by hand because the setters would clamp such values before a save could store them.
  const IVRXXmlNode doc = VRXLoadXmlDocumentFromString(
      "<ChartArea><" + tag +
      "><OtherShare value=\"250\"/><LabelContent value=\"9\"/><ShareDecimals value=\"-4\"/>"
      "<LabelLayout value=\"7\"/></" +
      tag + "></ChartArea>");
  // Starts from values that are not the defaults, so the zeros and default ordinals below can come
  // only from the load.
  SetAll(*type);
  type->LoadStateFromXML(doc.FindElement("ChartArea"), "");
  // Numbers go to the nearest bound, 250 to 100 and -4 to 0, while the ordinals 9 and 7 fall back
  // to the default rather than to the last enumerator.
  EXPECT_EQ(type->OtherShare(), 100);
  EXPECT_EQ(type->LabelContent(), plcValue);
  EXPECT_EQ(type->ShareDecimals(), 0);
  EXPECT_EQ(type->LabelLayout(), pllAtSlice);
}

// What the legend lists: a row merged into "Other" in every pie (ring) where it has a slice
// gives way to one "Other" entry at the end; a row without any slice keeps its entry.
TEST_P(PieReadableSettingsTest, LegendListsTheRowsKeptThenOther) {
  // Ring 0 merges rows 1 and 2, ring 1 rows 0 and 2; row 4 has no slice.
  test::PieScene scene(test::Rows{{50, 1}, {1, 50}, {1, 1}, {48, 48}, {0, 0}});
  for (size_t i = 0; i < scene.series.size(); ++i) scene.series[i]->SetSeriesName("R" + std::to_string(i));
  const auto type = GetParam().make();
  std::vector<std::string> names;
  for (const TVRXLegendEntry& e : type->LegendEntries(scene.Data())) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"R0", "R1", "R2", "R3", "R4"}));
  // Both columns add up to 100, so the values are also percentages: the 1s fall under the limit of
  // 2, while 48 and 50 keep their slices.
  type->SetOtherShare(2);
  names.clear();
  for (const TVRXLegendEntry& e : type->LegendEntries(scene.Data())) names.push_back(e.name);
  const bool doughnut = std::string(GetParam().name) == "Doughnut";
  // The pie shows the first column alone, where rows 1 and 2 are merged. In the doughnut row 1
  // keeps a slice in ring 1 and row 0 one in ring 0, so only row 2 disappears.
  EXPECT_EQ(names, doughnut ? (std::vector<std::string>{"R0", "R1", "R3", "R4", "Other"})
                            : (std::vector<std::string>{"R0", "R3", "R4", "Other"}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PieReadableSettingsTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

// ---- Labels and slices ----

struct Probe : TVRXChartCTPie2D {
  Probe() : TVRXChartCTPie2D(nullptr) {}
  // Called here because the object is still a whole Probe; once this body ends, virtual calls no
  // longer reach the derived class.
  ~Probe() override { NotifyDestroying(); }
  using TVRXChartCTCircular::SliceLabel;
};

struct ContentCase {
  TVRXPieLabelContent content;
  int decimals;
  // Gives the slice the row kOtherRow, so its name cannot come from a series.
  bool other;
  const char* text;
};

class PieLabelContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(PieLabelContentTest, TheLabelSaysWhatItIsAsked) {
  const ContentCase& c = GetParam();
  test::PieScene scene(test::Rows{{31}, {69}});
  scene.series[0]->SetSeriesName("Drought");
  Probe pie;
  pie.SetLabelContent(c.content);
  pie.SetShareDecimals(c.decimals);
  // Row, value and share, the share being a fraction: 0.31 becomes "31 %". The value text stays
  // "31.00" with ShareDecimals at 0, so that setting affects shares alone.
  const piechart::TSlice slice{c.other ? piechart::kOtherRow : 0, 31, 0.31};
  EXPECT_EQ(pie.SliceLabel(*scene.Data(), slice, {}), c.text);
}

INSTANTIATE_TEST_SUITE_P(Contents, PieLabelContentTest,
                         ::testing::Values(ContentCase{plcValue, 0, false, "31.00"},
                                           ContentCase{plcNameShare, 0, false, "Drought 31 %"},
                                           ContentCase{plcNameShare, 2, true, "Other 31.00 %"},
                                           ContentCase{plcShare, 1, false, "31.0 %"},
                                           ContentCase{plcName, 3, false, "Drought"},
                                           ContentCase{plcName, 0, true, "Other"}));

// With the labels where they always stood, the merged slice is still drawn last, in grey.
TEST(PieOtherSliceTest, DrawnLastInGreyWithTheLabelsAtTheirSlices) {
  // 50, 1, 1, 48: the first 0 .. 180 degrees, the last 180 .. 352.8, Other 352.8 .. 360.
  test::PieScene scene(test::Rows{{50}, {1}, {1}, {48}});
  TVRXChartCTPie2D pie(nullptr);
  // The two 1s are 1 % each of a total of 100 and merge into 2 %, which is 7.2 degrees.
  pie.SetOtherShare(2);
  TBitmap bmp = test::WhiteBitmap(500, 400);
  // A square of 300 centred on (250, 200), so the probes at radius 100 fall well inside a pie that
  // fills it.
  pie.DrawPie(&bmp, scene.Data(), Rect(100, 50, 400, 350));
  test::SavePng(bmp, "pie_other_at_slices.png");
  EXPECT_EQ(test::AtAngle(bmp, 250, 200, 90, 100), test::kRowFills[0]);
  EXPECT_EQ(test::AtAngle(bmp, 250, 200, 270, 100), test::kRowFills[3]);
  // Halfway between 352.8 and 360, as far as possible from both borders of the narrow slice.
  EXPECT_EQ(test::AtAngle(bmp, 250, 200, 356.4, 100), TVRXChartCTCircular::kOtherColour);
  // Counted over the whole bitmap: a merged row must leave no pixel of its own fill anywhere.
  EXPECT_EQ(test::CountColor(bmp, test::kRowFills[1], Rect(0, 0, 500, 400)), 0);
  EXPECT_EQ(test::CountColor(bmp, test::kRowFills[2], Rect(0, 0, 500, 400)), 0);
}

// Rectangles at the int limits, huge explode entries, a label font too large for the plot,
// negative indents and a wide frame: the overlap-free layout draws without failing.
TEST(PieOtherSliceTest, ExtremeSettingsDrawWithoutFailing) {
  // The tiny values, 1e-7 in the first column and 1e-9 in the second, put a row to merge into
  // each.
  test::PieScene scene(test::Rows{{1, 4}, {3, 1e-9}, {2, 2}, {1e-7, 5}});
  for (const Kind& k : kKinds) {
    const auto type = k.make();
    SetAll(*type);
    type->SetOtherShare(1);
    auto& settings = type->LabelSettings();
    // The cast gives null for the doughnut, which then skips the explode entries.
    if (auto* pie = dynamic_cast<TVRXChartCTPie2D*>(type.get()))
      for (unsigned i = 0; i < 4; ++i) pie->SetExplode(i, i == 1 ? UINT32_MAX : 1u << 30);
    settings.Label()->Edge()->SetWidth(9);
    TBitmap bmp = test::WhiteBitmap(200, 150);
    // The first rectangle is 2^32 - 1 wide, more than an int holds, so extents computed in int
    // would overflow. The last is inverted, its right and bottom lying before its left and top.
    for (const TRect& r : {Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Rect(0, INT_MIN, 200, INT_MAX), Rect(0, 0, 200, 150),
                           Rect(150, 100, 50, 20)})
      type->DrawPie(&bmp, scene.Data(), r);
    settings.Label()->SetIndent(-50);
    type->DrawPie(&bmp, scene.Data(), Rect(0, 0, 200, 150));
    // Back to a small positive indent, so the oversized font is tried without the negative one.
    settings.Label()->SetIndent(2);
    settings.Label()->Font()->SetSize(400);
    // Nothing is compared in this test; reaching the end for both kinds is the result.
    scene.Render(*type, 200, 150);
  }
}

}  // namespace
}  // namespace vrx
