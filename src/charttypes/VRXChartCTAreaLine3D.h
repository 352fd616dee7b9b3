#pragma once
// The area charts with depth. The categories are points spread evenly from the left to the
// right edge of the plot; each series is an area from its value line down to the value 0.
// Unstacked, every series stands in a row of its own, the first at the back; stacked, the
// series are piled in one slab. Both forms draw inside the 3D frame of the column 3D chart
// and blend the areas into the plot semi-transparently.
//
// TVRXChartCTArea3D holds what the straight and the spline form share (properties, frame,
// labels, stacking, state document); the two forms differ in how one series gets depth.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charttypes/VRXChartLabelSettings.h"
#include "charttypes/VRXChartPlanes3D.h"
#include "charttypes/VRXChartTypes.h"
#include "framework/graphics/Color.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

class TCanvas;
class TVRXChartBackground;
class TVRXChartLine;
class TVRXChartMarker;

// The base of the 3D area charts: planes, depth, stacking, shading and labels of both outlines.
class TVRXChartCTArea3D : public TVRXChartCTAbstract {
 public:
  // The owned objects (with this component's owner as theirs), in the order AreaLabels,
  // LeftZGrid, LeftPlaneLine, BackPlaneLine, BottomPlaneLine, LeftPlaneFill, BottomPlaneFill,
  // BackPlaneFill; ChartDepth 100; Indent3D `indent3D`, Shaded, NoEdge through their setters.
  TVRXChartCTArea3D(TComponent* owner, int indent3D);
  ~TVRXChartCTArea3D() override;

  // Setters store without comparing, mark the chart type changed and repaint its chart;
  // object-valued ones copy into the held object.
  // The value labels, published as LabelsXDeviation, LabelsYDeviation, LabelsMargin (pixels
  // between a point and its marker and label), ShowAreaLabels (a marker and a label at every
  // point), AreaLabels and, last, AutoHideDensity.
  TVRXChartLabelSettings& LabelSettings() { return labelSettings_; }
  const TVRXChartLabelSettings& LabelSettings() const { return labelSettings_; }
  // Opacity of the areas (0 invisible .. 255 opaque).
  uint8_t AreaTransparency() const { return areaTransparency_; }
  void SetAreaTransparency(uint8_t value);
  // The depth and the planes of the 3D frame, published as ChartDepth, BottomPlaneLine,
  // BackPlaneLine, BottomPlaneFill, LeftPlaneLine, LeftPlaneFill and BackPlaneFill.
  TVRXChartPlanes3D& Planes() { return planes_; }
  const TVRXChartPlanes3D& Planes() const { return planes_; }
  // Depth lines on the left plane at the Y steps.
  TVRXChartLine* LeftZGrid() const { return leftZGrid_.get(); }
  void SetLeftZGrid(const TVRXChartLine* value);
  // Spacing of the rows in depth (and, stacked, how far the slab starts behind the floor's
  // front edge).
  int Indent3D() const { return indent3D_; }
  void SetIndent3D(int value);
  // Sides of the areas darker than their front.
  bool Shaded() const { return shaded_; }
  void SetShaded(bool value);
  // Areas without outline.
  bool NoEdge() const { return noEdge_; }
  void SetNoEdge(bool value);
  // Series piled in one slab.
  bool Stacked() const { return stacked_; }
  void SetStacked(bool value);

  // From another chart of the same form: labels, switches, deviations, margin, depth, Shaded,
  // the plane lines and fills, the depth grid, NoEdge and the transparency (through its
  // setter); not Indent3D or Stacked. Anything else fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // Stacked areas make the data table's highest a stacked sum.
  bool StacksHighestValue() const override { return stacked_; }
  // The depth comes off the value axis's length.
  TVRXValueAxisUse ValueAxisUse() const override;

  // The 3D frame, the floor at the value 0, the areas in front of it, the floor's front strip
  // painted again over them (it hides what lies below 0), the X ticks and labels.
  void Draw(const TVRXChartDrawContext& context) override;

  // The area routines, each onto one canvas; left .. bottom are the plot's front edges
  // (X0, X1, Y0, Y1). `showMarkers` is not used. One row per series:
  virtual void DrawAreaLines(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                             const TVRXValueScale& scale, bool showMarkers) = 0;
  // The series piled in a slab of Round(D / 3) + 1 layers, Indent3D (at most D / 2) behind the
  // floor's front edge; the first series ends up as the top band.
  void DrawAreaLinesStacked(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                            const TVRXValueScale& scale, bool showMarkers);
  // The plane outlines in this chart's pens: the left and back ones as the column 3D chart
  // draws them, the floor's three-segment paths moved by a pixel (see FloorOutlineShift).
  void DrawPlaneLines(TCanvas& canvas, bool leftHalf, const std::array<TPoint, 4>& leftPlane,
                      const std::array<TPoint, 4>& bottomPlane, const TRect& backRect, bool back, bool bottom,
                      bool left);

  // "ChartType" with TypeID(), then the element Tag() + suffix: AreaLabels, LeftPlaneLine,
  // BottomPlaneLine, BottomPlaneFill, LeftPlaneFill, LeftZGrid, BackPlaneFill (each with its
  // property name as suffix, the label with none), then "AreaTransparency", "ShowAreaLabels",
  // "LabelsYDeviation", "LabelsXDeviation", "LabelsMargin", "ChartDepth", "Indent3D",
  // "Shaded", "NoLine" (NoEdge), "Stacked", "AutoHideDensity". BackPlaneLine is not stored.
  // The load reads straight into the fields.
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) override;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) override;

 protected:
  virtual TChartTypeID TypeID() const = 0;
  virtual std::string_view Tag() const = 0;
  // The form's differences in the frame: whether the left plane is drawn before the
  // back-plane grid, and the X / Y shift of each of the four floor outline points.
  virtual bool LeftPlaneBeforeGrid() const = 0;
  virtual std::array<TPoint, 4> FloorOutlineShift() const = 0;
  // Step 7 / 9 of the floor's front strip: called before the areas (the straight form keeps
  // the strip's pixels) and after them (it is restored or painted again).
  virtual void BeforeAreas(TBitmap& plot, int x0, int x1, int zeroY, int rows) = 0;
  virtual void AfterAreas(TBitmap& plot, int x0, int x1, int zeroY, int rows) = 0;
  // One series' shape of one layer of the stacked slab: `top` are the points of the pile's
  // top, left / right the layer's X of the plot edges, `baseY` its zero line, `lastY` the
  // pile's top at the last category; `edgeMarks` (not NoEdge) adds the corner pixels in `edge`.
  virtual void DrawStackedShape(TCanvas& canvas, std::span<const TPoint> top, int64_t left, int64_t right,
                                int64_t baseY, int64_t lastY, TColor edge, bool edgeMarks) = 0;

  // The gap between unstacked rows, the rule of both forms: Indent3D, or where the form's R
  // rows with that gap have no room (`room`, what they leave of the depth, below 0) half of
  // each row's share, (D div R) div 2, so that no row is less than 0 deep.
  static int64_t RowGap(int depth, int rows, int indent, int64_t room);
  // The X of category k of c over the plot width w from `left` (the last one on the right edge).
  static int64_t CategoryX(int left, int w, int k, int c);
  // What an area routine reads once per call: the X of every category (the first on the
  // plot's left edge, the last on its right), every cell (an empty one as 0) and the value
  // scale along the plot's height.
  struct TAreaRows {
    int height = 0;
    int width = 0;  // the front plane's, along which the categories stand
    int cols = 0, rows = 0;
    TVRXValueScale along;
    std::vector<int64_t> xs;
    std::vector<double> cells;
    double Cell(int row, int k) const { return cells[static_cast<size_t>(row) * cols + k]; }
    // pos(v): pixels of v above the plot's bottom.
    int64_t Pos(double v) const { return along.Pos(v); }
  };
  // The rows of the table on the plot (left .. bottom); false when there is nothing to draw
  // (no table, fewer than two categories, no series).
  static bool ReadRows(TVRXChartData* data, int left, int right, int top, int bottom, const TVRXValueScale& scale,
                       TAreaRows* rows);
  // The colours of series `row`, with the canvas's pen set from its line: its fill's solid
  // colour; the shade (each channel less 100) if Shaded, else the fill; the edge (the line's
  // colour, the shade if NoEdge).
  struct TRowColours {
    TColor fill, shade, edge;
  };
  TRowColours SetupRow(TCanvas& canvas, const TVRXChartData& data, int row) const;
  // The labels of series `row` at its points on the front of its shape (`points`, one per
  // category), each showing the plotted value.
  void DrawRowLabels(TCanvas& canvas, TVRXChartMarker& marker, const TVRXChartData& data,
                     const TAreaRows& rows, int row, std::span<const TPoint> points);
  // The layers d = hi .. lo (hi >= lo) of a shape spanning xMin .. xMax at d = 0 that can
  // meet the canvas when moved right by d; false when none can.
  static bool VisibleLayers(const TCanvas& canvas, int64_t xMin, int64_t xMax, int64_t depth, int64_t* lo,
                            int64_t* hi);
  // One series' shape of one layer as DrawStackedShape draws it, with its pen's width and
  // colours (pen, brush, the corner marks').
  struct TLayerShape {
    std::vector<TPoint> top;
    int64_t left = 0, right = 0, baseY = 0, lastY = 0;
    TColor pen = 0, brush = 0, edge = 0;
    int penWidth = 1;
  };
  using TLayerFn = std::function<void(int64_t d, std::vector<TLayerShape>& shapes)>;
  // Draws the layers d = hi .. lo (hi >= lo), back to front: `layer` gives the shapes of layer
  // d (each layer's those of layer hi moved right by hi - d and up as far), `plain` draws a
  // layer as the caller does. Layers whose shapes paint the pixels of an earlier layer moved
  // alike are copied from one drawing of it (in a map of which shape's pen, brush or mark made
  // each pixel); the rest are drawn plainly. Few layers are drawn plainly unless `alone` (a
  // drawing kept from an earlier call may serve them). A copy writes only what the layer in
  // front of it leaves uncovered, from the drawing's rows coloured once.
  void DrawLayerCopies(TCanvas& canvas, int64_t hi, int64_t lo, const TLayerFn& layer,
                       const std::function<void(int64_t d)>& plain, bool edgeMarks, bool alone = false);
  // Whether the form's layers may be copied (its shapes' pixels follow its points exactly but
  // for the roundings below).
  virtual bool CopiesLayers() const { return false; }
  // The coordinates (x, y alternately) the form rounds to draw `shape`, unrounded, and the
  // rounded `index`th of them for the shape's points moved by (dx, dy).
  virtual void ShapeRoundings(const TLayerShape& /*shape*/, std::vector<double>& /*raw*/) const {}
  virtual int64_t ShapeRounded(const TLayerShape& /*shape*/, size_t /*index*/, int64_t /*dx*/,
                               int64_t /*dy*/) const {
    return 0;
  }

  // A plane's brush: clear for an unfilled background, else its solid colour.
  static void PlaneBrush(TCanvas& canvas, const TVRXChartBackground& fill);
  static TPoint Pt(int64_t x, int64_t y);


  // Declared in the order of creation.
  TVRXChartLabelSettings labelSettings_;
  std::unique_ptr<TVRXChartLine> leftZGrid_;
  TVRXChartPlanes3D planes_;
  uint8_t areaTransparency_ = 200;
  int indent3D_ = 5;
  bool shaded_ = true;
  bool noEdge_ = false;
  bool stacked_ = false;
  // The layer drawings of the last shapes DrawLayerCopies met (the two passes of one picture
  // draw the same): a function of the shapes alone, so never stale.
  struct TLayerDrawings;
  std::vector<std::shared_ptr<TLayerDrawings>> layerDrawings_;
};

// The 3D spline area copies the layers it can from one drawing of a layer (the same pixels as
// drawing each). Off, every layer is drawn: the reference the tests compare the copies against.
void SetArea3DLayerCopies(bool on);

// The 3D area chart: each series an area with depth, in rows or stacked.
// Straight segments between the values; each row an extruded polygon. Records itself as
// ChartAreaLine3DID ("AreaLine3D"); Indent3D starts at 5.
class TVRXChartCTAreaLine3D : public TVRXChartCTArea3D {
 public:
  explicit TVRXChartCTAreaLine3D(TComponent* owner);
  ~TVRXChartCTAreaLine3D() override;

  // Row depth b = (D div R) - 2 * i (used even when 0), rows i apart, the back row i in front
  // of the back plane, i being RowIndent.
  void DrawAreaLines(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                     const TVRXValueScale& scale, bool showMarkers) override;

  // The floor's front strip height: Indent3D stacked, else D - R * ((D div R) - Indent3D);
  // 0 without series.
  static int64_t StripHeight(int depth, int rows, int indent, bool stacked);
  // The indent between unstacked rows: RowGap, where R rows of D div R pixels each have no
  // room for it on both sides (rows of a negative thickness would stand behind the back
  // plane, the last one far in front of the floor's edge: 17 series).
  static int64_t RowIndent(int depth, int rows, int indent);

 protected:
  TChartTypeID TypeID() const override { return ChartAreaLine3DID; }
  std::string_view Tag() const override { return xmltag::kAreaLine3D; }
  bool LeftPlaneBeforeGrid() const override { return false; }
  std::array<TPoint, 4> FloorOutlineShift() const override {
    return {{{0, -1}, {-1, -1}, {-1, -1}, {-1, -1}}};
  }
  void BeforeAreas(TBitmap& plot, int x0, int x1, int zeroY, int rows) override;
  void AfterAreas(TBitmap& plot, int x0, int x1, int zeroY, int rows) override;
  void DrawStackedShape(TCanvas& canvas, std::span<const TPoint> top, int64_t left, int64_t right,
                        int64_t baseY, int64_t lastY, TColor edge, bool edgeMarks) override;

 private:
  // The strip's pixels as they were before the areas, and where they came from.
  std::unique_ptr<TBitmap> strip_;
  TRect stripRect_{};
};

}  // namespace vrx
