// AutoHideDensity, the value labels' density switch every rectangular chart type publishes: above
// that many categories per pixel of the category axis a drawing leaves out the value labels and
// the markers drawn at the values, and draws everything else as before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "appearance/VRXChartMarker.h"
#include "charttypes/VRXChartCTLine.h"
#include "charttypes/VRXChartLabelSettings.h"
#include "charttypes/VRXChartTypes.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/FormStream.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {
namespace {

// Crowded asks whether categories exceed density times pixels, strictly: at 0.25 on 700 pixels the
// bound is 175, so 175 categories pass and 176 are crowded. An axis with no length or a negative
// one is crowded as soon as there is a category, but not with none. A density of zero, below zero
// or NaN turns the switch off.
TEST(AutoHideDensityTest, CrowdedAboveTheDensityOnly) {
  struct Case {
    double density;
    int64_t categories, pixels;
    bool crowded;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {0, 741, 700, false},   {0.25, 741, 700, true}, {0.25, 175, 700, false},  // exactly 0.25 is not above
      {0.25, 176, 700, true}, {0.25, 1, 0, true},     {0.25, 0, 0, false},
      {0.25, 3, -5, true},    {-1, 741, 700, false},  {nan, 741, 700, false},
  };
  // One chart type serves all the cases, so each answer must follow from the density set just
  // before and the two arguments.
  TVRXChartCTLine line(nullptr);
  for (const Case& c : cases) {
    line.LabelSettings().SetAutoHideDensity(c.density);
    EXPECT_EQ(line.LabelSettings().Crowded(c.categories, c.pixels), c.crowded)
        << c.density << " " << c.categories << "/" << c.pixels;
  }
}

// Every rectangular chart type, in each of its drawing paths, with the name of its label switch.
struct Kind {
  const char* name;
  int id;
  // Goes to MakeChartType with the id. The line and area rows share ChartAreaLineID, so this is
  // what tells the two apart there.
  const char* className;
  // A published property's name, looked up by Set, since the types call their label switch
  // differently.
  const char* labelSwitch;
  const char* setting;  // PATH=VALUE of the chart type, or none
};
// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores.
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

// Splits at the first '=': "AreaStacked=True" writes the text True to AreaStacked. A name not
// found fails the test but leaves only this function, so Draw carries on with the property unset.
void Set(TPersistent& object, const std::string& setting) {
  const size_t eq = setting.find('=');
  const TPropertyRef ref = FindProperty(object, setting.substr(0, eq));
  ASSERT_TRUE(ref) << setting;
  ref.SetText(setting.substr(eq + 1));
}

struct Drawing {
  std::unique_ptr<TBitmap> bmp;
  // Compares the visible bytes of each row, without any padding after them. Both pictures must
  // have one size and pixel format, as all those from Draw do.
  bool SameAs(const Drawing& other) const {
    for (int y = 0; y < bmp->Height(); ++y)
      if (std::memcmp(bmp->ScanLine(y), other.bmp->ScanLine(y),
                      static_cast<size_t>(bmp->Width()) * bmp->BytesPerPixel()) != 0)
        return false;
    return true;
  }
};

// Two series of `categories` values on an 800 x 600 chart, markers on.
Drawing Draw(const Kind& kind, int categories, const char* density, bool labelsAndMarkers = true) {
  TVRXChart chart(nullptr);
  std::unique_ptr<TVRXChartCTAbstract> type = MakeChartType(kind.id, kind.className);
  chart.SetChartType(type.get());
  TVRXChartData& d = *chart.Data();
  d.SetTableSize(categories, 2);
  for (int r = 0; r < 2; ++r) {
    d.GetRowMarker(r)->SetStyle(cmtSquare);
    // A fixed formula, so that two calls differ only by their arguments. Row 0 swings within 12 ..
    // 28 and row 1 within 22 .. 38.
    for (int c = 0; c < categories; ++c) d.SetTableValue(20 + 10 * r + 8 * std::sin(c * 0.3 + r), c, r);
  }
  chart.ChartArea()->SetShowMarkers(labelsAndMarkers);
  // One flag drives markers and labels together: false gives the reference picture that has
  // neither.
  Set(*type, std::string(kind.labelSwitch) + "=" + (labelsAndMarkers ? "True" : "False"));
  Set(*type, std::string("AutoHideDensity=") + density);
  if (kind.setting != nullptr) Set(*type, kind.setting);
  Drawing drawing{std::make_unique<TBitmap>(800, 600)};
  TCanvas& canvas = *drawing.bmp->Canvas();
  canvas.Brush()->SetColor(clWhite);
  // Pixels the chart may leave unpainted are then equal in every picture.
  canvas.FillRect(Rect(0, 0, 800, 600));
  chart.DrawTo(canvas);
  // The chart was given a bare pointer, and `type`, declared after it, is destroyed first: detach
  // it before that.
  chart.SetChartType(nullptr);
  return drawing;
}

class AutoHideDensityKinds : public ::testing::TestWithParam<Kind> {};

TEST_P(AutoHideDensityKinds, DenseDataDrawNoMarkersOrLabelsWhenSwitchedOn) {
  const Kind& kind = GetParam();
  // 741 categories on about 700 pixels: above one category per 4 pixels.
  const Drawing without = Draw(kind, 741, "0", false);
  // Guards the next check, which would pass for nothing if this kind drew no markers or labels at
  // all.
  EXPECT_FALSE(Draw(kind, 741, "0").SameAs(without)) << "switched off, markers and labels are drawn";
  EXPECT_TRUE(Draw(kind, 741, "0.25").SameAs(without));
}

// Ten categories are above 0.25 only on an axis shorter than 40 pixels, far less than an 800 x 600
// picture gives.
TEST_P(AutoHideDensityKinds, SparseDataKeepTheirMarkersAndLabels) {
  const Kind& kind = GetParam();
  const Drawing on = Draw(kind, 10, "0.25");
  EXPECT_TRUE(on.SameAs(Draw(kind, 10, "0")));
  // Shows that there were markers or labels to keep, so the equality above means something.
  EXPECT_FALSE(on.SameAs(Draw(kind, 10, "0.25", false)));
}

INSTANTIATE_TEST_SUITE_P(Kinds, AutoHideDensityKinds, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vrx
