#include "Readable.h"

#include "control/VRXChart.h"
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
  // Every chart type but the round ones publishes the density switch.
  if (TVRXChartCTAbstract* type = chart.ChartType())
    if (const TPropertyRef density = FindProperty(*type, "AutoHideDensity"))
      density.SetText(kAutoHideDensity);
}

}  // namespace vrx::cli
