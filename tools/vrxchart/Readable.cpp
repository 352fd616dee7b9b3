#include "Readable.h"

#include <algorithm>
#include <cmath>

#include "axes/VRXChartAxis.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "framework/streaming/FormStream.h"

namespace vrx::cli {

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

void MakeReadable(ChartDocument& doc) {
  TVRXChart& chart = *doc.chart;
  TVRXChartYAxis& y = *chart.ChartArea()->YAxis();
  // Round steps for the plot's length; the chart type keeps 0 in where its values grow from
  // it, so only a line chart's points may fill the plot (CO2 at 320 .. 420).
  y.SetScaleMode(smNice);
  y.SetIncludeZero(false);
  if (!doc.table) return;
  const std::string format = ReadableNumberFormat(*doc.table);
  y.SetLabelFormat(format);
  // The value labels read as the axis does.
  if (TVRXChartCTAbstract* type = chart.ChartType())
    if (const TPropertyRef labels = FindProperty(*type, "LabelsFormat")) labels.SetText(format, nullptr);
}

}  // namespace vrx::cli
