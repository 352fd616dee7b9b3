#include "Readable.h"

#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartCTCircular.h"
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
  // Names that are not all dates are labelled as before, so this costs a table of words nothing.
  chart.ChartArea()->XAxis()->SetDateCategories(true);
  // A table may have more series than one legend row holds.
  chart.Legend()->SetWrap(true);
  // Every chart type but the round ones publishes the density switch.
  if (TVRXChartCTAbstract* type = chart.ChartType())
    if (const TPropertyRef density = FindProperty(*type, "AutoHideDensity"))
      density.SetText(kAutoHideDensity);
  if (auto* pie = dynamic_cast<TVRXChartCTCircular*>(chart.ChartType())) MakePieReadable(*pie);
}

}  // namespace vrx::cli
