#pragma once
// The base of the flat point charts: one point per category and series inside a rectangular
// plot with a vertical value axis. Draw lays out and draws the frame (grids, Y axis with
// ticks and labels, X axis at the value 0 with ticks and category labels) and, in between,
// the data: per series the points, the concrete chart's elements through them, then markers
// and value labels at the points, all blended in through the transparency pass.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charttypes/VRXChartAxisLines.h"
#include "charttypes/VRXChartLabelSettings.h"
#include "charttypes/VRXChartTypes.h"
#include "framework/graphics/Types.h"

namespace vrx {

class TCanvas;
class TVRXChartLine;
class TVRXValueScale;

// One point per category.
using TVRXChartPoints = std::vector<TPoint>;

// The base of the flat point charts (the line chart): points per series in a rectangular plot.
class TVRXChartRectangular2DCT : public TVRXChartCTAbstract {
 public:
  // Labels, YLine, XLine (with this component's owner as theirs), then ShowLabels true,
  // ElementsTransparency 150, LabelsMargin 4, deviations 0.
  explicit TVRXChartRectangular2DCT(TComponent* owner);
  ~TVRXChartRectangular2DCT() override;

  // Scalar setters store without comparing, mark the chart type changed and repaint.
  // The pens of the Y axis line and ticks and of the X axis line (at the value 0) and ticks,
  // published as YLine and XLine.
  TVRXChartAxisLines& AxisLines() { return axisLines_; }
  const TVRXChartAxisLines& AxisLines() const { return axisLines_; }
  // The value labels, published as LabelsXDeviation, LabelsYDeviation, LabelsMargin (pixels
  // between a marker and its label), ShowLabels, Labels and, last, AutoHideDensity.
  TVRXChartLabelSettings& LabelSettings() { return labelSettings_; }
  const TVRXChartLabelSettings& LabelSettings() const { return labelSettings_; }
  // Opacity of elements, markers and value labels (0 invisible .. 255 opaque).
  uint8_t ElementsTransparency() const { return elementsTransparency_; }
  void SetElementsTransparency(uint8_t value);

  // The chart area of the last Draw (none before the first); markers follow its ShowMarkers.
  // Outside a Draw it is read only while it is still the attached chart area, so a chart
  // area destroyed since is never touched.
  TVRXChartArea* DrawingArea() const { return drawingArea_; }

  // The points stand at their values, nothing grows from 0: a nice scale may leave 0 out.
  TVRXValueAxisUse ValueAxisUse() const override;

  // The owned objects' flags fold into the chart type's own (all three are asked).

  // From another rectangular point chart: labels, ShowLabels, ElementsTransparency (through
  // its setter), deviations, margin and the two lines' settings. Any other source fails with
  // the framework's assignment error.
  void Assign(const TPersistent* source) override;

  // The frame and the data, mapped through the context's value scale.
  void Draw(const TVRXChartDrawContext& context) override;

  // All series in order: points, elements, then markers and labels (so a series' markers are
  // drawn before the next series' elements; neither where the categories stand denser on the
  // plot's width than AutoHideDensity). showMarkers is not read: markers follow the
  // drawing area's ShowMarkers.
  virtual void DrawChart(TCanvas& canvas, TVRXChartData* data, int left, int right, int top, int bottom,
                         const TVRXValueScale& scale, bool showMarkers);
  // The C points of one series: X = left + i * dx with dx = Round(W / (C - 1)), W = right -
  // left (one category: all at left), Y = bottom - the scale's offset of the value along
  // bottom - top. Where the rounded step would carry the last point more than half a slot from its
  // tick, (C - 1) |dx - W / (C - 1)| > W / (2 (C - 1)) (many categories on few pixels: dx
  // collapses to 0, or 1 on a plot narrower than C), each point stands on its tick instead,
  // left + Trunc(i * W / (C - 1)) as the frame places the ticks. Tells the data table its
  // extremes are no stacked sums. A row out of range gives C points at (0, 0).
  virtual TVRXChartPoints GenerateBasicElementsPoints(TVRXChartData* data, int row, int left, int right,
                                                      int top, int bottom, const TVRXValueScale& scale);
  // The row's marker (with the drawing area's ShowMarkers) and value labels "name: value".
  virtual void DrawChartMarkers(TCanvas& canvas, TVRXChartData* data, int row, const TVRXChartPoints& points);
  // The elements of one series; the base has none and throws EAbstractError.
  virtual void DrawChartElements(TCanvas& canvas, TVRXChartData* data, int row, const TVRXChartPoints& points,
                                 int left, int right, int top, int bottom);

  // "ChartType" 0 (ChartAreaLineID: the point charts record the 2D area chart's identifier),
  // then "AreaLine" + suffix with Labels, "ElementsTransparency", "ShowLabels",
  // "LabelsYDeviation", "LabelsXDeviation", "LabelsMargin", "AutoHideDensity". The lines are
  // not stored. The load reads straight into the fields, reporting no change.
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) override;
  void LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) override;

 private:
  TVRXChartLabelSettings labelSettings_;
  TVRXChartAxisLines axisLines_;
  uint8_t elementsTransparency_ = 150;
  TVRXChartArea* drawingArea_ = nullptr;
  bool inDraw_ = false;  // inside Draw, where drawingArea_ was just handed in
  // The points of the first rendering of a Draw, for the second.
  // How near a point of series `row` a hit test finds it, in pixels.
  int HitRadius(TVRXChartData& data, int row) const;
  struct TPointsCache {
    int left = 0, right = 0, top = 0, bottom = 0;
    std::vector<TVRXChartPoints> rows;
  };
  TPointsCache pointsCache_;
  // One series' values while its points are computed (kept to spare an allocation per row).
  std::vector<double> valuesScratch_;
};

}  // namespace vrx
