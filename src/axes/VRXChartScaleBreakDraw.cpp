#include "axes/VRXChartScaleBreakDraw.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>

#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartScaleBreak.h"
#include "framework/core/Math.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"

namespace vrx {

namespace {

// A drawing runs on one thread, and charts on other threads draw their own: the seed is the
// drawing's, so per thread.
std::optional<uint32_t>& SeedSetting() {
  static thread_local std::optional<uint32_t> seed;
  return seed;
}

// Ends of the range lo .. hi (stepping by `step` from `start`) that can reach the rows or
// columns clipLo .. clipHi with a pen `pad` pixels thick: the first index and the count.
struct Walk {
  int64_t first = 0;
  int64_t count = 0;
};
Walk ClippedWalk(int64_t start, int64_t endExclusive, int64_t step, int64_t clipLo, int64_t clipHi,
                 int64_t pad) {
  Walk w;
  if (endExclusive <= start) return w;
  const int64_t lo = std::max(start, clipLo - pad);
  const int64_t hi = std::min(endExclusive - 1, clipHi + pad);
  if (hi < lo) return w;
  w.first = (lo - start + step - 1) / step;
  const int64_t last = (hi - start) / step;
  w.count = last >= w.first ? last - w.first + 1 : 0;
  return w;
}

// Offset of the wave at t: Round(5 sin(5 (t mod 360) degrees)), t mod 360 with the sign of t.
int WaveOffset(int64_t t) {
  const double deg = 5.0 * static_cast<double>(t % 360);
  return static_cast<int>(Round(5.0 * std::sin(deg * std::numbers::pi / 180.0)));
}

}  // namespace

void SetScaleBreakSeed(std::optional<uint32_t> seed) { SeedSetting() = seed; }

std::optional<uint32_t> ScaleBreakSeed() { return SeedSetting(); }

uint32_t ClockScaleBreakSeed() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  const auto u = static_cast<uint64_t>(ticks);
  return static_cast<uint32_t>(u ^ (u >> 32));
}

void TVRXChartScaleBreak::RenderBreak(TCanvas& canvas, TPoint p1, TPoint p2, bool vertical, bool) const {
  TPen& pen = *canvas.Pen();
  pen.SetStyle(psSolid);
  pen.SetColor(color_);
  pen.SetWidth(spacing_);
  const int64_t x1 = p1.X, y1 = p1.Y, x2 = p2.X, y2 = p2.Y;
  // Only what can touch the clip rectangle is walked: a far-off or huge line costs nothing.
  const TRect clip = canvas.ClipRect();
  const int64_t pad = int64_t{spacing_} + 8;
  auto px = [](int64_t v) { return ClampToInt(v); };
  switch (style2D_) {
    case sbt2DNone:
      pen.SetStyle(psClear);
      DrawLine(p1.X, p1.Y, p2.X, p2.Y, canvas);
      break;
    case sbt2DStraight:
      DrawLine(p1.X, p1.Y, p2.X, p2.Y, canvas);
      break;
    case sbt2DWave: {
      // Inclusive of the end: t runs from the start to p2's coordinate.
      if (vertical) {
        const Walk w = ClippedWalk(y1, y2 + 1, 1, clip.Top, clip.Bottom, pad);
        for (int64_t k = 0; k < w.count; ++k) {
          const int64_t y = y1 + w.first + k;
          DrawLine(px(x1 + WaveOffset(y)), px(y), px(x1 + WaveOffset(y + 1)), px(y), canvas);
        }
      } else {
        const Walk w = ClippedWalk(x1, x2 + 1, 1, clip.Left, clip.Right, pad);
        for (int64_t k = 0; k < w.count; ++k) {
          const int64_t x = x1 + w.first + k;
          DrawLine(px(x), px(y1 + WaveOffset(x)), px(x), px(y1 + WaveOffset(x + 1)), canvas);
        }
      }
      break;
    }
    case sbt2DRagged: {
      const std::optional<uint32_t> fixed = ScaleBreakSeed();
      std::mt19937 gen(fixed ? *fixed : ClockScaleBreakSeed());
      // 0 .. 6, shifted to -3 .. 3 pixels around the line.
      auto jitter = [&gen] { return static_cast<int64_t>(gen() % 7) - 3; };
      if (vertical) {
        // Segments end at y = y1 - 7, y1, y1 + 7, ... while y < y2 and start 7 pixels above.
        const Walk w = ClippedWalk(y1 - 7, y2, 7, clip.Top, clip.Bottom + 7, pad);
        for (int64_t k = 0; k < w.count; ++k) {
          const int64_t y = y1 - 7 + 7 * (w.first + k);
          const int64_t second = jitter();
          const int64_t first = jitter();
          DrawLine(px(x1 + first), px(y - 7), px(x1 + second), px(y), canvas);
        }
      } else {
        const Walk w = ClippedWalk(x1 + 7, x2, 7, clip.Left, clip.Right + 7, pad);
        for (int64_t k = 0; k < w.count; ++k) {
          const int64_t x = x1 + 7 + 7 * (w.first + k);
          const int64_t second = jitter();
          const int64_t first = jitter();
          DrawLine(px(x - 7), px(y1 + first), px(x), px(y1 + second), canvas);
        }
      }
      break;
    }
  }
}

}  // namespace vrx
