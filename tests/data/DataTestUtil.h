#pragma once
// Small fixtures of the data-model tests: a chart that really paints (so paints can be
// counted) and series filled from plain value lists.
#include <initializer_list>
#include <memory>
#include <string>

#include "control/VRXChart.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartValues.h"
#include "framework/controls/Application.h"
#include "framework/core/Variant.h"

namespace vrx::test {

// A chart with a surface: Refresh paints it, and PaintCount() counts the paints.
inline std::unique_ptr<TVRXChart> MakePaintingChart() {
  auto chart = std::make_unique<TVRXChart>(nullptr);
  chart->SetBounds(0, 0, 40, 30);
  chart->HandleNeeded();
  Application().ProcessMessages();  // the first paint a new surface asks for
  return chart;
}

// The list `name` of a series (nullptr when missing).
inline TVRXChartValuesBase* List(const TVRXCustomChartSeries& s, const std::string& name) {
  return s.ChartValuesCollection()->ValuesByName(name);
}

inline void Fill(TVRXChartValuesBase* list, std::initializer_list<Variant> values) {
  int i = 0;
  for (const Variant& v : values) list->SetValues(i++, v);
}

// Adds an entry showing `series` to the chart.
inline TVRXChartSeriesCollectionItem* Show(TVRXChart& chart, TVRXCustomChartSeries* series) {
  TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Add();
  entry->SetSeries(series);
  return entry;
}

}  // namespace vrx::test
