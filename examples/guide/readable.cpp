// Charts that read: a nice scale in a number format, ten years of months labelled as dates
// and thinned, a legend that wraps, a logarithmic axis, and a pie of many small slices.
//   readable [FOLDER]
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <vrxchart/vrxchart.h>

using namespace vrx;

const TColor kPalette[] = {RGB(31, 119, 180), RGB(255, 127, 14), RGB(44, 160, 44), RGB(214, 39, 40),
                          RGB(148, 103, 189), RGB(140, 86, 75), RGB(227, 119, 194), RGB(127, 127, 127)};

// A series of the chart with its values and category names.
void AddSeries(TComponent& form, TVRXChart& chart, const std::string& name, const std::vector<double>& values,
               const std::vector<Variant>& names, TColor colour) {
  auto* series = new TVRXChartSeries(&form);
  series->SetSeriesName(name);
  series->ChartValuesCollection()->ValuesByName(kXValuesName)->SetValues(std::span<const double>(values));
  series->ChartValuesCollection()->ValuesByName(kXLabelsName)->SetValues(std::span<const Variant>(names));
  TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Add();
  entry->SetSeries(series);
  entry->Line()->SetColor(colour);
  entry->Marker()->SetColor(colour);
  entry->Fill()->SetStyle(cbsSolid);
  entry->Fill()->SetSolidColor(colour);
}

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  TComponent form(nullptr);
  auto* chart = new TVRXChart(&form);
  chart->Background()->SetStyle(cbsSolid);
  chart->Background()->SetSolidColor(clWhite);
  chart->TitleBox()->SetText("Visitors a month");
  chart->TitleBox()->SetAlignment(caTop);

  // 120 months named as ISO 8601 dates, eight sites of some millions of visitors each.
  std::vector<Variant> months;
  for (int m = 0; m < 120; ++m) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d-%02d-01", 2015 + m / 12, m % 12 + 1);
    months.emplace_back(std::string(name));
  }
  for (int s = 0; s < 8; ++s) {
    std::vector<double> visitors;
    for (int m = 0; m < 120; ++m) visitors.push_back(1.5e6 * (s + 1) + 4e5 * std::sin(m / 6.0 + s));
    AddSeries(form, *chart, "Site " + std::string(1, static_cast<char>('A' + s)), visitors, months, kPalette[s]);
  }
  auto* line = new TVRXChartCTLine(&form);
  line->LabelSettings().SetShow(false);
  line->LabelSettings().SetAutoHideDensity(0.0625);  // no markers closer than 16 pixels (docs/density.md)
  chart->SetChartType(line);

  TVRXChartYAxis* y = chart->ChartArea()->YAxis();
  y->SetAutoScale(true);
  y->SetScaleMode(smNice);    // round steps some 40 to 90 pixels apart (docs/axes.md)
  y->SetIncludeZero(false);   // a line's points may fill the plot
  y->SetLabelFormat("s");     // 1.5M, not 1500000 (docs/number-formats.md)
  TVRXChartXAxis* x = chart->ChartArea()->XAxis();
  x->SetDateCategories(true);  // labels on calendar boundaries (docs/categories.md)
  x->SetLabelThinning(true);   // only every k-th label where they would overlap
  x->SetLabelAngle(laAuto);    // turned where that keeps more of them
  chart->Legend()->SetWrap(true);  // eight entries in rows that fit (docs/legend.md)
  chart->SaveToPNG(folder + "/readable_line.png", 640, 400);
  std::cout << folder << "/readable_line.png\n";

  // The same data on a logarithmic axis: whole powers of ten.
  y->SetLogarithmic(true);
  chart->SaveToPNG(folder + "/readable_log.png", 640, 400);
  std::cout << folder << "/readable_log.png\n";

  // A pie of 30 slices: the small ones merged into "Other", labels with name and share, laid
  // out without overlaps (docs/pie.md). A pie draws a slice per series.
  chart->SeriesObjects()->Clear();
  const std::vector<Variant> share = {"Share"};
  for (int i = 0; i < 30; ++i)
    AddSeries(form, *chart, "Country " + std::to_string(i + 1), {100.0 / (i + 1)}, share, kPalette[i % 8]);
  auto* pie = new TVRXChartCTPie2D(&form);
  pie->SetOtherShare(2);  // slices under 2 % become one
  pie->SetLabelContent(plcNameShare);
  pie->SetLabelLayout(pllAvoidOverlaps);
  TVRXChartCTAbstract* previous = chart->ChartType();
  chart->SetChartType(pie);
  delete previous;
  chart->TitleBox()->SetText("Visitors by country");
  chart->SaveToPNG(folder + "/readable_pie.png", 640, 400);
  std::cout << folder << "/readable_pie.png\n";
}
