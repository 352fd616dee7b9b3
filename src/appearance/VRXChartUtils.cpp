#include "appearance/VRXChartUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartUtilsSimd.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/RasterScan.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_ENUM_NAMES(TVRXChartTickTypes, "ttInside", "ttOutside", "ttCross", "ttNone");

namespace {

using namespace utils_simd;

double SinDeg(double a) { return std::sin(a * (std::numbers::pi / 180.0)); }
double CosDeg(double a) { return std::cos(a * (std::numbers::pi / 180.0)); }

// Shades columns [x0, x1) of rows [y0, y1) of a 32-bit bitmap, clipped to it here.
void ShadeBlock(TBitmap& bmp, int64_t x0, int64_t x1, int64_t y0, int64_t y1, const ShadeSetup& setup,
                TKernelSet kernels) {
  // Clipping comes before any scan line is fetched, so the row index and the pixel pointer stay
  // inside the bitmap and the narrowing to int below cannot lose bits. An empty or fully outside
  // block returns here.
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, bmp.Width());
  y1 = std::min<int64_t>(y1, bmp.Height());
  if (x0 >= x1 || y0 >= y1) return;
  const int n = static_cast<int>(x1 - x0);
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* px = bmp.ScanLine(static_cast<int>(y)) + x0 * 4;
    int i = 0;
    // Each kernel reports how many pixels it finished. With n = 7 the AVX2 step does none (it
    // needs 8), SSE2 does 4 and the scalar loop the last 3.
    if (kernels >= ksAvx2) i += ShadeRowAvx2(setup, px, n);
    if (kernels >= ksSse2) i += ShadeRowSse2(setup, px + 4 * i, n - i);
    for (; i < n; ++i) setup.table.Apply(px + 4 * i);
  }
}

}  // namespace

void DrawRectangleShadow(int x, int y, int width, int height, TBitmap& bitmap, TColor shadowColor, uint8_t depth,
                         uint8_t transparency, bool shadowOn) {
  bitmap.SetPixelFormat(pf32bit);
  if (!shadowOn || transparency == 0 || depth == 0) return;
  const ShadeSetup setup(shadowColor, transparency);
  const TKernelSet kernels = ActiveKernelSet();
  // 64-bit edges: rectangles anywhere in the int range cannot overflow.
  const int64_t d = depth, l = x, t = y, w = width, h = height;
  // The strips meet at column l + w without overlapping, since a pixel shaded twice would come out
  // darker. For a 100 x 50 rectangle at (10, 10) with depth 4, the right strip is columns 110 to
  // 113, rows 14 to 63, and the bottom one columns 14 to 109, rows 60 to 63.
  ShadeBlock(bitmap, l + w, l + w + d, t + d, t + h + d, setup, kernels);  // right strip
  ShadeBlock(bitmap, l + d, l + w, t + h, t + h + d, setup, kernels);      // bottom strip
}

namespace {

__extension__ typedef __int128 Int128;

constexpr double kTurn = 2 * std::numbers::pi;

// The sweep (radians, in (0, 2π]) the canvas's Pie covers for the radial points p and q of
// `box`: counter-clockwise from p's direction to q's, the whole turn when both directions are
// one or a point is the centre. Directions are taken as the canvas takes them, in doubled
// coordinates about the box's centre, y up.
double CanvasSweep(const TRect& box, TPoint p, TPoint q) {
  const int64_t cx2 = int64_t{box.Left} + box.Right, cy2 = int64_t{box.Top} + box.Bottom;
  const int64_t ax = 2 * int64_t{p.X} - cx2, ay = cy2 - 2 * int64_t{p.Y};
  const int64_t bx = 2 * int64_t{q.X} - cx2, by = cy2 - 2 * int64_t{q.Y};
  if ((ax == 0 && ay == 0) || (bx == 0 && by == 0)) return kTurn;
  const Int128 cross = Int128{ax} * by - Int128{ay} * bx;
  const Int128 dot = Int128{ax} * bx + Int128{ay} * by;
  if (cross == 0 && dot > 0) return kTurn;
  const double t = std::atan2(static_cast<double>(cross), static_cast<double>(dot));
  return t > 0 ? t : t + kTurn;
}

// The sweep of directions (radians, 0 .. 2π) a slice from a1 to a2 covers on an ellipse of
// half-axes w/2 and h/2: 0 for a1 = a2, the whole turn for a multiple of 360 degrees.
double SliceSweep(double w, double h, double a1, double a2) {
  const double d = a2 - a1;
  const double turns = d - 360 * std::floor(d / 360);  // 0 .. 360
  if (turns == 0) return d == 0 ? 0 : kTurn;
  // y up, as CanvasSweep.
  const double ux = w * SinDeg(a1), uy = -h * CosDeg(a1), vx = w * SinDeg(a2), vy = -h * CosDeg(a2);
  double t = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  if (t < 0) t += kTurn;
  // Rounding can put a hair of a sweep on the wrong side of 0.
  if (turns < 90 && t > 1.5 * std::numbers::pi) t = 0;
  if (turns > 270 && t < 0.5 * std::numbers::pi) t = kTurn;
  return t;
}

}  // namespace

void PieSlice(TCanvas& canvas, const TRect& rect, double startAngle, double endAngle) {
  canvas.Pen()->SetWidth(2);
  const double w = static_cast<double>(rect.Right) - rect.Left;
  const double h = static_cast<double>(rect.Bottom) - rect.Top;
  const double cx = rect.Left + w / 2;
  const double cy = rect.Top + h / 2;
  // The radial points at k times the box's size out (only their directions count).
  auto points = [&](double k) {
    return std::pair{TPoint{TruncToInt(cx + k * w * SinDeg(startAngle)), TruncToInt(cy + k * h * CosDeg(startAngle))},
                     TPoint{TruncToInt(cx + k * w * SinDeg(endAngle)), TruncToInt(cy + k * h * CosDeg(endAngle))}};
  };
  auto pie = [&](TPoint p, TPoint q) { canvas.Pie(rect.Left, rect.Top, rect.Right, rect.Bottom, p.X, p.Y, q.X, q.Y); };
  const auto [p, q] = points(1);
  if (!(w > 0 && h > 0 && std::isfinite(startAngle) && std::isfinite(endAngle))) {
    pie(p, q);
    return;
  }
  // Truncating the points turns a direction by less than asin(√2 / distance) each. A slice
  // thinner than that can come out as the whole ellipse (the points coincide) or as the whole
  // less a sliver (they swap sides), and one a sliver short of the whole as that sliver: then
  // the points go as far out as the int range leaves room for.
  const double wanted = SliceSweep(w, h, startAngle, endAngle);
  auto faithful = [&](TPoint a, TPoint b, double k) {
    const double slack = 2 * std::asin(std::min(1.0, std::numbers::sqrt2 / (k * std::min(w, h)))) + 1e-12;
    return std::abs(CanvasSweep(rect, a, b) - wanted) <= slack;
  };
  if (faithful(p, q, 1)) {
    pie(p, q);
    return;
  }
  constexpr double kRoom = 1 << 30;
  const double far = std::floor((kRoom - std::max(std::abs(cx), std::abs(cy))) / std::max(w, h));
  if (far > 1) {
    const auto [fp, fq] = points(far);
    if (faithful(fp, fq, far)) {
      pie(fp, fq);
      return;
    }
  }
  // Thinner than any pair of points can tell: no slice at all, or the whole ellipse.
  if (wanted > std::numbers::pi) pie(p, p);
}

namespace {

// The ring segment DnutSlice outlines, as geometry: where a fill may start (inside the
// outlines, on none of their pixels) and how far it may reach (the segment grown by what the
// outlines' pixels stray from the ideal). The sweep is the cone about the centre between the
// directions of the two outer points; each radial line runs from the inner to the outer
// point, which on an ellipse strays from that direction toward the inner end.
class RingSegment {
 public:
  // The centre, the outer and inner half-axes, the angles (degrees, a1 <= a2) and the radial
  // lines as drawn at a1 and a2, from inner to outer point.
  RingSegment(double cx, double cy, double orx, double ory, double irx, double iry, double a1, double a2,
              TPoint startIn, TPoint startOut, TPoint endIn, TPoint endOut)
      : cx_(cx), cy_(cy), orx_(orx), ory_(ory), irx_(irx), iry_(iry), a1_(a1), sweep_(a2 - a1),
        edges_{Edge(a1), Edge(a2)},
        lines_{Line(startIn, startOut), Line(endIn, endOut)}, reachOut_(orx + kGrow, ory + kGrow),
        reachIn_(irx - kGrow, iry - kGrow) {}

  // A pixel to start a fill at: between the two radial lines and off their pixels (a line's
  // pixels lie within half a pixel of the line through its ends), and off both ellipses'
  // outlines (pixels inside each ellipse with a neighbour outside).
  bool Inside(int x, int y) const {
    const double px = x + 0.5 - cx_, py = y + 0.5 - cy_;
    if (!InEllipse(px, py, orx_ - 1.5, ory_ - 1.5) || InEllipse(px, py, irx_ + 0.5, iry_ + 0.5)) return false;
    constexpr double kOff = 0.75;
    const bool afterStart = lines_[0].Side(px, py) >= kOff, beforeEnd = lines_[1].Side(px, py) <= -kOff;
    if (sweep_ <= 180) return afterStart && beforeEnd;
    return (afterStart || beforeEnd) && lines_[0].Distance(px, py) >= kOff && lines_[1].Distance(px, py) >= kOff;
  }
  // The pixels a fill can reach lie within this rectangle: the box of the arcs' ends and of
  // the outer arc's extremes, grown by the reach.
  TRect Bounds() const {
    double l = cx_, t = cy_, r = cx_, b = cy_;
    auto add = [&](double rx, double ry, double a) {
      const double x = cx_ + rx * SinDeg(a), y = cy_ + ry * CosDeg(a);
      l = std::min(l, x);
      r = std::max(r, x);
      t = std::min(t, y);
      b = std::max(b, y);
    };
    const double a2 = a1_ + sweep_;
    for (double a : {a1_, a2}) {
      add(orx_, ory_, a);
      add(irx_, iry_, a);
    }
    // Straight down, right, up and left, wherever the sweep passes them.
    const double first = 90 * std::ceil(a1_ / 90);
    for (int k = 0; k < 4; ++k)
      if (first + 90 * k <= a2) add(orx_, ory_, first + 90 * k);
    if (sweep_ >= 360) {
      l = cx_ - orx_;
      r = cx_ + orx_;
      t = cy_ - ory_;
      b = cy_ + ory_;
    }
    const double g = kGrow + 2;
    return TRect{ClampToInt(std::floor(l - g)), ClampToInt(std::floor(t - g)), ClampToInt(std::ceil(r + g)),
                 ClampToInt(std::ceil(b + g))};
  }
  // Runs [out[2i], out[2i + 1]) of row y within [lo, hi) whose pixels Reaches certainly:
  // inside the outer reach, outside the inner one and in the sweep; returns their number (at
  // most four). Each part is a run (or two) of the row, as the tests are monotone along it,
  // and its ends come from the same tests as Reaches asks, so a pixel in a run is reached; the
  // pixels near the radial lines outside the sweep are left to Reaches itself.
  // The first pixel of [lo, hi) right of the centre (px >= 0): it splits each ellipse's row
  // into a rising and a falling part.
  int64_t Middle(int64_t lo, int64_t hi) const {
    return FirstTrue([&](int64_t x) { return static_cast<int>(x) + 0.5 - cx_ >= 0; }, lo, hi,
                     Guess(cx_ - 0.5, lo, hi));
  }
  // `mid` is Middle(lo, hi).
  int SureRuns(int y, int64_t lo, int64_t hi, int64_t mid, int64_t out[8]) const {
    if (lo >= hi) return 0;
    const double py = y + 0.5 - cy_;
    const auto px = [&](int64_t x) { return static_cast<int>(x) + 0.5 - cx_; };
    // Where an ellipse's test holds on this row: [a, b), empty when it holds nowhere (as on a
    // row whose own term is above 1 already).
    constexpr double kNear = 1 << 21;
    const bool small = small_ && std::abs(py) < kNear && lo > -kNear && hi < kNear;
    // With `wider`, a run holding at least every pixel where it holds (for the hole).
    const auto span = [&](const Ellipse& e, double rx, bool wider, int64_t& a, int64_t& b) {
      const double own = py * py * e.ky;
      if (!(e.kx > 0) || own > 1) {
        a = b = mid;
        return;
      }
      const double half = rx * std::sqrt(1 - own);  // the row's half width
      // Half a pixel inside (outside) the row's ends: the test's value is then further from 1
      // than (half + 1/4) / rx^2, which the rounding of small shapes never bridges.
      if (small && wider) {
        a = Within(std::floor(cx_ - half - 1), lo, hi);
        b = Within(std::ceil(cx_ + half) + 1, lo, hi);
        return;
      }
      if (small && half >= 2) {
        a = Within(std::ceil(cx_ - half), lo, hi);
        b = Within(std::floor(cx_ + half), lo, hi);
        return;
      }
      const auto in = [&](int64_t x) { return e.Holds(px(x), py); };
      a = FirstTrue(in, lo, mid, Guess(cx_ - 0.5 - half, lo, mid));
      b = FirstTrue([&](int64_t x) { return !in(x); }, mid, hi, Guess(cx_ + 0.5 + half, mid, hi));
    };
    int64_t oa, ob, ia, ib;
    span(reachOut_, orx_ + kGrow, false, oa, ob);
    if (oa >= ob) return 0;
    span(reachIn_, irx_ - kGrow, true, ia, ib);
    int64_t ring[4];
    int nr = 0;
    if (ia >= ib) {
      ring[nr++] = oa;
      ring[nr++] = ob;
    } else {
      if (oa < std::min(ob, ia)) {
        ring[nr++] = oa;
        ring[nr++] = std::min(ob, ia);
      }
      if (std::max(oa, ib) < ob) {
        ring[nr++] = std::max(oa, ib);
        ring[nr++] = ob;
      }
    }
    // The sweep's runs: one for a sweep up to half a turn (both sides), two beyond it (either).
    int64_t sweep[4];
    int ns = 0;
    if (sweep_ >= 360) {
      sweep[ns++] = lo;
      sweep[ns++] = hi;
    } else {
      int64_t side[2][2];
      for (int k = 0; k < 2; ++k) {
        const Ray& e = edges_[k];
        // After the start: Side >= 0; before the end: Side <= 0.
        const auto holds = [&](int64_t x) {
          const double v = e.Side(px(x), py);
          return k == 0 ? v >= 0 : v <= 0;
        };
        const double g = e.uy != 0 ? cx_ - 0.5 + e.ux * py / e.uy : cx_;
        const int64_t at = Guess(g, lo, hi);
        // Side grows along the row with uy: the test turns true (start) or false (end) there.
        const bool rising = (e.uy > 0) == (k == 0);
        if (e.uy == 0) {
          side[k][0] = lo;
          side[k][1] = holds(lo) ? hi : lo;
        } else if (small && std::abs(e.uy) >= 1e-6) {
          // A pixel inside the line: Side is |uy| or more from 0 there, beyond any rounding.
          side[k][0] = rising ? Within(std::ceil(g + 1), lo, hi) : lo;
          side[k][1] = rising ? hi : Within(std::floor(g - 1) + 1, lo, hi);
        } else if (rising) {
          side[k][0] = FirstTrue(holds, lo, hi, at);
          side[k][1] = hi;
        } else {
          side[k][0] = lo;
          side[k][1] = FirstTrue([&](int64_t x) { return !holds(x); }, lo, hi, at);
        }
      }
      if (sweep_ <= 180) {
        sweep[0] = std::max(side[0][0], side[1][0]);
        sweep[1] = std::min(side[0][1], side[1][1]);
        if (sweep[0] < sweep[1]) ns = 2;
      } else {
        for (const auto& r : side)
          if (r[0] < r[1]) {
            sweep[ns++] = r[0];
            sweep[ns++] = r[1];
          }
      }
    }
    int n = 0;
    for (int i = 0; i < nr; i += 2)
      for (int j = 0; j < ns; j += 2) {
        const int64_t a = std::max(ring[i], sweep[j]), b = std::min(ring[i + 1], sweep[j + 1]);
        if (a < b) {
          out[2 * n] = a;
          out[2 * n + 1] = b;
          ++n;
        }
      }
    return n;
  }

  // Within reach of a fill that starts inside.
  bool Reaches(int x, int y) const {
    const double px = x + 0.5 - cx_, py = y + 0.5 - cy_;
    if (!reachOut_.Holds(px, py) || reachIn_.Holds(px, py)) return false;
    return InSweep(px, py) || edges_[0].Distance(px, py) <= kGrow + edges_[0].stray ||
           edges_[1].Distance(px, py) <= kGrow + edges_[1].stray;
  }

 private:
  // How far a fill may reach beyond the ideal outlines.
  static constexpr double kGrow = 2.5;

  // x as a whole number within [lo, hi] (lo for no number).
  static int64_t Within(double x, int64_t lo, int64_t hi) {
    if (!(x > static_cast<double>(lo))) return lo;
    if (x >= static_cast<double>(hi)) return hi;
    return static_cast<int64_t>(x);
  }
  // A pixel of [lo, hi) near x, for a search to start at (lo for no number).
  static int64_t Guess(double x, int64_t lo, int64_t hi) {
    if (!(x > static_cast<double>(lo))) return lo;
    if (x >= static_cast<double>(hi)) return hi;
    return static_cast<int64_t>(x);
  }
  // The first x of [lo, hi) at which `test`, false and then true along [lo, hi), holds (hi
  // if it never does): searched outwards from `guess`, then by halving. Exact for any guess.
  template <class Test>
  static int64_t FirstTrue(const Test& test, int64_t lo, int64_t hi, int64_t guess) {
    if (lo >= hi) return hi;
    int64_t g = std::clamp(guess, lo, hi - 1);
    int64_t a, b;  // the answer lies in [a, b]; b is hi or a pixel that holds
    if (test(g)) {
      b = g;
      a = lo;
      for (int64_t step = 1; b - step >= lo; step *= 2) {
        if (!test(b - step)) {
          a = b - step + 1;
          break;
        }
        b -= step;
      }
    } else {
      a = g + 1;
      b = hi;
      for (int64_t step = 1; g + step < hi; step *= 2) {
        if (test(g + step)) {
          b = g + step;
          break;
        }
        a = g + step + 1;
      }
    }
    while (a < b) {
      const int64_t m = a + (b - a) / 2;
      if (test(m)) b = m; else a = m + 1;
    }
    return a;
  }

  // An ellipse about the centre, as the test of a point against it (none for half-axes not
  // above 0).
  struct Ellipse {
    double kx = 0, ky = 0;
    Ellipse(double rx, double ry) {
      if (rx > 0 && ry > 0) {
        kx = 1 / (rx * rx);
        ky = 1 / (ry * ry);
      }
    }
    bool Holds(double px, double py) const { return kx > 0 && px * px * kx + py * py * ky <= 1; }
  };

  // A radial's direction from the centre (unit), and how far its ideal inner point lies off it.
  struct Ray {
    double ux = 0, uy = 0, stray = 0;
    // Counter-clockwise on screen (y down) of the direction: positive.
    double Side(double px, double py) const { return uy * px - ux * py; }
    // From the half-line.
    double Distance(double px, double py) const {
      return px * ux + py * uy <= 0 ? std::hypot(px, py) : std::abs(Side(px, py));
    }
  };
  Ray Edge(double a) const {
    Ray r;
    const double s = SinDeg(a), c = CosDeg(a);
    const double len = std::hypot(orx_ * s, ory_ * c);
    if (len > 0) {
      r.ux = orx_ * s / len;
      r.uy = ory_ * c / len;
    }
    r.stray = std::abs(r.Side((irx_ - 1) * s, (iry_ - 1) * c));
    return r;
  }
  // A drawn line, through its end pixels' centres, about the centre.
  struct Segment {
    double x0 = 0, y0 = 0, dx = 0, dy = 0, len = 0;
    // Signed distance, counter-clockwise on screen of the direction positive (0 for a line
    // without length).
    double Side(double px, double py) const { return len > 0 ? (dy * (px - x0) - dx * (py - y0)) / len : 0; }
    double Distance(double px, double py) const {
      double t = len > 0 ? ((px - x0) * dx + (py - y0) * dy) / (len * len) : 0;
      t = std::clamp(t, 0.0, 1.0);
      return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
    }
  };
  Segment Line(TPoint from, TPoint to) const {
    Segment l;
    l.x0 = from.X + 0.5 - cx_;
    l.y0 = from.Y + 0.5 - cy_;
    l.dx = double(to.X) - from.X;
    l.dy = double(to.Y) - from.Y;
    l.len = std::hypot(l.dx, l.dy);
    return l;
  }

  bool InSweep(double px, double py) const {
    if (sweep_ >= 360) return true;
    const bool afterStart = edges_[0].Side(px, py) >= 0, beforeEnd = edges_[1].Side(px, py) <= 0;
    return sweep_ <= 180 ? afterStart && beforeEnd : afterStart || beforeEnd;
  }
  static bool InEllipse(double px, double py, double rx, double ry) {
    if (!(rx > 0 && ry > 0)) return false;
    const double u = px / rx, v = py / ry;
    return u * u + v * v <= 1;
  }

  double cx_, cy_, orx_, ory_, irx_, iry_, a1_, sweep_;
  // Half-axes below 2^16 and a centre within 2^20: each row's runs come from its geometry
  // with half a pixel to spare, no search needed.
  bool small_ = std::abs(cx_) < (1 << 20) && std::abs(cy_) < (1 << 20) && orx_ + kGrow < (1 << 16) &&
                ory_ + kGrow < (1 << 16);
  Ray edges_[2];
  Segment lines_[2];
  Ellipse reachOut_, reachIn_;
};

// Fills with the brush, from (x, y), the 4-connected pixels of `colour` that the segment
// reaches, within `bounds` (inside the bitmap). Reads the bitmap's rows directly. Each row's
// sure runs (RingSegment::SureRuns) are found once, when the fill first looks at the row, so
// that only pixels outside them ask Reaches.
void FillWithin(TCanvas& canvas, int x, int y, TColor colour, const RingSegment& segment, const TRect& bounds) {
  TBitmap* bmp = canvas.Bitmap();
  if (bmp == nullptr || bounds.IsEmpty()) return;
  const int w = bounds.Right - bounds.Left;
  const int bpp = bmp->BytesPerPixel();
  const uint8_t b0 = GetBValue(colour), g0 = GetGValue(colour), r0 = GetRValue(colour);
  struct SureRow {
    bool known = false;
    int n = 0;
    int64_t runs[8];
  };
  std::vector<SureRow> sure(static_cast<size_t>(bounds.Bottom - bounds.Top));
  const int64_t mid = segment.Middle(bounds.Left, bounds.Right);
  auto sureRow = [&](int py) -> const SureRow& {
    SureRow& s = sure[static_cast<size_t>(py - bounds.Top)];
    if (!s.known) {
      s.n = segment.SureRuns(py, bounds.Left, bounds.Right, mid, s.runs);
      s.known = true;
    }
    return s;
  };
  auto reaches = [&](int px, int py) {
    const SureRow& s = sureRow(py);
    for (int i = 0; i < s.n; ++i)
      if (px >= s.runs[2 * i] && px < s.runs[2 * i + 1]) return true;
    return segment.Reaches(px, py);
  };
  auto sameColour = [&](const uint8_t* row, int px) {
    const uint8_t* p = row + static_cast<ptrdiff_t>(px) * bpp;
    return p[0] == b0 && p[1] == g0 && p[2] == r0;
  };
  std::vector<TPoint> stack;
  if (bounds.Contains(TPoint{x, y})) stack.push_back({x, y});
  // A solid brush of another colour on an unclipped canvas: a painted pixel is no longer of
  // `colour`, so each run is painted as soon as it is found and no pixel needs marking. The
  // same pixels as marking them and painting at the end, below.
  const TBrush& brush = *canvas.Brush();
  const bool solid = !canvas.HasClipRegion() && brush.Style() == bsSolid && brush.Bitmap() == nullptr;
  const bool sameBrush = (ColorToRGB(brush.Color()) & 0xFFFFFF) == (ColorToRGB(colour) & 0xFFFFFF);
  // The brush's colour over pixels of that colour changes none of 24 bits (at 32 bits painting
  // clears the fourth byte, so those are filled below).
  if (solid && sameBrush && bpp == 3) return;
  if (solid && !sameBrush) {
    auto open = [&](const uint8_t* row, int px, int py) {
      return px >= bounds.Left && px < bounds.Right && sameColour(row, px) && reaches(px, py);
    };
    // Inside a sure run a pixel is open when it is of `colour`: such stretches are compared a
    // word at a time, with the colour and with the brush's (pixels painted already).
    const int bpp32 = bpp;
    auto bgrOf = [](TColor c) {
      const TColor v = ColorToRGB(c);
      return static_cast<uint32_t>(GetBValue(v)) | (static_cast<uint32_t>(GetGValue(v)) << 8) |
             (static_cast<uint32_t>(GetRValue(v)) << 16);
    };
    const raster::ColourRow colourRow(bgrOf(colour), bmp->Width(), bpp32),
        brushRow(bgrOf(brush.Color()), bmp->Width(), bpp32);
    // The end of the sure run holding px (px when none does), and its start (px + 1 when none).
    auto sureEnd = [&](int py, int px) {
      const SureRow& s = sureRow(py);
      for (int i = 0; i < s.n; ++i)
        if (px >= s.runs[2 * i] && px < s.runs[2 * i + 1]) return static_cast<int>(s.runs[2 * i + 1]);
      return px;
    };
    auto sureStart = [&](int py, int px) {
      const SureRow& s = sureRow(py);
      for (int i = 0; i < s.n; ++i)
        if (px >= s.runs[2 * i] && px < s.runs[2 * i + 1]) return static_cast<int>(s.runs[2 * i]);
      return px + 1;
    };
    // A seed remembers the run it was found from (on row y - dir): that run is painted, so
    // only the parts of a run beyond it need a look on that row. It also keeps what the look
    // found: pixels [x, known) open, and x - 1 not (unless x is where the look began). Pixels
    // only ever turn from `colour` to the brush's, so while x is open, so are they all, and x
    // - 1 stays closed.
    struct Seed {
      int x, y, dir, pl, pr, known;
      bool leftOpen;  // x - 1 still to be looked at
    };
    std::vector<Seed> seeds;
    if (!stack.empty()) seeds.push_back({stack[0].X, stack[0].Y, 0, 0, 0, stack[0].X + 1, true});
    while (!seeds.empty()) {
      const Seed p = seeds.back();
      seeds.pop_back();
      const uint8_t* row = bmp->ScanLine(p.y);
      if (!open(row, p.x, p.y)) continue;
      int l = p.x, r = p.known;
      while (p.leftOpen && l > bounds.Left) {
        const int x0 = l - 1, from = sureStart(p.y, x0);
        if (from <= x0) {
          const int other = colourRow.LastOther(row, from, x0 + 1);
          l = other + 1;
          if (other >= from) break;
          continue;
        }
        if (!open(row, x0, p.y)) break;
        --l;
      }
      while (r < bounds.Right) {
        const int to = sureEnd(p.y, r);
        if (to > r) {
          const int other = colourRow.FirstOther(row, r, to);
          r = other;
          if (other < to) break;
          continue;
        }
        if (!open(row, r, p.y)) break;
        ++r;
      }
      // The bytes FillRect would write (a copying brush; the fourth byte 0 at 32 bits).
      std::memcpy(bmp->ScanLine(p.y) + static_cast<ptrdiff_t>(l) * bpp,
                  brushRow.bytes.data() + static_cast<ptrdiff_t>(l) * bpp, static_cast<size_t>(r - l) * bpp);
      // A seed at the first pixel of each open run of [a, b) of row ny.
      const auto look = [&](int ny, int a, int b) {
        if (ny < bounds.Top || ny >= bounds.Bottom || a >= b) return;
        const uint8_t* next = bmp->ScanLine(ny);
        const int dir = ny - p.y;
        bool inRun = false;
        for (int i = a; i < b;) {
          const int to = std::min(sureEnd(ny, i), b);
          if (to <= i) {
            const bool ok = open(next, i, ny);
            if (ok && !inRun) seeds.push_back({i, ny, dir, l, r, i + 1, i == a});
            inRun = ok;
            ++i;
            continue;
          }
          while (i < to) {
            if (inRun) {
              i = colourRow.FirstOther(next, i, to);
              if (i >= to) break;
              inRun = false;
            }
            const int j = brushRow.FirstOther(next, i, to);
            if (j >= to) {
              i = to;
              break;
            }
            if (!sameColour(next, j)) {
              i = j + 1;
              continue;
            }
            const int e = colourRow.FirstOther(next, j + 1, to);
            seeds.push_back({j, ny, dir, l, r, e, j == a});
            inRun = e >= to;
            i = e;
          }
        }
      };
      if (p.dir == 0) {
        look(p.y - 1, l, r);
        look(p.y + 1, l, r);
      } else {
        look(p.y + p.dir, l, r);
        look(p.y - p.dir, l, std::min(r, p.pl));
        look(p.y - p.dir, std::max(l, p.pr), r);
      }
    }
    return;
  }
  // Per pixel: 0 not looked at yet, 1 filled, 2 not to be filled, 3 to be filled. Nothing the
  // fill does changes what a pixel was, as it paints only at the end.
  enum : uint8_t { kUnknown, kFilled, kClosed, kOpen };
  std::vector<uint8_t> state(static_cast<size_t>(w) * static_cast<size_t>(bounds.Bottom - bounds.Top), kUnknown);
  auto stateAt = [&](int px, int py) -> uint8_t& {
    return state[static_cast<size_t>(py - bounds.Top) * static_cast<size_t>(w) + static_cast<size_t>(px - bounds.Left)];
  };
  // Whether pixel px of row py (pixels `row`) is still to be filled.
  auto open = [&](const uint8_t* row, int px, int py) {
    if (px < bounds.Left || px >= bounds.Right) return false;
    uint8_t& s = stateAt(px, py);
    if (s == kUnknown) s = sameColour(row, px) && reaches(px, py) ? kOpen : kClosed;
    return s == kOpen;
  };
  std::vector<TRect> runs;
  while (!stack.empty()) {
    const TPoint p = stack.back();
    stack.pop_back();
    const uint8_t* row = bmp->ScanLine(p.Y);
    if (!open(row, p.X, p.Y)) continue;
    int l = p.X, r = p.X + 1;
    while (open(row, l - 1, p.Y)) --l;
    while (open(row, r, p.Y)) ++r;
    for (int i = l; i < r; ++i) stateAt(i, p.Y) = kFilled;
    runs.push_back(Rect(l, p.Y, r, p.Y + 1));
    for (int ny : {p.Y - 1, p.Y + 1}) {
      if (ny < bounds.Top || ny >= bounds.Bottom) continue;
      const uint8_t* next = bmp->ScanLine(ny);
      bool inRun = false;
      for (int i = l; i < r; ++i) {
        const bool ok = open(next, i, ny);
        if (ok && !inRun) stack.push_back({i, ny});
        inRun = ok;
      }
    }
  }
  for (const TRect& run : runs) canvas.FillRect(run);
}

}  // namespace

void DnutSlice(TCanvas& canvas, const TRect& outer, double startAngle, double endAngle, int ringWidth) {
  DnutSlice(canvas, outer, startAngle, endAngle, ringWidth, nullptr);
}

void DnutSlice(TCanvas& canvas, const TRect& outer, double startAngle, double endAngle, int ringWidth,
               TDnutOutlines* outlines) {
  const TColor fill = canvas.Brush()->Color();
  const TRect inner{SaturatingAdd(outer.Left, ringWidth), SaturatingAdd(outer.Top, ringWidth),
                    SaturatingSub(outer.Right, ringWidth), SaturatingSub(outer.Bottom, ringWidth)};
  const double ow = static_cast<double>(outer.Right) - outer.Left;
  const double oh = static_cast<double>(outer.Bottom) - outer.Top;
  const double ocx = outer.Left + ow / 2, ocy = outer.Top + oh / 2;
  const double iw = static_cast<double>(inner.Right) - inner.Left;
  const double ih = static_cast<double>(inner.Bottom) - inner.Top;
  const double icx = inner.Left + iw / 2, icy = inner.Top + ih / 2;
  auto innerPoint = [&](double a) {
    return TPoint{TruncToInt(icx + SinDeg(a) * (iw / 2 - 1)), TruncToInt(icy + CosDeg(a) * (ih / 2 - 1))};
  };
  auto outerPoint = [&](double a) {
    return TPoint{TruncToInt(ocx + SinDeg(a) * ow / 2), TruncToInt(ocy + CosDeg(a) * oh / 2)};
  };
  const TPoint startIn = innerPoint(startAngle), startOut = outerPoint(startAngle);
  const TPoint endIn = innerPoint(endAngle), endOut = outerPoint(endAngle);
  auto outline = [&] {
    canvas.Pen()->SetColor(clBlack);
    canvas.Pen()->SetWidth(1);
    canvas.Brush()->SetStyle(bsClear);
    for (const TRect& box : {outer, inner}) {
      const TPenStyle style = canvas.Pen()->Style();
      const bool kept = outlines != nullptr && !canvas.HasClipRegion() && canvas.Pen()->Mode() == pmCopy;
      if (kept && std::ranges::any_of(outlines->drawn, [&](const TDnutOutlines::Entry& e) {
            return e.box == box && e.style == style;
          }))
        continue;
      canvas.Ellipse(box);
      if (kept) outlines->drawn.push_back({box, style});
    }
    for (const auto& [i, o] : {std::pair{startIn, startOut}, std::pair{endIn, endOut}}) {
      canvas.MoveTo(i.X, i.Y);
      canvas.LineTo(o.X, o.Y);
    }
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(fill);
  };
  outline();
  const double m = startAngle + (endAngle - startAngle) / 2;
  const double rw = ringWidth;
  int fx = TruncToInt(ocx + SinDeg(m) * (ow / 2 - rw / 2));
  int fy = TruncToInt(ocy + CosDeg(m) * (oh / 2 - rw / 2));
  // A reversed pair of angles outlines the segment between them all the same.
  const bool forward = endAngle >= startAngle;
  const RingSegment segment(ocx, ocy, ow / 2, oh / 2, iw / 2, ih / 2, std::min(startAngle, endAngle),
                            std::max(startAngle, endAngle), forward ? startIn : endIn, forward ? startOut : endOut,
                            forward ? endIn : startIn, forward ? endOut : startOut);
  // The fill starts at the middle, or as near it as the segment has an inside (a narrow
  // segment's middle can fall on an outline). A segment without an inside near its middle
  // keeps to its outline: a fill started on an outline or beyond one would flood the outlines
  // or a neighbour.
  if (!segment.Inside(fx, fy)) {
    constexpr int kNear = 3;
    int best = -1, bx = 0, by = 0;
    for (int dy = -kNear; dy <= kNear; ++dy)
      for (int dx = -kNear; dx <= kNear; ++dx) {
        const int d = dx * dx + dy * dy;
        if ((best < 0 || d < best) && segment.Inside(fx + dx, fy + dy)) {
          best = d;
          bx = dx;
          by = dy;
        }
      }
    if (best < 0) return;
    fx += bx;
    fy += by;
  }
  TColor found = canvas.Pixel(fx, fy);
  if (found == -1) return;
  if (found == clBlack) {
    // On a line crossing the segment (another slice's outline, a label): start beside it.
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
      const TColor c = canvas.Pixel(fx + dx, fy + dy);
      if (c != clBlack && c != -1 && segment.Inside(fx + dx, fy + dy)) {
        fx += dx;
        fy += dy;
        found = c;
        break;
      }
    }
  }
  if (found == clBlack) {
    // Black all round: the outline is of the colour of what it lies on (the black work
    // bitmap), so no outline bounds the fill. It floods what it finds, which turns that
    // background into the slice's colour and lets the outlines of the slices after it bound
    // theirs; the slice's own outline is drawn again on top.
    if (outlines != nullptr) outlines->drawn.clear();
    canvas.FloodFill(fx, fy, found, fsSurface);
    outline();
    return;
  }
  FillWithin(canvas, fx, fy, found, segment, IntersectRect(segment.Bounds(), canvas.ClipRect()));
}

void DrawTransparency(TBitmap& dest, TBitmap& white, TBitmap& black, bool shadowOn, TColor shadowColor,
                      uint8_t shadowDepth, uint8_t shadowTransparency, uint8_t transparency,
                      bool keepCoverage) {
  const bool shadow = shadowOn && shadowTransparency != 0;
  if (!shadow && transparency == 0) return;
  dest.SetPixelFormat(pf24bit);
  white.SetPixelFormat(pf24bit);
  black.SetPixelFormat(pf24bit);
  // Only the pixels all three bitmaps have are visited.
  const int rows = std::min({white.Height(), black.Height(), dest.Height()});
  const int cols = std::min({white.Width(), black.Width(), dest.Width()});
  if (rows <= 0 || cols <= 0) return;
  const int sd = shadowDepth;
  const CompositeSetup setup(shadowColor, shadowTransparency, transparency, keepCoverage);
  const TKernelSet kernels = ActiveKernelSet();
  // One pixel, as written: its shadow (if it falls inside), then the pixel itself.
  auto scalarPixel = [&setup](const uint8_t* wp, const uint8_t* bp, uint8_t* dp, uint8_t* sp) {
    if (wp[0] != bp[0] || wp[1] != bp[1] || wp[2] != bp[2]) {
      if (!setup.matte) return;
      if (const int a = MatteCoverage(wp, bp); a > 0) MattePixel(setup, a, bp, dp, sp);
      return;
    }
    if (sp != nullptr) setup.shade.Apply(sp);
    if (!setup.picture) return;
    if (setup.copy) {
      dp[0] = wp[0];
      dp[1] = wp[1];
      dp[2] = wp[2];
    } else {
      dp[0] = Blend(dp[0], wp[0], setup.keep);
      dp[1] = Blend(dp[1], wp[1], setup.keep);
      dp[2] = Blend(dp[2], wp[2], setup.keep);
    }
  };
  // Shadows land sd rows further down, so visiting rows from the top leaves every shadow under
  // the picture pixels drawn later. Each row is read and written in one pass; the shadow row
  // is the picture row of a few steps later and is still in the cache then.
  for (int y = 0; y < rows; ++y) {
    const bool shadowRow = shadow && y + sd < dest.Height() && sd < dest.Width();
    const CompositeRow row{white.ScanLine(y), black.ScanLine(y), dest.ScanLine(y),
                           shadowRow ? dest.ScanLine(y + sd) + 3 * sd : nullptr};
    // Picture columns whose shadow still lies inside the destination.
    const int shadowCols = shadowRow ? std::min(cols, dest.Width() - sd) : 0;
    // The columns that cast a shadow inside, then those that do not.
    auto run = [&](int x, int end, bool shadowed) {
      if (kernels >= ksAvx2) x = CompositeRunAvx2(setup, row, x, end, shadowed);
      if (kernels >= ksSse2) x = CompositeRunSse2(setup, row, x, end, shadowed);
      for (; x < end; ++x) {
        scalarPixel(row.white + 3 * x, row.black + 3 * x, row.dest + 3 * x,
                    shadowed ? row.shadow + 3 * x : nullptr);
      }
    };
    run(0, shadowCols, true);
    run(shadowCols, cols, false);
  }
}

void DrawLine(int x1, int y1, int x2, int y2, TCanvas& canvas) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
  canvas.SetPixel(x2, y2, canvas.Pen()->Color());
}

void DrawLineWithoutMove(int x, int y, TCanvas& canvas) { canvas.LineTo(x, y); }

void DrawLines(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, TCanvas& canvas) {
  DrawLine(x1, y1, x2, y2, canvas);
  DrawLine(x2, y2, x3, y3, canvas);
  DrawLine(x3, y3, x4, y4, canvas);
}

void DrawLines(const std::array<TPoint, 4>& p, TCanvas& canvas) {
  DrawLines(p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y, p[3].X, p[3].Y, canvas);
}

void HGradienCalc(TColor first, TColor last, std::vector<TColor>& dest, int n) {
  if (n < 0) return;
  const size_t count = static_cast<size_t>(n) + 1;
  if (dest.size() < count) dest.resize(count, 0);
  const int r1 = GetRValue(first), g1 = GetGValue(first), b1 = GetBValue(first);
  const int dr = r1 - GetRValue(last), dg = g1 - GetGValue(last), db = b1 - GetBValue(last);
  const int64_t steps = int64_t{n} + 1;
  for (size_t i = 0; i < count; ++i) {
    const int64_t k = static_cast<int64_t>(i);
    // From 0 to 100 with n = 3 a channel runs 0, 25, 50, 75. The product is 64-bit because a
    // difference of 255 times a large index would overflow int.
    dest[i] = rgb(static_cast<uint8_t>(r1 - dr * k / steps), static_cast<uint8_t>(g1 - dg * k / steps),
                  static_cast<uint8_t>(b1 - db * k / steps));
  }
}

TColor ShadowColor(TColor color, uint8_t amount) {
  // The comparison prevents wrapping below zero: 20 reduced by 50 gives 0, not 226.
  auto down = [amount](int c) { return static_cast<uint8_t>(c > amount ? c - amount : 0); };
  return rgb(down(GetRValue(color)), down(GetGValue(color)), down(GetBValue(color)));
}

void DrawXTick(TCanvas& canvas, int x, int y, int size, TVRXChartTickTypes tickType, const TVRXChartLine& line) {
  // Returning before the pen setup leaves the caller's pen untouched when no tick is drawn, and
  // leaves ttCross as the only value for the default case.
  if (tickType > ttCross) return;
  line.SetupCanvasPen(*canvas.Pen());
  switch (tickType) {
    case ttInside:
      DrawLine(x, SaturatingSub(y, size), x, y, canvas);
      break;
    case ttOutside:
      DrawLine(x, y, x, SaturatingAdd(y, size), canvas);
      break;
    default:
      DrawLine(x, SaturatingSub(y, size), x, SaturatingAdd(y, size), canvas);
      break;
  }
}

void DrawYTick(TCanvas& canvas, int x, int y, int size, TVRXChartTickTypes tickType, const TVRXChartLine& line) {
  if (tickType > ttCross) return;
  line.SetupCanvasPen(*canvas.Pen());
  switch (tickType) {
    case ttInside:
      // Inside is to the right of a vertical axis: at x = 50 with size 4 the inside tick runs from
      // 54 to 50, the outside one from 50 to 46.
      DrawLine(SaturatingAdd(x, size), y, x, y, canvas);
      break;
    case ttOutside:
      DrawLine(x, y, SaturatingSub(x, size), y, canvas);
      break;
    default:
      DrawLine(SaturatingSub(x, size), y, SaturatingAdd(x, size), y, canvas);
      break;
  }
}

}  // namespace vrx
