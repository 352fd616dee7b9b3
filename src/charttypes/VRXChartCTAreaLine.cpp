/*
 * Paints each data row as a filled area closed along the zero line, with optional value labels,
 * and saves and loads the settings behind it. Draw sets up the frame, whose callback supplies the
 * canvas; from there a virtual call to DrawAreaLines or DrawAreaLinesStacked leads into the shared
 * DrawAreas. That loop works out one row's points at a time and uses them for the shape, the hit
 * map and the labels, so the three agree on positions. Stacking depends on row order, because each
 * area runs down to zero and later rows are painted over earlier ones.
 */
#include "charttypes/VRXChartCTAreaLine.h"

#include <algorithm>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartFrame2D.h"
#include "control/VRXChartArea.h"
#include "control/VRXHitTest.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"

namespace vrx {

// The defaults named here (margin 4, transparency 150, not stacked) repeat the constructor's
// argument to labelSettings_ and the field initialisers in the header, so a change to one has to
// be made in both places.
VRX_PUBLISHED(TVRXChartCTArea2D, TVRXChartCTAbstract) {
  using T = TVRXChartCTArea2D;
  TVRXChartAxisLines::Publish<T>(p);
  TVRXChartLabelSettings::PublishOffsets<T>(p, 4);
  TVRXChartLabelSettings::PublishShow<T>(p, "ShowAreaLabels");
  TVRXChartLabelSettings::PublishLabel<T>(p, "AreaLabels");
  p.Prop("AreaTransparency", &T::AreaTransparency, &T::SetAreaTransparency, 150);
  p.Prop("AreaStacked", &T::AreaStacked, &T::SetAreaStacked, false);
  TVRXChartLabelSettings::PublishAutoHideDensity<T>(p);
  TVRXChartLabelSettings::PublishFormat<T>(p);
  TVRXChartLabelSettings::PublishAvoidOverlaps<T>(p);
}

VRX_PUBLISHED(TVRXChartCTAreaLine, TVRXChartCTArea2D) {}

namespace {

// Nothing reads the constant; initialising it is what registers the maker for ChartAreaLineID.
[[maybe_unused]] const bool kAreaLineMaker =
    RegisterChartTypeMaker(ChartAreaLineID, [] { return std::make_unique<TVRXChartCTAreaLine>(nullptr); });

// The size of the label markers; the label's top stands Round(5 * 1.5) = 8 above the point.
constexpr int kLabelMarkerSize = 5;
constexpr int kLabelMarkerRise = 8;
// The label's centre stands this far right of the marker, besides margin and deviation.
constexpr int kLabelGap = 25;

// A table value as the areas count it: the empty-cell marker stands for 0.
double AreaValue(double v) { return v == static_cast<double>(EmptyID) ? 0.0 : v; }

}  // namespace

// ---- TVRXChartCTArea2D ----

TVRXChartCTArea2D::TVRXChartCTArea2D(TComponent* owner)
    : TVRXChartCTAbstract(owner), labelSettings_(*this, owner, 4), axisLines_(*this, owner) {
  SetOwnedParts({labelSettings_.Label(), axisLines_.YLine(), axisLines_.XLine()});
}

TVRXChartCTArea2D::~TVRXChartCTArea2D() { NotifyDestroying(); }

void TVRXChartCTArea2D::SetAreaTransparency(uint8_t value) { Store(areaTransparency_, value); }

void TVRXChartCTArea2D::SetAreaStacked(bool value) { Store(areaStacked_, value); }

void TVRXChartCTArea2D::AssignArea(const TVRXChartCTArea2D& source) {
  labelSettings_.Assign(source.labelSettings_);
  SetAreaTransparency(source.areaTransparency_);
  areaStacked_ = source.areaStacked_;
  axisLines_.Assign(source.axisLines_);
}

int TVRXChartCTArea2D::CategoryX(int left, int width, int j, int c) {
  // c categories have c - 1 slots between them, so five categories split the width into four. With
  // c = 1 there would be no slot at all; DrawAreas returns before that case gets here.
  return SaturatingAdd(left, FrameSlotPos(j, width, int64_t{c} - 1));
}

void TVRXChartCTArea2D::DrawAreaLines(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                      int bottom, const TVRXValueScale& scale, bool /*showMarkers*/) {
  DrawAreas(canvas, data, left, right, top, bottom, scale, false);
}

void TVRXChartCTArea2D::DrawAreaLinesStacked(TCanvas& canvas, TVRXChartData* data, int left, int right,
                                             int top, int bottom, const TVRXValueScale& scale,
                                             bool /*showMarkers*/) {
  DrawAreas(canvas, data, left, right, top, bottom, scale, true);
}

void TVRXChartCTArea2D::DrawAreas(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                  int bottom, const TVRXValueScale& scale, bool stacked) {
  // Runs ahead of the early returns, so the label pass is begun even when there is no data to
  // draw.
  labelSettings_.BeginLabels();
  if (data == nullptr) return;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c < 2 || r <= 0) return;
  const int height = SaturatingSub(bottom, top);
  const int width = SaturatingSub(right, left);
  const TVRXValueScale along = scale.Along(height);
  // Canvas rows grow downwards, so the scale's distance is taken off the bottom edge: with bottom
  // 200 and a position of 50 the value lands on row 150.
  auto y = [&](double v) { return SaturatingSub(bottom, along.Pos(v)); };
  // Every cell is read once: the sums, the points and the labels use the same reading.
  std::vector<double> cells(static_cast<size_t>(r) * static_cast<size_t>(c));
  // The table is asked by column, then row, while the copy is stored row by row: with four
  // columns, row 1, column 2 sits at index 6.
  for (int i = 0; i < r; ++i)
    for (int j = 0; j < c; ++j) cells[static_cast<size_t>(i) * c + j] = data->GetTableValue(j, i);
  auto cell = [&](int i, int j) { return cells[static_cast<size_t>(i) * c + j]; };
  std::vector<double> sums;
  // The first pass totals each category; the drawing loop then peels the rows off again. For the
  // values 3, 5 and 2 in one category the total is 10, and the three rows get their tops at 10, 7
  // and 2.
  if (stacked) {
    sums.assign(static_cast<size_t>(c), 0.0);
    for (int i = 0; i < r; ++i)
      for (int j = 0; j < c; ++j) sums[static_cast<size_t>(j)] += AreaValue(cell(i, j));
  }
  TVRXChartMarker marker(nullptr);  // the label marker; its colour stays black
  // One base serves all rows, stacked or not: a band is what stays uncovered of an area that
  // itself reaches down to zero.
  const int baseY = y(0.0);
  const bool labels = labelSettings_.Show() && !labelSettings_.Crowded(c, width);
  std::vector<TPoint> points(static_cast<size_t>(c));
  for (int i = 0; i < r; ++i) {
    // The line and the fill may each be null; the canvas then keeps the pen or the brush colour
    // last set on it.
    if (const TVRXChartLine* line = data->GetRowsLines(i)) line->SetupCanvasPen(canvas.Pen());
    canvas.Brush()->SetStyle(bsSolid);
    if (const TVRXChartBackground* fill = data->GetRowFill(i)) canvas.Brush()->SetColor(fill->SolidColor());
    for (int j = 0; j < c; ++j) {
      const size_t k = static_cast<size_t>(j);
      const double v = AreaValue(cell(i, j));
      // The top has to be read from the sum before this row's value is taken off, or each band
      // would be drawn one row too low.
      points[k] = TPoint{CategoryX(left, width, j, c), y(stacked ? sums[k] : v)};
      if (stacked) sums[k] -= v;  // what the next series reaches up to
    }
    DrawSeriesArea(canvas, points, left, right, baseY);
    if (TVRXHitMap* hits = HitMap()) {
      // With steps above 0 the map gets the sampled curve instead of the bare value points, so
      // that hits follow the outline as drawn.
      const TOutlineCurve curve = OutlineCurve();
      if (curve.steps > 0)
        hits->AddAreaRun(&canvas, i, SplineOutline(points, curve.steps, curve.tension), baseY, curve.steps);
      else
        hits->AddAreaRun(&canvas, i, points, baseY);
    }
    // Labels are drawn inside the row loop, so the area of a later row can cover them. They
    // receive the cell as read, neither the running sum nor the 0 used for an empty cell, so a
    // stacked label shows its own row's value.
    if (labels) {
      const std::string name = data->GetRowsNames(i);
      for (int j = 0; j < c; ++j)
        DrawAreaLabel(canvas, marker, name, i, cell(i, j), points[static_cast<size_t>(j)]);
    }
  }
}

void TVRXChartCTArea2D::DrawAreaLabel(TCanvas& canvas, TVRXChartMarker& marker, const std::string& name,
                                      int row, double value, TPoint p) {
  // The series' ordinal picks the symbol: square for the first, then triangle, circle, ...;
  // from the ninth series on there is no symbol left and the label stands alone.
  const int style = row + 2;
  if (style <= cmtSevenPointStar) {
    marker.SetSize(kLabelMarkerSize);
    marker.SetStyle(static_cast<TVRXChartMarkerTypes>(style));
    // Only the margin moves the marker; the deviations apply to the text alone.
    marker.Draw(canvas, SaturatingAdd(p.X, labelSettings_.Margin()), p.Y);
  }
  const std::string text = name + ": " + labelSettings_.Text(value);
  // Kept well inside the int range: a label that far off the bitmap is not seen anyway, and
  // the label's box arithmetic (position plus text size) must not overflow.
  constexpr int64_t kFar = int64_t{1} << 29;
  // Summed in 64 bits before clamping, so large settings cannot wrap. With margin 4 and no
  // deviations, a point at (100, 200) puts the marker at x 104 and the text at (134, 192).
  const int x = static_cast<int>(std::clamp(
      int64_t{p.X} + labelSettings_.Margin() + labelSettings_.XDeviation() + kLabelMarkerSize + kLabelGap,
      -kFar, kFar));
  const int y = static_cast<int>(
      std::clamp(int64_t{p.Y} + labelSettings_.YDeviation() - kLabelMarkerRise, -kFar, kFar));
  labelSettings_.DrawLabel(canvas, text, x, y, claLeftTop, clcHorizontal);
}

void TVRXChartCTArea2D::Draw(const TVRXChartDrawContext& context) {
  TVRXChartCTAbstract::Draw(context);
  // The plot, area and data pointers are dereferenced below without further tests, so this check
  // has to come first.
  if (!context.Complete()) return;
  TVRXChartArea* area = context.area;
  TVRXChartData* data = context.data;
  TVRXChartFrame2D frame(*context.plot, *area, *data, context.scale);
  frame.RecordParts(context.hits);
  const bool stacked = areaStacked_;
  frame.SetSmoothText(labelSettings_.SmoothText());
  // The callback calls the virtual methods, so a derived class's override runs before the shared
  // drawing.
  frame.DrawStandard(*axisLines_.YLine(), *axisLines_.XLine(), areaTransparency_, [&](TCanvas& canvas) {
    if (stacked) {
      DrawAreaLinesStacked(canvas, data, frame.X0(), frame.X1(), frame.Y0(), frame.Y1(), frame.Scale(),
                           area->ShowMarkers());
    } else {
      DrawAreaLines(canvas, data, frame.X0(), frame.X1(), frame.Y0(), frame.Y1(), frame.Scale(),
                    area->ShowMarkers());
    }
  });
}

void TVRXChartCTArea2D::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  // The type goes on the node passed in; everything after it goes on the child element. The
  // attribute names must stay the same as those LoadStateFromXML reads.
  WriteIntProp(node, xmltag::kChartType, TypeID());
  const IVRXXmlNode e = AddObjectElement(node, Tag(), suffix);
  labelSettings_.Label()->SaveStateToXML(e, "");
  WriteIntProp(e, "AreaTransparency", areaTransparency_);
  labelSettings_.SaveStateToXML(e, "ShowAreaLabels");
  // The stacking switch goes through the variant attribute as a boolean value.
  WriteVariantProp(e, "AreaStacked", Variant(areaStacked_));
  labelSettings_.SaveAutoHideDensityToXML(e);
}

void TVRXChartCTArea2D::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, Tag(), suffix);
  labelSettings_.Label()->LoadStateFromXML(e, "");
  // Only the low byte is kept: a stored 300 loads as 44, and -1 as 255.
  areaTransparency_ = static_cast<uint8_t>(ReadIntProp(e, "AreaTransparency") & 0xFF);
  labelSettings_.LoadStateFromXML(e, "ShowAreaLabels");
  areaStacked_ = ReadVariantProp(e, "AreaStacked").ToBoolean();
  labelSettings_.LoadAutoHideDensityFromXML(e);
}

// ---- TVRXChartCTAreaLine ----

TVRXChartCTAreaLine::TVRXChartCTAreaLine(TComponent* owner) : TVRXChartCTArea2D(owner) {}

// The base destructor calls NotifyDestroying again, so it runs twice for this class, first while
// the object is still whole.
TVRXChartCTAreaLine::~TVRXChartCTAreaLine() { NotifyDestroying(); }

void TVRXChartCTAreaLine::Assign(const TPersistent* source) {
  // A null source fails the cast as well and is passed on to the base.
  if (const auto* src = dynamic_cast<const TVRXChartCTAreaLine*>(source)) {
    AssignArea(*src);
    return;
  }
  TVRXChartCTArea2D::Assign(source);
}

void TVRXChartCTAreaLine::DrawAreaLines(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                        int bottom, const TVRXValueScale& scale, bool showMarkers) {
  // The test guards this call only. The base is still called with null data, and DrawAreas begins
  // the label pass before it returns.
  if (data != nullptr) data->SetHighestForStacked(false);
  TVRXChartCTArea2D::DrawAreaLines(canvas, data, left, right, top, bottom, scale, showMarkers);
}

void TVRXChartCTAreaLine::DrawAreaLinesStacked(TCanvas& canvas, TVRXChartData* data, int left, int right,
                                               int top, int bottom, const TVRXValueScale& scale,
                                               bool showMarkers) {
  if (data != nullptr) data->SetHighestForStacked(true);
  TVRXChartCTArea2D::DrawAreaLinesStacked(canvas, data, left, right, top, bottom, scale, showMarkers);
}

void TVRXChartCTAreaLine::DrawSeriesArea(TCanvas& canvas, std::span<const TPoint> points, int left, int right,
                                         int baseY) {
  // Closed along the zero line at the plot's edges (the last category's truncated X may stand
  // a pixel short of the right edge).
  std::vector<TPoint> polygon(points.begin(), points.end());
  // The points run left to right, so the base corners follow right to left to keep the outline
  // from crossing itself. Points (0, 50) and (100, 20) with base 90 gain (100, 90) and (0, 90).
  // They go into a copy because the caller still needs its own points for the hit map and labels.
  polygon.push_back(TPoint{right, baseY});
  polygon.push_back(TPoint{left, baseY});
  canvas.Polygon(polygon);
}

}  // namespace vrx
