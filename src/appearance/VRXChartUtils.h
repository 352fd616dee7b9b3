#pragma once
// Stateless drawing routines the chart parts share: the drop shadow of a rectangle, pie and
// ring slices, the transparency compositor every chart type puts its rendering through, line
// helpers that also set the end pixel, colour helpers and the axes' tick marks.
//
// Angles are degrees measured from straight down, growing toward 3 o'clock (counter-clockwise
// on screen): the point at angle a of an ellipse lies toward (cx + sin a, cy + cos a).
// Transparency bytes: T covers a pixel with weight T / 255 (255 replaces, 0 leaves it).
#include <array>
#include <cstdint>
#include <vector>

#include "framework/core/SysUtils.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Pen.h"
#include "framework/graphics/Types.h"

namespace vrx {

class TBitmap;
class TCanvas;
class TVRXChartLine;

// The format-settings record the chart data table copies into the process-wide settings is
// the framework's own.
using vrx::TFormatSettings;

enum TVRXChartTickTypes : uint8_t { ttInside, ttOutside, ttCross, ttNone };

// Casts the shadow of the rectangle (x, y, width, height) onto the bitmap, `depth` pixels right
// and down, as an L of a right and a bottom strip. The bitmap becomes 32 bits per pixel even
// when nothing is drawn (switch off or transparency 0). Pixels outside the bitmap are skipped.
void DrawRectangleShadow(int x, int y, int width, int height, TBitmap& bitmap, TColor shadowColor, uint8_t depth,
                         uint8_t transparency, bool shadowOn);

// The canvas's Pie over `rect` from startAngle to endAngle, with a pen 2 pixels wide; pen and
// brush colours are the caller's. The radial points lie the box's size out from the centre;
// where truncating them would give the canvas another sweep than the slice's (a thin slice's
// points coinciding make the whole ellipse), they lie as far out as the int range allows, and
// a slice thinner than any points can tell draws nothing (or, a hair short of the whole, the
// whole ellipse).
void PieSlice(TCanvas& canvas, const TRect& rect, double startAngle, double endAngle);

// A ring segment of width ringWidth inside `outer`, outlined in black and flood-filled with the
// brush colour the canvas has at entry. The fill starts between the segment's radial lines and
// clear of its outlines, at the middle or the nearest such pixel, and keeps within the
// segment (grown by 2.5 pixels for its outlines' pixels); a segment with no inside there keeps
// to its outline. Where the outline has the colour it is drawn on (black on black), the fill
// floods what it finds and the outline is drawn again.
void DnutSlice(TCanvas& canvas, const TRect& outer, double startAngle, double endAngle, int ringWidth);

// The ring outlines DnutSlice drew on one canvas that still stand, for slices drawn one after
// another with nothing else drawn between them: the fills paint only pixels of a colour other
// than the outlines' black, so a later slice of the same box finds its outline drawn already
// and skips it (with the same pen style, a copying pen and no clip region). A flood of black
// clears the record.
struct TDnutOutlines {
  struct Entry {
    TRect box;
    TPenStyle style;
  };
  std::vector<Entry> drawn;
};
void DnutSlice(TCanvas& canvas, const TRect& outer, double startAngle, double endAngle, int ringWidth,
               TDnutOutlines* outlines);

// Composites a rendering onto `dest`. The picture was drawn twice, on a white and on a black
// bitmap: where both agree the pixel belongs to the picture and covers `dest` with weight
// `transparency`, its shadow (with the switch on) covering the pixel shadowDepth right and down
// with weight shadowTransparency. All three bitmaps become 24 bits per pixel (unless nothing is
// to be drawn). Bitmaps of different sizes: only pixels inside all three are visited, and
// shadows falling outside `dest` are skipped.
//
// With `keepCoverage` (for renderings holding smoothed text) a pixel the two disagree on is
// read as a matte where white exceeds black by one amount d in blue, green and red
// (0 < d < 255), as a glyph's edge of coverage (255 − d) / 255 drawn on both gives: it covers
// `dest` in the colour black · 255 / (255 − d) with weight transparency · (255 − d) / 255, and
// its shadow likewise. Every other pixel is composited as without it, and without it the
// pixels are exactly those of the rule above.
void DrawTransparency(TBitmap& dest, TBitmap& white, TBitmap& black, bool shadowOn, TColor shadowColor,
                      uint8_t shadowDepth, uint8_t shadowTransparency, uint8_t transparency,
                      bool keepCoverage = false);

// MoveTo (x1, y1), LineTo (x2, y2), then the end pixel in the pen colour.
void DrawLine(int x1, int y1, int x2, int y2, TCanvas& canvas);
// LineTo (x, y) alone; the end pixel stays out.
void DrawLineWithoutMove(int x, int y, TCanvas& canvas);
// DrawLine from point 1 to 2, 2 to 3 and 3 to 4.
void DrawLines(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, TCanvas& canvas);
void DrawLines(const std::array<TPoint, 4>& points, TCanvas& canvas);

// r + g·256 + b·65536.
constexpr TColor rgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<TColor>(r) + static_cast<TColor>(g) * 256 + static_cast<TColor>(b) * 65536;
}

// Fills dest[0 .. n] (n + 1 entries; nothing for n < 0): per channel c1 − ((c1 − c2)·i) div (n + 1).
// Entry 0 is c1, entry n one step short of c2. `dest` grows when it is shorter; a longer array
// keeps its other entries.
void HGradienCalc(TColor first, TColor last, std::vector<TColor>& dest, int n);

// Red, green and blue each reduced by `amount`, floored at 0; no other bits set.
TColor ShadowColor(TColor color, uint8_t amount);

// Tick marks, drawn with DrawLine in the line's pen (nothing for ttNone).
//  X axis: ttInside (x, y−size)→(x, y); ttOutside (x, y)→(x, y+size); ttCross (x, y−size)→(x, y+size).
//  Y axis: ttInside (x+size, y)→(x, y); ttOutside (x, y)→(x−size, y); ttCross (x−size, y)→(x+size, y).
void DrawXTick(TCanvas& canvas, int x, int y, int size, TVRXChartTickTypes tickType, const TVRXChartLine& line);
void DrawYTick(TCanvas& canvas, int x, int y, int size, TVRXChartTickTypes tickType, const TVRXChartLine& line);

}  // namespace vrx

// The solid half of the unit: boxes, planes, extrusions, spline areas.
#include "appearance/VRXChartUtilsSolid.h"
