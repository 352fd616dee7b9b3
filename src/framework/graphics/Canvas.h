#pragma once
// The canvas: draws onto a bitmap with the classic aliased desktop rules.
//  - A rectangle (l, t, r, b) covers columns l .. r-1 and rows t .. b-1; reversed corners are
//    swapped first.
//  - LineTo walks Bresenham from the pen position and leaves the target pixel out. A pen of
//    width w > 1 paints, at each step, a run of w pixels across the line's minor axis from
//    offset -(w-1)/2 to w/2, so horizontal and vertical lines are exact w-pixel bands with
//    flat ends; consecutive segments of one path get a w x w square at their joints.
//  - Polygon fills by the even-odd rule on pixel centres (a centre exactly on a left edge is
//    in, on a right edge out) and strokes every edge; Polyline leaves its last pixel out.
//  - Ellipse, Pie, Arc and Chord fit the l .. r-1 / t .. b-1 box; angles run counter-clockwise
//    on the screen from the first radial to the second.
//  - Wide outlines of closed shapes are centred on the one-pixel outline (growing by
//    (w-1)/2 outwards); with psInsideFrame they stay inside the box.
//  - A styled pen's pattern runs on along a whole outline, one step per pixel of the
//    one-pixel outline: rectangles from the top-left corner clockwise; ellipses from
//    3 o'clock, arcs, pies and chords from their first radial, counter-clockwise, a pie on
//    down its second radial and out along its first, a chord back along its chord. A wider
//    styled pen paints, of the band a solid pen would, the pixels whose outline step (in
//    their direction from the centre) is ink. Brushes fill inside the one-pixel outline.
//  - A clip region masks every pixel written until removed. Coordinates anywhere in the int
//    range are clipped before they are walked.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/classes/Persistent.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Pen.h"
#include "framework/graphics/Region.h"
#include "framework/graphics/Types.h"

namespace vrx {

class TBitmap;
class TFont;
class TGraphic;

enum TFillStyle : uint8_t { fsSurface, fsBorder };

// How the copies (CopyRect, and Draw and StretchDraw of bitmaps) combine source S, destination
// D and pattern P (the brush: its bitmap, else its colour) bit by bit: the classic
// three-operand raster codes. Bits 16 to 23 hold the truth table, bit 4P + 2S + D giving the
// result; the rest of the code is not read, so any such table works.
using TCopyMode = int32_t;
inline constexpr TCopyMode cmBlackness = 0x00000042;    // 0
inline constexpr TCopyMode cmDstInvert = 0x00550009;    // ~D
inline constexpr TCopyMode cmMergeCopy = 0x00C000CA;    // P & S
inline constexpr TCopyMode cmMergePaint = 0x00BB0226;   // ~S | D
inline constexpr TCopyMode cmNotSrcCopy = 0x00330008;   // ~S
inline constexpr TCopyMode cmNotSrcErase = 0x001100A6;  // ~(S | D)
inline constexpr TCopyMode cmPatCopy = 0x00F00021;      // P
inline constexpr TCopyMode cmPatInvert = 0x005A0049;    // P ^ D
inline constexpr TCopyMode cmPatPaint = 0x00FB0A09;     // P | ~S | D
inline constexpr TCopyMode cmSrcAnd = 0x008800C6;       // S & D
inline constexpr TCopyMode cmSrcCopy = 0x00CC0020;      // S
inline constexpr TCopyMode cmSrcErase = 0x00440328;     // S & ~D
inline constexpr TCopyMode cmSrcInvert = 0x00660046;    // S ^ D
inline constexpr TCopyMode cmSrcPaint = 0x00EE0086;     // S | D
inline constexpr TCopyMode cmWhiteness = 0x00FF0062;    // all ones

// Draws onto a bitmap: lines, shapes, text, pictures and copies, with a pen, a brush and a font.
class TCanvas : public TPersistent {
 public:
  // A canvas drawing onto `target` (not owned; nullptr draws nothing).
  explicit TCanvas(TBitmap* target = nullptr);
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBitmap* Bitmap() const { return target_; }
  void SetBitmap(TBitmap* target) { target_ = target; }

  TPen* Pen() const { return pen_.get(); }
  TBrush* Brush() const { return brush_.get(); }
  TFont* Font() const { return font_.get(); }
  void SetPen(const TPen* value);
  void SetBrush(const TBrush* value);
  void SetFont(const TFont* value);

  TPoint PenPos() const { return penPos_; }
  void SetPenPos(TPoint p);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Polyline(std::span<const TPoint> points);
  void Polyline(const std::vector<TPoint>& points) { Polyline(std::span<const TPoint>(points)); }
  void Polygon(std::span<const TPoint> points);
  void Polygon(const std::vector<TPoint>& points) { Polygon(std::span<const TPoint>(points)); }
  void Polygon(const TPoint* points, size_t count) { Polygon(std::span<const TPoint>(points, count)); }
  // Cubic Bézier pieces: 1 + 3n points (start, two controls, end, ...), drawn as a polyline.
  void PolyBezier(std::span<const TPoint> points);
  void PolyBezier(const std::vector<TPoint>& points) { PolyBezier(std::span<const TPoint>(points)); }

  void Rectangle(int left, int top, int right, int bottom);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // Fills with the brush (nothing with a clear brush); no pen.
  void FillRect(const TRect& r);
  // A one-pixel frame in the brush colour.
  void FrameRect(const TRect& r);
  void Ellipse(int left, int top, int right, int bottom);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  // The sector of the ellipse in the box (x1, y1) - (x2, y2) from the radial through
  // (x3, y3) counter-clockwise to the radial through (x4, y4).
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  // The outline of that sector's curved part only.
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  // The part of the ellipse cut off by the chord between the two radials' ends.
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

  // Fills, with the brush, the 4-connected area of pixels of `color` (fsSurface) or of
  // pixels other than `color` (fsBorder) around (x, y).
  void FloodFill(int x, int y, TColor color, TFillStyle fillStyle);

  // The pixel's colour; -1 outside the bitmap.
  TColor Pixel(int x, int y) const;
  // Sets one pixel (clipped; outside the bitmap nothing happens).
  void SetPixel(int x, int y, TColor color);

  // Text with its cell's top-left at (x, y); the cell (TextExtent) is filled with the brush
  // unless it is clear. A font escapement rotates the text about (x, y).
  void TextOut(int x, int y, std::string_view text);
  // As TextOut, everything clipped to `rect` (the brush fills the part of the cell inside it).
  void TextRect(const TRect& rect, int x, int y, std::string_view text);
  TSize TextExtent(std::string_view text) const;
  int TextWidth(std::string_view text) const { return TextExtent(text).cx; }
  int TextHeight(std::string_view text) const { return TextExtent(text).cy; }
  // What TextOut(x, y, text) can paint, relative to (x, y): the rotated cell and its ink
  // (TFont::TextBounds). TextExtent stays the unrotated advance and cell height.
  TRect TextBounds(std::string_view text) const;

  // The raster operation of the copies below; cmSrcCopy at first. Every byte of a written
  // pixel takes it, the fourth byte of a 32-bit pixel too (a 24-bit source and the brush
  // give 0 there). Only pixels that have a source pixel change, whatever the mode.
  TCopyMode CopyMode() const { return copyMode_; }
  void SetCopyMode(TCopyMode value) { copyMode_ = value; }

  void Draw(int x, int y, const TGraphic& graphic);
  void StretchDraw(const TRect& rect, const TGraphic& graphic);
  // Copies srcRect of `source` into dest, stretching (nearest pixel) when sizes differ and
  // mirroring when one of the rectangles is reversed.
  void CopyRect(const TRect& dest, const TCanvas& source, const TRect& srcRect);
  // The same from a bitmap directly (what TBitmap::Draw uses).
  void CopyFromBitmap(const TRect& dest, const TBitmap& source, const TRect& srcRect);

  // The area drawing can reach: the whole bitmap, or the clip region's bounds within it.
  TRect ClipRect() const;
  bool HasClipRegion() const { return clip_.has_value(); }
  const TRegion* ClipRegion() const { return clip_ ? &*clip_ : nullptr; }
  void SetClipRegion(const TRegion& region);
  // Clips to the polygon (alternate rule); returns false (and leaves the clip) when it has
  // fewer than three points.
  bool SelectClipPolygon(std::span<const TPoint> points);
  bool SelectClipPolygon(const std::vector<TPoint>& points) {
    return SelectClipPolygon(std::span<const TPoint>(points));
  }
  void SelectClipRect(const TRect& rect);
  void RemoveClipRegion();

  // Nothing to lock on a memory canvas; kept for callers that pair them.
  void Lock() {}
  void Unlock() {}

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 private:
  struct Impl;
  struct FontDeleter {
    void operator()(TFont* font) const;
  };
  TBitmap* target_ = nullptr;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  std::unique_ptr<TFont, FontDeleter> font_;
  TPoint penPos_{};
  std::optional<TRegion> clip_;
  TCopyMode copyMode_ = cmSrcCopy;
  // Pen pattern position and joint state carried along a chain of LineTo calls.
  int64_t patternPhase_ = 0;
  bool chained_ = false;
};

// Polylines drawn with a solid one-pixel copy pen paint runs of points in one pixel column
// as one vertical run (the same pixels, far quicker for dense data). Off, every segment is
// walked on its own: the reference the tests compare the runs against.
void SetPolylineColumnRuns(bool on);

}  // namespace vrx
