// Reading a number list of a state document (a gradient's colours, a pie's explode
// distances): one element per entry, so the time should grow with the entries, not with
// their square.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "framework/xml/XmlNode.h"
#include "persistence/VRXXMLNodeNames.h"

namespace {

void BM_ReadIntList(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<int32_t> written(n);
  for (size_t k = 0; k < n; ++k) written[k] = static_cast<int32_t>(k * 2654435761u);
  const vrx::IVRXXmlNode doc = vrx::VRXCreateXmlDocument("Chart");
  const vrx::IVRXXmlNode root = doc.FindElement("Chart");
  vrx::WriteIntList(root, "GradientArray", written);
  // Read from parsed text, as a loaded document is.
  const vrx::IVRXXmlNode loaded = vrx::VRXLoadXmlDocumentFromString(doc.SaveToString());
  const vrx::IVRXXmlNode chart = loaded.FindElement("Chart");
  std::vector<int32_t> read;
  for (auto _ : state) {
    vrx::ReadIntList(chart, "GradientArray", read);
    benchmark::DoNotOptimize(read.data());
  }
  if (read != written) state.SkipWithError("the list read back differs");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_ReadIntList)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
