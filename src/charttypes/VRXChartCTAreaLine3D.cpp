#include "charttypes/VRXChartCTAreaLine3D.h"

#include <algorithm>
#include <cmath>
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
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Pen.h"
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
}

VRX_PUBLISHED(TVRXChartCTAreaLine3D, TVRXChartCTArea3D) {}

namespace {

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
  return use;
}

TVRXChartCTArea3D::~TVRXChartCTArea3D() {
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
  return int64_t{left} + FrameSlotPos(k, w, int64_t{c} - 1);
}

bool TVRXChartCTArea3D::VisibleLayers(const TCanvas& canvas, int64_t xMin, int64_t xMax, int64_t depth,
                                      int64_t* lo, int64_t* hi) {
  // A layer d is the shape moved right by d (and up): once its left end has passed the
  // canvas's right edge, or its right end has not reached the left edge, it paints nothing.
  // Bounding by X alone keeps the loop within the plot's and the canvas's widths, however
  // deep the chart. The margin covers what a spline swings beyond its points.
  const TRect clip = canvas.ClipRect();
  const int64_t margin = (xMax - xMin) / 4 + 4;
  *lo = std::max<int64_t>(0, int64_t{clip.Left} - xMax - margin);
  *hi = std::min<int64_t>(depth, int64_t{clip.Right} - xMin + margin);
  return *lo <= *hi;
}

TPoint TVRXChartCTArea3D::Pt(int64_t x, int64_t y) { return TPoint{ClampToInt(x), ClampToInt(y)}; }

void TVRXChartCTArea3D::PlaneBrush(TCanvas& canvas, const TVRXChartBackground& fill) {
  if (fill.Style() == cbsNone) {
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

TVRXChartCTArea3D::TRowColours TVRXChartCTArea3D::SetupRow(TCanvas& canvas, const TVRXChartData& data,
                                                           int row) const {
  const TVRXChartLine* line = data.GetRowsLines(row);
  if (line != nullptr) line->SetupCanvasPen(canvas.Pen());
  const TVRXChartBackground* fillObj = data.GetRowFill(row);
  TRowColours c;
  c.fill = fillObj != nullptr ? fillObj->SolidColor() : clWhite;
  c.shade = shaded_ ? ShadowColor(c.fill, 100) : c.fill;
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
    labelSettings_.Label()->Draw(canvas, name + ": " + labelSettings_.Text(rows.Cell(row, k)),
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

  TVRXFrame3DStyle style;
  style.xLabelGap = 15;
  style.categories = cpPoints;
  TVRXChartFrame3D frame(*bitmap, *area, *data, context.scale, planes_.Depth(), style);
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
  frame.DrawData(areaTransparency_, [&](TCanvas& work) {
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
  if (any)
    for (int64_t d = hi; d >= lo; --d) drawLayer(d, true);
  if (!any || lo > 0) drawLayer(0, false);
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

TVRXChartCTAreaLine3D::~TVRXChartCTAreaLine3D() { NotifyDestroying(); }

int64_t TVRXChartCTAreaLine3D::StripHeight(int depth, int rows, int indent, bool stacked) {
  if (stacked) return indent;
  // Without series nothing covers the floor: no strip to restore.
  if (rows <= 0) return 0;
  return int64_t{depth} - int64_t{rows} * (int64_t{depth} / rows - indent);
}

void TVRXChartCTAreaLine3D::BeforeAreas(TBitmap& plot, int x0, int x1, int zeroY, int rows) {
  strip_.reset();
  const int64_t h = StripHeight(planes_.Depth(), rows, indent3D_, stacked_);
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
  const int64_t indent = indent3D_;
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
    if (labelSettings_.Show())
      DrawRowLabels(canvas, marker, *data, rows, i, std::span<const TPoint>(pts).first(c));
    o = o - indent - b;
  }
}

void TVRXChartCTAreaLine3D::DrawStackedShape(TCanvas& canvas, std::span<const TPoint> top, int64_t left,
                                             int64_t right, int64_t baseY, int64_t lastY, TColor edge,
                                             bool edgeMarks) {
  std::vector<TPoint> pts(top.begin(), top.end());
  pts.push_back(Pt(right, baseY));
  pts.push_back(Pt(left, baseY));
  canvas.Polygon(pts);
  if (edgeMarks) canvas.SetPixel(ClampToInt(right), ClampToInt(lastY), edge);
}

}  // namespace vrx
