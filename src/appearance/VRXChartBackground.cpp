/*
 * Paints the area behind a chart element as nothing, one colour, a gradient of vertical bands, or
 * a stretched or tiled picture, and copies and stores the settings for it. Setters go through
 * Changed(), which sets the changed flag and calls for a repaint, whereas Assign and
 * LoadStateFromXML write the fields without calling it. Rectangles and polygons share DrawGradient
 * and DrawTiles; for a polygon a clip region cuts the result to shape. Sizes and positions are
 * computed in 64 bits and clamped to int just before they reach the canvas. DrawGradient refills
 * gradientArray_ each time, and that table is saved along with the settings.
 */
#include "appearance/VRXChartBackground.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartUtils.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Picture.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

VRX_ENUM_NAMES(TVRXChartBackgroundStyle, "cbsNone", "cbsGradient", "cbsImageStretched", "cbsImageTiled", "cbsSolid");

VRX_PUBLISHED(TVRXChartBackground, TPersistent) {
  p.Prop("Style", &TVRXChartBackground::Style, &TVRXChartBackground::SetStyle, cbsNone);
  // There is no setter here, so the picture is filled in place; it exists from the constructor on.
  p.Prop("Image", &TVRXChartBackground::Image);
  p.ColorProp("SolidColor", &TVRXChartBackground::SolidColor, &TVRXChartBackground::SetSolidColor, clWhite);
  p.ColorProp("GradientColorBegin", &TVRXChartBackground::GradientColorBegin,
              &TVRXChartBackground::SetGradientColorBegin, clWhite);
  p.ColorProp("GradientColorEnd", &TVRXChartBackground::GradientColorEnd, &TVRXChartBackground::SetGradientColorEnd,
              clGray);
  p.Prop("GradientAngle", &TVRXChartBackground::GradientAngle, &TVRXChartBackground::SetGradientAngle, 0);
  p.Prop("GradientMaxLOD", &TVRXChartBackground::GradientMaxLOD, &TVRXChartBackground::SetGradientMaxLOD, 50);
}

namespace {

// Widening before the subtraction keeps extreme edges from overflowing: -2,000,000,000 to
// 2,000,000,000 gives 4,000,000,000. The absolute value makes a rectangle with swapped edges count
// with a positive size.
int64_t Span(int a, int b) { return std::llabs(int64_t{b} - a); }

int Clamp64(int64_t v) { return ClampToInt(v); }

}  // namespace

TVRXChartBackground::TVRXChartBackground(TPersistent* owner)
    : TVRXChartSeriesCollectionAttribute(owner), image_(std::make_unique<TPicture>()) {
  // A new background starts out as changed, but no repaint is requested as Changed() would do.
  SetChangedFlag(true);
}

TVRXChartBackground::~TVRXChartBackground() = default;

void TVRXChartBackground::Changed() {
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartBackground::SetStyle(TVRXChartBackgroundStyle value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

// Only the address is compared: handing back the object's own picture does nothing, while another
// picture with equal contents still counts as a change. The contents are assigned to image_, and
// the caller's pointer is not kept.
void TVRXChartBackground::SetImage(const TPicture* value) {
  if (value == image_.get()) return;
  image_->Assign(value);
  Changed();
}

void TVRXChartBackground::SetSolidColor(TColor value) {
  if (value == solidColor_) return;
  solidColor_ = value;
  Changed();
}

void TVRXChartBackground::SetGradientColorBegin(TColor value) {
  if (value == gradientColorBegin_) return;
  gradientColorBegin_ = value;
  Changed();
}

void TVRXChartBackground::SetGradientColorEnd(TColor value) {
  if (value == gradientColorEnd_) return;
  gradientColorEnd_ = value;
  Changed();
}

void TVRXChartBackground::SetGradientAngle(int value) {
  if (value == gradientAngle_) return;
  gradientAngle_ = value;
  Changed();
}

void TVRXChartBackground::SetGradientMaxLOD(int value) {
  // Limiting comes before the comparison, so an out-of-range value that ends up at the current
  // setting triggers no repaint.
  value = EnsureRange(value, kMinGradientLOD, kMaxGradientLOD);
  if (value == gradientMaxLOD_) return;
  gradientMaxLOD_ = value;
  Changed();
}

// A source of another class is passed on to the base class. The gradient table is not copied,
// since DrawGradient rebuilds it before using it.
void TVRXChartBackground::Assign(const TPersistent* source) {
  if (const auto* src = dynamic_cast<const TVRXChartBackground*>(source)) {
    style_ = src->style_;
    image_->Assign(src->image_.get());
    solidColor_ = src->solidColor_;
    gradientColorBegin_ = src->gradientColorBegin_;
    gradientColorEnd_ = src->gradientColorEnd_;
    gradientAngle_ = src->gradientAngle_;
    gradientMaxLOD_ = src->gradientMaxLOD_;
    return;
  }
  TVRXChartSeriesCollectionAttribute::Assign(source);
}

// Paints equal vertical bands from left to right, the last one taking the remainder of the
// division. With a width of 103 and a limit of 50 there are 50 bands: 49 of 2 pixels cover 98
// columns and the last covers 5.
void TVRXChartBackground::DrawGradient(TCanvas& canvas, int left, int top, int64_t width, int64_t height) {
  // Band count: the most bands allowed, at most one per column, at least two.
  int64_t n = std::min<int64_t>(gradientMaxLOD_, width);
  if (n < 2) n = 2;
  gradientArray_.assign(static_cast<size_t>(n), 0);
  HGradienCalc(gradientColorBegin_, gradientColorEnd_, gradientArray_, static_cast<int>(n - 1));
  // Each band of the bitmap form reaches the right edge and the next one paints over its right
  // part; filling only the part that stays visible gives the same pixels at a fraction of the cost.
  const int64_t bw = width / n;
  // The brush colour is changed for each band and put back at the end, so the caller finds its own
  // colour again.
  const TColor keep = canvas.Brush()->Color();
  const int y0 = Clamp64(top), y1 = Clamp64(int64_t{top} + height);
  for (int64_t i = 0; i < n; ++i) {
    const int64_t x0 = int64_t{left} + i * bw;
    const int64_t x1 = i == n - 1 ? int64_t{left} + width : x0 + bw;
    // A width of 1 still gives two bands with bw = 0: the first is empty and skipped, the last
    // paints the single column. With a width of 0 nothing is painted.
    if (x1 <= x0) continue;
    canvas.Brush()->SetColor(gradientArray_[static_cast<size_t>(i)]);
    canvas.FillRect(Rect(Clamp64(x0), y0, Clamp64(x1), y1));
  }
  canvas.Brush()->SetColor(keep);
}

// Lays copies of the picture from the top left corner of the area, composes the visible ones in a
// work bitmap and draws that once. The bitmap's edges cut off the tiles that stick out.
void TVRXChartBackground::DrawTiles(TCanvas& canvas, int left, int top, int64_t width, int64_t height) {
  const TGraphic* g = image_->Graphic();
  const int64_t w = image_->Width(), h = image_->Height();
  if (g == nullptr || w <= 0 || h <= 0) return;
  // Only the part of the area the canvas can show gets a work bitmap: the pixels are those of
  // tiling the whole area, without an allocation the size of a huge rectangle.
  const TRect area{Clamp64(left), Clamp64(top), Clamp64(int64_t{left} + width), Clamp64(int64_t{top} + height)};
  const TRect vis = IntersectRect(area, canvas.ClipRect());
  if (vis.IsEmpty()) return;
  TBitmap work(vis.Width(), vis.Height());
  // The tile at index width / w is the partial one at the right edge. For width 100 and w 30 that
  // is index 3, starting at 90; for w 25 index 4 would start at 100, outside the area, and the
  // visible bound (99 / 25 = 3) drops it.
  const int64_t lastI = width / w, lastJ = height / h;
  // The intersection keeps vis.Left at or right of left, so the division never sees a negative
  // number. With left 10, w 30 and vis.Left 75 the first tile is 65 / 30 = 2, which starts at 70.
  const int64_t i0 = (int64_t{vis.Left} - left) / w, i1 = std::min(lastI, (int64_t{vis.Right} - 1 - left) / w);
  const int64_t j0 = (int64_t{vis.Top} - top) / h, j1 = std::min(lastJ, (int64_t{vis.Bottom} - 1 - top) / h);
  for (int64_t i = i0; i <= i1; ++i) {
    for (int64_t j = j0; j <= j1; ++j) {
      // Positions are relative to the work bitmap and may be negative: the tile at 70 with
      // vis.Left 75 is drawn at -5.
      work.Canvas()->Draw(Clamp64(int64_t{left} + i * w - vis.Left), Clamp64(int64_t{top} + j * h - vis.Top), *g);
    }
  }
  canvas.Draw(vis.Left, vis.Top, work);
}

// Fills without an outline and leaves the canvas with a clear pen, so callers that draw lines
// afterwards must set the pen again. Without a picture, the stretched style draws nothing, while
// the tiled style falls back to white.
void TVRXChartBackground::DrawBackground(TCanvas& canvas, const TRect& rect) {
  const int64_t width = Span(rect.Left, rect.Right), height = Span(rect.Top, rect.Bottom);
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Pen()->SetStyle(psClear);
  switch (style_) {
    case cbsNone:
      canvas.Brush()->SetStyle(bsClear);
      canvas.FillRect(rect);
      break;
    case cbsSolid:
      canvas.Brush()->SetColor(solidColor_);
      canvas.FillRect(rect);
      break;
    case cbsGradient:
      DrawGradient(canvas, rect.Left, rect.Top, width, height);
      break;
    case cbsImageStretched:
      if (const TGraphic* g = image_->Graphic()) canvas.StretchDraw(rect, *g);
      break;
    case cbsImageTiled:
      if (image_->Width() > 0 && image_->Height() > 0) {
        DrawTiles(canvas, rect.Left, rect.Top, width, height);
      } else {
        canvas.Brush()->SetColor(clWhite);
        canvas.FillRect(rect);
      }
      break;
    default:  // an ordinal from a document that names no style fills nothing
      break;
  }
}

// The background comes first because it clears the pen, which the line then sets up. The clear
// brush makes Rectangle draw the outline alone instead of covering the background.
void TVRXChartBackground::DrawRectangle(TCanvas& canvas, const TVRXChartLine& line, const TRect& rect) {
  DrawBackground(canvas, rect);
  line.SetupCanvasPen(*canvas.Pen());
  canvas.Brush()->SetStyle(bsClear);
  canvas.Rectangle(rect);
}

void TVRXChartBackground::DrawRectangle(TCanvas& canvas, const TVRXChartLine& line, int left, int top, int right,
                                        int bottom) {
  DrawRectangle(canvas, line, Rect(left, top, right, bottom));
}

// Right and Bottom are the largest coordinates themselves, not one past them: (2,5) and (9,1) give
// Left 2, Top 1, Right 9, Bottom 5. An empty span gives a default rectangle, since points[0] must
// not be read then.
TRect TVRXChartBackground::GetBoundedRect(std::span<const TPoint> points) {
  if (points.empty()) return TRect{};
  TRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const TPoint& p : points) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

// Works in two steps: gradients and pictures are painted through the clip region, then Polygon
// draws the outline with a clear brush so as not to cover them. Solid colour and the white
// fallback skip the first step and let Polygon do the filling. If the clip polygon is not accepted
// nothing is drawn, but the clip region is removed either way.
void TVRXChartBackground::DrawBackgroundReg(TCanvas& canvas, std::span<const TPoint> points) {
  if (canvas.SelectClipPolygon(points)) {
    const TRect r = GetBoundedRect(points);
    // No absolute value is needed, because GetBoundedRect returns ordered edges.
    const int64_t width = int64_t{r.Right} - r.Left, height = int64_t{r.Bottom} - r.Top;
    canvas.Brush()->SetStyle(bsSolid);
    switch (style_) {
      case cbsNone:
        canvas.Brush()->SetStyle(bsClear);
        break;
      case cbsSolid:
        canvas.Brush()->SetColor(solidColor_);
        break;
      case cbsGradient:
        DrawGradient(canvas, r.Left, r.Top, width, height);
        // Only this style sets the pen; for the others Polygon outlines with the pen the caller
        // left on the canvas.
        canvas.Pen()->SetStyle(psSolid);
        canvas.Brush()->SetStyle(bsClear);
        break;
      case cbsImageStretched:
        if (const TGraphic* g = image_->Graphic()) canvas.StretchDraw(r, *g);
        canvas.Brush()->SetStyle(bsClear);
        break;
      case cbsImageTiled:
        if (image_->Width() > 0 && image_->Height() > 0) {
          DrawTiles(canvas, r.Left, r.Top, width, height);
          canvas.Brush()->SetStyle(bsClear);
        } else {
          canvas.Brush()->SetColor(clWhite);
        }
        break;
      default:
        canvas.Brush()->SetStyle(bsClear);
        break;
    }
    canvas.Polygon(points);
  }
  canvas.RemoveClipRegion();
}

// The style is stored as its ordinal, so reordering the enumeration would change the meaning of
// saved documents. The picture is not among the values written.
void TVRXChartBackground::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) const {
  const IVRXXmlNode e = AddObjectElement(node, xmltag::kChartBackground, suffix);
  WriteIntProp(e, "Style", style_);
  WriteIntProp(e, "SolidColor", solidColor_);
  WriteIntProp(e, "GradientColorBegin", gradientColorBegin_);
  WriteIntProp(e, "GradientColorEnd", gradientColorEnd_);
  WriteIntProp(e, "GradientAngle", gradientAngle_);
  WriteIntProp(e, "GradientMaxLOD", gradientMaxLOD_);
  WriteIntList(e, "GradientArray", gradientArray_);
}

void TVRXChartBackground::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  const IVRXXmlNode e = FindObjectElement(node, xmltag::kChartBackground, suffix);
  // Read everything first, so that a value that fails to convert leaves the object as it was.
  const int style = ReadIntProp(e, "Style");
  const TColor solid = ReadIntProp(e, "SolidColor");
  const TColor begin = ReadIntProp(e, "GradientColorBegin");
  const TColor end = ReadIntProp(e, "GradientColorEnd");
  const int angle = ReadIntProp(e, "GradientAngle");
  const int lod = ReadIntProp(e, "GradientMaxLOD");
  // Reading goes into a copy that starts with the current entries, so gradientArray_ stays
  // untouched if the list fails to convert.
  std::vector<TColor> table = gradientArray_;
  ReadIntList(e, "GradientArray", table, /*currentAsDefault=*/true);
  // The number is cut to eight bits before it becomes a style, so 257 turns into 1. A value that
  // names no style is kept and reaches the default branches when drawing.
  style_ = static_cast<TVRXChartBackgroundStyle>(static_cast<uint8_t>(style));
  solidColor_ = solid;
  gradientColorBegin_ = begin;
  gradientColorEnd_ = end;
  gradientAngle_ = angle;
  gradientMaxLOD_ = lod;
  gradientArray_ = std::move(table);
}

}  // namespace vrx
