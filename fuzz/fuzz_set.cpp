// Arbitrary bytes as lines of PATH=VALUE, each applied with vrxchart's --set to a real chart
// (made from a table as vrxchart makes one, readable), which is then drawn. A first line
// "#NAME" picks the chart type by name (column otherwise). A setting is taken or refused with
// a UsageError; the chart draws or refuses with a vrx::Exception.
#include <cstdint>
#include <string>
#include <string_view>

#include "ChartInput.h"
#include "ChartTable.h"
#include "FuzzChart.h"
#include "Options.h"
#include "Readable.h"
#include "framework/core/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vrx;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string type = "column";
  if (text.substr(0, 1) == "#") {
    const size_t end = text.find('\n');
    const std::string_view name = text.substr(1, end == std::string_view::npos ? text.size() - 1 : end - 1);
    try {
      type = cli::ParseChartTypeName(name);
    } catch (const cli::UsageError&) {
      return 0;
    }
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  cli::ChartDocument doc = cli::BuildChart(cli::ParseCsv(fuzzchart::kTableCsv, "table.csv"), cli::LayoutFor(type));
  try {
    cli::SetChartType(doc, type);
  } catch (const cli::NotBuiltError&) {
    return 0;
  }
  cli::MakeReadable(doc);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    try {
      cli::ApplySetting(doc, line);
    } catch (const cli::UsageError&) {
    } catch (const Exception&) {
    }
  }
  try {
    fuzzchart::Draw(doc);
  } catch (const Exception&) {
  }
  return 0;
}
