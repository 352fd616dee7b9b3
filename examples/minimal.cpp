// The smallest complete use of the library: a column chart of two series, saved as a PNG.
//   minimal [OUT.png]
#include <iostream>

#include <vrxchart/vrxchart.h>

using namespace vrx;

// Builds the chart from the two tables, draws it and returns 0; a vrx Exception on the way ends in
// a message on stderr and exit code 1.
int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "minimal.png";
  try {
    TComponent form(nullptr);  // owns everything below
    auto* chart = new TVRXChart(&form);
    chart->Background()->SetStyle(cbsSolid);
    chart->Background()->SetSolidColor(clWhite);
    chart->TitleBox()->SetAlignment(caTop);
    chart->TitleBox()->SetText("Sales by region");

    const char* months[] = {"Jan", "Feb", "Mar", "Apr"};
    const double north[] = {42.5, 45.2, 51.7, 55.0}, south[] = {38.1, 36.8, 40.3, 44.6};
    // The rows point at the arrays above without copying them, so each array needs at least the
    // four values the inner loop reads.
    const struct { const char* name; const double* values; TColor colour; } rows[] = {
        {"North", north, RGB(70, 130, 180)}, {"South", south, RGB(240, 150, 60)}};
    for (const auto& row : rows) {
      auto* series = new TVRXChartSeries(&form);  // a fresh series holds "X Values" and "X Labels"
      series->SetSeriesName(row.name);
      TVRXChartValuesColl* lists = series->ChartValuesCollection();
      // The same place in both lists makes one point: i = 2 puts North's 51.7 under Mar.
      for (int i = 0; i < 4; ++i) {
        lists->ValuesByName(kXValuesName)->SetValues(i, row.values[i]);
        lists->ValuesByName(kXLabelsName)->SetValues(i, Variant(months[i]));
      }
      TVRXChartSeriesCollectionItem* entry = chart->SeriesObjects()->Add();
      entry->SetSeries(series);
      entry->Fill()->SetStyle(cbsSolid);
      entry->Fill()->SetSolidColor(row.colour);
    }
    // Auto scale is not switched on, so the Y axis keeps 0 .. 100, which holds these values (36.8
    // to 55.0).
    chart->SetChartType(new TVRXChartCTColumn(&form));
    chart->SaveToPNG(out, 640, 400);
    std::cout << out << "\n";
  } catch (const Exception& e) {
    // The form is already destroyed here, as unwinding leaves the try block first.
    std::cerr << "minimal: " << e.Message() << "\n";
    return 1;
  }
  return 0;
}
