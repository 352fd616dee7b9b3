#include "Readable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// Columns and bars keep at least this share (per cent) of their slot, so that many categories
// draw bars rather than hairlines.
constexpr const char* kColumnShare = "70";

// A value label on every point only while there are few points: beyond this many (series
// times categories) on a picture 800 pixels wide, in proportion on others, the labels of
// neighbouring series cover each other and the lines.
constexpr int kMostValueLabels = 60;
constexpr int kValueLabelsWidth = 800;
// Markers only for this many series at most: more run into one another at every category.
constexpr int kMostMarkedSeries = 6;

// A 3D chart's depth takes at most this share (per cent) of the plot's shorter side: the
// default 100 pixels leave a 400 x 300 picture no value axis to speak of.
constexpr const char* kDepthShare = "10";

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

std::string ReadableNumberFormat(const ChartTable& table) {
  double largest = 0;
  for (int r = 0; r < table.RowCount(); ++r)
    for (int s = 0; s < table.SeriesCount(); ++s)
      if (table.HasValue(r, s) && std::isfinite(table.Value(r, s)))
        largest = std::max(largest, std::fabs(table.Value(r, s)));
  // From a million on the digits no longer read at a glance (310000000); below, grouped
  // thousands do (12,500); small numbers keep their plain texts.
  if (largest >= 1e6) return "s";
  if (largest >= 1e4) return ",";
  return "";
}

void MakeReadable(ChartDocument& doc, int pictureWidth) {
  TVRXChart& chart = *doc.chart;
  TVRXChartCTAbstract* type = chart.ChartType();
  TVRXChartXAxis& xAxis = *chart.ChartArea()->XAxis();
  // Names that are not all dates are labelled as before, so this costs a table of words nothing.
  xAxis.SetDateCategories(true);
  // Category labels that would run into each other are thinned, and turned where that keeps
  // more of them.
  xAxis.SetLabelThinning(true);
  xAxis.SetLabelAngle(laAuto);
  // A table may have more series than one legend row holds.
  chart.Legend()->SetWrap(true);
  // Every chart type but the round ones publishes the density switch.
  if (type != nullptr)
    if (const TPropertyRef density = FindProperty(*type, "AutoHideDensity"))
      density.SetText(kAutoHideDensity);
  if (type != nullptr)
    if (const TPropertyRef share = FindProperty(*type, "ColumnAutoSizeShare")) share.SetText(kColumnShare);
  // A value label that would cover its neighbour's is left out (clustered columns in the
  // billions: 1.33G over 1.25G).
  if (type != nullptr)
    if (const TPropertyRef avoid = FindProperty(*type, "LabelsAvoidOverlaps")) avoid.SetText("True");
  if (type != nullptr)
    if (const TPropertyRef depth = FindProperty(*type, "DepthShare")) depth.SetText(kDepthShare);
  if (auto* pie = dynamic_cast<TVRXChartCTCircular*>(type)) MakePieReadable(*pie);

  TVRXChartYAxis& y = *chart.ChartArea()->YAxis();
  // Round steps for the plot's length; the chart type keeps 0 in where its values grow from
  // it, so only a line chart's points may fill the plot (CO2 at 320 .. 420).
  y.SetScaleMode(smNice);
  y.SetIncludeZero(false);
  if (!doc.table) return;
  const std::string format = ReadableNumberFormat(*doc.table);
  y.SetLabelFormat(format);
  // The value labels read as the axis does.
  if (type != nullptr)
    if (const TPropertyRef labels = FindProperty(*type, "LabelsFormat")) labels.SetText(format);
  // Pies and doughnuts lay their own labels out; the other types label every point.
  if (type == nullptr || dynamic_cast<TVRXChartCTCircular*>(type) != nullptr) return;
  const ChartTable& table = *doc.table;
  const int64_t mostLabels = std::max<int64_t>(1, int64_t{kMostValueLabels} * std::max(pictureWidth, 1) / kValueLabelsWidth);
  if (int64_t{table.SeriesCount()} * table.RowCount() > mostLabels)
    for (const char* name : {"ShowLabels", "ShowAreaLabels", "ShowColumnsLabels"})
      if (const TPropertyRef show = FindProperty(*type, name)) show.SetText("False");
  // Columns and bars mark their values with their tops: a marker there only hides the top.
  const bool columns = static_cast<bool>(FindProperty(*type, "ColumnAutoSizeShare"));
  if (columns || table.SeriesCount() > kMostMarkedSeries) chart.ChartArea()->SetShowMarkers(false);
}

}  // namespace vrx::cli
