#pragma once
// A chart read and dressed as vrxchart's arguments say, for every program that opens charts as
// `vrxchart render` does (the viewer too).
#include <optional>
#include <string>
#include <vector>

#include "ChartInput.h"

namespace vrx::cli {

// The chart type a chart gets when neither its input nor the arguments name one.
inline constexpr const char* kDefaultChartType = "column";

// Reads `input`, applies the state document (if any), then the chart type `typeName` (a name
// ParseChartTypeName gave; empty: the input's, or kDefaultChartType where `needChartType`),
// makes a chart from a table read well (MakeReadable, unless `plain` or a state document gives
// the look) for a picture `pictureWidth` wide (else the input's own size), sets the title and
// applies the --set `settings` in order.
ChartDocument PrepareChart(const std::string& input, const std::string& stateFile, const std::string& typeName,
                           const std::optional<std::string>& title, const std::vector<std::string>& settings,
                           bool needChartType, bool plain, std::optional<int> pictureWidth = std::nullopt);

}  // namespace vrx::cli
