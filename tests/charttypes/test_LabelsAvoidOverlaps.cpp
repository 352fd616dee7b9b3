// LabelsAvoidOverlaps, which every rectangular chart type publishes: value labels are placed in
// drawing order and a label whose box would overlap one placed before it is left out. Checked
// on the boxes a drawing placed, on the pixels of two neighbouring columns whose labels collide,
// and on the form stream and the state document; off, every label is drawn as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/PieTestScene.h"
#include "charttypes/VRXChartCTAreaLine.h"
#include "charttypes/VRXChartCTAreaLine3D.h"
#include "charttypes/VRXChartCTColumn.h"
#include "charttypes/VRXChartColumnBar2D.h"
#include "charttypes/VRXChartLabelSettings.h"
#include "charttypes/VRXChartRectangular2DCT.h"
#include "charttypes/VRXChartSolid3D.h"
#include "charttypes/VRXChartTypes.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/FormStream.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"
#include "support/TextReader.h"

namespace vrx {
namespace {

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// ---- The placed boxes ----

struct PlaceCase {
  TRect box;
  bool placed;
};

TEST(PlacedBoxes, ABoxIsPlacedUnlessItOverlapsOnePlacedBefore) {
  constexpr int kMax = INT_MAX, kMin = INT_MIN;
  const PlaceCase cases[] = {
      {{0, 0, 10, 10}, true},
      {{5, 5, 15, 15}, false},      // overlaps the first
      {{10, 0, 20, 10}, true},      // touches it on the right: right edges are outside
      {{0, 10, 10, 20}, true},      // and below
      {{30, 30, 40, 40}, true},     // across the corner of four cells
      {{35, 25, 45, 35}, false},    // overlaps that one in another cell
      {{-20, -20, -5, -5}, true},   // left of and above 0
      {{-6, -6, 1, 1}, false},      // overlaps both the first and the last
      {{3, 3, 3, 8}, true},         // no pixels: overlaps nothing, and is not kept
      {{3, 2, 4, 4}, false},        // inside the first
      {{-100, 50, 200, 60}, true},  // wide, over many cells
      {{150, 55, 151, 56}, false},  // one pixel of it
      {{kMax - 10, kMax - 10, kMax, kMax}, true},
      {{kMax - 1, kMax - 1, kMax, kMax}, false},
      {{kMin, kMin, kMin + 5, kMin + 5}, true},
  };
  TVRXPlacedBoxes boxes;
  size_t kept = 0, refused = 0;
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(boxes.Place(c.box), c.placed)
        << c.box.Left << ", " << c.box.Top << " .. " << c.box.Right << ", " << c.box.Bottom;
    const bool empty = c.box.Right <= c.box.Left || c.box.Bottom <= c.box.Top;
    kept += c.placed && !empty;
    refused += !c.placed;
  }
  EXPECT_EQ(boxes.Boxes().size(), kept);
  EXPECT_EQ(boxes.Refused(), refused);
  boxes.Clear();
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(boxes.Refused(), 0u);
  EXPECT_TRUE(boxes.Place(cases[1].box));
}

// Many label-sized boxes at random, against trying each one on every box placed before.
TEST(PlacedBoxes, AgreesWithTryingEveryPlacedBox) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(-50, 850), y(-50, 650), w(1, 90), h(1, 30);
  TVRXPlacedBoxes boxes;
  std::vector<TRect> placed;
  for (int i = 0; i < 3000; ++i) {
    const int l = x(random), t = y(random);
    const TRect box{l, t, l + w(random), t + h(random)};
    const bool free =
        std::none_of(placed.begin(), placed.end(), [&](const TRect& p) { return Overlap(p, box); });
    ASSERT_EQ(boxes.Place(box), free) << i;
    if (free) placed.push_back(box);
  }
  EXPECT_EQ(boxes.Boxes().size(), placed.size());
  EXPECT_GT(boxes.Refused(), 1000u);
}

// ---- The published property ----

// Every rectangular chart type, in each of its drawing paths, with its label switch and the
// opacity property of its data.
struct Kind {
  const char* name;
  int id;
  const char* className;
  const char* labelSwitch;
  const char* setting;  // PATH=VALUE of the chart type, or none
};
constexpr Kind kKinds[] = {
    {"line", ChartAreaLineID, "TVRXChartCTLine", "ShowLabels", nullptr},
    {"area", ChartAreaLineID, "", "ShowAreaLabels", nullptr},
    {"area_stacked", ChartAreaLineID, "", "ShowAreaLabels", "AreaStacked=True"},
    {"spline", ChartAreaSplineID, "", "ShowAreaLabels", nullptr},
    {"column", ChartColumnID, "", "ShowColumnsLabels", nullptr},
    {"column_stacked", ChartColumnID, "", "ShowColumnsLabels", "ColumnsStacked=True"},
    {"bar", ChartBarID, "", "ShowColumnsLabels", nullptr},
    {"bar_stacked", ChartBarID, "", "ShowColumnsLabels", "BarsStacked=True"},
    {"column3d", ChartColumn3DID, "", "ShowColumnsLabels", nullptr},
    {"column3d_multirow", ChartColumn3DID, "", "ShowColumnsLabels", "MultiRow=True"},
    {"column3d_stacked", ChartColumn3DID, "", "ShowColumnsLabels", "Stacked=True"},
    {"bar3d", ChartBar3DID, "", "ShowColumnsLabels", nullptr},
    {"bar3d_multirow", ChartBar3DID, "", "ShowColumnsLabels", "MultiRow=True"},
    {"bar3d_stacked", ChartBar3DID, "", "ShowColumnsLabels", "Stacked=True"},
    {"area3d", ChartAreaLine3DID, "", "ShowAreaLabels", nullptr},
    {"area3d_stacked", ChartAreaLine3DID, "", "ShowAreaLabels", "Stacked=True"},
    {"spline3d", ChartAreaSpline3DID, "", "ShowAreaLabels", nullptr},
};

void Set(TPersistent& object, const std::string& setting) {
  const size_t eq = setting.find('=');
  const TPropertyRef ref = FindProperty(object, setting.substr(0, eq));
  ASSERT_TRUE(ref) << setting;
  ref.SetText(setting.substr(eq + 1));
}

// The label settings of a chart type, through its family.
const TVRXChartLabelSettings& SettingsOf(TVRXChartCTAbstract& type) {
  if (auto* t = dynamic_cast<TVRXChartRectangular2DCT*>(&type)) return t->LabelSettings();
  if (auto* t = dynamic_cast<TVRXChartCTArea2D*>(&type)) return t->LabelSettings();
  if (auto* t = dynamic_cast<TVRXChartCTArea3D*>(&type)) return t->LabelSettings();
  if (auto* t = dynamic_cast<TVRXChartColumnBar2D*>(&type)) return t->LabelSettings();
  return dynamic_cast<TVRXChartSolid3D&>(type).LabelSettings();
}

class AvoidOverlapsKinds : public ::testing::TestWithParam<Kind> {};

TEST_P(AvoidOverlapsKinds, PublishedLastKeptOnlyWhenOn) {
  const Kind& kind = GetParam();
  const std::unique_ptr<TVRXChartCTAbstract> type = MakeChartType(kind.id, kind.className);
  const std::vector<const TPropInfo*>& props = ClassInfoOf(*type)->Properties();
  ASSERT_FALSE(props.empty());
  // Last but for the 3D families' DepthShare, published after it.
  const size_t last = props.back()->name == "DepthShare" ? props.size() - 2 : props.size() - 1;
  EXPECT_EQ(props[last]->name, "LabelsAvoidOverlaps");
  const TPropertyRef ref = FindProperty(*type, "LabelsAvoidOverlaps");
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref.GetText(), "False");
  EXPECT_EQ(WriteObjectToText(*type).find("LabelsAvoidOverlaps"), std::string::npos);
  const IVRXXmlNode plain = VRXCreateXmlDocument("Root");
  type->SaveStateToXML(plain.FindElement("Root"), "");
  const std::string plainText = plain.SaveToString();
  EXPECT_EQ(plainText.find("LabelsAvoidOverlaps"), std::string::npos);

  ref.SetText("True");
  const std::string form = WriteObjectToText(*type);
  EXPECT_NE(form.find("LabelsAvoidOverlaps = True"), std::string::npos) << form;
  const auto streamed = MakeChartType(kind.id, kind.className);
  ReadObjectFromText(form, *streamed);
  EXPECT_EQ(FindProperty(*streamed, "LabelsAvoidOverlaps").GetText(), "True");
  const auto copy = MakeChartType(kind.id, kind.className);
  copy->Assign(type.get());
  EXPECT_EQ(FindProperty(*copy, "LabelsAvoidOverlaps").GetText(), "True");

  const IVRXXmlNode doc = VRXCreateXmlDocument("Root");
  type->SaveStateToXML(doc.FindElement("Root"), "");
  const std::string text = doc.SaveToString();
  EXPECT_NE(text.find("<LabelsAvoidOverlaps value=\"true\" />"), std::string::npos) << text;
  const auto loaded = MakeChartType(kind.id, kind.className);
  loaded->LoadStateFromXML(VRXLoadXmlDocumentFromString(text).FindElement("Root"), "");
  EXPECT_EQ(FindProperty(*loaded, "LabelsAvoidOverlaps").GetText(), "True");
  // A document written before the element existed reads off.
  loaded->LoadStateFromXML(VRXLoadXmlDocumentFromString(plainText).FindElement("Root"), "");
  EXPECT_EQ(FindProperty(*loaded, "LabelsAvoidOverlaps").GetText(), "False");
}

// ---- Drawings ----

struct Drawing {
  std::unique_ptr<TBitmap> bmp;
  std::vector<TRect> placed;
  size_t refused = 0;
  bool SameAs(const Drawing& other) const {
    for (int y = 0; y < bmp->Height(); ++y)
      if (std::memcmp(bmp->ScanLine(y), other.bmp->ScanLine(y),
                      static_cast<size_t>(bmp->Width()) * bmp->BytesPerPixel()) != 0)
        return false;
    return true;
  }
};

// Two series of 30 close values on 500 x 300 pixels, labels on: neighbouring labels collide.
// `avoid` is the property's text, or none to leave it as made.
Drawing Draw(TVRXChart& chart, TVRXChartCTAbstract& type, const Kind& kind, const char* avoid) {
  chart.SetChartType(&type);
  TVRXChartData& d = *chart.Data();
  constexpr int kCategories = 30;
  d.SetTableSize(kCategories, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < kCategories; ++c)
      d.SetTableValue(std::round(200 + 30 * r + 40 * std::sin(c * 0.4 + r)) / 10, c, r);
  Set(type, std::string(kind.labelSwitch) + "=True");
  if (kind.setting != nullptr) Set(type, kind.setting);
  if (avoid != nullptr) Set(type, std::string("LabelsAvoidOverlaps=") + avoid);
  Drawing drawing{std::make_unique<TBitmap>(500, 300), {}};
  TCanvas& canvas = *drawing.bmp->Canvas();
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, 500, 300));
  chart.DrawTo(canvas);
  test::SavePng(*drawing.bmp, std::string("labels_avoid_overlaps_") + kind.name + "_" +
                                  (avoid != nullptr ? avoid : "made") + ".png");
  const TVRXPlacedBoxes& placed = SettingsOf(type).PlacedLabels();
  drawing.placed = placed.Boxes();
  drawing.refused = placed.Refused();
  chart.SetChartType(nullptr);
  return drawing;
}

TEST_P(AvoidOverlapsKinds, OnNoTwoLabelsOverlapOffEveryLabelIsDrawn) {
  const Kind& kind = GetParam();
  TVRXChart chart(nullptr);
  const std::unique_ptr<TVRXChartCTAbstract> type = MakeChartType(kind.id, kind.className);
  const Drawing made = Draw(chart, *type, kind, nullptr);
  EXPECT_TRUE(made.placed.empty()) << "off, no label is tried";
  const Drawing on = Draw(chart, *type, kind, "True");
  // Labels that would have collided were left out, and what is left stands apart.
  EXPECT_GT(on.refused, 0u);
  EXPECT_GE(on.placed.size(), 2u);
  for (size_t i = 0; i < on.placed.size(); ++i)
    for (size_t j = i + 1; j < on.placed.size(); ++j)
      ASSERT_FALSE(Overlap(on.placed[i], on.placed[j])) << "labels " << i << " and " << j;
  EXPECT_FALSE(on.SameAs(made));
  // Switched off again, the drawing is the one made without the property.
  const Drawing off = Draw(chart, *type, kind, "False");
  EXPECT_TRUE(off.SameAs(made));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AvoidOverlapsKinds, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return std::string(info.param.name);
                         });

// ---- Two neighbouring columns on their pixels ----

// The label frames' colour: nothing else in the picture has it.
constexpr TColor kFrame = static_cast<TColor>(0x3A0BC7);

// The 8-connected sets of frame pixels, and whether each is one whole rectangle's outline.
struct Frames {
  std::vector<TRect> boxes;
  std::vector<bool> whole;  // of each box
  int broken = 0;
};

Frames FindFrames(TBitmap& bmp) {
  const int w = bmp.Width(), h = bmp.Height();
  TCanvas& c = *bmp.Canvas();
  std::vector<char> seen(static_cast<size_t>(w) * h, 0);
  Frames out;
  for (int y0 = 0; y0 < h; ++y0)
    for (int x0 = 0; x0 < w; ++x0) {
      if (seen[static_cast<size_t>(y0) * w + x0] || c.Pixel(x0, y0) != kFrame) continue;
      std::vector<TPoint> part, stack{TPoint{x0, y0}};
      seen[static_cast<size_t>(y0) * w + x0] = 1;
      TRect b{x0, y0, x0 + 1, y0 + 1};
      while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        part.push_back(p);
        b = TRect{std::min(b.Left, p.X), std::min(b.Top, p.Y), std::max(b.Right, p.X + 1),
                  std::max(b.Bottom, p.Y + 1)};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int x = p.X + dx, y = p.Y + dy;
            if (x < 0 || y < 0 || x >= w || y >= h || seen[static_cast<size_t>(y) * w + x] ||
                c.Pixel(x, y) != kFrame)
              continue;
            seen[static_cast<size_t>(y) * w + x] = 1;
            stack.push_back(TPoint{x, y});
          }
      }
      const int64_t outline = 2 * (int64_t{b.Right} - b.Left) + 2 * (int64_t{b.Bottom} - b.Top) - 4;
      out.broken += static_cast<int64_t>(part.size()) != outline;
      out.whole.push_back(static_cast<int64_t>(part.size()) == outline);
      out.boxes.push_back(b);
    }
  return out;
}

// One quarter of two series in the billions on a narrow chart: the labels 1.33G and 1.25G of
// the two columns side by side cover each other; with the property the first stays alone.
TEST(AvoidOverlapsPixels, TwoNeighbouringColumnLabels) {
  for (const bool avoid : {false, true}) {
    TVRXChart chart(nullptr);
    TVRXChartCTColumn type(nullptr);
    chart.SetChartType(&type);
    TVRXChartData& d = *chart.Data();
    d.SetTableSize(1, 2);
    d.SetTableValue(1.33e9, 0, 0);
    d.SetTableValue(1.25e9, 0, 1);
    chart.ChartArea()->YAxis()->SetAutoScale(true);
    type.Sizing().SetTransparency(255);
    type.LabelSettings().SetFormat("s");
    type.LabelSettings().SetAvoidOverlaps(avoid);
    TVRXChartLabel& label = *type.LabelSettings().Label();
    label.Edge()->SetColor(kFrame);
    label.Background()->SetStyle(cbsSolid);
    label.Background()->SetSolidColor(clWhite);
    TBitmap bmp(200, 300);
    bmp.Canvas()->Brush()->SetColor(clWhite);
    bmp.Canvas()->FillRect(Rect(0, 0, 200, 300));
    chart.DrawTo(*bmp.Canvas());
    test::SavePng(bmp, std::string("labels_avoid_overlaps_") + (avoid ? "on" : "off") + ".png");
    const Frames frames = FindFrames(bmp);
    const size_t refused = type.LabelSettings().PlacedLabels().Refused();
    chart.SetChartType(nullptr);
    if (!avoid) {
      // One tangle of two frames crossing each other.
      EXPECT_EQ(frames.boxes.size(), 1u);
      EXPECT_EQ(frames.broken, 1);
      continue;
    }
    ASSERT_EQ(frames.boxes.size(), 1u);
    EXPECT_EQ(frames.broken, 0);
    const TFont& font = *label.Font();
    const test::TextReader reader(font, "0123456789.G");
    const test::TextReader::Reading r = reader.Read(bmp, frames.boxes[0], font.Color());
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0].text, "1.33G");
    EXPECT_EQ(refused, 1u);
  }
}

// ---- Inside the picture ----

// Four rising values in the hundreds of millions drawn onto a small plot bitmap: the last,
// widest label stands at the plot's far end (right of the last point, beyond the longest bar,
// above the tallest column), where the bitmap's edge cuts it. Avoiding overlaps, no label's
// frame is cut by that edge (one moved up to it shows all four sides); on the flat charts, whose labels nothing is drawn over, each frame
// shows all four sides, one for each label placed.
TEST_P(AvoidOverlapsKinds, LabelsStayWholeInsideThePicture) {
  const Kind& kind = GetParam();
  const bool flat = kind.id == ChartAreaLineID || kind.id == ChartAreaSplineID || kind.id == ChartColumnID ||
                    kind.id == ChartBarID;
  constexpr int kW = 400, kH = 260;
  int cutAsMade = 0;
  for (const bool avoid : {false, true}) {
    SCOPED_TRACE(avoid ? "avoiding" : "as made");
    TVRXChart chart(nullptr);
    const std::unique_ptr<TVRXChartCTAbstract> type = MakeChartType(kind.id, kind.className);
    chart.SetChartType(type.get());
    TVRXChartData& d = *chart.Data();
    d.SetTableSize(4, 1);
    const double values[] = {2.5e8, 4.5e8, 6.5e8, 9.87654321e8};
    for (int c = 0; c < 4; ++c) d.SetTableValue(values[c], c, 0);
    chart.ChartArea()->YAxis()->SetAutoScale(true);
    Set(*type, std::string(kind.labelSwitch) + "=True");
    if (kind.setting != nullptr) Set(*type, kind.setting);
    // Drawn opaque, so the frames keep their colour.
    for (const char* opacity : {"ElementsTransparency", "AreaTransparency", "ColumnsTransparency"})
      if (const TPropertyRef ref = FindProperty(*type, opacity)) ref.SetText("255");
    TVRXChartLabelSettings& labels = const_cast<TVRXChartLabelSettings&>(SettingsOf(*type));
    labels.SetAvoidOverlaps(avoid);
    TVRXChartLabel& label = *labels.Label();
    label.Edge()->SetColor(kFrame);
    label.Background()->SetStyle(cbsSolid);
    label.Background()->SetSolidColor(clWhite);
    TBitmap plot(kW, kH);
    plot.Canvas()->Brush()->SetColor(clWhite);
    plot.Canvas()->FillRect(Rect(0, 0, kW, kH));
    type->DrawOn(&plot, Rect(0, 0, kW, kH), chart.Data(), chart.ChartArea());
    test::SavePng(plot, std::string("labels_inside_") + kind.name + (avoid ? "_on" : "_off") + ".png");
    const Frames frames = FindFrames(plot);
    const size_t placed = labels.PlacedLabels().Boxes().size();
    chart.SetChartType(nullptr);
    ASSERT_FALSE(frames.boxes.empty());
    int cut = 0;
    for (size_t i = 0; i < frames.boxes.size(); ++i) {
      const TRect& b = frames.boxes[i];
      cut += !frames.whole[i] && (b.Left == 0 || b.Top == 0 || b.Right == kW || b.Bottom == kH);
    }
    if (!avoid) {
      cutAsMade = cut;
      continue;
    }
    EXPECT_EQ(cut, 0);
    if (flat) {
      EXPECT_EQ(frames.broken, 0);
      EXPECT_EQ(frames.boxes.size(), placed);
    }
  }
  // The fixture shows the fault where the far label stands right of the plot's end (the
  // others' stand inside their column, box or segment, or above it in the room the scale keeps).
  const std::string name = kind.name;
  if (name == "line" || name == "area" || name == "area_stacked" || name == "spline" || name == "bar")
    EXPECT_GT(cutAsMade, 0);
}

}  // namespace
}  // namespace vrx
