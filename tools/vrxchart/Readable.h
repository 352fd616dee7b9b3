#pragma once
// What the program turns on for a chart it makes from a CSV table: the library's defaults keep
// the pictures stored forms and documents have always drawn, while a chart made here from data
// is meant to read well at any size of data (readable scales, formats, thinned labels, legends
// that fit). A form file or a state document keeps its own settings; --set still overrides.
#include <string>

#include "ChartInput.h"
#include "ChartTable.h"

namespace vrx::cli {

// Switches the readability features on for the chart of `doc` (its chart type attached):
// date categories, a legend that wraps, markers and value labels hidden where the categories
// crowd (AutoHideDensity), the value axis's nice scale, with 0 left out where the chart type's
// values do not grow from it (a line chart), and the number format of ReadableNumberFormat
// for the axis and the value labels. Value labels stay on up to 60 points on a picture
// `pictureWidth` = 800 pixels wide, in proportion on other widths.
void MakeReadable(ChartDocument& doc, int pictureWidth = 800);

// The number format that makes the table's values read: SI suffixes ("s": 2.5G) from a
// largest magnitude of a million on, grouped thousands (",": 12,500) from ten thousand,
// otherwise the plain texts ("").
std::string ReadableNumberFormat(const ChartTable& table);

}  // namespace vrx::cli
