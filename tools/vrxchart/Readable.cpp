#include "Readable.h"

#include "axes/VRXChartAxis.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartLegend.h"

namespace vrx::cli {

void MakeReadable(ChartDocument& doc) {
  TVRXChart& chart = *doc.chart;
  // Names that are not all dates are labelled as before, so this costs a table of words nothing.
  chart.ChartArea()->XAxis()->SetDateCategories(true);
  // A table may have more series than one legend row holds.
  chart.Legend()->SetWrap(true);
}

}  // namespace vrx::cli
