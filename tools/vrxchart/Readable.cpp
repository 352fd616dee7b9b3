#include "Readable.h"

#include "axes/VRXChartAxis.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"

namespace vrx::cli {

void MakeReadable(ChartDocument& doc) {
  TVRXChart& chart = *doc.chart;
  // Category labels that would run into each other are thinned, and turned where that keeps
  // more of them.
  TVRXChartXAxis& xAxis = *chart.ChartArea()->XAxis();
  xAxis.SetLabelThinning(true);
  xAxis.SetLabelAngle(laAuto);
}

}  // namespace vrx::cli
