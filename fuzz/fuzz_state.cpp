// Applies arbitrary bytes as an XML state document to a real chart with series, as
// `vrxchart render -s` does, and draws it. Loading either succeeds or throws a vrx::Exception;
// the chart draws either way, a document refused half-way included.
#include <cstdint>
#include <string_view>

#include "ChartInput.h"
#include "ChartTable.h"
#include "FuzzChart.h"
#include "framework/core/Exceptions.h"
#include "framework/xml/XmlNode.h"
#include "persistence/VRXXMLNodeNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vrx;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  cli::ChartDocument doc = cli::BuildChart(cli::ParseCsv(fuzzchart::kTableCsv, "table.csv"));
  try {
    const IVRXXmlNode root = VRXLoadXmlDocumentFromString(text, "fuzz.xml").FindElement(xmltag::kChart);
    if (root.IsNull()) return 0;
    doc.chart->LoadStateFromNode(root);
  } catch (const Exception&) {
  }
  try {
    if (!cli::HasChartType(doc)) cli::SetChartType(doc, "column");
    cli::FitLayoutToChartType(doc);
    fuzzchart::Draw(doc);
  } catch (const Exception&) {
    // refused cleanly (a size beyond the bitmap limit, a chart type not built)
  } catch (const cli::NotBuiltError&) {
  }
  return 0;
}
