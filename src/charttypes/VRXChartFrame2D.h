#pragma once
// The frame of the flat rectangular chart types (line, column, area; the bar chart uses the
// pieces that fit it): the layout of the plot inside the plot bitmap, the grids, the Y axis
// with its ticks and value labels, the X axis at the value 0 with its ticks and category
// labels, and the transparency pass that blends the data into the plot.
//
// A renderer builds one TVRXChartFrame2D per Draw (it measures and lays out in its
// constructor) and calls the drawing steps in the order it needs; the usual order is
// DrawHorizontalGrid, DrawVerticalGrid*, DrawYTicksAndLabels, DrawYAxisLine, DrawData,
// DrawXAxisLine, DrawXTicksAndLabels*. DrawStandard runs that order for the category-point
// charts (line and area).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXValueScale.h"
#include "framework/core/Math.h"
#include "framework/core/Variant.h"

namespace vrx {

class TBitmap;
class TCanvas;
class TVRXChartArea;
class TVRXChartAxis;
class TVRXChartData;
class TVRXChartLine;
class TVRXChartYAxis;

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
};

// The transparency pass on its own: fills a white and a black work bitmap of the plot's
// size, calls `render` on each (the ragged scale break seeded once for both, so both draw
// the same line), then blends what both renderings agree on into `plot` with `transparency`
// as opacity and the chart area's shadow settings. The work bitmaps are kept per thread and
// reused, so repeated drawing does not allocate them again; `render` must therefore not run
// another transparency pass itself (passes one after the other in a Draw are fine).
using TVRXFrameRender = std::function<void(TCanvas& canvas)>;
void DrawTransparencyPass(TBitmap& plot, const TVRXChartArea& area, uint8_t transparency,
                          const TVRXFrameRender& render);

// Trunc(k * size / n) computed as (1 / n) * k * size in floating point, saturated to int
// (n <= 0 gives 0). The slot and category positions of every flat chart.
int FrameSlotPos(int64_t k, int size, int64_t n);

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
// The widest and the tallest TextBounds of the category labels in the canvas's font (the
// names, a category without one by its 1-based number; 0 x 0 without categories).
TSize FrameCategoryBoxes(const TCanvas& canvas, const TVRXChartData& data);
// The TextOut point that puts `box` (a TextBounds) centred on x with its top at y (labels
// under a horizontal axis), moved along the row as far as needed to keep it within the
// columns lo .. hi - 1 (the left end wins where it is wider); and the one that puts its left
// edge at x, centred on y (labels beside a vertical axis), kept within the rows lo .. hi - 1.
// A long turned label is thus shifted rather than cut by the picture or run past the plot.
TPoint FrameBoxTopCentre(const TRect& box, int x, int y, int lo, int hi);
TPoint FrameBoxLeftMiddle(const TRect& box, int x, int y, int lo, int hi);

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
// row of the value 0, where the axis labels stand, the value ticks, the table's size and what
// the frame draws on and reads. The frames set the edges and label places in their
// constructors.
class TVRXChartFrameBox {
 public:
  // The plot's front edges (Left, Top, Right, Bottom of the renderers' routines), its width
  // and height, the row of the value 0, the Y labels' X and the category labels' Y.
  int X0() const { return x0_; }
  int Y0() const { return y0_; }
  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int W() const { return Span(x0_, x1_); }
  int H() const { return Span(y0_, y1_); }
  int ZeroY() const { return zeroY_; }
  int YLabelX() const { return yLabelX_; }
  int XLabelY() const { return xLabelY_; }
  // b - a. The difference of two ints is exact in 64 bits, and clamping leaves every value of
  // the int range as it is, so wherever b - a fits an int this is the plain difference;
  // beyond, it saturates at the int limits instead of overflowing.
  static int Span(int a, int b) { return SaturatingSub(b, a); }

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
  // The value scale along the plot's height (Y1 - Y0), and a value's offset above Y1 on it.
  const TVRXValueScale& Scale() const { return scale_; }
  int Pos(double v) const { return scale_.Pos(v); }

  int ColCount() const { return cols_; }
  int RowCount() const { return rows_; }

  TCanvas& Canvas() const { return *canvas_; }
  TBitmap& Plot() const { return *plot_; }
  const TVRXChartArea& Area() const { return *area_; }
  TVRXChartData& Data() const { return *data_; }
  TVRXChartYAxis& YAxis() const { return *yAxis_; }

 protected:
  // Draws on `plot`'s canvas and reads the chart area's Y axis and the table's size; the
  // values map through `scale`, which the frame lays along the plot's height once laid out.
  TVRXChartFrameBox(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data, TVRXValueTicks ticks,
                    const TVRXValueScale& scale);

  TBitmap* plot_;
  TCanvas* canvas_;
  const TVRXChartArea* area_;
  TVRXChartData* data_;
  TVRXChartYAxis* yAxis_;
  TVRXValueTicks ticks_;
  TVRXValueScale scale_;
  int cols_ = 0, rows_ = 0;
  int x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0, zeroY_ = 0;
  int yLabelX_ = 0, xLabelY_ = 0;
};

class TVRXChartFrame2D : public TVRXChartFrameBox {
 public:
  // Lays out the plot in `plot` (the plot bitmap) from the chart area's edge width, inner
  // indents, Y-axis ticks and fonts: measures the Y labels with the Y axis's font and the
  // category label row with the X axis's font on the plot's canvas. The values map through
  // `scale` (a drawing's, from its context) along the plot's height.
  TVRXChartFrame2D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data, const TVRXValueScale& scale,
                   const TVRXFrame2DStyle& style = {});
  // The same with the scale read from the area's Y axis as it stands.
  TVRXChartFrame2D(TBitmap& plot, const TVRXChartArea& area, TVRXChartData& data,
                   const TVRXFrame2DStyle& style = {});

  // The label column's width (labels' widest text + 4).
  int LabelWidth() const { return labelWidth_; }
  // With HasSteps() the Y labels stand at k = 0 .. StepCount().

  // Grid lines across the plot at the Y steps (with the chart area's horizontal grid on).
  void DrawHorizontalGrid();
  // Vertical grid lines on the categories: x = X0 + Trunc(k * W / (C - 1)), k = 0 .. C - 1
  // (line and area charts; nothing for C <= 1).
  void DrawVerticalGridOnCategories();
  // Vertical grid lines on the slot borders: x = X0 + Trunc(k * W / C), k = 0 .. C (column
  // chart; nothing for C <= 1).
  void DrawVerticalGridOnSlots();
  // Y ticks at the steps and their labels (Ticks().Text(k) + indicator) at their left. A
  // `labelValue` given here maps the step value to the shown one in place of the style's
  // (the label column was measured on the style's); the text is written with the scale's
  // decimals. The ticks stay at the unmapped values.
  void DrawYTicksAndLabels(const TVRXChartLine& yLine, const std::function<double(double)>& labelValue = {});
  // The Y axis line from (X0, Y0) to (X0, Y1).
  void DrawYAxisLine(const TVRXChartLine& yLine);
  // The transparency pass over this plot (see DrawTransparencyPass).
  void DrawData(uint8_t transparency, const TVRXFrameRender& render);
  // The X axis line at the value 0, from (X0, Z) to (X1, Z).
  void DrawXAxisLine(const TVRXChartLine& xLine);
  // X ticks at the categories and the category labels centred under them (line and area
  // charts; nothing for C <= 1). An empty name is labelled by its 1-based number.
  void DrawXTicksAndLabelsOnCategories(const TVRXChartLine& xLine);
  // Major ticks on the slot borders, minor ticks and category labels on the slot centres
  // (column chart; nothing for C <= 1).
  void DrawXTicksAndLabelsOnSlots(const TVRXChartLine& xLine);

  // The whole frame of a category-point chart (line, area): grids, Y axis, the data through
  // `render` at `transparency`, X axis on the categories.
  void DrawStandard(const TVRXChartLine& yLine, const TVRXChartLine& xLine, uint8_t transparency,
                    const TVRXFrameRender& render);

 private:
  void DrawCategoryLabels(int64_t n, int64_t first, int64_t stride);
  std::vector<int> Positions(int64_t n, int64_t last, int64_t first, int64_t stride) const;
  void DrawXTicks(const std::vector<int>& xs, int size, TVRXChartTickTypes type, const TVRXChartLine& line);

  int labelWidth_ = 0;
};

}  // namespace vrx
