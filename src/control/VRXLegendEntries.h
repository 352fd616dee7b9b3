#pragma once
// What a legend lists. Normally one entry per row (series) of the data table; a chart type
// that draws something else than the rows (a pie that merges its small slices into one
// "Other" slice) hands the legend the entries of what it draws instead. The data table itself
// is never changed for that.
#include <string>
#include <vector>

namespace vrx {

class TVRXChartBackground;
class TVRXChartData;
class TVRXChartLine;

// One entry of the legend: a name, and the fill and line of its icon.
struct TVRXLegendEntry {
  std::string name;
  // The icon is filled and framed like this; no icon when either is null.
  TVRXChartBackground* fill = nullptr;
  TVRXChartLine* line = nullptr;
  // The data table's row the entry stands for; -1 for one that stands for none ("Other").
  int row = -1;
};
using TVRXLegendEntries = std::vector<TVRXLegendEntry>;

// The entry of row `row`: its name, fill and line.
TVRXLegendEntry RowLegendEntry(const TVRXChartData& data, int row);
// One entry per row, in order (none without a data table).
TVRXLegendEntries RowLegendEntries(const TVRXChartData* data);

}  // namespace vrx
