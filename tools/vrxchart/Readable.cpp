#include "Readable.h"

#include "axes/VRXChartAxis.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartLegend.h"
#include "framework/streaming/FormStream.h"

namespace vrx::cli {

namespace {

// Markers and value labels only where the categories stand at least 16 pixels apart: closer,
// markers run into each other and the labels into one band (741 days on 800 pixels draw a
// black rectangle of them).
constexpr const char* kAutoHideDensity = "0.0625";

}  // namespace

void MakeReadable(ChartDocument& doc) {
  TVRXChart& chart = *doc.chart;
  // Names that are not all dates are labelled as before, so this costs a table of words nothing.
  chart.ChartArea()->XAxis()->SetDateCategories(true);
  // A table may have more series than one legend row holds.
  chart.Legend()->SetWrap(true);
  // Every chart type but the round ones publishes the density switch.
  if (TVRXChartCTAbstract* type = chart.ChartType())
    if (const TPropertyRef density = FindProperty(*type, "AutoHideDensity"))
      density.SetText(kAutoHideDensity);
}

}  // namespace vrx::cli
