#pragma once
// The line chart: each series is one polyline through its points, in category order.
#include "charttypes/VRXChartRectangular2DCT.h"

namespace vrx {

class TVRXChartCTLine : public TVRXChartRectangular2DCT {
 public:
  explicit TVRXChartCTLine(TComponent* owner);
  ~TVRXChartCTLine() override;

  // The row's line as pen, one polyline through all points; the plot edges are not read.
  void DrawChartElements(TCanvas& canvas, TVRXChartData* data, int row, const TVRXChartPoints& points,
                         int left, int right, int top, int bottom) override;
};

}  // namespace vrx
