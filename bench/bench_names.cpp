// Naming components: each new name is checked against the owner's other components, and a
// form reader or a chart built from a wide table names tens of thousands of them. Naming n
// components and finding each by name should cost about n lookups, whatever n is. The same
// holds for filling a form with n components (each newcomer's notice) and for a chart of n
// series that a form frees (each series' removal looked up among the chart's entries).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "control/VRXChart.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/classes/Component.h"
#include "framework/streaming/FormStream.h"

namespace {

// An owner with `n` unnamed components, made once per size: inserting them is not what is
// measured here.
struct Family {
  explicit Family(int n) : owner(std::make_unique<vrx::TComponent>(nullptr)) {
    for (int i = 0; i < n; ++i) {
      parts.push_back(new vrx::TComponent(owner.get()));
      names.push_back("Series" + std::to_string(i + 1));
    }
  }
  std::unique_ptr<vrx::TComponent> owner;
  std::vector<vrx::TComponent*> parts;
  std::vector<std::string> names;
};

Family& FamilyOf(int n) {
  static Family small(10'000);
  static Family large(100'000);
  return n == 10'000 ? small : large;
}

// Names every component, finds each by its name in another letter case, and clears the
// names again for the next round.
void BM_NameComponents(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Family& f = FamilyOf(n);
  std::vector<std::string> upper = f.names;
  for (std::string& s : upper)
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) f.parts[static_cast<size_t>(i)]->SetName(f.names[static_cast<size_t>(i)]);
    for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(f.owner->FindComponent(upper[static_cast<size_t>(i)]));
    for (vrx::TComponent* c : f.parts) c->SetName("");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NameComponents)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A form filled with n components and freed again.
void BM_FillForm(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto form = std::make_unique<vrx::TComponent>(nullptr);
    for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(new vrx::TComponent(form.get()));
    form.reset();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FillForm)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A form holding a chart and n series, each shown through an entry of the chart, made and
// freed (the series go last first, each telling the chart).
void BM_FormOfChartSeries(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto form = std::make_unique<vrx::TComponent>(nullptr);
    auto* chart = new vrx::TVRXChart(form.get());
    chart->SetIsLoadingData(true);
    for (int i = 0; i < n; ++i) chart->SeriesObjects()->Add()->SetSeries(new vrx::TVRXChartSeries(form.get()));
    form.reset();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FormOfChartSeries)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same form read from its text: a chart whose entries name n series, each a component of
// the form (every reference resolved once the form is read).
void BM_ReadFormOfChartSeries(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string text = "object Form1: TComponent\n  object Chart1: TVRXChart\n    SeriesObjects = <";
  for (int i = 1; i <= n; ++i) text += "\n      item\n        Series = Series" + std::to_string(i) + "\n      end";
  text += ">\n  end\n";
  for (int i = 1; i <= n; ++i) text += "  object Series" + std::to_string(i) + ": TVRXChartSeries\n  end\n";
  text += "end\n";
  for (auto _ : state) benchmark::DoNotOptimize(vrx::CreateComponentFromText(text));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadFormOfChartSeries)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
