#include "charttypes/VRXChartCTDoughnut.h"

#include <algorithm>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"

namespace vrx {

// Proportional, ExplodeAutoScale and the explode list are not published: only the state
// document reaches them.
VRX_PUBLISHED(TVRXChartCTDoughnut, TVRXChartCTCircular) { TVRXChartCTCircular::PublishReadable<TVRXChartCTDoughnut>(p); }

namespace {

[[maybe_unused]] const bool kDoughnutMaker =
    RegisterChartTypeMaker(ChartDoughnutID, [] { return std::make_unique<TVRXChartCTDoughnut>(nullptr); });

// The outer ends of the leader lines stand this far outside the outer ring.
constexpr int kLeaderReach = 30;
// Each ring deeper turns its leader lines' outer ends this many degrees further round.
constexpr double kRingTurn = 5.0;

using piechart::CosDeg;
using piechart::SinDeg;

}  // namespace

TVRXChartCTDoughnut::TVRXChartCTDoughnut(TComponent* owner) : TVRXChartCTCircular(owner, true) {}

TVRXChartCTDoughnut::~TVRXChartCTDoughnut() { NotifyDestroying(); }

int TVRXChartCTDoughnut::RingWidth(const TRect& r, int columns) {
  return TruncToInt(((static_cast<double>(r.Right) - r.Left) / 2) / (static_cast<double>(columns) + 1));
}

TVRXChartCTCircular::TLabelNotation TVRXChartCTDoughnut::LabelNotation(const TVRXChartData& data) const {
  return NotationFor(piechart::LargestValue(data, 0, data.GetColCount()));
}

int TVRXChartCTDoughnut::RingCount(const TVRXChartData& data) const { return std::max(data.GetColCount(), 0); }

void TVRXChartCTDoughnut::DrawPieIn(TBitmap* bitmap, TVRXChartData* data, TRect r, const TRect& bounds) {
  if (bitmap == nullptr || data == nullptr) return;
  const int cols = data->GetColCount();
  const int rows = data->GetRowCount();
  if (cols <= 0 || rows <= 0) return;
  if (Proportional()) r = Squared(r);
  const int rw = RingWidth(r, cols);
  if (ExplodeAutoScale()) {
    const std::vector<piechart::TSlice> outer = Slices(*data, 0);
    if (!outer.empty()) r = ShrinkForExplodes(r, outer);
  }
  // No room for a ring of at least one pixel: nothing that could be filled.
  if (rw < 1 || r.Right <= r.Left || r.Bottom <= r.Top) return;
  TCanvas& canvas = *bitmap->Canvas();
  const TLabelNotation notation = LabelNotation(*data);
  if (LabelLayout() == pllAvoidOverlaps) {
    std::vector<TPlannedSlice> plan;
    double a = 0;
    int n = 0;  // drawn slices of all rings: the explode list's index
    for (int k = 0; k < cols; ++k)
      for (const piechart::TSlice& slice : Slices(*data, k)) {
        const double s = slice.fraction * 360;
        plan.push_back({slice, k, a, s, ExplodeEntry(static_cast<size_t>(n++))});
        a += s;
        if (a >= 360) a -= 360;
      }
    // The rings narrow with the pie when the labels make it shrink.
    const double full = static_cast<double>(r.Right) - r.Left;
    const auto ringWidth = [&](const TRect& pie) {
      return std::max(1, TruncToInt(rw * ((static_cast<double>(pie.Right) - pie.Left) / full)));
    };
    const auto paint = [&](const TPlannedSlice& p, const TRect& pie) {
      const int w = ringWidth(pie);
      const int inset = SaturatingMul(p.ring, w);
      const TPoint d = ExplodeOffset(p.Middle(), p.explode);
      SetupSlice(canvas, *data, p.slice);
      const TRect ring{ClampToInt(int64_t{pie.Left} + d.X + inset), ClampToInt(int64_t{pie.Top} + d.Y + inset),
                       ClampToInt(int64_t{pie.Right} + d.X - inset), ClampToInt(int64_t{pie.Bottom} + d.Y - inset)};
      DnutSlice(canvas, ring, p.from, p.from + p.sweep, w);
      RecordSlice(canvas, p.slice, p.ring, ring, p.from, p.sweep, w);
    };
    // From the middle of the slice's ring.
    const auto start = [&](const TPlannedSlice& p, const TRect& pie) {
      const int w = ringWidth(pie);
      return static_cast<double>(p.ring) * w + w / 2.0;
    };
    DrawLaidOut(canvas, *data, r, bounds, plan, notation, paint, start);
    return;
  }
  const double rx = (static_cast<double>(r.Right) - r.Left) / 2;
  const double ry = (static_cast<double>(r.Bottom) - r.Top) / 2;
  // The leader lines of deeper rings turn further round than their slices, and an outer
  // ring's can start inside the next ring: drawn at once, they would cut into slices drawn
  // after them, whose fills stop at them. With more than one ring the annotations wait until
  // every slice is drawn; a single ring's lie within their own slices and keep their place.
  struct Annotation {
    piechart::TSlice slice;
    double m;
    TPoint p1, p2;
  };
  std::vector<Annotation> later;
  // Slices follow each other with nothing drawn between them (annotations come after all of
  // them, or clear the record): a ring's outlines are drawn once.
  TDnutOutlines outlines;
  double a = 0;
  size_t n = 0;  // drawn slices of all rings: the explode list's index
  for (int k = 0; k < cols; ++k) {
    const int inset = SaturatingMul(k, rw);
    const double turn = kRingTurn * k;
    for (const piechart::TSlice& slice : Slices(*data, k)) {
      const double s = slice.fraction * 360;
      const double m = a + s / 2;
      SetupSlice(canvas, *data, slice);
      const TPoint d = ExplodeOffset(m, ExplodeEntry(n));
      const TRect ring{ClampToInt(int64_t{r.Left} + d.X + inset), ClampToInt(int64_t{r.Top} + d.Y + inset),
                       ClampToInt(int64_t{r.Right} + d.X - inset),
                       ClampToInt(int64_t{r.Bottom} + d.Y - inset)};
      DnutSlice(canvas, ring, a, a + s, rw, &outlines);
      RecordSlice(canvas, slice, k, ring, a, s, rw);
      const double cx = r.Left + rx + d.X;
      const double cy = r.Top + ry + d.Y;
      // The anchors keep clear of the series' marker (three sizes).
      const TVRXChartMarker* marker = slice.row == piechart::kOtherRow ? nullptr : data->GetRowMarker(slice.row);
      const double f = 3.0 * (marker != nullptr ? marker->Size() : 0);
      const TPoint p1 = Anchor(m, rx - inset - rw / 3.0 - f, ry - inset - rw / 3.0 - f, cx, cy);
      const TPoint p2 = Anchor(m + turn, rx + kLeaderReach - f, ry + kLeaderReach - f, cx, cy);
      if (cols > 1)
        later.push_back({slice, m, p1, p2});
      else {
        DrawAnnotation(canvas, *data, slice, m, p1, p2, notation);
        outlines.drawn.clear();
      }
      a += s;
      ++n;
      if (a >= 360) a -= 360;
    }
  }
  for (const Annotation& note : later) {
    // The pen and brush each had after its slice.
    SetupSlice(canvas, *data, note.slice);
    DrawAnnotation(canvas, *data, note.slice, note.m, note.p1, note.p2, notation);
  }
}

void TVRXChartCTDoughnut::SaveExtra(const IVRXXmlNode& element) const {
  WriteIntProp(element, "ThisExplode", thisExplode_);
  WriteIntProp(element, "ThisExplodeIndex", thisExplodeIndex_);
}

void TVRXChartCTDoughnut::LoadExtra(const IVRXXmlNode& element) {
  thisExplode_ = ReadIntProp(element, "ThisExplode");
  thisExplodeIndex_ = ReadIntProp(element, "ThisExplodeIndex");
}

}  // namespace vrx
