#pragma once
// What the column 3D and bar 3D charts have in common: the same appearance objects, switches
// and sizes (each chart publishes them in its own order), the same copy and state document
// but for the column's depth grids, and the same solid pieces: a box from 0 to a value with
// the scale break's band cut in, and a stacked pile built as flat layers from the back.
// The two renderers differ in orientation: they walk their boxes and pile segments through the
// same loops here and place each on their own axes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "appearance/VRXChartLabel.h"
#include "charttypes/VRXChartColumnBar2D.h"
#include "charttypes/VRXChartColumnSizing.h"
#include "charttypes/VRXChartFrame3D.h"
#include "charttypes/VRXChartLabelSettings.h"
#include "charttypes/VRXChartPlanes3D.h"
#include "charttypes/VRXChartTypes.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

class TCanvas;
class TVRXChartBackground;
class TVRXChartLine;
class TVRXChartScaleBreak;

namespace solid3d {
class TBreakBoxes;
struct TRows;
}  // namespace solid3d

// Where the two charts' shared state differs.
struct TVRXSolid3DForm {
  int autoSizeValue;      // initial ColumnAutoSizeValue
  int customSize;         // initial ColumnCustomSize
  bool multiRowUnstacks;  // MultiRow on turns Stacked and FullStacked off
  TChartTypeID typeId;    // "ChartType" of the state document
  std::string_view tag;   // the class element of the state document
};

// The base of the 3D column and bar charts: sizing, planes, rows, shading and labels.
class TVRXChartSolid3D : public TVRXChartCTAbstract {
 public:
  ~TVRXChartSolid3D() override;

  // Setters store without comparing, mark the chart type changed and repaint its chart;
  // object-valued ones copy into the held object.
  // The value labels, published as LabelsXDeviation and LabelsYDeviation (pixels added to
  // the label anchors, the sign per chart and routine), LabelsMargin (pixels between a box's
  // end and its label), ShowColumnsLabels, ColumnsLabels and, last, AutoHideDensity.
  TVRXChartLabelSettings& LabelSettings() { return labelSettings_; }
  const TVRXChartLabelSettings& LabelSettings() const { return labelSettings_; }
  // Opacity of the boxes (ColumnsTransparency); their width (thickness) from the slot,
  // ColumnAutoSizeValue left free on each side of a group (ColumnAutoSize; narrowed to keep
  // ColumnAutoSizeShare of a narrow slot in the single-row form), otherwise
  // ColumnCustomSize; Stacked (one pile per category; on: MultiRow off; off: FullStacked off)
  // and FullStacked (piles scaled to the axis maximum; on: Stacked on, MultiRow off).
  TVRXChartColumnSizing& Sizing() { return sizing_; }
  const TVRXChartColumnSizing& Sizing() const { return sizing_; }
  // The depth and the planes of the 3D frame, published as ChartDepth, BottomPlaneLine,
  // BackPlaneLine, BottomPlaneFill, LeftPlaneLine, LeftPlaneFill and BackPlaneFill.
  TVRXChartPlanes3D& Planes() { return planes_; }
  const TVRXChartPlanes3D& Planes() const { return planes_; }
  // One row of boxes per series, one behind the other; on the column chart it turns the
  // stacking switches off.
  bool MultiRow() const { return multiRow_; }
  void SetMultiRow(bool value);
  // Inset of each box from the front and back of its row (pixels of depth). Drawing
  // multi-row boxes reduces it silently to what the rows leave room for.
  int MultiRowIndent() const { return multiRowIndent_; }
  void SetMultiRowIndent(int value);
  // Top and right faces darker than the front face.
  bool ShadedBoxes() const { return shadedBoxes_; }
  void SetShadedBoxes(bool value);
  // Boxes without a visible outline (per chart and routine).
  bool NoEdge() const { return noEdge_; }
  void SetNoEdge(bool value);
  // Stacked piles make the data table's highest a stacked sum; unstacked boxes let the
  // scale break move the axis limits.
  bool StacksHighestValue() const override { return sizing_.Stacked(); }
  bool LetsScaleBreakMoveLimits() const override { return !sizing_.Stacked(); }
  // The bar chart's value axis runs along the width; both lose the depth from its length;
  // full-stacked piles read percent.
  TVRXValueAxisUse ValueAxisUse() const override;

  // "ChartType", then the class element + suffix: ColumnsLabels (empty suffix),
  // LeftPlaneLine, BottomPlaneLine, BottomPlaneFill, LeftPlaneFill (each with its name as
  // suffix), the chart's own parts, then "ColumnsTransparency", "ShowColumnsLabels",
  // "LabelsYDeviation", "LabelsXDeviation", "LabelsMargin", "ColumnAutoSize",
  // "ColumnAutoSizeValue", "ColumnCustomSize", "ChartDepth", "MultiRow", "MultiRowIndent",
  // "ShadedBoxes", "ColumnNoLine" (NoEdge), "Stacked", "FullStacked", "AutoHideDensity",
  // "ColumnAutoSizeShare" (the last two only when not 0).
  // BackPlaneLine and BackPlaneFill are not stored. The load reads the same straight into the
  // fields.
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) override;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) override;

 protected:
  // Creates ColumnsLabels, LeftPlaneLine, BackPlaneLine, BottomPlaneLine, LeftPlaneFill,
  // BottomPlaneFill and BackPlaneFill with `owner` as theirs; ChartDepth 100; MultiRow false,
  // MultiRowIndent 5, ShadedBoxes true and NoEdge false through their setters.
  TVRXChartSolid3D(TComponent* owner, const TVRXSolid3DForm& form);

  // What both charts' Assign copy from a chart of their own class: every appearance object
  // but BackPlaneFill, the label switches and offsets, the sizes, the depth, ShadedBoxes,
  // NoEdge and the transparency (through its setter); not MultiRow, MultiRowIndent, Stacked
  // or FullStacked.
  void AssignSolid(const TVRXChartSolid3D& src);
  // Whether piles are drawn scaled to the axis maximum (multi-row boxes, and a loaded
  // FullStacked without stacking, are not): the value axis then reads percent.
  bool FullStackedPiles() const { return sizing_.FullStacked() && sizing_.Stacked() && !multiRow_; }
  // The 3D frame's style for these boxes (colbar::FrameStyle).
  TVRXFrame3DStyle FrameStyle(const TVRXChartScaleBreak& brk) const {
    return colbar::FrameStyle<TVRXFrame3DStyle>(brk, sizing_.Stacked(), FullStackedPiles());
  }
  // The boxes' three forms: side by side in one row, one row per series, stacked piles.
  enum TSolidForm : uint8_t { sfSingleRow, sfMultiRow, sfPiles };
  // One of the two passes of the boxes through the frame's transparency pass: `behind` the
  // zero plane, the values below 0 of the multi-row and the side-by-side forms (piles have
  // none there); in front of it, the rest, each drawn by DrawForm onto the work canvas.
  void DrawBoxes(const TVRXChartFrameBox& frame, TVRXChartData* data, bool markers, bool behind);
  // The chart's routine of `form` (for one sign: `negative`) over the plot's front edges.
  virtual void DrawForm(TSolidForm form, bool negative, TCanvas& canvas, TVRXChartData* data, const TRect& plot,
                        const TVRXValueScale& scale, bool showMarkers) = 0;

  // The chart's own parts of the state document, after the common ones.
  virtual void SaveOwnParts(const IVRXXmlNode& /*element*/) {}
  virtual void LoadOwnParts(const IVRXXmlNode& /*element*/) {}

  // One box of the side-by-side or the multi-row form, along a category axis `size` pixels
  // long from its start (the left, or the bottom for bars).
  struct TSolidBox {
    int col;            // category
    int row;            // series
    int64_t centre;     // the slot's centre, Trunc(k * size / 2C) with k = 2 col + 1
    int64_t thickness;  // side by side: the slot less ColumnAutoSizeValue on each side, shared
                        // among the series, or ColumnCustomSize; multi-row: as the caller said
    int64_t offset;     // multi-row: the depth the row's boxes stand back by; 0 side by side
    double label;       // the table value, an empty cell as 0
    double value;       // the value drawn to, moved through the scale break
    bool drawn;         // whether the value draws on the boxes' side of 0
  };
  // Category by category, series by series, every box, drawn or not (each chart sets its
  // series' pen at every box, the way it always has); `boxes` moves the values and places the
  // break's band. Nothing without categories or series.
  void ForEachSingleRowBox(const TVRXChartData& data, int size, solid3d::TBreakBoxes& boxes,
                           const std::function<void(const TSolidBox&)>& box) const;
  // The multi-row form: the rows from the last series (at the back) to the first, each
  // category's box in a row `thickness` thick; `rows` receives the inset and box depth of
  // solid3d::MultiRowLayout (MultiRowIndent reduced to what the rows leave room for). Nothing
  // without categories or series, or where the rows leave no depth.
  void ForEachMultiRowBox(const TVRXChartData& data, int size, int64_t thickness, solid3d::TBreakBoxes& boxes,
                          solid3d::TRows& rows, const std::function<void(const TSolidBox&)>& box);

  // Category by category, its pile's segments (TVRXChartColumnSizing::ForEachPileSegment),
  // with FullStacked scaled by `maximum` over the category's sum of |values|.
  using TSolidSegment = TVRXChartColumnSizing::TPileSegment;
  void ForEachStackSegment(const TVRXChartData& data, int size, double maximum,
                           const std::function<void(const TSolidSegment&)>& segment) const;

  TVRXSolid3DForm form_;
  TVRXChartLabelSettings labelSettings_;
  TVRXChartPlanes3D planes_;
  TVRXChartColumnSizing sizing_;
  bool multiRow_ = false;
  int multiRowIndent_ = 5;
  bool shadedBoxes_ = true;
  bool noEdge_ = false;
};

namespace solid3d {

// A label anchored this far off any bitmap shows nothing: it is not drawn, which also keeps
// the label box arithmetic far from the int limits. Likewise a marker.
// The label is drawn through the settings (TVRXChartLabelSettings::DrawLabel).
void DrawValueLabel(const TVRXChartLabelSettings& labels, TCanvas& canvas, double value, int64_t x, int64_t y,
                    TVRXChartLableAlign align, TVRXChartLableCentring centring);
void DrawMarker(const TVRXChartData& data, int row, TCanvas& canvas, int64_t x, int64_t y);

// A series' fill colour (white without a fill).
TColor FillColor(const TVRXChartData& data, int row);

// The rows of a multi-row chart of `rows` series in `depth`: the inset m and the box depth b.
// `indent` (the chart's MultiRowIndent) is first reduced, in place and silently, to
// ((D div R) - 1) div 2 when larger. None when the rows leave no depth (b <= 0).
struct TRows {
  int64_t m, b;
};
std::optional<TRows> MultiRowLayout(int& indent, int depth, int rows);

// The inset m of the boxes of a single-row chart, which are D - 2m deep: MultiRowIndent, kept
// between 0 and D div 2 so that a box lies within the frame's depth, neither in front of the
// floor nor behind the back plane, and is never of negative depth.
int64_t SingleRowIndent(int indent, int depth);

// The solids of one sign (values above 0, or below) through the scale break: the shifted
// value a box is drawn to and the band cut into it.
class TBreakBoxes {
 public:
  TBreakBoxes(const TVRXChartScaleBreak& brk, bool negative);
  // The value a box is drawn to: beyond an applying band's far limit it moves toward 0 by
  // the band's width. Also places the band (bLow, bHigh) where the break applies to this sign.
  double Shifted(double v);
  // Whether a (shifted) value of this sign draws.
  bool Drawn(double v) const { return negative_ ? v < 0 : v > 0; }
  // The solid from 0 to v with the canvas's pen and brush: one Box, or where the break cuts
  // it (Style3D not none), the box to the band, the band (not shaded: hollow, or filled and
  // outlined in the break's colour, the pen and brush restored after it) and the box beyond,
  // in the order from v's end for negative values. `face(lo, hi)` is the front face of the
  // box from the value lo to hi (lo < hi).
  void Draw(TCanvas& canvas, double v, int64_t depth, bool shaded,
            const std::function<TRect(double lo, double hi)>& face) const;

 private:
  const TVRXChartScaleBreak& brk_;
  bool negative_;
  bool sideOn_ = false;
  double limitLow_ = 0;   // PositiveLowLimit / NegativeLowLimit
  double limitHigh_ = 0;  // PositiveHighLimit / NegativeHighLimit
  double bLow_ = 0, bHigh_ = 0;
};

// One segment of a stacked pile as the front layer draws it: the rectangle handed to the
// canvas (its right and bottom edges outside), whether its top-left, bottom-right and
// top-right corner pixels are set in the edge colour, and its label's value and anchor.
struct TStackSegment {
  int row;
  double value;
  int64_t l, t, r, b;
  bool corners;
  int64_t labelX, labelY;
};

// How the layers of a pile are coloured: fill = the series' fill; shade = fill less 100 per
// channel when `shaded`, else fill; edge = the series' line colour, or with `noEdge` the shade
// (`noEdgeEdgeIsShade`) or fill less 100. Inner layers are outlined in shade, the back and
// front layers in edge (the front one in fill with `noEdge`); every layer but the front one
// is filled with shade. `labels` none draws no labels.
struct TStackLook {
  bool shaded;
  bool noEdge;
  bool noEdgeEdgeIsShade;
  const TVRXChartLabelSettings* labels;
};

// The piles as layers from depth D back to the front, each layer a copy of every segment
// moved back by d (d right, d up), nearer layers painting over farther ones; labels stand at
// the same place in every layer (drawn with the front one, where they show). Nothing for
// D < 0. Layers that cannot change a pixel of the canvas are skipped.
void DrawStackedLayers(TCanvas& canvas, const TVRXChartData& data, int depth,
                       const std::vector<TStackSegment>& segments, const TStackLook& look);

}  // namespace solid3d

}  // namespace vrx
