#include "charttypes/VRXChartCTAreaLine3D.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartFrame2D.h"
#include "charttypes/VRXChartFrame3D.h"
#include "control/VRXChartArea.h"
#include "control/VRXHitTest.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"
#include "framework/graphics/RasterScan.h"
#include "framework/graphics/Region.h"
#include "framework/streaming/Published.h"

namespace vrx {

VRX_PUBLISHED(TVRXChartCTArea3D, TVRXChartCTAbstract) {
  using T = TVRXChartCTArea3D;
  TVRXChartLabelSettings::PublishOffsets<T>(p, 4);
  TVRXChartLabelSettings::PublishShow<T>(p, "ShowAreaLabels");
  TVRXChartLabelSettings::PublishLabel<T>(p, "AreaLabels");
  p.Prop("AreaTransparency", &T::AreaTransparency, &T::SetAreaTransparency, 200);
  TVRXChartPlanes3D::PublishPlanes<T>(p);
  p.Prop("LeftZGrid", &T::LeftZGrid);
  p.Prop("Indent3D", &T::Indent3D, &T::SetIndent3D, 5);
  p.Prop("Shaded", &T::Shaded, &T::SetShaded, true);
  p.Prop("NoEdge", &T::NoEdge, &T::SetNoEdge, false);
  p.Prop("Stacked", &T::Stacked, &T::SetStacked, false);
  TVRXChartPlanes3D::PublishBackFill<T>(p);
  TVRXChartLabelSettings::PublishAutoHideDensity<T>(p);
  TVRXChartLabelSettings::PublishFormat<T>(p);
  TVRXChartLabelSettings::PublishAvoidOverlaps<T>(p);
  TVRXChartPlanes3D::PublishDepthShare<T>(p);
}

VRX_PUBLISHED(TVRXChartCTAreaLine3D, TVRXChartCTArea3D) {}

namespace {

// Registers the maker as a side effect of initialising an otherwise unread constant.
[[maybe_unused]] const bool kAreaLine3DMaker = RegisterChartTypeMaker(
    ChartAreaLine3DID, [] { return std::make_unique<TVRXChartCTAreaLine3D>(nullptr); });

// The label marker's size, the label's rise above the point (Round(5 * 1.5)) and the gap
// from the marker to the label's centre.
constexpr int kLabelMarkerSize = 5;
constexpr int kLabelMarkerRise = 8;
constexpr int kLabelGap = 25;

}  // namespace

// ---- Properties ----

TVRXChartCTArea3D::TVRXChartCTArea3D(TComponent* owner, int indent3D)
    : TVRXChartCTAbstract(owner),
      labelSettings_(*this, owner, 4),
      leftZGrid_(std::make_unique<TVRXChartLine>(owner)),
      planes_(*this, owner) {
  stacked_ = false;
  SetIndent3D(indent3D);
  SetShaded(true);
  SetNoEdge(false);
  SetOwnedParts({labelSettings_.Label(), leftZGrid_.get(), planes_.LeftLine(), planes_.BackLine(),
                 planes_.BottomLine(), planes_.LeftFill(), planes_.BottomFill(), planes_.BackFill()});
}

TVRXValueAxisUse TVRXChartCTArea3D::ValueAxisUse() const {
  TVRXValueAxisUse use;
  use.depth = planes_.Depth();
  use.depthShare = planes_.DepthShare();
  return use;
}

TVRXChartCTArea3D::~TVRXChartCTArea3D() {
  // Both calls run in the destructor's body, before the members are destroyed, so the eight parts
  // still exist here.
  NotifyDestroying();
  RemoveFromChartArea();
}

void TVRXChartCTArea3D::SetAreaTransparency(uint8_t value) { Store(areaTransparency_, value); }
void TVRXChartCTArea3D::SetIndent3D(int value) { Store(indent3D_, value); }
void TVRXChartCTArea3D::SetShaded(bool value) { Store(shaded_, value); }
void TVRXChartCTArea3D::SetNoEdge(bool value) { Store(noEdge_, value); }
void TVRXChartCTArea3D::SetStacked(bool value) { Store(stacked_, value); }
void TVRXChartCTArea3D::SetLeftZGrid(const TVRXChartLine* value) { CopyInto(*leftZGrid_, value); }
void TVRXChartCTArea3D::Assign(const TPersistent* source) {
  const auto* src = dynamic_cast<const TVRXChartCTArea3D*>(source);
  // Only the same form: a straight and a spline area are different chart types.
  if (src == nullptr || typeid(*src) != typeid(*this)) {
    TVRXChartCTAbstract::Assign(source);
    return;
  }
  if (src == this) return;
  labelSettings_.Assign(src->labelSettings_);
  SetAreaTransparency(src->areaTransparency_);
  planes_.Assign(src->planes_);
  shaded_ = src->shaded_;
  leftZGrid_->Assign(src->leftZGrid_.get());
  noEdge_ = src->noEdge_;
  planes_.BackFill()->Assign(src->planes_.BackFill());
}

// ---- Drawing ----

int64_t TVRXChartCTArea3D::CategoryX(int left, int w, int k, int c) {
  // Not saturated, because callers still add the indent and the layer's shift; clamping comes
  // after that, in Pt or ClampToInt.
  return int64_t{left} + FrameSlotPos(k, w, int64_t{c} - 1);
}

bool TVRXChartCTArea3D::VisibleLayers(const TCanvas& canvas, int64_t xMin, int64_t xMax, int64_t depth,
                                      int64_t* lo, int64_t* hi) {
  // A layer d is the shape moved right by d (and up): once its left end has passed the
  // canvas's right edge, or its right end has not reached the left edge, it paints nothing.
  // Bounding by X alone keeps the loop within the plot's and the canvas's widths, however
  // deep the chart. The margin covers what a spline swings beyond its points.
  const TRect clip = canvas.ClipRect();
  // A quarter of the shape's width plus 4 pixels. For a shape from X 50 to 450 the margin is 104;
  // on a canvas clipped to 0 .. 500 with depth 1000, the layers 0 to min(1000, 500 - 50 + 104) =
  // 554 remain.
  const int64_t margin = (xMax - xMin) / 4 + 4;
  *lo = std::max<int64_t>(0, int64_t{clip.Left} - xMax - margin);
  *hi = std::min<int64_t>(depth, int64_t{clip.Right} - xMin + margin);
  // False means that no layer can touch the canvas; lo then lies above hi and the two are no range
  // to loop over.
  return *lo <= *hi;
}

// Narrowing is the last step, so a far point ends at the edge of the int range and does not wrap
// round to the other side.
TPoint TVRXChartCTArea3D::Pt(int64_t x, int64_t y) { return TPoint{ClampToInt(x), ClampToInt(y)}; }

void TVRXChartCTArea3D::PlaneBrush(TCanvas& canvas, const TVRXChartBackground& fill) {
  if (fill.Style() == cbsNone) {
    // Without a fill the inside of the plane keeps what was painted there before.
    canvas.Brush()->SetStyle(bsClear);
  } else {
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(fill.SolidColor());
  }
}

bool TVRXChartCTArea3D::ReadRows(TVRXChartData* data, int left, int right, int top, int bottom,
                                 const TVRXValueScale& scale, TAreaRows* rows) {
  if (data == nullptr) return false;
  const int c = data->GetColCount();
  const int r = data->GetRowCount();
  if (c <= 1 || r <= 0) return false;
  rows->height = SaturatingSub(bottom, top);
  rows->cols = c;
  rows->rows = r;
  rows->along = scale.Along(rows->height);
  const int w = SaturatingSub(right, left);
  rows->width = w;
  rows->xs.resize(static_cast<size_t>(c));
  for (int k = 0; k < c; ++k) rows->xs[static_cast<size_t>(k)] = CategoryX(left, w, k, c);
  rows->cells.resize(static_cast<size_t>(r) * c);
  for (int i = 0; i < r; ++i)
    for (int k = 0; k < c; ++k) {
      const double v = data->GetTableValue(k, i);
      rows->cells[static_cast<size_t>(i) * c + k] = v == EmptyID ? 0.0 : v;  // an empty cell plots at 0
    }
  return true;
}

// Besides giving the colours this sets up the canvas pen from the series' line, so callers make
// their own pen changes afterwards. The brush is left to them.
TVRXChartCTArea3D::TRowColours TVRXChartCTArea3D::SetupRow(TCanvas& canvas, const TVRXChartData& data,
                                                           int row) const {
  const TVRXChartLine* line = data.GetRowsLines(row);
  if (line != nullptr) line->SetupCanvasPen(canvas.Pen());
  const TVRXChartBackground* fillObj = data.GetRowFill(row);
  TRowColours c;
  // A series without a fill object is drawn white.
  c.fill = fillObj != nullptr ? fillObj->SolidColor() : clWhite;
  // With shading off the sides and the layers behind have the front's colour.
  c.shade = shaded_ ? ShadowColor(c.fill, 100) : c.fill;
  // With NoEdge the outline takes the colour of the body and merges with it. Otherwise it is the
  // line's colour, or black when the series has no line.
  c.edge = noEdge_ ? c.shade : (line != nullptr ? line->Color() : clBlack);
  return c;
}

void TVRXChartCTArea3D::DrawRowLabels(TCanvas& canvas, TVRXChartMarker& marker, const TVRXChartData& data,
                                      const TAreaRows& rows, int row, std::span<const TPoint> points) {
  if (labelSettings_.Crowded(rows.cols, rows.width)) return;
  const std::string name = data.GetRowsNames(row);
  // The series' ordinal picks the symbol (square for the first, triangle for the second, ...);
  // from the ninth series on none is left and the label stands alone.
  const int64_t style = int64_t{row} + 2;
  // Far off any bitmap nothing shows; the label's box arithmetic stays well inside int.
  constexpr int64_t kFar = int64_t{1} << 29;
  for (int k = 0; k < rows.cols; ++k) {
    const int64_t px = points[static_cast<size_t>(k)].X, py = points[static_cast<size_t>(k)].Y;
    if (style <= cmtSevenPointStar) {
      const int64_t mx = px + labelSettings_.Margin();
      if (mx > -kFar && mx < kFar && py > -kFar && py < kFar) {
        marker.SetSize(kLabelMarkerSize);
        marker.SetStyle(static_cast<TVRXChartMarkerTypes>(style));
        marker.Draw(canvas, static_cast<int>(mx), static_cast<int>(py));
      }
    }
    const int64_t x =
        px + labelSettings_.Margin() + labelSettings_.XDeviation() + kLabelMarkerSize + kLabelGap;
    const int64_t y = py + labelSettings_.YDeviation() - kLabelMarkerRise;
    if (x <= -kFar || x >= kFar || y <= -kFar || y >= kFar) continue;
    labelSettings_.DrawLabel(canvas, name + ": " + labelSettings_.Text(rows.Cell(row, k)),
                             static_cast<int>(x), static_cast<int>(y), claLeftTop, clcHorizontal);
  }
}

void TVRXChartCTArea3D::DrawPlaneLines(TCanvas& canvas, bool leftHalf, const std::array<TPoint, 4>& leftPlane,
                                       const std::array<TPoint, 4>& bottomPlane, const TRect& backRect,
                                       bool back, bool bottom, bool left) {
  frame3d::DrawPlaneLines(canvas, leftHalf, leftPlane, bottomPlane, backRect, back, false, left,
                          *planes_.LeftLine(), *planes_.BackLine(), *planes_.BottomLine());
  if (!bottom) return;
  planes_.BottomLine()->SetupCanvasPen(canvas.Pen());
  const TPoint q0 = bottomPlane[0], q1 = bottomPlane[1], q2 = bottomPlane[2], q3 = bottomPlane[3];
  const int64_t hf = (int64_t{q1.X} - q0.X) / 2;
  const int64_t hb = (int64_t{q2.X} - q3.X) / 2;
  std::array<std::array<int64_t, 2>, 4> a;
  if (leftHalf)
    a = {{{q1.X - hf, q1.Y}, {q0.X, q0.Y}, {q3.X, q3.Y}, {q2.X - hb, q2.Y}}};
  else
    a = {{{q0.X + hf, q0.Y}, {q1.X, q1.Y}, {q2.X, q2.Y}, {q3.X + hb, q3.Y}}};
  const std::array<TPoint, 4> shift = FloorOutlineShift();
  std::array<TPoint, 4> pts;
  for (size_t i = 0; i < 4; ++i) pts[i] = Pt(a[i][0] + shift[i].X, a[i][1] + shift[i].Y);
  DrawLines(pts, canvas);
}

void TVRXChartCTArea3D::Draw(const TVRXChartDrawContext& context) {
  TVRXChartCTAbstract::Draw(context);
  if (!context.Complete()) return;
  TBitmap* bitmap = context.plot;
  TVRXChartArea* area = context.area;
  TVRXChartData* data = context.data;
  const int chartDepth = planes_.Depth();
  const TVRXChartPlanes3D::TFitted fitted(planes_, *bitmap);
  // The rows' indents shrink with a depth fitted to the plot, so that the rows keep the room
  // they have at ChartDepth (four spline rows 10 apart do not fit in 21 pixels).
  struct TKeptIndent {
    int& indent;
    const int kept;
    ~TKeptIndent() { indent = kept; }
  } keptIndent{indent3D_, indent3D_};
  if (chartDepth > 0 && planes_.Depth() < chartDepth)
    indent3D_ = static_cast<int>(int64_t{indent3D_} * planes_.Depth() / chartDepth);

  TVRXFrame3DStyle style;
  style.xLabelGap = 15;
  style.categories = cpPoints;
  TVRXChartFrame3D frame(*bitmap, *area, *data, context.scale, planes_.Depth(), style);
  frame.RecordParts(context.hits);
  const TVRXValueScale& scale = frame.Scale();
  TCanvas& canvas = frame.Canvas();

  // The back plane's grid is both its horizontal and its vertical lines; the left plane comes
  // before or after the whole grid (its back edge is the first vertical line's column).
  frame.DrawBackPlane(*planes_.BackFill());
  if (LeftPlaneBeforeGrid()) frame.DrawLeftPlane(*planes_.LeftFill(), *planes_.LeftLine());
  frame.DrawBackValueGrid();
  frame.DrawBackCategoryGrid();
  if (!LeftPlaneBeforeGrid()) frame.DrawLeftPlane(*planes_.LeftFill(), *planes_.LeftLine());
  frame.DrawValueTicksAndLabels(*planes_.LeftLine(), *leftZGrid_);
  const std::array<TPoint, 4> leftPts = frame.LeftPlanePoints();
  const std::array<TPoint, 4> bottomPts = frame.BottomPlanePoints();
  const TRect backRect = frame.BackRect();
  DrawPlaneLines(canvas, true, leftPts, bottomPts, backRect, false, false, true);
  DrawPlaneLines(canvas, true, leftPts, bottomPts, backRect, true, false, false);
  DrawPlaneLines(canvas, false, leftPts, bottomPts, backRect, true, false, false);

  const int x0 = frame.X0(), x1 = frame.X1(), y0 = frame.Y0(), y1 = frame.Y1(), z = frame.Zero();
  const int r = frame.RowCount();

  // The floor, behind the areas; its outline without the pen of the fill.
  PlaneBrush(canvas, *planes_.BottomFill());
  canvas.Pen()->SetStyle(psClear);
  planes_.BottomFill()->DrawBackgroundReg(canvas,
                                          std::span<const TPoint>(bottomPts.data(), bottomPts.size()));
  DrawPlaneLines(canvas, true, leftPts, bottomPts, backRect, false, true, false);
  DrawPlaneLines(canvas, false, leftPts, bottomPts, backRect, false, true, false);

  BeforeAreas(*bitmap, x0, x1, z, r);
  const bool markers = area->ShowMarkers();
  frame.SetSmoothText(labelSettings_.SmoothText());
  frame.DrawData(areaTransparency_, [&](TCanvas& work) {
    labelSettings_.BeginLabels();
    if (stacked_)
      DrawAreaLinesStacked(work, data, x0, x1, y0, y1, scale, markers);
    else
      DrawAreaLines(work, data, x0, x1, y0, y1, scale, markers);
  });
  AfterAreas(*bitmap, x0, x1, z, r);

  // The X axis on the categories.
  frame.DrawCategoryTicksAndLabels(*planes_.BottomLine());
  // The floor's right depth edge, last, in the floor's pen (also when no tick set it).
  planes_.BottomLine()->SetupCanvasPen(canvas.Pen());
  vrx::Line(canvas, TPoint{x1, z}, planes_.Depth());
}

void TVRXChartCTArea3D::DrawAreaLinesStacked(TCanvas& canvas, TVRXChartData* data, int left, int right,
                                             int top, int bottom, const TVRXValueScale& scale,
                                             bool /*showMarkers*/) {
  const int64_t depth = planes_.Depth();
  const int64_t layers = Round(static_cast<double>(depth) / 3.0);
  TAreaRows rows;
  if (layers < 0 || !ReadRows(data, left, right, top, bottom, scale, &rows)) return;
  const int c = rows.cols;
  const int64_t e = static_cast<double>(indent3D_) <= static_cast<double>(depth) / 2.0
                        ? int64_t{indent3D_}
                        : Round(static_cast<double>(depth) / 2.0);
  // The pile's top at each category.
  std::vector<double> sums(static_cast<size_t>(c), 0.0);
  for (int i = 0; i < rows.rows; ++i)
    for (int k = 0; k < c; ++k) sums[static_cast<size_t>(k)] += rows.Cell(i, k);
  const int64_t pos0 = rows.Pos(0.0);

  TVRXChartMarker marker(nullptr);  // the label marker; its colour stays black
  int64_t lo = 0, hi = -1;
  const bool any = VisibleLayers(canvas, int64_t{left} + e, int64_t{right} + e, layers, &lo, &hi);
  std::vector<double> tops;
  std::vector<TPoint> pts(static_cast<size_t>(c));
  // The front layer carries the labels, whether its shapes show or not.
  auto drawLayer = [&](int64_t d, bool shapes) {
    tops = sums;
    for (int i = 0; i < rows.rows; ++i) {
      const TRowColours col = SetupRow(canvas, *data, i);
      TColor penColor = (d > 0 && d < layers) ? col.shade : col.edge;
      if (d == 0 && noEdge_) penColor = col.fill;
      canvas.Pen()->SetColor(penColor);
      canvas.Brush()->SetStyle(bsSolid);
      canvas.Brush()->SetColor(d > 0 ? col.shade : col.fill);
      const double tLast = tops[static_cast<size_t>(c) - 1];
      for (int k = 0; k < c; ++k) {
        const size_t kk = static_cast<size_t>(k);
        pts[kk] = Pt(rows.xs[kk] + e + d, int64_t{bottom} - rows.Pos(tops[kk]) - e - d);
        tops[kk] -= rows.Cell(i, k);
      }
      if (shapes)
        DrawStackedShape(canvas, pts, int64_t{left} + e + d, int64_t{right} + e + d,
                         int64_t{bottom} - pos0 - e - d, int64_t{bottom} - rows.Pos(tLast) - e - d, col.edge,
                         !noEdge_);
      if (d == 0 && labelSettings_.Show()) DrawRowLabels(canvas, marker, *data, rows, i, pts);
    }
  };
  // The shapes of layer d with their colours, the canvas untouched.
  TCanvas probe;
  auto layerShapes = [&](int64_t d, std::vector<TLayerShape>& out) {
    tops = sums;
    for (int i = 0; i < rows.rows; ++i) {
      const TRowColours col = SetupRow(probe, *data, i);
      TLayerShape shape;
      shape.pen = (d > 0 && d < layers) ? col.shade : col.edge;
      if (d == 0 && noEdge_) shape.pen = col.fill;
      shape.brush = d > 0 ? col.shade : col.fill;
      shape.edge = col.edge;
      shape.penWidth = probe.Pen()->Width();
      const double tLast = tops[static_cast<size_t>(c) - 1];
      shape.top.resize(static_cast<size_t>(c));
      for (int k = 0; k < c; ++k) {
        const size_t kk = static_cast<size_t>(k);
        shape.top[kk] = Pt(rows.xs[kk] + e + d, int64_t{bottom} - rows.Pos(tops[kk]) - e - d);
        tops[kk] -= rows.Cell(i, k);
      }
      shape.left = int64_t{left} + e + d;
      shape.right = int64_t{right} + e + d;
      shape.baseY = int64_t{bottom} - pos0 - e - d;
      shape.lastY = int64_t{bottom} - rows.Pos(tLast) - e - d;
      out.push_back(std::move(shape));
    }
  };
  if (any && hi > lo)
    DrawLayerCopies(canvas, hi, lo + 1, layerShapes, [&](int64_t d) { drawLayer(d, true); }, !noEdge_);
  if (any && CopiesLayers()) {
    // The front layer shape by shape, each copied alone, with its labels before the next.
    std::vector<TLayerShape> front;
    layerShapes(lo, front);
    for (size_t i = 0; i < front.size(); ++i) {
      const TLayerShape& f = front[i];
      const int row = static_cast<int>(i);
      DrawLayerCopies(
          canvas, lo, lo, [&](int64_t, std::vector<TLayerShape>& out) { out.push_back(f); },
          [&](int64_t) {
            SetupRow(canvas, *data, row);
            canvas.Pen()->SetColor(f.pen);
            canvas.Brush()->SetStyle(bsSolid);
            canvas.Brush()->SetColor(f.brush);
            DrawStackedShape(canvas, f.top, f.left, f.right, f.baseY, f.lastY, f.edge, !noEdge_);
          },
          !noEdge_, true);
      // The pen and brush as drawing the shape leaves them (the labels set their own).
      SetupRow(canvas, *data, row);
      canvas.Pen()->SetColor(f.pen);
      canvas.Pen()->SetStyle(psSolid);
      canvas.Brush()->SetStyle(bsSolid);
      canvas.Brush()->SetColor(f.brush);
      if (!noEdge_) canvas.MoveTo(f.top.back().X, ClampToInt(f.lastY - 1));
      if (lo == 0 && labelSettings_.Show()) DrawRowLabels(canvas, marker, *data, rows, row, f.top);
    }
  } else if (any) {
    drawLayer(lo, true);
  }
  if (!any || lo > 0) drawLayer(0, false);
  // For hit testing: the tops of every series first, then the front faces over them.
  if (TVRXHitMap* hits = HitMap(); hits != nullptr && hits->Accepts(&canvas)) {
    std::vector<std::vector<TPoint>> fronts(static_cast<size_t>(rows.rows),
                                            std::vector<TPoint>(static_cast<size_t>(c)));
    tops = sums;
    for (int i = 0; i < rows.rows; ++i)
      for (int k = 0; k < c; ++k) {
        const size_t kk = static_cast<size_t>(k);
        fronts[static_cast<size_t>(i)][kk] = Pt(rows.xs[kk] + e, int64_t{bottom} - rows.Pos(tops[kk]) - e);
        tops[kk] -= rows.Cell(i, k);
      }
    const int baseY = ClampToInt(int64_t{bottom} - pos0 - e);
    for (int i = 0; i < rows.rows; ++i)
      hits->AddRunTop(nullptr, i, fronts[static_cast<size_t>(i)], ClampToInt(layers),
                      ClampToInt(int64_t{left} + e), ClampToInt(int64_t{right} + e), baseY);
    for (int i = 0; i < rows.rows; ++i) hits->AddAreaRun(nullptr, i, fronts[static_cast<size_t>(i)], baseY);
  }
}

// ---- Layers by copies ----

namespace {

std::atomic<bool> layerCopies{true};

// A colour as the bytes the canvas writes for it: blue | green << 8 | red << 16.
uint32_t PixelBytes(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return static_cast<uint32_t>(GetBValue(rgb)) | (static_cast<uint32_t>(GetGValue(rgb)) << 8) |
         (static_cast<uint32_t>(GetRValue(rgb)) << 16);
}

// The key colour of role r (0: nothing drawn) and back.
TColor RoleKey(size_t r) { return static_cast<TColor>(r); }
size_t KeyRole(uint32_t bytes) { return ((bytes >> 16) & 0xFF) | (bytes & 0xFF00) | ((bytes & 0xFF) << 16); }

// Coordinates beyond this (and shifts) leave the int range and the roundings' error far behind.
constexpr int64_t kCopyRange = int64_t{1} << 22;
// A rounded coordinate this close to a half pixel may round otherwise when its points move: it
// is computed again for each layer. Elsewhere the rounding error (below 1e-7 in that range) cannot
// move it across the half.
constexpr double kTieMargin = 1e-6;
// Layers differing only in such ties get drawings of their own, up to this many.
constexpr size_t kMaxDrawings = 4;

void FillPixels(uint8_t* d, int n, int bpp, uint32_t bytes) {
  if (n <= 0) return;
  if (bpp == 4) {
    for (int i = 0; i < n; ++i) std::memcpy(d + 4 * static_cast<ptrdiff_t>(i), &bytes, 4);
    return;
  }
  // Two pixels to a store of eight bytes, each store's last two overwritten by the next; the
  // last pixel or two written exactly, so that nothing past the run changes.
  const uint64_t two = uint64_t{bytes & 0xFFFFFF} | (uint64_t{bytes & 0xFFFFFF} << 24);
  int i = 0;
  for (; i + 2 < n; i += 2) std::memcpy(d + 3 * static_cast<ptrdiff_t>(i), &two, 8);
  for (; i < n; ++i) {
    uint8_t* p = d + 3 * static_cast<ptrdiff_t>(i);
    p[0] = static_cast<uint8_t>(bytes);
    p[1] = static_cast<uint8_t>(bytes >> 8);
    p[2] = static_cast<uint8_t>(bytes >> 16);
  }
}

// Copies n bytes; the slivers a layer leaves to paint are mostly a pixel or two.
inline void CopyPixels(uint8_t* d, const uint8_t* src, size_t n) {
  if (n >= 8 && n <= 16) {
    uint64_t a, b;
    std::memcpy(&a, src, 8);
    std::memcpy(&b, src + n - 8, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &b, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t a, b;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + n - 4, 4);
    std::memcpy(d, &a, 4);
    std::memcpy(d + n - 4, &b, 4);
  } else if (n == 3) {  // one pixel of 24 bits, the commonest sliver
    std::memcpy(d, src, 2);
    d[2] = src[2];
  } else if (n < 4) {
    for (size_t i = 0; i < n; ++i) d[i] = src[i];
  } else {
    std::memcpy(d, src, n);
  }
}

}  // namespace

namespace area3d {
struct RoleRun {
  int x0, x1;
  uint32_t role;
};

// One drawing of a layer in a bitmap of its own: which role (a shape's pen, brush or mark) made
// each pixel, as runs per row. A layer whose points are the first's moved by (dx, dy) has its
// pixel (x, y) at (x + dx - sx, y + dy - sy) on the canvas.
struct LayerDrawing {
  std::vector<int64_t> ties;  // the tied coordinates' rounding beyond the plain shift
  int64_t sx = 0, sy = 0;     // the drawing's points: the first layer's moved by (sx, sy)
  std::vector<std::vector<area3d::RoleRun>> rows;
  std::vector<std::vector<std::pair<int64_t, int64_t>>> cover;  // per row, the runs joined
  // The covered pixels in one layer's colours, row after row: what each copy of the drawing in
  // those colours writes (a row's pen and brush alternate at every category), kept for a few.
  struct Coloured {
    int bpp = 0;
    std::vector<uint32_t> colours;
    std::unique_ptr<uint8_t[]> bytes;  // every byte written by the runs' colours
    std::vector<size_t> rowStart;  // per row, its first covered pixel
  };
  std::vector<std::unique_ptr<Coloured>> coloured;  // held apart: a copy points to its set
};

}  // namespace area3d

struct TVRXChartCTArea3D::TLayerDrawings {
  std::vector<TLayerShape> shapes;  // the first layer's
  bool edgeMarks = false;
  std::vector<area3d::LayerDrawing> drawings;

  // Drawn alike: the same points, ends and pen widths (colours play no part in a drawing).
  bool Draws(const std::vector<TLayerShape>& other, bool marks) const {
    if (marks != edgeMarks || other.size() != shapes.size()) return false;
    for (size_t k = 0; k < shapes.size(); ++k) {
      const TLayerShape &a = shapes[k], &b = other[k];
      if (a.top != b.top || a.left != b.left || a.right != b.right || a.baseY != b.baseY || a.lastY != b.lastY ||
          a.penWidth != b.penWidth)
        return false;
    }
    return true;
  }
};

namespace {

// Shapes' drawings kept at most.
constexpr size_t kKeptShapes = 16;

}  // namespace

void SetArea3DLayerCopies(bool on) { layerCopies.store(on); }

void TVRXChartCTArea3D::DrawLayerCopies(TCanvas& canvas, int64_t hi, int64_t lo, const TLayerFn& layer,
                                        const std::function<void(int64_t d)>& plain, bool edgeMarks,
                                        bool alone) {
  auto allPlain = [&] {
    for (int64_t d = hi; d >= lo; --d) plain(d);
  };
  TBitmap* target = canvas.Bitmap();
  if (!layerCopies.load() || !CopiesLayers() || (hi - lo < 2 && !alone) || hi - lo >= kCopyRange || target == nullptr ||
      canvas.Pen()->Mode() != pmCopy || canvas.Brush()->Bitmap() != nullptr) {
    allPlain();
    return;
  }
  std::vector<TLayerShape> first;
  layer(hi, first);
  // The first layer's extent (its curves', not only its points') and the roundings near a tie.
  int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
  auto addX = [&](int64_t x) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
  };
  auto addY = [&](int64_t y) {
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  auto add = [&](int64_t x, int64_t y) {
    addX(x);
    addY(y);
  };
  struct Tie {
    size_t shape, index;
    int64_t rounded;
  };
  std::vector<Tie> ties;
  std::vector<double> raw;
  int penWidth = 1;
  for (size_t k = 0; k < first.size(); ++k) {
    const TLayerShape& s = first[k];
    for (const TPoint& p : s.top) add(p.X, p.Y);
    add(s.left, s.baseY);
    add(s.right, s.baseY);
    add(s.right, s.lastY);
    penWidth = std::max(penWidth, s.penWidth);
    raw.clear();
    ShapeRoundings(s, raw);
    for (size_t j = 0; j < raw.size(); ++j) {
      const double v = raw[j];
      if (!(std::abs(v) < static_cast<double>(kCopyRange))) {
        allPlain();
        return;
      }
      const double r = std::round(v);
      j % 2 == 0 ? addX(static_cast<int64_t>(r)) : addY(static_cast<int64_t>(r));
      if (std::abs(std::abs(v - std::floor(v)) - 0.5) < kTieMargin)
        ties.push_back({k, j, ShapeRounded(s, j, 0, 0)});
    }
  }
  if (first.empty() || minX < -kCopyRange || maxX > kCopyRange || minY < -kCopyRange || maxY > kCopyRange ||
      penWidth > 64) {
    allPlain();
    return;
  }
  // The drawing's box: the extent grown by the pen and the marks, each side.
  const int64_t margin = penWidth + 4;
  const int64_t dw = maxX - minX + 2 * margin + 2, dh = maxY - minY + 2 * margin + 2;
  const int64_t area = int64_t{target->Width()} * target->Height();
  if (dw * dh > 4 * area + 4096) {
    allPlain();
    return;
  }
  // Each tie's rounding beyond the plain shift, for the first layer's points moved by (dx, dy).
  auto tiesAt = [&](int64_t dx, int64_t dy) {
    std::vector<int64_t> out(ties.size());
    for (size_t t = 0; t < ties.size(); ++t)
      out[t] = ShapeRounded(first[ties[t].shape], ties[t].index, dx, dy) - ties[t].rounded -
               (ties[t].index % 2 == 0 ? dx : dy);
    return out;
  };
  std::shared_ptr<TLayerDrawings> kept;
  for (const auto& k : layerDrawings_)
    if (k->Draws(first, edgeMarks)) kept = k;
  if (kept == nullptr) {
    kept = std::make_shared<TLayerDrawings>();
    kept->shapes = first;
    kept->edgeMarks = edgeMarks;
    kept->drawings.reserve(kMaxDrawings);  // the copies waiting hold pointers to them
    if (layerDrawings_.size() >= kKeptShapes) layerDrawings_.erase(layerDrawings_.begin());
    layerDrawings_.push_back(kept);
  }
  std::vector<area3d::LayerDrawing>& drawings = kept->drawings;
  auto draw = [&](const std::vector<int64_t>& want) -> area3d::LayerDrawing* {
    // Into a bitmap of its own, the box's corner at (margin, margin); moved a pixel further
    // where that moves a tie.
    for (const auto& [ex, ey] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
      const int64_t sx = margin - minX + ex, sy = margin - minY + ey;
      if (tiesAt(sx, sy) != want) continue;
      // A new bitmap is all zero bytes: role 0 (nothing drawn) everywhere.
      TBitmap scratch(static_cast<int>(dw), static_cast<int>(dh), target->PixelFormat());
      TCanvas& sc = *scratch.Canvas();
      sc.Pen()->SetStyle(psSolid);
      std::vector<TPoint> top;
      for (size_t k = 0; k < first.size(); ++k) {
        const TLayerShape& s = first[k];
        top.resize(s.top.size());
        for (size_t i = 0; i < top.size(); ++i) top[i] = Pt(s.top[i].X + sx, s.top[i].Y + sy);
        sc.Pen()->SetWidth(s.penWidth);
        sc.Pen()->SetColor(RoleKey(3 * k + 1));
        sc.Brush()->SetStyle(bsSolid);
        sc.Brush()->SetColor(RoleKey(3 * k + 2));
        DrawStackedShape(sc, top, s.left + sx, s.right + sx, s.baseY + sy, s.lastY + sy, RoleKey(3 * k + 3),
                         edgeMarks);
      }
      area3d::LayerDrawing out;
      out.ties = want;
      out.sx = sx;
      out.sy = sy;
      out.rows.resize(static_cast<size_t>(dh));
      const int bpp = scratch.BytesPerPixel();
      const int sw = scratch.Width();
      // A row of each role's key colour, made when first met: a run's end is found by
      // comparing many bytes at a time (most runs are long, the empty ones above the curve and
      // the brush's below it).
      std::vector<std::unique_ptr<raster::ColourRow>> keyRows(3 * first.size() + 1);
      for (int y = 0; y < scratch.Height(); ++y) {
        const uint8_t* p = scratch.ScanLine(y);
        std::vector<area3d::RoleRun>& runs = out.rows[static_cast<size_t>(y)];
        for (int x = 0; x < sw;) {
          // A run of one colour: as far as the pixels repeat the first's bytes.
          const uint8_t* q = p + static_cast<ptrdiff_t>(x) * bpp;
          const uint32_t bytes = uint32_t{q[0]} | (uint32_t{q[1]} << 8) | (uint32_t{q[2]} << 16);
          const size_t key = KeyRole(bytes);
          if (key > 3 * first.size()) return nullptr;  // not a role's colour: nothing to copy
          std::unique_ptr<raster::ColourRow>& keyRow = keyRows[key];
          if (keyRow == nullptr) keyRow = std::make_unique<raster::ColourRow>(bytes, sw, bpp);
          const int e = keyRow->FirstOther(p, x + 1, sw);
          if (key != 0) runs.push_back({x, e, static_cast<uint32_t>(key)});
          x = e;
        }
      }
      out.cover.resize(out.rows.size());
      for (size_t y = 0; y < out.rows.size(); ++y)
        for (const area3d::RoleRun& run : out.rows[y]) {
          auto& c = out.cover[y];
          if (!c.empty() && c.back().second == run.x0)
            c.back().second = run.x1;
          else
            c.emplace_back(run.x0, run.x1);
        }
      drawings.push_back(std::move(out));
      return &drawings.back();
    }
    return nullptr;
  };

  const TRegion* clip = canvas.ClipRegion();
  const int bpp = target->BytesPerPixel();
  const int tw = target->Width(), th = target->Height();
  // What each layer, back to front, is: a copy of a drawing (where it lands and its colours)
  // or drawn plainly.
  struct Step {
    int64_t d;
    area3d::LayerDrawing* drawing;  // none: drawn plainly
    int64_t ox, oy;
    std::vector<uint32_t> colours;
  };
  std::vector<Step> steps;
  std::vector<TLayerShape> shapes;
  for (int64_t d = hi; d >= lo; --d) {
    const int64_t dx = d - hi, dy = hi - d;  // layer d: the first moved right and up by hi - d
    const std::vector<int64_t> want = tiesAt(dx, dy);
    area3d::LayerDrawing* drawing = nullptr;
    for (area3d::LayerDrawing& g : drawings)
      if (g.ties == want) drawing = &g;
    if (drawing == nullptr && drawings.size() < kMaxDrawings) drawing = draw(want);
    bool moved = drawing != nullptr;
    if (moved) {
      shapes.clear();
      layer(d, shapes);
      // Copied only where the caller's layer is the first moved alike.
      moved = shapes.size() == first.size();
      for (size_t k = 0; moved && k < shapes.size(); ++k) {
        const TLayerShape &sh = shapes[k], &f = first[k];
        moved = sh.top.size() == f.top.size() && sh.left == f.left + dx && sh.right == f.right + dx &&
                sh.baseY == f.baseY + dy && sh.lastY == f.lastY + dy && sh.penWidth == f.penWidth;
        for (size_t i = 0; moved && i < sh.top.size(); ++i)
          moved = int64_t{sh.top[i].X} == f.top[i].X + dx && int64_t{sh.top[i].Y} == f.top[i].Y + dy;
      }
    }
    if (!moved) {
      steps.push_back({d, nullptr, 0, 0, {}});
      continue;
    }
    Step st{d, drawing, dx - drawing->sx, dy - drawing->sy, std::vector<uint32_t>(3 * shapes.size() + 1, 0)};
    for (size_t k = 0; k < shapes.size(); ++k) {
      st.colours[3 * k + 1] = PixelBytes(shapes[k].pen);
      st.colours[3 * k + 2] = PixelBytes(shapes[k].brush);
      st.colours[3 * k + 3] = PixelBytes(shapes[k].edge);
    }
    steps.push_back(std::move(st));
  }
  // The drawing's rows in a layer's colours, made once and kept with it (a few sets of colours;
  // the oldest go at the next call, while no copy points to them).
  constexpr size_t kKeptColours = 6;
  for (area3d::LayerDrawing& g : drawings)
    if (g.coloured.size() > kKeptColours)
      g.coloured.erase(g.coloured.begin(), g.coloured.end() - static_cast<ptrdiff_t>(kKeptColours));
  auto colouredFor = [&](area3d::LayerDrawing& g, const std::vector<uint32_t>& colours)
      -> const area3d::LayerDrawing::Coloured* {
    for (const auto& c : g.coloured)
      if (c->bpp == bpp && c->colours == colours) return c.get();
    auto c = std::make_unique<area3d::LayerDrawing::Coloured>();
    c->bpp = bpp;
    c->colours = colours;
    c->rowStart.resize(g.rows.size() + 1);
    size_t n = 0;
    for (size_t y = 0; y < g.rows.size(); ++y) {
      c->rowStart[y] = n;
      for (const area3d::RoleRun& run : g.rows[y]) n += static_cast<size_t>(run.x1 - run.x0);
    }
    c->rowStart.back() = n;
    // Not cleared first: the runs write every byte.
    c->bytes = std::make_unique_for_overwrite<uint8_t[]>(n * static_cast<size_t>(bpp));
    uint8_t* at = c->bytes.get();
    // The runs of a row, left to right, are its cover's pixels in order.
    for (const std::vector<area3d::RoleRun>& runs : g.rows)
      for (const area3d::RoleRun& run : runs) {
        FillPixels(at, run.x1 - run.x0, bpp, colours[run.role]);
        at += static_cast<ptrdiff_t>(run.x1 - run.x0) * bpp;
      }
    g.coloured.push_back(std::move(c));
    return g.coloured.back().get();
  };
  // A copy leaves out what the copy right in front of it covers (it paints those pixels over
  // in any case): of a layer moved a pixel from the one behind, mostly a sliver at the edges
  // is left to paint. Consecutive copies go row by row, all layers of a row back to front (a
  // row's layers are neighbouring rows of a drawing).
  const TRegion::Span whole{0, tw};
  auto paintCopies = [&](size_t from, size_t to) {
    std::vector<const area3d::LayerDrawing::Coloured*> cols(to - from);
    int64_t y0 = th, y1 = 0;
    for (size_t k = from; k < to; ++k) {
      const Step& st = steps[k];
      cols[k - from] = colouredFor(*st.drawing, st.colours);
      y0 = std::min<int64_t>(y0, std::max<int64_t>(0, st.oy));
      y1 = std::max<int64_t>(y1, std::min<int64_t>(th, st.oy + static_cast<int64_t>(st.drawing->rows.size())));
    }
    for (int64_t y = y0; y < y1; ++y) {
      const int yi = static_cast<int>(y);
      uint8_t* row = nullptr;
      std::span<const TRegion::Span> spans;
      auto coverAt = [&](const Step& st) -> const std::vector<std::pair<int64_t, int64_t>>* {
        const int64_t ry = y - st.oy;
        if (ry < 0 || ry >= static_cast<int64_t>(st.drawing->cover.size())) return nullptr;
        const auto& c = st.drawing->cover[static_cast<size_t>(ry)];
        return c.empty() ? nullptr : &c;
      };
      const std::vector<std::pair<int64_t, int64_t>>* cover = coverAt(steps[from]);
      for (size_t k = from; k < to; ++k) {
        const Step& st = steps[k];
        const std::vector<std::pair<int64_t, int64_t>>* hidden = k + 1 < to ? coverAt(steps[k + 1]) : nullptr;
        if (cover != nullptr) {
          if (row == nullptr) {
            row = target->ScanLine(yi);
            spans = clip != nullptr ? clip->Row(yi) : std::span<const TRegion::Span>(&whole, 1);
          }
          const area3d::LayerDrawing::Coloured& c = *cols[k - from];
          const uint8_t* src = c.bytes.get() + c.rowStart[static_cast<size_t>(y - st.oy)] * static_cast<size_t>(bpp);
          const int64_t hx = k + 1 < to ? steps[k + 1].ox : 0;
          // Pixels a .. b of the interval starting at `start`, whose bytes start at `at`.
          auto copy = [&](int64_t a, int64_t b, int64_t start, const uint8_t* at) {
            for (const TRegion::Span& sp : spans) {
              const int64_t l = std::max<int64_t>({a, sp.X0, 0}), r = std::min<int64_t>({b, sp.X1, tw});
              if (l < r)
                CopyPixels(row + l * bpp, at + (l - start) * bpp, static_cast<size_t>(r - l) * static_cast<size_t>(bpp));
            }
          };
          size_t h = 0;
          const size_t nh = hidden != nullptr ? hidden->size() : 0;
          for (const auto& [ca, cb] : *cover) {
            const int64_t start = ca + st.ox, b = cb + st.ox;
            int64_t a = start;
            while (h < nh && (*hidden)[h].second + hx <= a) ++h;
            for (size_t t = h; t < nh && a < b; ++t) {
              const int64_t ha = (*hidden)[t].first + hx, hb = (*hidden)[t].second + hx;
              if (ha >= b) break;
              if (ha > a) copy(a, ha, start, src);
              a = std::max(a, hb);
            }
            if (a < b) copy(a, b, start, src);
            src += (cb - ca) * bpp;
          }
        }
        cover = hidden;
      }
    }
  };
  for (size_t i = 0; i < steps.size();) {
    if (steps[i].drawing == nullptr) {
      plain(steps[i].d);
      ++i;
      continue;
    }
    size_t j = i;
    while (j < steps.size() && steps[j].drawing != nullptr) ++j;
    paintCopies(i, j);
    i = j;
  }
}

// ---- State document ----

void TVRXChartCTArea3D::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  WriteIntProp(node, xmltag::kChartType, TypeID());
  const IVRXXmlNode e = AddObjectElement(node, Tag(), suffix);
  labelSettings_.Label()->SaveStateToXML(e, "");
  planes_.SaveStateToXML(e);
  leftZGrid_->SaveStateToXML(e, "LeftZGrid");
  planes_.BackFill()->SaveStateToXML(e, "BackPlaneFill");
  WriteIntProp(e, "AreaTransparency", areaTransparency_);
  labelSettings_.SaveStateToXML(e, "ShowAreaLabels");
  WriteIntProp(e, "ChartDepth", planes_.Depth());
  WriteIntProp(e, "Indent3D", indent3D_);
  WriteBoolProp(e, "Shaded", shaded_);
  WriteBoolProp(e, "NoLine", noEdge_);
  WriteBoolProp(e, "Stacked", stacked_);
  labelSettings_.SaveAutoHideDensityToXML(e);
}

void TVRXChartCTArea3D::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, Tag(), suffix);
  labelSettings_.Label()->LoadStateFromXML(e, "");
  planes_.LoadStateFromXML(e);
  leftZGrid_->LoadStateFromXML(e, "LeftZGrid");
  planes_.BackFill()->LoadStateFromXML(e, "BackPlaneFill");
  areaTransparency_ = static_cast<uint8_t>(ReadIntProp(e, "AreaTransparency") & 0xFF);
  labelSettings_.LoadStateFromXML(e, "ShowAreaLabels");
  planes_.LoadDepthFromXML(e);
  indent3D_ = ReadIntProp(e, "Indent3D");
  shaded_ = ReadBoolProp(e, "Shaded");
  noEdge_ = ReadBoolProp(e, "NoLine");
  stacked_ = ReadBoolProp(e, "Stacked");
  labelSettings_.LoadAutoHideDensityFromXML(e);
}

// ---- The straight form ----

TVRXChartCTAreaLine3D::TVRXChartCTAreaLine3D(TComponent* owner) : TVRXChartCTArea3D(owner, 5) {
  SetAreaTransparency(200);
}

// Called at this level as well, because virtual calls from the base destructor no longer reach
// this class.
TVRXChartCTAreaLine3D::~TVRXChartCTAreaLine3D() { NotifyDestroying(); }

int64_t TVRXChartCTArea3D::RowGap(int depth, int rows, int indent, int64_t room) {
  if (rows <= 0 || room >= 0) return indent;
  return std::max<int64_t>(int64_t{depth} / rows, 0) / 2;
}

// Height of the floor left free in front of the nearest area. It equals the offset at which
// DrawAreaLines places its last series: depth 100, three series and indent 5 give 100 - 3 * (33 -
// 5) = 16. Integer division matters here, as both places must truncate alike. In a pile the front
// layer stands at the indent itself.
int64_t TVRXChartCTAreaLine3D::StripHeight(int depth, int rows, int indent, bool stacked) {
  if (stacked) return indent;
  // Without series nothing covers the floor: no strip to restore.
  if (rows <= 0) return 0;
  return int64_t{depth} - int64_t{rows} * (int64_t{depth} / rows - indent);
}

int64_t TVRXChartCTAreaLine3D::RowIndent(int depth, int rows, int indent) {
  if (rows <= 0) return indent;
  return RowGap(depth, rows, indent, int64_t{depth} / rows - 2 * int64_t{indent});
}

void TVRXChartCTAreaLine3D::BeforeAreas(TBitmap& plot, int x0, int x1, int zeroY, int rows) {
  strip_.reset();
  const int64_t indent = stacked_ ? indent3D_ : RowIndent(planes_.Depth(), rows, indent3D_);
  const int64_t h = StripHeight(planes_.Depth(), rows, ClampToInt(indent), stacked_);
  // Only the part of the strip on the bitmap has pixels to keep.
  const int64_t l = std::max<int64_t>(x0, 0), rr = std::min<int64_t>(x1, plot.Width());
  const int64_t t = std::max<int64_t>(int64_t{zeroY} - h, 0), b = std::min<int64_t>(zeroY, plot.Height());
  if (l >= rr || t >= b) return;
  stripRect_ = TRect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr), static_cast<int>(b)};
  strip_ = std::make_unique<TBitmap>(stripRect_.Right - stripRect_.Left, stripRect_.Bottom - stripRect_.Top);
  strip_->Canvas()->CopyRect(TRect{0, 0, strip_->Width(), strip_->Height()}, *plot.Canvas(), stripRect_);
}

void TVRXChartCTAreaLine3D::AfterAreas(TBitmap& plot, int /*x0*/, int /*x1*/, int /*zeroY*/, int /*rows*/) {
  if (strip_ && planes_.BottomFill()->Style() != cbsNone)
    plot.Canvas()->CopyRect(stripRect_, *strip_->Canvas(), TRect{0, 0, strip_->Width(), strip_->Height()});
  strip_.reset();
}

void TVRXChartCTAreaLine3D::DrawAreaLines(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                          int bottom, const TVRXValueScale& scale, bool /*showMarkers*/) {
  TAreaRows rows;
  if (!ReadRows(data, left, right, top, bottom, scale, &rows)) return;
  const int c = rows.cols;
  const int64_t indent = RowIndent(planes_.Depth(), rows.rows, indent3D_);
  const int64_t b = int64_t{planes_.Depth()} / rows.rows - 2 * indent;
  int64_t o = int64_t{planes_.Depth()} - indent - b;
  const int64_t base = int64_t{bottom} - rows.Pos(0.0);
  TVRXChartMarker marker(nullptr);  // the label marker; its colour stays black
  std::vector<TPoint> pts(static_cast<size_t>(c) + 2);
  for (int i = 0; i < rows.rows; ++i) {
    const TRowColours col = SetupRow(canvas, *data, i);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(col.fill);
    // A cleared pen still sets the end pixel of each depth edge (a front corner) in its
    // colour: in the front face's own (the shading costs it the lowest bit of each channel),
    // that pixel is no outline either.
    if (noEdge_) canvas.Pen()->SetColor(shaded_ ? (col.fill & 0xFEFEFE) : col.fill);
    for (int k = 0; k < c; ++k) {
      const size_t kk = static_cast<size_t>(k);
      pts[kk] = Pt(rows.xs[kk] + o, int64_t{bottom} - rows.Pos(rows.Cell(i, k)) - o);
    }
    pts[static_cast<size_t>(c)] = Pt(int64_t{right} + o, base - o);
    pts[static_cast<size_t>(c) + 1] = Pt(int64_t{left} + o, base - o);
    if (noEdge_) canvas.Pen()->SetStyle(psClear);
    PolygonExtrude(canvas, pts, ClampToInt(b), shaded_);
    if (TVRXHitMap* hits = HitMap()) {
      hits->AddRunTop(&canvas, i, std::span<const TPoint>(pts).first(c), ClampToInt(b),
                      ClampToInt(int64_t{left} + o), ClampToInt(int64_t{right} + o), ClampToInt(base - o));
      hits->AddAreaRun(&canvas, i, std::span<const TPoint>(pts).first(c), ClampToInt(base - o));
    }
    if (labelSettings_.Show())
      DrawRowLabels(canvas, marker, *data, rows, i, std::span<const TPoint>(pts).first(c));
    o = o - indent - b;
  }
}

void TVRXChartCTAreaLine3D::DrawStackedShape(TCanvas& canvas, std::span<const TPoint> top, int64_t left,
                                             int64_t right, int64_t baseY, int64_t lastY, TColor edge,
                                             bool edgeMarks) {
  std::vector<TPoint> pts(top.begin(), top.end());
  // Right corner before left, continuing from the last value, so the outline does not cross
  // itself.
  pts.push_back(Pt(right, baseY));
  pts.push_back(Pt(left, baseY));
  canvas.Polygon(pts);
  // The last category's truncated X can lie short of the right edge, so the pixel at that edge is
  // set separately. As each layer is one pixel further right and up, these pixels line up into the
  // body's upper right depth edge.
  if (edgeMarks) canvas.SetPixel(ClampToInt(right), ClampToInt(lastY), edge);
}

}  // namespace vrx
