#pragma once
// Turning the program's inputs into a chart control: a CSV table (one series per column, or
// per row for pies) or a form file (its first chart), an optional look applied on top, a chart
// type by name, and the chart written out as a picture or a state document.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChartTable.h"
#include "Options.h"
#include "charttypes/VRXChartTypes.h"
#include "framework/classes/Component.h"

namespace vrx {
class TVRXChart;
}  // namespace vrx

namespace vrx::cli {

// Something the program cannot do yet (exit status 1).
class NotBuiltError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a table becomes series. The pie and the doughnut draw one slice per series from its
// first value, so for them each row is a series (named by its category, its one value from the
// first column); every other chart type has a series per column.
enum class TableLayout { seriesPerColumn, seriesPerRow };

// A chart and everything it refers to (series, chart type), owned together.
struct ChartDocument {
  std::unique_ptr<TComponent> root;  // owns the chart, its series and a chart type made by name
  TVRXChart* chart = nullptr;        // inside `root` (or `root` itself)
  std::string source;                // the input file, for messages ("" for a chart made here)
  // The table the series were made from, and how (no table for a form file's chart, whose
  // series are its own).
  std::shared_ptr<const ChartTable> table;
  TableLayout layout = TableLayout::seriesPerColumn;
};

// The layout the named chart type wants.
TableLayout LayoutFor(const std::string& typeName);
// The layout the chart type wants (a chart without one: a series per column).
TableLayout LayoutFor(const TVRXChartCTAbstract* type);

// A chart showing the table: by default one series per column (its "X Values" the column's
// cells, empty cells empty; its "X Labels" the categories), each named after its column as
// written (the chart decides how blank names show), coloured from a fixed palette, on a white
// background, with an automatic Y scale.
ChartDocument BuildChart(ChartTable table, TableLayout layout = TableLayout::seriesPerColumn);
// Lays the table out again when the chart's type now wants the other layout (a state document
// or a form may have made it a pie): the series are made anew, the look stays. Nothing for a
// form file's chart.
void FitLayoutToChartType(ChartDocument& doc);
// The first chart of a form file; EReadError "<file>: ..." when it holds none or is malformed.
ChartDocument LoadFormChart(const std::string& text, const std::string& fileName);
// A CSV file (by its extension, or by content that is not form text; the chart is titled
// after the file's name without folder and extension, its series a column each) or a form file.
ChartDocument LoadChartInput(const std::string& fileName);

// Applies a look to the chart: an XML state document ("Chart" root), or a form file, of whose
// first chart what a state document holds is taken (not its series). EReadError naming the
// file for a document that is not a chart's or holds none of its parts, which would otherwise
// apply nothing but empty states; nothing is changed then.
void ApplyState(ChartDocument& doc, const std::string& fileName);
// Makes a chart type of that name (see ChartTypeNames) and attaches it to the chart.
// NotBuiltError when that chart type is not part of this build.
void SetChartType(ChartDocument& doc, const std::string& typeName);
// "PATH=VALUE": sets a published property of the chart by its path ("TitleBox.Alignment=taLeft",
// "Legend.Font.Size=12"), or of its chart type with the prefix "ChartType." ("ChartType.
// ColumnsStacked=True"); values as in form text. UsageError for an unknown path or a value the
// property cannot take.
void ApplySetting(ChartDocument& doc, const std::string& setting);
// Every settable path of the chart and of its chart type with its value, one "PATH = VALUE"
// per line.
std::string DescribeProperties(ChartDocument& doc);
// True when the chart has a chart type attached.
bool HasChartType(const ChartDocument& doc);

// For a pie or a doughnut, what its values leave out of the drawing: EInvalidOperation
// "<source>: no positive values to draw" when no value is above 0 (the plot would be empty);
// otherwise a warning naming the negative values left out ("" when there are none). Other
// chart types: "".
std::string CheckSliceValues(const ChartDocument& doc);

// The size of the chart where a form placed it (both sides 1 to 16384), else 800 x 600.
PictureSize DefaultPictureSize(const ChartDocument& doc);

// Draws the part at the size (the legend has its own size) and writes it in the format to
// `fileName` (written directly: callers go through WriteFileAtomically).
void WritePicture(ChartDocument& doc, ChartPart part, PictureFormat format, PictureSize size,
                  const std::string& fileName);
// The chart's state document.
void WriteState(ChartDocument& doc, const std::string& fileName);

}  // namespace vrx::cli
