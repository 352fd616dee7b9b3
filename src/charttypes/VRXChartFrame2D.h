#pragma once
// The frame of the flat rectangular chart types, lying either way: the layout of the plot
// inside the plot bitmap, the grids, the value axis with its ticks and labels, the category
// axis at the value 0 with its ticks and labels, and the transparency pass that blends the
// data into the plot. Vertical for the line, column and area charts, horizontal for the bar
// chart (TVRXFrameOrientation).
//
// A renderer builds one TVRXChartFrame2D per Draw (it measures and lays out in its
// constructor) and calls the drawing steps in the order it needs. The column chart's order:
// DrawValueGrid, DrawCategoryGrid, DrawValueTicksAndLabels, DrawValueAxisLine, DrawData,
// DrawCategoryAxisLine, DrawCategoryTicksAndLabels; DrawStandard runs it on the category
// points for the line and area charts. The bar chart draws its category grid first and its
// value grid after the value axis line.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appearance/VRXChartUtils.h"
#include "axes/VRXCategoryLabels.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXValueScale.h"
#include "framework/core/Math.h"
#include "framework/core/Variant.h"
#include "framework/graphics/Font.h"

namespace vrx {

class TBitmap;
class TCanvas;
class TVRXChartArea;
class TVRXChartAxis;
class TVRXChartData;
class TVRXChartLine;
class TVRXHitMap;
class TVRXChartYAxis;

// Which way a frame lies. Vertical: the value axis up the plot's left, the categories along
// its bottom (line, column, area). Horizontal: the value axis along the bottom, the categories
// up the left, the first at the bottom (bar). The frames keep the plot's edges X0 .. X1 and
// Y0 .. Y1 on the screen either way; what turns is which axis runs along which edge.
enum TVRXFrameOrientation : uint8_t { foVertical, foHorizontal };

// Where the categories stand along their axis of length L (C categories).
//  - cpPoints: category k at Trunc(k * L / (C - 1)), k = 0 .. C - 1, its tick, grid line and
//    label there (line and area charts).
//  - cpSlots: C slots; the major ticks and grid lines on the slot borders Trunc(k * L / C),
//    k = 0 .. C, the minor ticks and the labels on the slot centres Trunc((2k + 1) * L / 2C)
//    (column and bar charts).
enum TVRXCategoryPlacement : uint8_t { cpPoints, cpSlots };

// Where the flat chart types differ in their layout.
struct TVRXFrame2DStyle {
  // The column chart holds the range Max - Min and the step count in 32-bit floats.
  bool singlePrecisionSteps = false;
  // true: the Y label column is as wide as the widest of the label texts; false (column
  // chart): as wide as that, but at least as wide as "100000" when there are steps.
  bool measureAllYLabels = true;
  // Pixels added below the text height of "1" for the category labels' row (15; column: 2).
  int xLabelGap = 15;
  // The value an axis label shows for the value at its tick (the column chart: through the
  // scale break); none shows the tick's own value. The label column is measured on these.
  std::function<double(double)> yLabelValue;
  // The axis of a full-stacked chart: ticks and labels in percent of the maximum.
  bool percentAxis = false;
  // Which way the frame lies; the horizontal frame (the bar chart) has no use for
  // measureAllYLabels and xLabelGap.
  TVRXFrameOrientation orientation = foVertical;
  // Where the categories stand: on points (line, area) or in slots (column, bar).
  TVRXCategoryPlacement categories = cpPoints;
};

// The transparency pass on its own: fills a white and a black work bitmap of the plot's
// size, calls `render` on each (the ragged scale break seeded once for both, so both draw
// the same line), then blends what both renderings agree on into `plot` with `transparency`
// as opacity and the chart area's shadow settings. The work bitmaps are kept per thread and
// reused, so repeated drawing does not allocate them again; `render` must therefore not run
// another transparency pass itself (passes one after the other in a Draw are fine).
// `keepCoverage` (the rendering's labels are smoothed text) keeps their edges' coverage
// (DrawTransparency).
using TVRXFrameRender = std::function<void(TCanvas& canvas)>;
void DrawTransparencyPass(TBitmap& plot, const TVRXChartArea& area, uint8_t transparency,
                          const TVRXFrameRender& render, bool keepCoverage = false);

// Trunc(k * size / n) computed as (1 / n) * k * size in floating point, saturated to int
// (n <= 0 gives 0). The slot and category positions of every flat chart, asked for several
// times per category in a Draw: within the int range the conversion truncates as TruncToInt
// does, without its call.
inline int FrameSlotPos(int64_t k, int size, int64_t n) {
  if (n <= 0) return 0;
  const double v = (1.0 / static_cast<double>(n)) * static_cast<double>(k) * static_cast<double>(size);
  if (v > -2147483648.0 && v < 2147483648.0) return static_cast<int>(v);
  return TruncToInt(v);
}

// The auto-sized thickness of a column, bar or box in a slot `slot` pixels wide: the slot less
// `margin` on each side, divided by `share` (the series side by side). Where the margins leave
// no room they give way and the thickness is `least` (1, or 0 for the flat side-by-side bars,
// whose rectangles take one row more than their thickness): one pixel, at the slot's centre,
// never inverted across the slot's edge. A thickness above `least` is kept as it is.
int64_t FrameAutoThickness(int64_t slot, int margin, int share, int least = 1);

// The outside part of an axis's ticks: its MajorTickSize when the major tick is ttOutside or
// ttCross, raised to the MinorTickSize likewise (the bar chart adds its own 4).
int FrameTickAllowance(int majorTick, int majorTickSize, int minorTick, int minorTickSize);

// The bar charts' (flat and 3D) room for an axis's ticks, with 4 pixels to spare. Not the
// allowance above plus 4: the minor ticks' size is compared with the room that already holds
// the 4 (major 2 and minor 5 give 6 here, 9 there).
int FrameBarTickRoom(const TVRXChartAxis& axis);

// Category labels in a turned font (the X axis's font with an escapement that is not a
// whole turn) are laid out by the box of their rotated text (TCanvas::TextBounds): the room
// kept for them is the extent of those boxes, and each label is placed by its box, so that
// its ink lands in that room. Labels in an unturned font keep the cell rules of each chart.
bool FrameTextTurned(const TCanvas& canvas);
// The TextOut point that puts `box` (a TextBounds) centred on x with its top at y (labels
// under a horizontal axis), moved along the row as far as needed to keep it within the
// columns lo .. hi - 1 (the left end wins where it is wider); and the one that puts its left
// edge at x, centred on y (labels beside a vertical axis), kept within the rows lo .. hi - 1.
// A long turned label is thus shifted rather than cut by the picture or run past the plot.
TPoint FrameBoxTopCentre(const TRect& box, int x, int y, int lo, int hi);
TPoint FrameBoxLeftMiddle(const TRect& box, int x, int y, int lo, int hi);
// The TextOut point that puts `box` with its top-right corner at (x, y), kept within the
// columns lo .. hi - 1 as above: a label turned upwards that ends at its tick.
TPoint FrameBoxTopRight(const TRect& box, int x, int y, int lo, int hi);

// TextOut of `text` at (x, y) on `canvas`, or, when `centred`, at (x - TextWidth div 2, y).
// Where the result is certain to be the same (no clip region, clear brush, aliased font,
// unrotated) the glyph mask is put into the bitmap directly: several times faster for the
// thousands of labels of a large table.
void FrameTextOut(TCanvas& canvas, int x, int y, std::string_view text, bool centred = false);

// The value labels under a horizontal value axis (the flat and 3D bar charts), given from left
// to right, each centred on its tick by the width of its text without the indicator. A label is
// never drawn over another: one whose box (text and indicator) would come nearer than two
// spaces' width to the label kept before it is left out, its tick and grid line staying (a
// single space would read as one text of two numbers); only the label of the axis's end
// (`last`) is kept in preference to the one before it, so that the scale's extent reads. And
// none is cut by the picture or runs into its edge: a label is moved along the row to keep a
// space's width inside the columns lo .. hi - 1 (the plot bitmap less its edge). Labels are
// drawn once they are sure to stay, the last one by Finish.
class TVRXAxisRowLabels {
 public:
  TVRXAxisRowLabels(TCanvas& canvas, int lo, int hi);
  void Add(int x, int y, const std::string& text, const std::string& indicator, bool last = false);
  void Finish();
  // The rightmost tick on which the label stands without being moved (the bar chart ends its
  // plot there when the label of the axis's end would not fit).
  int64_t RightmostTick(const std::string& text, const std::string& indicator) const;

 private:
  struct TLabel {
    int64_t left, right;  // right exclusive
    int y;
    std::string shown;
  };
  bool Apart(int64_t right, int64_t left) const { return left >= right + 2 * int64_t{gap_}; }
  void Put(const TLabel& label);

  TCanvas& canvas_;
  int lo_, hi_;
  int gap_;
  int64_t drawnRight_;             // the right edge of the label drawn last
  std::optional<TLabel> pending_;  // kept so far, not drawn yet
};

// Vertical lines in the canvas's pen at each x of `xs`, each from (x, ya) to (x, yb) with both
// ends drawn, as DrawLine draws them. With a solid one-pixel copy pen and no clip region the
// pixels are written straight into the bitmap's rows (a grid over a thousand categories is
// then a fill of the plot, not a thousand line walks); any other pen goes through DrawLine.
void FrameVerticalLines(TCanvas& canvas, const std::vector<int>& xs, int ya, int yb);

// What the flat and the 3D frame have in common once laid out: the plot's edges and size, the
// orientation, where the value 0 and the axis labels stand, the value ticks, the categories'
// places along their axis, the table's size and what the frame draws on and reads. The frames
// set the edges and label places in their constructors.
class TVRXChartFrameBox {
 public:
  // The plot's front edges (Left, Top, Right, Bottom of the renderers' routines), its width
  // and height.
  int X0() const { return x0_; }
  int Y0() const { return y0_; }
  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int W() const { return Span(x0_, x1_); }
  int H() const { return Span(y0_, y1_); }
  // b - a. The difference of two ints is exact in 64 bits, and clamping leaves every value of
  // the int range as it is, so wherever b - a fits an int this is the plain difference;
  // beyond, it saturates at the int limits instead of overflowing.
  static int Span(int a, int b) { return SaturatingSub(b, a); }

  TVRXFrameOrientation Orientation() const { return orientation_; }
  bool Horizontal() const { return orientation_ == foHorizontal; }
  // The row (vertical) or the column (horizontal) of the value 0: where the category axis lies
  // (the flat vertical frame keeps it inside the plot: at Y1 for a scale above 0, Y0 below).
  int Zero() const { return zero_; }
  // Vertical: the X of the value labels' left edge, the Y of the category labels' row.
  // Horizontal: the Y of the value labels' row, the X of the category labels' left edge.
  int ValueLabelsAt() const { return valueLabelsAt_; }
  int CategoryLabelsAt() const { return categoryLabelsAt_; }

  // The Y scale as the axis reports it, and the step count (which k carry labels and grid
  // lines, when HasSteps(), each frame says).
  double Min() const { return ticks_.Min(); }
  double Max() const { return ticks_.Max(); }
  double Step() const { return ticks_.Step(); }
  double Steps() const { return ticks_.Steps(); }
  int StepCount() const { return ticks_.Count(); }
  bool HasSteps() const { return ticks_.Any(); }
  // The value at tick k: Min + k * Step, in the axis's variant arithmetic (a percent axis: its
  // round percentages of the maximum).
  double StepValue(int k) const { return ticks_.Value(k); }
  // The ticks and their label texts.
  const TVRXValueTicks& Ticks() const { return ticks_; }
  // The value scale along the value axis (the plot's height, or its width when horizontal),
  // and a value's offset from the axis's start (Y1, or X0) on it.
  const TVRXValueScale& Scale() const { return scale_; }
  int Pos(double v) const { return scale_.Pos(v); }
  // The row (Y1 - Pos(v)) or the column (X0 + Pos(v)) of the value v.
  int ValueAt(double v) const;

  // The length of the category axis: the plot's width, or its height when horizontal.
  int CategoryLength() const { return Horizontal() ? H() : W(); }
  // Where the categories stand (the style's placement).
  TVRXCategoryPlacement Placement() const { return placement_; }
  // The column (X0 + Trunc(k * L / n)) or the row (Y1 - Trunc(k * L / n)) of the place k of
  // n equal parts of the category axis.
  int CategoryAt(int64_t k, int64_t n) const {
    const int off = FrameSlotPos(k, CategoryLength(), n);
    return Horizontal() ? SaturatingSub(y1_, off) : SaturatingAdd(x0_, off);
  }
  // The categories whose labels are drawn, in their order along the axis, with their texts (a
  // category without a name by its 1-based number): every one, or with the X axis's
  // LabelThinning the first and every stride-th after it (CategoryLabelStride on the labels'
  // room along the axis: their length there, or a turned label's band, and two spaces' or
  // a few pixels' clearance; with LabelAngle laAuto the RoundCategoryLabelStride where that
  // keeps enough of them); with DateCategories on and names that are all dates, those of the
  // date plan (PlanDateCategories) whatever LabelThinning says. Empty for C <= 1.
  const std::vector<TVRXCategoryLabel>& CategoryLabels() const { return labels_; }
  // The turn the category labels are drawn in, in tenths of a degree: LabelAngle's (an
  // automatic one as chosen), or the X axis font's own escapement where LabelAngle is la0 or
  // the frame is horizontal.
  int CategoryTurn() const;
  // Where the major marks of the kept categories stand (ticks, grid lines, depth lines): on
  // points at their places; on slots at the border before each and at the axis's end. And,
  // on slots, the minor ones (the kept slots' centres). In the order along the axis, a place
  // repeated next to itself once (the same line again paints the same pixels). Nothing for
  // C <= 1.
  std::vector<int> CategoryMarks() const;
  std::vector<int> SlotCentres() const;

  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }

  // The transparency pass over this plot (see DrawTransparencyPass), keeping the coverage of
  // smoothed text when the chart type said its labels are (SetSmoothText).
  void DrawData(uint8_t transparency, const TVRXFrameRender& render) const;
  void SetSmoothText(bool value) { smoothText_ = value; }
  // Records the axes' strips for hit testing (nothing for a null map): the value axis's
  // beside the plot's front edges (left of X0, or below Y1 when horizontal), the category
  // axis's across from it, each as wide as the plot bitmap leaves.
  void RecordParts(TVRXHitMap* hits) const;

  TCanvas& Canvas() const { return *canvas_; }
  TBitmap& Plot() const { return *plot_; }
  const TVRXChartArea& Area() const { return *area_; }
  TVRXChartData& Data() const { return *data_; }
  TVRXChartYAxis& YAxis() const { return *yAxis_; }

 protected:
  // Draws on `plot`'s canvas and reads the chart area's Y axis and the table's size; the
  // values map through `scale`, which the frame lays along the value axis once laid out.
  TVRXChartFrameBox(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data, TVRXValueTicks ticks,
                    const TVRXValueScale& scale, TVRXFrameOrientation orientation,
                    TVRXCategoryPlacement placement);

  // The room inside the plot bitmap kept by its edge and the chart area's inner indents; the
  // top and the right keep `depth` more (the 3D frames' depth).
  struct TRoom {
    int left, top, right, bottom;
  };
  TRoom Room(int depth) const;

  // Picks the kept category labels (CategoryLabels) and, under a vertical frame's plot, the
  // labels' turn (LabelAngle) for a category axis `length` pixels long. The layouts call it
  // once that length is known, before they make room for the labels.
  void KeepCategoryLabels(int length);
  // KeepCategoryLabels along a vertical plot's width (from x0_ to x1_), the plot starting
  // later where the first label, turned, would reach beyond the plot bitmap's left edge.
  void KeepCategoryLabelsUnderPlot();
  // How many pixels the first kept label, turned by LabelAngle under a vertical plot, would
  // reach left of the plot bitmap's edge from its place (0 where it fits, or nothing is turned).
  int FirstTurnedLabelOverhang();
  // Sets the canvas's font to the category labels' (the X axis's font in CategoryTurn()).
  void SelectCategoryFont();
  // Whether the category labels are turned, and so laid out by their TextBounds.
  bool CategoryLabelsTurned() const { return CategoryTurn() % 3600 != 0; }
  // The room the kept labels take across their axis, in their font (which it leaves on the
  // canvas): under a vertical plot one cell high, or as high as the tallest turned label;
  // beside a horizontal one as wide as the widest name (a category without one takes no
  // room), or as the widest turned label.
  int CategoryLabelRoom();

  // The kept category labels in the canvas's font, at the places of the placement. Vertical:
  // centred under their places at the label row; a turned font's box hung from the row,
  // centred, and kept inside the plot bitmap's edge; labels turned by LabelAngle hang from the
  // row with the middle of their end on their place (the text ends under its tick), kept
  // inside likewise. Horizontal: left-aligned at the label column and centred on their
  // places, a turned font's box kept within the plot's height.
  void DrawCategoryLabels();

  TBitmap* plot_;
  TCanvas* canvas_;
  const TVRXChartArea* area_;
  TVRXChartData* data_;
  TVRXChartYAxis* yAxis_;
  TVRXValueTicks ticks_;
  TVRXValueScale scale_;
  TVRXFrameOrientation orientation_;
  TVRXCategoryPlacement placement_;
  std::vector<TVRXCategoryLabel> labels_;
  int turn_ = -1;                      // LabelAngle's turn in tenths; -1: the font's own
  std::unique_ptr<TFont> turnedFont_;  // the X axis's font in that turn
  int cols_ = 0, rows_ = 0;
  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0, zero_ = 0;
  int valueLabelsAt_ = 0, categoryLabelsAt_ = 0;
  bool smoothText_ = false;
};

// The frame of one flat drawing: plot layout, grids, both axes, and the transparency pass.
class TVRXChartFrame2D : public TVRXChartFrameBox {
 public:
  // Lays out the plot in `plot` (the plot bitmap) from the chart area's edge width, inner
  // indents, axis ticks and fonts, as the style's orientation has it. Vertical: the value
  // labels' column (Y axis's font) at the left, the category label row (X axis's font) below.
  // Horizontal: the category label column (X axis's font) at the left, the room for the
  // category ticks beside it, the value label row (Y axis's font) and the room for the value
  // ticks below; where the label of the axis's end would not fit on its tick, the plot ends
  // where it does. The values map through `scale` (a drawing's, from its context) along the
  // value axis.
  TVRXChartFrame2D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data, const TVRXValueScale& scale,
                   const TVRXFrame2DStyle& style = {});
  // The same with the scale read from the area's Y axis as it stands.
  TVRXChartFrame2D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data,
                   const TVRXFrame2DStyle& style = {});

  // Vertical: the value label column's width (labels' widest text + 4); horizontal: 0.
  int LabelWidth() const { return labelWidth_; }
  // With HasSteps() the value labels stand at k = 0 .. StepCount().

  // Grid lines across the plot at the value steps: vertical, rows from X0 + 1 to X1 (with
  // the chart area's horizontal grid on); horizontal, columns from Y1 to Y0 (vertical grid).
  void DrawValueGrid();
  // Grid lines across the plot at the categories' major marks (CategoryMarks): vertical,
  // columns from Y1 to Y0 (the chart area's vertical grid); horizontal, rows from X0 to X1
  // (horizontal grid). Nothing for C <= 1.
  void DrawCategoryGrid();
  // Value ticks at the steps in the Y axis's major tick settings and `valueLine`'s pen, and
  // their labels (Ticks().Text(k) + indicator): vertical, left of the axis, each centred on
  // its tick's row; horizontal, under it, written as TVRXAxisRowLabels writes them. A
  // `labelValue` given here maps the step value to the shown one in place of the style's (the
  // label room was measured on the style's); the text is written with the scale's decimals.
  // The ticks stay at the unmapped values. Then the minor ticks of a logarithmic scale
  // (Ticks().MinorValues()) in the minor tick settings, on the same line.
  void DrawValueTicksAndLabels(const TVRXChartLine& valueLine,
                               const std::function<double(double)>& labelValue = {});
  // The value axis line: (X0, Y0) .. (X0, Y1), or (X0, Y1) .. (X1, Y1) when horizontal.
  void DrawValueAxisLine(const TVRXChartLine& valueLine);
  // The category axis line at the value 0, across the plot.
  void DrawCategoryAxisLine(const TVRXChartLine& categoryLine);
  // Category ticks in the X axis's settings and `categoryLine`'s pen (the major ones at the
  // major marks, on slots the minor ones at the centres) on the category axis line, then the
  // category labels (DrawCategoryLabels). Nothing for C <= 1.
  void DrawCategoryTicksAndLabels(const TVRXChartLine& categoryLine);

  // The whole frame of a category-point chart (line, area): grids, value axis, the data
  // through `render` at `transparency`, category axis.
  void DrawStandard(const TVRXChartLine& valueLine, const TVRXChartLine& categoryLine, uint8_t transparency,
                    const TVRXFrameRender& render);

 private:
  void LayOutVertical(const TVRXValueScale& scale, const TVRXFrame2DStyle& style);
  void LayOutHorizontal(const TVRXValueScale& scale);
  void DrawCategoryTicks(const std::vector<int>& at, int size, TVRXChartTickTypes type, const TVRXChartLine& line);

  int labelWidth_ = 0;
};

}  // namespace vrx
