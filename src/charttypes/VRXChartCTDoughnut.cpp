#include "charttypes/VRXChartCTDoughnut.h"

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
VRX_PUBLISHED(TVRXChartCTDoughnut, TVRXChartCTCircular) {}

namespace {

[[maybe_unused]] const bool kDoughnutMaker =
    RegisterChartTypeMaker(ChartDoughnutID, [] { return std::make_unique<TVRXChartCTDoughnut>(nullptr); });

// The outer ends of the leader lines stand this far outside the outer ring.
constexpr int kLeaderReach = 30;
// Each ring deeper turns its leader lines' outer ends this many degrees further round.
constexpr double kRingTurn = 5.0;

}  // namespace

TVRXChartCTDoughnut::TVRXChartCTDoughnut(TComponent* owner) : TVRXChartCTCircular(owner, true) {}

TVRXChartCTDoughnut::~TVRXChartCTDoughnut() { NotifyDestroying(); }

int TVRXChartCTDoughnut::RingWidth(const TRect& r, int columns) {
  return TruncToInt(((static_cast<double>(r.Right) - r.Left) / 2) / (static_cast<double>(columns) + 1));
}

TVRXChartCTCircular::TLabelNotation TVRXChartCTDoughnut::LabelNotation(const TVRXChartData& data) const {
  return NotationFor(piechart::LargestValue(data, 0, data.GetColCount()));
}

void TVRXChartCTDoughnut::DrawPie(TBitmap* bitmap, TVRXChartData* data, TRect r) {
  if (bitmap == nullptr || data == nullptr) return;
  const int cols = data->GetColCount();
  const int rows = data->GetRowCount();
  if (cols <= 0 || rows <= 0) return;
  if (Proportional()) r = Squared(r);
  const int rw = RingWidth(r, cols);
  if (ExplodeAutoScale()) {
    const piechart::TSliceTotal outer(*data, 0);
    if (!outer.Empty()) r = ShrinkForExplodes(r, *data, outer);
  }
  // No room for a ring of at least one pixel: nothing that could be filled.
  if (rw < 1 || r.Right <= r.Left || r.Bottom <= r.Top) return;
  TCanvas& canvas = *bitmap->Canvas();
  const double rx = (static_cast<double>(r.Right) - r.Left) / 2;
  const double ry = (static_cast<double>(r.Bottom) - r.Top) / 2;
  // The leader lines of deeper rings turn further round than their slices, and an outer
  // ring's can start inside the next ring: drawn at once, they would cut into slices drawn
  // after them, whose fills stop at them. With more than one ring the annotations wait until
  // every slice is drawn; a single ring's lie within their own slices and keep their place.
  struct Annotation {
    int row;
    double m;
    TPoint p1, p2;
    double value, fraction;
  };
  std::vector<Annotation> later;
  const TLabelNotation notation = LabelNotation(*data);
  auto setupRow = [&](int row) {
    canvas.Brush()->SetStyle(bsSolid);
    if (const TVRXChartBackground* fill = data->GetRowFill(row)) canvas.Brush()->SetColor(fill->SolidColor());
    if (const TVRXChartLine* line = data->GetRowsLines(row)) line->SetupCanvasPen(canvas.Pen());
  };
  double a = 0;
  size_t n = 0;  // drawn slices of all rings: the explode list's index
  for (int k = 0; k < cols; ++k) {
    const piechart::TSliceTotal total(*data, k);
    if (total.Empty()) continue;
    const int inset = SaturatingMul(k, rw);
    const double turn = kRingTurn * k;
    for (int i = 0; i < rows; ++i) {
      const double x = piechart::SliceValue(*data, k, i);
      if (!(x > 0)) continue;
      const double fraction = total.Fraction(x);
      const double s = fraction * 360;
      const double m = a + s / 2;
      setupRow(i);
      const TPoint d = ExplodeOffset(m, ExplodeEntry(n));
      const TRect ring{ClampToInt(int64_t{r.Left} + d.X + inset), ClampToInt(int64_t{r.Top} + d.Y + inset),
                       ClampToInt(int64_t{r.Right} + d.X - inset),
                       ClampToInt(int64_t{r.Bottom} + d.Y - inset)};
      DnutSlice(canvas, ring, a, a + s, rw);
      const double cx = r.Left + rx + d.X;
      const double cy = r.Top + ry + d.Y;
      // The anchors keep clear of the series' marker (three sizes).
      const TVRXChartMarker* marker = data->GetRowMarker(i);
      const double f = 3.0 * (marker != nullptr ? marker->Size() : 0);
      const TPoint p1 = Anchor(m, rx - inset - rw / 3.0 - f, ry - inset - rw / 3.0 - f, cx, cy);
      const TPoint p2 = Anchor(m + turn, rx + kLeaderReach - f, ry + kLeaderReach - f, cx, cy);
      if (cols > 1)
        later.push_back({i, m, p1, p2, x, fraction});
      else
        DrawAnnotation(canvas, *data, i, m, p1, p2, x, fraction, notation);
      a += s;
      ++n;
      if (a >= 360) a -= 360;
    }
  }
  for (const Annotation& note : later) {
    // The pen and brush each had after its slice.
    setupRow(note.row);
    DrawAnnotation(canvas, *data, note.row, note.m, note.p1, note.p2, note.value, note.fraction, notation);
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
