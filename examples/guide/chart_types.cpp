// Every chart type, each with a property of its family set, drawn from the same series.
//   chart_types [FOLDER]
#include <functional>
#include <iostream>
#include <string>

#include "sales_chart.h"

using namespace vrx;

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  TComponent form(nullptr);
  TVRXChart* chart = MakeSalesChart(form);

  const struct {
    const char* name;
    std::function<TVRXChartCTAbstract*()> make;
  } types[] = {
      // Points joined by lines; the markers are the chart area's switch.
      {"line", [&] {
         auto* t = new TVRXChartCTLine(&form);
         t->LabelSettings().SetShow(false);
         chart->ChartArea()->SetShowMarkers(true);
         return t;
       }},
      // Columns and bars: side by side, stacked, or full-stacked (in per cent of the pile).
      {"column", [&] {
         auto* t = new TVRXChartCTColumn(&form);
         t->SetColumnsStacked(true);
         return t;
       }},
      {"bar", [&] {
         auto* t = new TVRXChartCTBar(&form);
         t->Sizing().SetFullStacked(true);
         return t;
       }},
      // Areas, straight or smooth: stacked, and how much shows through (0 .. 255).
      {"area", [&] {
         auto* t = new TVRXChartCTAreaLine(&form);
         t->SetAreaStacked(true);
         t->SetAreaTransparency(200);
         t->LabelSettings().SetShow(false);
         return t;
       }},
      {"spline", [&] { return new TVRXChartCTAreaSpline(&form); }},
      // The 3D forms: depth and planes; boxes in one row per series.
      {"column3d", [&] {
         auto* t = new TVRXChartCTColumn3D(&form);
         t->Planes().SetDepth(60);
         t->SetMultiRow(true);
         return t;
       }},
      {"bar3d", [&] { return new TVRXChartCTBar3D(&form); }},
      {"area3d", [&] { return new TVRXChartCTAreaLine3D(&form); }},
      {"spline3d", [&] { return new TVRXChartCTAreaSpline3D(&form); }},
      // Round charts: a slice per series (its first value), shares and pushed-out slices.
      {"pie", [&] {
         auto* t = new TVRXChartCTPie2D(&form);
         t->SetShowPercent(true);
         t->SetExplode(0, 15);
         return t;
       }},
      {"doughnut", [&] {
         auto* t = new TVRXChartCTDoughnut(&form);  // a ring per category
         t->SetLabelLayout(pllAvoidOverlaps);
         t->SetLabelContent(plcShare);
         return t;
       }},
  };
  for (const auto& type : types) {
    TVRXChartCTAbstract* previous = chart->ChartType();
    chart->SetChartType(type.make());  // the chart refers to its type; the form owns it
    delete previous;
    const std::string png = folder + "/" + type.name + ".png";
    chart->SaveToPNG(png, 640, 400);
    std::cout << png << "\n";
  }
}
