#pragma once
// Flat area charts: each series (data-table row) is a filled area between its values and the
// zero line, drawn one after the other; with AreaStacked the series pile up as bands up to
// the running sum of the values. TVRXChartCTArea2D holds everything the straight and the spline
// form share (properties, frame, stacking, labels, state document); the two chart types differ
// only in the outline of an area.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "charttypes/VRXChartAxisLines.h"
#include "charttypes/VRXChartLabelSettings.h"
#include "charttypes/VRXChartTypes.h"
#include "framework/graphics/Types.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

class TCanvas;
class TVRXChartLine;
class TVRXChartMarker;

// The base of the flat area charts: stacking, transparency, labels and the frame of both outlines.
class TVRXChartCTArea2D : public TVRXChartCTAbstract {
 public:
  // AreaLabels, YLine, XLine (owned by this component's owner, as chart objects are), then
  // ShowAreaLabels true, AreaTransparency 150, LabelsMargin 4, deviations 0, AreaStacked false.
  explicit TVRXChartCTArea2D(TComponent* owner);
  ~TVRXChartCTArea2D() override;

  // Setters store without comparing, mark the chart type changed and repaint the chart.
  // The pens of the Y axis line and ticks and of the X axis line (at the value 0) and ticks,
  // published as YLine and XLine.
  TVRXChartAxisLines& AxisLines() { return axisLines_; }
  const TVRXChartAxisLines& AxisLines() const { return axisLines_; }
  // The value labels, published as LabelsXDeviation, LabelsYDeviation, LabelsMargin (pixels
  // between a value's point and its label marker), ShowAreaLabels (whether every value gets a
  // series-coded marker and a "name: value" label), AreaLabels and, last, AutoHideDensity.
  TVRXChartLabelSettings& LabelSettings() { return labelSettings_; }
  const TVRXChartLabelSettings& LabelSettings() const { return labelSettings_; }
  // Opacity of areas, outlines and labels (0 invisible .. 255 opaque).
  uint8_t AreaTransparency() const { return areaTransparency_; }
  void SetAreaTransparency(uint8_t value);
  // Series piled as bands; the chart area then makes the data table's highest a stacked sum.
  bool AreaStacked() const { return areaStacked_; }
  void SetAreaStacked(bool value);

  bool StacksHighestValue() const override { return areaStacked_; }

  // The owned objects' flags fold into the chart type's own (all three are asked).

  // The rectangular 2D frame (grids, axes, ticks, axis labels) with the areas blended in
  // through the transparency pass at AreaTransparency.
  void Draw(const TVRXChartDrawContext& context) override;

  // The areas of all series from the zero line, each series over the ones before it. Left,
  // Right, Top and Bottom are the plot's edges; showMarkers is not used (area charts draw no
  // series markers; the label markers belong to the labels).
  virtual void DrawAreaLines(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                             const TVRXValueScale& scale, bool showMarkers);
  // The series as bands: series i reaches up to the sum of series i .. R-1, so the first
  // series is the top band and the last the one on the zero line.
  virtual void DrawAreaLinesStacked(TCanvas& canvas, TVRXChartData* data, int left, int right, int top,
                                    int bottom, const TVRXValueScale& scale, bool showMarkers);

  // "ChartType" with the identifier, then the element tag + suffix: AreaLabels, then
  // "AreaTransparency", "ShowAreaLabels", "LabelsYDeviation", "LabelsXDeviation",
  // "LabelsMargin", "AreaStacked" (a boolean variant), "AutoHideDensity". The lines are not
  // stored. The load reads straight into the fields (missing values: 0 / false), reporting no
  // change.
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) override;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) override;

  // X of category j of c on a plot from `left`, `width` pixels wide: the places of the frame's
  // vertical grid lines and X ticks. Saturates at the int range.
  static int CategoryX(int left, int width, int j, int c);

 protected:
  // The identifier and tag the state document records.
  virtual TChartTypeID TypeID() const = 0;
  virtual std::string_view Tag() const = 0;
  // Fills and outlines the area of one series with the canvas's pen and brush: `points` are the
  // C value points (C >= 2), left and right the plot's edges, baseY the row of the value 0.
  virtual void DrawSeriesArea(TCanvas& canvas, std::span<const TPoint> points, int left, int right,
                              int baseY) = 0;
  // The outline DrawSeriesArea follows, for hit testing: the steps between two value points
  // and the tension of a curve through them; 0 steps (the base) for straight lines.
  struct TOutlineCurve {
    int steps = 0;
    double tension = 0;
  };
  virtual TOutlineCurve OutlineCurve() const { return {}; }
  // Copies the settings of another area chart (through the setter for AreaTransparency).
  void AssignArea(const TVRXChartCTArea2D& source);

 private:
  // Areas of all series; `stacked` piles them.
  void DrawAreas(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                 const TVRXValueScale& scale, bool stacked);
  // The marker and the text "name: value" of one value of series `row` at its point.
  void DrawAreaLabel(TCanvas& canvas, TVRXChartMarker& marker, const std::string& name, int row, double value,
                     TPoint p);

  TVRXChartLabelSettings labelSettings_;
  TVRXChartAxisLines axisLines_;
  uint8_t areaTransparency_ = 150;
  bool areaStacked_ = false;
};

// The flat area chart: each series an area between its values and the zero line.
// Straight segments between the values; the area is the polygon through the value points,
// closed along the zero line. Records itself as ChartAreaLineID ("AreaLine").
class TVRXChartCTAreaLine : public TVRXChartCTArea2D {
 public:
  explicit TVRXChartCTAreaLine(TComponent* owner);
  ~TVRXChartCTAreaLine() override;

  // From another straight area chart: labels, switches, margins and deviations, stacking and
  // the two lines' settings. Any other source fails with the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // These also tell the data table that its extremes are (not) stacked sums.
  void DrawAreaLines(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                     const TVRXValueScale& scale, bool showMarkers) override;
  void DrawAreaLinesStacked(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                            const TVRXValueScale& scale, bool showMarkers) override;

 protected:
  TChartTypeID TypeID() const override { return ChartAreaLineID; }
  std::string_view Tag() const override { return xmltag::kAreaLine; }
  void DrawSeriesArea(TCanvas& canvas, std::span<const TPoint> points, int left, int right,
                      int baseY) override;
};

}  // namespace vrx
