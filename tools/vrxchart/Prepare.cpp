#include "Prepare.h"

#include "Readable.h"
#include "control/VRXChart.h"
#include "control/VRXChartTitleBox.h"

namespace vrx::cli {

ChartDocument PrepareChart(const std::string& input, const std::string& stateFile, const std::string& typeName,
                           const std::optional<std::string>& title, const std::vector<std::string>& settings,
                           bool needChartType, bool plain, std::optional<int> pictureWidth) {
  ChartDocument doc = LoadChartInput(input);
  if (!stateFile.empty()) ApplyState(doc, stateFile);
  if (!typeName.empty()) {
    SetChartType(doc, typeName);
  } else if (needChartType && !HasChartType(doc)) {
    SetChartType(doc, kDefaultChartType);
  }
  // Only now is the chart type known, wherever it came from; a table's series follow it.
  FitLayoutToChartType(doc);
  // A chart made here from a table reads well; a form's or a state document's look is its own.
  if (doc.table && stateFile.empty() && !plain)
    MakeReadable(doc, pictureWidth.value_or(DefaultPictureSize(doc).width));
  if (title) doc.chart->TitleBox()->SetText(*title);
  for (const std::string& setting : settings) ApplySetting(doc, setting);
  return doc;
}

}  // namespace vrx::cli
