#include "Readable.h"

#include "control/VRXChart.h"
#include "control/VRXChartLegend.h"

namespace vrx::cli {

void MakeReadable(ChartDocument& doc) {
  TVRXChart& chart = *doc.chart;
  // A table may have more series than one legend row holds.
  chart.Legend()->SetWrap(true);
}

}  // namespace vrx::cli
