// Value labels in a smoothed font, drawn by every rectangular chart type inside its
// transparency layer: the glyphs keep their edges. Measured against one-bit labels of the
// same font: smoothed glyphs cover at least the pixels one-bit glyphs do (their edges reach
// beyond), where the compositor used to keep only their fully covered cores.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "charttypes/VRXChartTypes.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartData.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"
#include "framework/streaming/FormStream.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {
namespace {

struct Kind {
  const char* name;
  int id;
  const char* className;
  const char* label;        // the value label's property
  const char* labelSwitch;  // and its switch
};
constexpr Kind kKinds[] = {
    {"line", ChartAreaLineID, "TVRXChartCTLine", "Labels", "ShowLabels"},
    {"area", ChartAreaLineID, "", "AreaLabels", "ShowAreaLabels"},
    {"column", ChartColumnID, "", "ColumnsLabels", "ShowColumnsLabels"},
    {"bar", ChartBarID, "", "ColumnsLabels", "ShowColumnsLabels"},
    {"column3d", ChartColumn3DID, "", "ColumnsLabels", "ShowColumnsLabels"},
    {"bar3d", ChartBar3DID, "", "ColumnsLabels", "ShowColumnsLabels"},
    {"area3d", ChartAreaLine3DID, "", "AreaLabels", "ShowAreaLabels"},
};

void Set(TPersistent& object, const std::string& path, const std::string& value) {
  const TPropertyRef ref = FindProperty(object, path);
  ASSERT_TRUE(ref) << path;
  ref.SetText(value);
}

// Two series of six values on a 480 x 320 chart; the labels without their box, in `quality`,
// or none.
std::unique_ptr<TBitmap> Draw(const Kind& kind, const char* quality) {
  TVRXChart chart(nullptr);
  std::unique_ptr<TVRXChartCTAbstract> type = MakeChartType(kind.id, kind.className);
  chart.SetChartType(type.get());
  TVRXChartData& d = *chart.Data();
  d.SetTableSize(6, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c) d.SetTableValue(20 + 10 * r + 3 * c, c, r);
  const std::string label = kind.label;
  Set(*type, kind.labelSwitch, quality != nullptr ? "True" : "False");
  Set(*type, label + ".Font.Quality", quality != nullptr ? quality : "fqDefault");
  Set(*type, label + ".Font.Height", "-14");
  Set(*type, label + ".ShowBackground", "False");
  auto bmp = std::make_unique<TBitmap>(480, 320);
  TCanvas& canvas = *bmp->Canvas();
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, 480, 320));
  chart.DrawTo(canvas);
  chart.SetChartType(nullptr);
  return bmp;
}

int PixelsApart(const TBitmap& a, const TBitmap& b) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y) {
    const uint8_t* p = a.ScanLine(y);
    const uint8_t* q = b.ScanLine(y);
    for (int x = 0; x < a.Width(); ++x) n += std::memcmp(p + 3 * x, q + 3 * x, 3) != 0;
  }
  return n;
}

class SmoothedLabels : public ::testing::TestWithParam<Kind> {};

TEST_P(SmoothedLabels, KeepTheirEdgesInsideTheLayer) {
  const Kind& kind = GetParam();
  const bool smoothing = GetFontSmoothing();
  SetFontSmoothing(false);
  const auto none = Draw(kind, nullptr);
  const int oneBit = PixelsApart(*Draw(kind, "fqNonAntialiased"), *none);
  const int smooth = PixelsApart(*Draw(kind, "fqAntialiased"), *none);
  SetFontSmoothing(smoothing);
  EXPECT_GT(oneBit, 200);
  EXPECT_GE(smooth, oneBit);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SmoothedLabels, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vrx
