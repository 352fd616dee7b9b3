#include "charttypes/VRXChartCTPie2D.h"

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
}

namespace {

[[maybe_unused]] const bool kPieMaker =
    RegisterChartTypeMaker(ChartPieID, [] { return std::make_unique<TVRXChartCTPie2D>(nullptr); });

// The leader line runs from 20 pixels inside the pie's edge to 20 pixels outside it.
constexpr int kLeaderReach = 20;

TRect Moved(const TRect& r, TPoint d) {
  return TRect{SaturatingAdd(r.Left, d.X), SaturatingAdd(r.Top, d.Y), SaturatingAdd(r.Right, d.X),
               SaturatingAdd(r.Bottom, d.Y)};
}

}  // namespace

// ---- TVRXChartCTPie2D ----

TVRXChartCTPie2D::TVRXChartCTPie2D(TComponent* owner) : TVRXChartCTCircular(owner, false) {}

TVRXChartCTPie2D::~TVRXChartCTPie2D() { NotifyDestroying(); }

TVRXChartCTCircular::TLabelNotation TVRXChartCTPie2D::LabelNotation(const TVRXChartData& data) const {
  return NotationFor(piechart::LargestValue(data, 0, 1));
}

void TVRXChartCTPie2D::DrawPie(TBitmap* bitmap, TVRXChartData* data, TRect r) {
  if (bitmap == nullptr || data == nullptr) return;
  const piechart::TSliceTotal total(*data, 0);
  if (total.Empty()) return;
  const int rows = data->GetRowCount();
  if (Proportional()) r = Squared(r);
  if (ExplodeAutoScale()) r = ShrinkForExplodes(r, *data, total);
  // Margins as large as the pie leave no pie to draw (nor labels around it).
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  TCanvas& canvas = *bitmap->Canvas();
  const double rx = (static_cast<double>(r.Right) - r.Left) / 2;
  const double ry = (static_cast<double>(r.Bottom) - r.Top) / 2;
  const TLabelNotation notation = LabelNotation(*data);
  double a = 0;
  for (int i = 0; i < rows; ++i) {
    const double v = piechart::SliceValue(*data, 0, i);
    if (!(v > 0)) continue;
    canvas.Brush()->SetStyle(bsSolid);
    if (const TVRXChartBackground* fill = data->GetRowFill(i)) canvas.Brush()->SetColor(fill->SolidColor());
    if (const TVRXChartLine* line = data->GetRowsLines(i)) line->SetupCanvasPen(canvas.Pen());
    const double fraction = total.Fraction(v);
    const double s = fraction * 360;
    const double m = a + s / 2;
    const TPoint d = ExplodeOffset(m, ExplodeEntry(static_cast<size_t>(i)));
    PieSlice(canvas, Moved(r, d), a, a + s);
    const double cx = r.Left + rx + d.X;
    const double cy = r.Top + ry + d.Y;
    const TPoint p1 = Anchor(m, rx - kLeaderReach, ry - kLeaderReach, cx, cy);
    const TPoint p2 = Anchor(m, rx + kLeaderReach, ry + kLeaderReach, cx, cy);
    DrawAnnotation(canvas, *data, i, m, p1, p2, v, fraction, notation);
    a += s;
    if (a >= 360) a -= 360;
  }
}

}  // namespace vrx
