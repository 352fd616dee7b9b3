// From an empty main() to a chart in a PNG file: two series of four months as columns.
//   first_chart [FOLDER]
#include <iostream>
#include <string>

#include <vrxchart/vrxchart.h>

using namespace vrx;

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  TComponent form(nullptr);  // owns the chart, its series and its chart type
  auto* chart = new TVRXChart(&form);
  chart->Background()->SetStyle(cbsSolid);
  chart->Background()->SetSolidColor(clWhite);
  chart->TitleBox()->SetText("Sales by region");
  chart->TitleBox()->SetAlignment(caTop);  // above the plot (initially below)

  const char* months[] = {"Jan", "Feb", "Mar", "Apr"};
  const double north[] = {42.5, 45.2, 51.7, 55.0};
  const double south[] = {38.1, 36.8, 40.3, 44.6};
  const struct { const char* name; const double* values; TColor colour; } regions[] = {
      {"North", north, RGB(70, 130, 180)}, {"South", south, RGB(240, 150, 60)}};
  for (const auto& region : regions) {
    auto* series = new TVRXChartSeries(&form);  // holds the lists "X Values" and "X Labels"
    series->SetSeriesName(region.name);
    TVRXChartValuesColl* lists = series->ChartValuesCollection();
    for (int i = 0; i < 4; ++i) {
      lists->ValuesByName(kXValuesName)->SetValues(i, region.values[i]);
      lists->ValuesByName(kXLabelsName)->SetValues(i, Variant(months[i]));
    }
    TVRXChartSeriesCollectionItem* entry = chart->SeriesObjects()->Add();  // the chart shows it
    entry->SetSeries(series);
    entry->Fill()->SetStyle(cbsSolid);
    entry->Fill()->SetSolidColor(region.colour);
  }
  chart->ChartArea()->YAxis()->SetAutoScale(true);  // the Y axis fits the data (else 0 .. 100)
  chart->SetChartType(new TVRXChartCTColumn(&form));

  const std::string png = folder + "/first_chart.png";
  chart->SaveToPNG(png, 640, 400);
  std::cout << png << "\n";
}
