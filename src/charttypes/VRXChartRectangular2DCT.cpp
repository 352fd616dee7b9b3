#include "charttypes/VRXChartRectangular2DCT.h"

#include <algorithm>
#include <cmath>

#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartFrame2D.h"
#include "control/VRXChartArea.h"
#include "control/VRXHitTest.h"
#include "data/VRXChartData.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartRectangular2DCT, TVRXChartCTAbstract) {
  using T = TVRXChartRectangular2DCT;
  TVRXChartAxisLines::Publish<T>(p);
  TVRXChartLabelSettings::PublishOffsets<T>(p, 4);
  TVRXChartLabelSettings::PublishShow<T>(p, "ShowLabels");
  TVRXChartLabelSettings::PublishLabel<T>(p, "Labels");
  p.Prop("ElementsTransparency", &T::ElementsTransparency, &T::SetElementsTransparency, 150);
  TVRXChartLabelSettings::PublishAutoHideDensity<T>(p);
  TVRXChartLabelSettings::PublishFormat<T>(p);
  TVRXChartLabelSettings::PublishAvoidOverlaps<T>(p);
}

namespace {

// The value label's centre stands this far right of the marker, besides margin and deviation.
constexpr int kLabelGap = 25;

// Whether the rounded step dx keeps every point nearest its own tick: the drift it gathers
// up to the last point, n * |dx - W / n|, is at most half a slot, W / (2 n). Multiplied out,
// 2 n |dx n - W| <= |W|, decided in integers (n = C - 1 >= 1; |dx n - W| <= n / 2).
bool RoundedStepKeepsSlots(int64_t w, int64_t n, int64_t dx) {
  const int64_t aw = w < 0 ? -w : w;
  const int64_t d = dx * n - w;
  const int64_t ad = d < 0 ? -d : d;
  if (ad == 0) return true;
  return n <= (aw / 2) / ad;  // 2 n ad <= aw  <=>  n ad <= aw div 2  (all integers)
}

}  // namespace

TVRXChartRectangular2DCT::TVRXChartRectangular2DCT(TComponent* owner)
    : TVRXChartCTAbstract(owner), labelSettings_(*this, owner, 4), axisLines_(*this, owner) {
  SetOwnedParts({labelSettings_.Label(), axisLines_.YLine(), axisLines_.XLine()});
}

TVRXChartRectangular2DCT::~TVRXChartRectangular2DCT() { NotifyDestroying(); }

int TVRXChartRectangular2DCT::HitRadius(TVRXChartData& data, int row) const {
  // A point is hit a few pixels around it, or anywhere on its marker where markers are shown.
  constexpr int kNear = 4;
  const TVRXChartMarker* marker = data.GetRowMarker(row);
  const bool shown = drawingArea_ != nullptr && drawingArea_->ShowMarkers();
  return shown && marker != nullptr ? std::max(kNear, marker->Size() / 2 + 1) : kNear;
}

TVRXValueAxisUse TVRXChartRectangular2DCT::ValueAxisUse() const {
  TVRXValueAxisUse use;
  use.fromZero = false;
  return use;
}

void TVRXChartRectangular2DCT::SetElementsTransparency(uint8_t value) { Store(elementsTransparency_, value); }

void TVRXChartRectangular2DCT::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartRectangular2DCT*>(source)) {
    labelSettings_.Assign(src->labelSettings_);
    SetElementsTransparency(src->elementsTransparency_);
    axisLines_.Assign(src->axisLines_);
    return;
  }
  TVRXChartCTAbstract::Assign(source);
}

void TVRXChartRectangular2DCT::Draw(const TVRXChartDrawContext& context) {
  TVRXChartCTAbstract::Draw(context);
  drawingArea_ = context.area;
  if (!context.Complete()) return;
  TVRXChartArea& area = *drawingArea_;
  TVRXChartData* data = context.data;
  TVRXChartFrame2D frame(*context.plot, area, *data, context.scale);
  frame.RecordParts(context.hits);
  struct InDraw {
    bool& flag;
    explicit InDraw(bool& f) : flag(f) { flag = true; }
    ~InDraw() { flag = false; }
  } inDraw(inDraw_);
  pointsCache_ = TPointsCache{};
  struct DropCache {
    TPointsCache& cache;
    ~DropCache() { cache = TPointsCache{}; }
  } dropCache{pointsCache_};
  frame.SetSmoothText(labelSettings_.SmoothText());
  frame.DrawStandard(*axisLines_.YLine(), *axisLines_.XLine(), elementsTransparency_, [&](TCanvas& canvas) {
    DrawChart(canvas, data, frame.X0(), frame.X1(), frame.Y0(), frame.Y1(), frame.Scale(), area.ShowMarkers());
  });
  // The points this drawing computed become the hit map's, instead of being dropped.
  if (context.hits != nullptr && pointsCache_.rows.size() == static_cast<size_t>(data->GetRowCount()))
    for (size_t r = 0; r < pointsCache_.rows.size(); ++r)
      context.hits->AdoptPointRun(static_cast<int>(r), std::move(pointsCache_.rows[r]),
                                  HitRadius(*data, static_cast<int>(r)));
}

void TVRXChartRectangular2DCT::DrawChart(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                         int bottom, const TVRXValueScale& scale, bool /*showMarkers*/) {
  if (data == nullptr) return;
  labelSettings_.BeginLabels();
  const int rows = data->GetRowCount();
  // Inside one Draw the white and the black rendering ask for the same points: the second
  // takes those the first computed.
  const bool cache = inDraw_ && pointsCache_.left == left && pointsCache_.right == right &&
                     pointsCache_.top == top && pointsCache_.bottom == bottom &&
                     pointsCache_.rows.size() == static_cast<size_t>(rows);
  if (inDraw_ && !cache) pointsCache_ = TPointsCache{left, right, top, bottom, {}};
  const bool crowded = labelSettings_.Crowded(data->GetColCount(), int64_t{right} - left);
  for (int r = 0; r < rows; ++r) {
    if (cache) {
      data->SetHighestForStacked(false);
      const TVRXChartPoints& points = pointsCache_.rows[static_cast<size_t>(r)];
      DrawChartElements(canvas, data, r, points, left, right, top, bottom);
      if (!crowded) DrawChartMarkers(canvas, data, r, points);
      continue;
    }
    TVRXChartPoints points = GenerateBasicElementsPoints(data, r, left, right, top, bottom, scale);
    // Outside a Draw's cache the points are recorded here; inside it Draw hands them over.
    if (TVRXHitMap* hits = HitMap(); hits != nullptr && !inDraw_)
      hits->AddPointRun(&canvas, r, points, HitRadius(*data, r));
    DrawChartElements(canvas, data, r, points, left, right, top, bottom);
    if (!crowded) DrawChartMarkers(canvas, data, r, points);
    if (inDraw_) pointsCache_.rows.push_back(std::move(points));
  }
}

TVRXChartPoints TVRXChartRectangular2DCT::GenerateBasicElementsPoints(TVRXChartData* data, int row, int left,
                                                                      int right, int top, int bottom,
                                                                      const TVRXValueScale& scale) {
  if (data == nullptr) return {};
  data->SetHighestForStacked(false);
  const int cols = data->GetColCount();
  TVRXChartPoints points(static_cast<size_t>(cols > 0 ? cols : 0), TPoint{0, 0});
  if (cols == 0 || row < 0 || row >= data->GetRowCount()) return points;
  const int64_t w = int64_t{right} - left;
  const int64_t n = cols - 1;
  const int64_t dx = cols == 1 ? 0 : Round(static_cast<double>(w) / static_cast<double>(n));
  const bool slots = cols > 1 && !RoundedStepKeepsSlots(w, n, dx);
  const TVRXValueScale along = scale.Along(ClampToInt(int64_t{bottom} - top));
  // The row's values at once, into scratch kept for the next series and Draw.
  valuesScratch_.resize(static_cast<size_t>(cols));
  TVRXChartDataRow(*data, row).Values(cols, valuesScratch_.data());
  const double* values = valuesScratch_.data();
  const int64_t x0 = left, y1 = bottom;
  TPoint* out = points.data();
  if (slots) {
    // On the slot: Trunc(i * W / (C - 1)) as the ticks compute it (FrameSlotPos).
    const double perSlot = 1.0 / static_cast<double>(n);
    const double wd = static_cast<double>(w);
    for (int i = 0; i < cols; ++i) {
      out[i] = TPoint{ClampToInt(x0 + static_cast<int64_t>(perSlot * i * wd)), ClampToInt(y1 - along.Pos(values[i]))};
    }
  } else {
    for (int i = 0; i < cols; ++i) {
      out[i] = TPoint{ClampToInt(x0 + i * dx), ClampToInt(y1 - along.Pos(values[i]))};
    }
  }
  return points;
}

void TVRXChartRectangular2DCT::DrawChartMarkers(TCanvas& canvas, TVRXChartData* data, int row,
                                                const TVRXChartPoints& points) {
  if (data == nullptr) return;
  TVRXChartMarker* m = data->GetRowMarker(row);
  // The drawing area is only trusted while it is still the attached chart area or inside a
  // Draw (where it was just handed in); a chart area destroyed since must not be read.
  const bool areaAlive = drawingArea_ != nullptr && (inDraw_ || drawingArea_ == ChartArea());
  const bool showMarkers = areaAlive && drawingArea_->ShowMarkers();
  const int s = m != nullptr ? m->Size() : 0;
  if (!labelSettings_.Show() && (m == nullptr || !showMarkers)) return;  // nothing to draw at any point
  const int cols = std::min<int>(data->GetColCount(), static_cast<int>(points.size()));
  std::string prefix;
  if (labelSettings_.Show()) prefix = data->GetRowsNames(row) + ": ";
  for (int i = 0; i < cols; ++i) {
    const TPoint p = points[static_cast<size_t>(i)];
    if (m != nullptr && showMarkers) m->Draw(canvas, p.X, p.Y);
    if (labelSettings_.Show()) {
      const int64_t x = int64_t{p.X} + labelSettings_.Margin() + labelSettings_.XDeviation() + s + kLabelGap;
      const int64_t y = int64_t{p.Y} + labelSettings_.YDeviation() - Round(s * 1.5);
      labelSettings_.DrawLabel(canvas, prefix + labelSettings_.Text(data->GetTableValue(i, row)),
                               ClampToInt(x), ClampToInt(y), claLeftTop, clcHorizontal);
    }
  }
}

void TVRXChartRectangular2DCT::DrawChartElements(TCanvas& /*canvas*/, TVRXChartData* /*data*/, int /*row*/,
                                                 const TVRXChartPoints& /*points*/, int /*left*/,
                                                 int /*right*/, int /*top*/, int /*bottom*/) {
  throw EAbstractError("Abstract Error: " + ClassName() + ".DrawChartElements has no elements to draw");
}

void TVRXChartRectangular2DCT::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  WriteIntProp(node, xmltag::kChartType, ChartAreaLineID);
  const IVRXXmlNode e = AddObjectElement(node, xmltag::kAreaLine, suffix);
  labelSettings_.Label()->SaveStateToXML(e, "");
  WriteIntProp(e, "ElementsTransparency", elementsTransparency_);
  labelSettings_.SaveStateToXML(e, "ShowLabels");
  labelSettings_.SaveAutoHideDensityToXML(e);
}

void TVRXChartRectangular2DCT::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, xmltag::kAreaLine, suffix);
  labelSettings_.Label()->LoadStateFromXML(e, "");
  elementsTransparency_ = static_cast<uint8_t>(ReadIntProp(e, "ElementsTransparency") & 0xFF);
  labelSettings_.LoadStateFromXML(e, "ShowLabels");
  labelSettings_.LoadAutoHideDensityFromXML(e);
}

}  // namespace vrx
