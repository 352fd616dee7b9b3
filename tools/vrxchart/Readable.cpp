#include "Readable.h"

#include "axes/VRXChartAxis.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"

namespace vrx::cli {

void MakeReadable(ChartDocument& doc) {
  TVRXChart& chart = *doc.chart;
  // Names that are not all dates are labelled as before, so this costs a table of words nothing.
  chart.ChartArea()->XAxis()->SetDateCategories(true);
}

}  // namespace vrx::cli
