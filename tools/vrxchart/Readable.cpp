#include "Readable.h"

#include "charttypes/VRXChartCTCircular.h"
#include "control/VRXChart.h"

namespace vrx::cli {

namespace {

// Slices below this share (per cent) become one "Other" slice.
constexpr double kOtherShare = 2;

// A pie or a doughnut says what each slice is and how much of the whole, merges the slices
// too thin to read, and places its labels so that none overlaps another or leaves the picture.
void MakePieReadable(TVRXChartCTCircular& pie) {
  pie.SetLabelContent(plcNameShare);
  pie.SetLabelLayout(pllAvoidOverlaps);
  pie.SetOtherShare(kOtherShare);
}

}  // namespace

void MakeReadable(ChartDocument& doc) {
  TVRXChart& chart = *doc.chart;
  if (auto* pie = dynamic_cast<TVRXChartCTCircular*>(chart.ChartType())) MakePieReadable(*pie);
}

}  // namespace vrx::cli
