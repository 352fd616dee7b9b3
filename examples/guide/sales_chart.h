// The chart the guide's later steps start from: three regions' sales over six months, each
// region a series with its own fill, line and marker, drawn as columns.
#pragma once
#include <span>
#include <string>
#include <vector>

#include <vrxchart/vrxchart.h>

inline vrx::TVRXChart* MakeSalesChart(vrx::TComponent& form) {
  using namespace vrx;
  auto* chart = new TVRXChart(&form);
  chart->SetName("Chart1");  // form streams refer to components by name
  chart->Background()->SetStyle(cbsSolid);
  chart->Background()->SetSolidColor(clWhite);
  chart->TitleBox()->SetText("Sales by region");
  chart->TitleBox()->SetAlignment(caTop);

  const std::vector<Variant> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun"};
  const struct { const char* name; std::vector<double> values; TColor colour; } regions[] = {
      {"North", {42.5, 45.2, 51.7, 55.0, 58.3, 61.0}, RGB(70, 130, 180)},
      {"South", {38.1, 36.8, 40.3, 44.6, 47.2, 45.9}, RGB(240, 150, 60)},
      {"West", {20.4, 24.9, 29.5, 31.2, 36.8, 40.1}, RGB(90, 170, 90)}};
  chart->SetIsLoadingData(true);  // one repaint at the end, not one per list
  for (const auto& region : regions) {
    auto* series = new TVRXChartSeries(&form);
    series->SetName("Series" + std::to_string(chart->SeriesObjects()->Count() + 1));
    series->SetSeriesName(region.name);
    TVRXChartValuesColl* lists = series->ChartValuesCollection();
    lists->ValuesByName(kXValuesName)->SetValues(std::span<const double>(region.values));
    lists->ValuesByName(kXLabelsName)->SetValues(std::span<const Variant>(months));

    // The series entry: which series the chart shows, and how.
    TVRXChartSeriesCollectionItem* entry = chart->SeriesObjects()->Add();
    entry->SetSeries(series);
    entry->Fill()->SetStyle(cbsSolid);  // columns, bars, areas, slices
    entry->Fill()->SetSolidColor(region.colour);
    entry->Line()->SetColor(region.colour);  // lines and outlines
    entry->Line()->SetWidth(2);
    entry->Marker()->SetColor(region.colour);  // the points of line charts
    entry->Marker()->SetSize(6);
  }
  chart->SetIsLoadingData(false);
  chart->SetDataChanged();
  chart->ChartArea()->YAxis()->SetAutoScale(true);  // the Y axis fits the data (else 0 .. 100)
  chart->SetChartType(new TVRXChartCTColumn(&form));
  return chart;
}
