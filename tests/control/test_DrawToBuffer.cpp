// Drawing into a caller's pixels: the exported picture's colours, in the caller's order and
// row layout, with nothing outside the rows' pixels touched.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "charttypes/VRXChartCTLine.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

constexpr int kWidth = 321;  // odd, so that a 24-bit row has padding the buffer's has not
constexpr int kHeight = 203;

// A line chart with a gradient, a smoothed title and markers: every channel varies.
struct LineScene {
  TVRXChart chart{nullptr};
  TVRXChartCTLine line{nullptr};
  LineScene() {
    chart.Background()->SetStyle(cbsGradient);
    chart.Background()->SetGradientColorBegin(static_cast<TColor>(0xFFF0E0));
    chart.Background()->SetGradientColorEnd(static_cast<TColor>(0x2060C0));
    chart.TitleBox()->SetText("Buffer");
    chart.SetChartType(&line);
    TVRXChartData& d = *chart.Data();
    d.SetTableSize(12, 3);
    for (int s = 0; s < 3; ++s)
      for (int i = 0; i < 12; ++i) d.SetTableValue((i * 7 + s * 13) % 40 + 10 * s, i, s);
  }
};

struct BufferCase {
  TPixelOrder order;
  int padding;  // bytes after each row's pixels
};

class DrawToBufferTest : public ::testing::TestWithParam<BufferCase> {};

TEST_P(DrawToBufferTest, PixelsAreTheExportedPicturesAndThePaddingIsLeftAlone) {
  const BufferCase c = GetParam();
  LineScene scene;
  const std::string file = test::OutputPath("draw-to-buffer-" + std::to_string(c.order) + "-" +
                                           std::to_string(c.padding) + ".bmp");  // a file per case: cases run in parallel
  scene.chart.SaveToBMP(file, kWidth, kHeight);
  TBitmap exported;
  exported.LoadFromFile(file);
  ASSERT_EQ(exported.Width(), kWidth);

  const int stride = kWidth * 4 + c.padding;
  constexpr uint8_t kGuard = 0xA5;
  std::vector<uint8_t> buffer(static_cast<size_t>(stride) * kHeight, kGuard);
  scene.chart.DrawToBuffer(buffer.data(), kWidth, kHeight, stride, c.order);

  const int red = c.order == poRGBA ? 0 : 2, blue = c.order == poRGBA ? 2 : 0;
  int mismatches = 0;
  for (int y = 0; y < kHeight; ++y) {
    const uint8_t* e = exported.ScanLine(y);
    const uint8_t* b = buffer.data() + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < kWidth; ++x, e += exported.BytesPerPixel(), b += 4) {
      if (b[blue] != e[0] || b[1] != e[1] || b[red] != e[2] || b[3] != 255) ++mismatches;
    }
    for (int i = 0; i < c.padding; ++i) ASSERT_EQ(b[i], kGuard) << "row " << y;
  }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, DrawToBufferTest,
                         ::testing::Values(BufferCase{poBGRA, 0}, BufferCase{poRGBA, 0}, BufferCase{poBGRA, 36},
                                           BufferCase{poRGBA, 12}));

TEST(DrawToBufferTest, BadBufferIsRefusedBeforeAnyDrawing) {
  LineScene scene;
  std::vector<uint8_t> buffer(64, 7);
  EXPECT_THROW(scene.chart.DrawToBuffer(nullptr, 4, 4, 16, poBGRA), EInvalidGraphic);
  EXPECT_THROW(scene.chart.DrawToBuffer(buffer.data(), 4, 4, 15, poBGRA), EInvalidGraphic);
  EXPECT_THROW(scene.chart.DrawToBuffer(buffer.data(), -1, 4, 16, poBGRA), EInvalidGraphic);
  EXPECT_EQ(buffer, std::vector<uint8_t>(64, 7));
}

// The wrapping bitmap draws in place, and growing it leaves the caller's memory behind.
TEST(ExternalBitmapTest, DrawsInPlaceUntilResized) {
  std::vector<uint8_t> memory(4 * 3 * 2, 0);
  TBitmap bmp(memory.data(), 3, 2, 12);
  EXPECT_TRUE(bmp.WrapsExternalPixels());
  EXPECT_EQ(bmp.ScanLine(1), memory.data() + 12);
  bmp.Canvas()->SetPixel(2, 1, clRed);
  EXPECT_EQ(memory[12 + 8 + 2], 0xFF);  // red, in BGRA order
  bmp.SetSize(5, 5);
  EXPECT_FALSE(bmp.WrapsExternalPixels());
  EXPECT_NE(bmp.ScanLine(0), memory.data());
  EXPECT_EQ(bmp.ScanLine(1)[8 + 2], 0xFF);  // kept, as any resize keeps
}

}  // namespace
}  // namespace vrx
