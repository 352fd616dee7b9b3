// Reads arbitrary text as a form file holding a chart, as `vrxchart render chart.vfm` does:
// the real chart classes (TVRXChart, its series, the chart types) made by the form reader, the
// first chart drawn. Reading either succeeds or throws a vrx::Exception; what was read draws
// or refuses with one.
#include <cstdint>
#include <string>

#include "ChartInput.h"
#include "FuzzChart.h"
#include "framework/core/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vrx;
  const std::string text(reinterpret_cast<const char*>(data), size);
  cli::ChartDocument doc;
  try {
    doc = cli::LoadFormChart(text, "fuzz.vfm");
  } catch (const Exception&) {
    return 0;
  }
  try {
    cli::FitLayoutToChartType(doc);
    fuzzchart::Draw(doc);
  } catch (const Exception&) {
  }
  return 0;
}
