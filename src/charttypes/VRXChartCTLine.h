#pragma once
// The line chart: each series is one polyline through its points, in category order.
#include "charttypes/VRXChartRectangular2DCT.h"

namespace vrx {

// The line chart: a polyline per series through its values, with markers and value labels.
class TVRXChartCTLine : public TVRXChartRectangular2DCT {
 public:
  explicit TVRXChartCTLine(TComponent* owner);
  ~TVRXChartCTLine() override;

  // The point charts' record (identifier 0, the 2D area chart's, and the "AreaLine" element),
  // then "ChartTypeClass" with this class's name beside the identifier, so that the chart
  // area's load makes a line chart again; readers that know no such element make an area chart.
  void SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) override;

  // The row's line as pen, one polyline through all points; the plot edges are not read.
  void DrawChartElements(TCanvas& canvas, TVRXChartData* data, int row, const TVRXChartPoints& points,
                         int left, int right, int top, int bottom) override;
};

}  // namespace vrx
