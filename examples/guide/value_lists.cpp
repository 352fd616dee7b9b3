// Value lists: written one place at a time, as a whole, or a table row at a time.
//   value_lists [FOLDER]
#include <iostream>
#include <string>
#include <vector>

#include "sales_chart.h"

using namespace vrx;

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  TComponent form(nullptr);
  TVRXChart* chart = MakeSalesChart(form);
  auto* north = chart->SeriesObjects()->Items(0)->Series();
  TVRXChartValuesBase* values = north->ChartValuesCollection()->ValuesByName(kXValuesName);
  TVRXChartValuesBase* labels = north->ChartValuesCollection()->ValuesByName(kXLabelsName);

  // One place: writing past the end grows the list; reading gives the variant written back.
  values->SetValues(6, 63.5);
  labels->SetValues(6, Variant("Jul"));
  std::cout << "North has " << values->GetCount() << " values, July "
            << values->GetValues(6).ToString() << "\n";

  // A whole list at once: the list becomes exactly these values, the chart repaints once.
  const std::vector<double> south = {38.1, 36.8, 40.3, 44.6, 47.2, 45.9, 49.0};
  chart->SeriesObjects()->Items(1)->Series()->ChartValuesCollection()->ValuesByName(kXValuesName)->SetValues(
      std::span<const double>(south));

  // Variants leave a place empty: West has no figure for April.
  const std::vector<Variant> west = {20.4, 24.9, 29.5, Variant(), 36.8, 40.1, 42.2};
  chart->SeriesObjects()->Items(2)->Series()->ChartValuesCollection()->ValuesByName(kXValuesName)->SetValues(
      std::span<const Variant>(west));

  // The data table: a row per series entry, a column per category.
  TVRXChartData* table = chart->Data();
  const std::vector<double> northAgain = {44.0, 46.1, 50.2, 54.8, 59.9, 62.3, 64.0};
  table->SetRowValues(0, northAgain);
  std::cout << "table " << table->RowCount() << " x " << table->ColCount() << ", North in July "
            << table->GetTableValue(6, 0) << "\n";

  const std::string png = folder + "/value_lists.png";
  chart->SaveToPNG(png, 640, 400);
  std::cout << png << "\n";
}
