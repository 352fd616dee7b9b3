#pragma once
// What the program turns on for a chart it makes from a CSV table: the library's defaults keep
// the pictures stored forms and documents have always drawn, while a chart made here from data
// is meant to read well at any size of data (readable scales, formats, thinned labels, legends
// that fit). A form file or a state document keeps its own settings; --set still overrides.
#include "ChartInput.h"

namespace vrx::cli {

// Switches the readability features on for the chart of `doc` (its chart type attached).
void MakeReadable(ChartDocument& doc);

}  // namespace vrx::cli
