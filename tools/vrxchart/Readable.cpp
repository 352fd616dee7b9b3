#include "Readable.h"

#include "control/VRXChart.h"

namespace vrx::cli {

void MakeReadable(ChartDocument& doc) {
  [[maybe_unused]] TVRXChart& chart = *doc.chart;
}

}  // namespace vrx::cli
