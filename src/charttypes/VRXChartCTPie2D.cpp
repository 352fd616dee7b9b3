/*
 * Paints a pie from the first column's values, working in degrees with a running start angle.
 * DrawPieIn fits the rectangle first, then takes one of two paths: the overlap-avoiding layout
 * plans all slices and hands the painting to DrawLaidOut through callbacks, while the other path
 * paints a slice and its annotation before going on to the next. Both paths record a slice with
 * the same shifted rectangle it was painted in, so the two must stay in step.
 */
#include "charttypes/VRXChartCTPie2D.h"

#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartUtils.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartCTPie2D, TVRXChartCTCircular) {
  using T = TVRXChartCTPie2D;
  p.Prop("Proportional", &T::Proportional, &T::SetProportional, true);
  p.Prop("ExplodeAutoScale", &T::ExplodeAutoScale, &T::SetExplodeAutoScale, false);
  TVRXChartCTCircular::PublishReadable<T>(p);
}

namespace {

// The constant exists for the side effect of its initialiser, which runs at program start. The
// chart it makes has no owner component, so it belongs to the returned unique_ptr.
[[maybe_unused]] const bool kPieMaker =
    RegisterChartTypeMaker(ChartPieID, [] { return std::make_unique<TVRXChartCTPie2D>(nullptr); });

// The leader line runs from 20 pixels inside the pie's edge to 20 pixels outside it.
constexpr int kLeaderReach = 20;
// Laid-out labels' leaders start this far inside the edge.
constexpr int kLeaderInside = 4;

// Saturating sums stop a huge offset at the integer limits instead of wrapping to the opposite
// side.
TRect Moved(const TRect& r, TPoint d) {
  return TRect{SaturatingAdd(r.Left, d.X), SaturatingAdd(r.Top, d.Y), SaturatingAdd(r.Right, d.X),
               SaturatingAdd(r.Bottom, d.Y)};
}

using piechart::CosDeg;
using piechart::SinDeg;

}  // namespace

// ---- TVRXChartCTPie2D ----

TVRXChartCTPie2D::TVRXChartCTPie2D(TComponent* owner) : TVRXChartCTCircular(owner, false) {}

// Called from this body because virtual calls made here still reach this class's overrides; in the
// base destructor they no longer would.
TVRXChartCTPie2D::~TVRXChartCTPie2D() { NotifyDestroying(); }

TVRXChartCTCircular::TLabelNotation TVRXChartCTPie2D::LabelNotation(const TVRXChartData& data) const {
  return NotationFor(piechart::LargestValue(data, 0, 1));
}

void TVRXChartCTPie2D::DrawPieIn(TBitmap* bitmap, TVRXChartData* data, TRect r, const TRect& bounds) {
  if (bitmap == nullptr || data == nullptr) return;
  const std::vector<piechart::TSlice> slices = Slices(*data, 0);
  if (slices.empty()) return;
  // Squaring comes before the shrink, so the room for exploded slices is taken from the shape the
  // pie will have. Both can empty the rectangle, hence the check after them.
  if (Proportional()) r = Squared(r);
  if (ExplodeAutoScale()) r = ShrinkForExplodes(r, slices);
  // Margins as large as the pie leave no pie to draw (nor labels around it).
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  TCanvas& canvas = *bitmap->Canvas();
  const TLabelNotation notation = LabelNotation(*data);
  if (LabelLayout() == pllAvoidOverlaps) {
    std::vector<TPlannedSlice> plan;
    double a = 0;
    for (const piechart::TSlice& slice : slices) {
      const double s = slice.fraction * 360;
      const int explode = slice.row == piechart::kOtherRow ? 0 : ExplodeEntry(static_cast<size_t>(slice.row));
      plan.push_back({slice, 0, a, s, explode});
      a += s;
      // Keeps start angles below 360: fractions 0.25 and 0.75 give starts 0 and 90, and the angle
      // after them, 360, becomes 0.
      if (a >= 360) a -= 360;
    }
    // Uses the rectangle passed in, not r, so painting follows whatever pie the layout settles on.
    const auto paint = [&](const TPlannedSlice& p, const TRect& pie) {
      SetupSlice(canvas, *data, p.slice);
      PieSlice(canvas, Moved(pie, ExplodeOffset(p.Middle(), p.explode)), p.from, p.from + p.sweep);
      RecordSlice(canvas, p.slice, 0, Moved(pie, ExplodeOffset(p.Middle(), p.explode)), p.from, p.sweep, 0);
    };
    // From just inside the slice's edge, so that the line meets its slice.
    const auto start = [](const TPlannedSlice&, const TRect&) { return double{kLeaderInside}; };
    DrawLaidOut(canvas, *data, r, bounds, plan, notation, paint, start);
    return;
  }
  // Widened to double before subtracting, so that extreme edges cannot overflow an int.
  const double rx = (static_cast<double>(r.Right) - r.Left) / 2;
  const double ry = (static_cast<double>(r.Bottom) - r.Top) / 2;
  double a = 0;
  for (const piechart::TSlice& slice : slices) {
    SetupSlice(canvas, *data, slice);
    const double s = slice.fraction * 360;
    const double m = a + s / 2;
    const int explode = slice.row == piechart::kOtherRow ? 0 : ExplodeEntry(static_cast<size_t>(slice.row));
    const TPoint d = ExplodeOffset(m, explode);
    PieSlice(canvas, Moved(r, d), a, a + s);
    RecordSlice(canvas, slice, 0, Moved(r, d), a, s, 0);
    // The centre moves with the exploded slice, so its leader line moves along. With rx 100 the
    // line spans radii 80 to 120 horizontally.
    const double cx = r.Left + rx + d.X;
    const double cy = r.Top + ry + d.Y;
    const TPoint p1 = Anchor(m, rx - kLeaderReach, ry - kLeaderReach, cx, cy);
    const TPoint p2 = Anchor(m, rx + kLeaderReach, ry + kLeaderReach, cx, cy);
    DrawAnnotation(canvas, *data, slice, m, p1, p2, notation);
    a += s;
    if (a >= 360) a -= 360;
  }
}

}  // namespace vrx
