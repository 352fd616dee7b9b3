// A form stream: the chart with its series and chart type written as form text, and a new
// form read back from it (docs/form-format.md). Every component in the text has a name.
//   form_stream [FOLDER]
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "sales_chart.h"

using namespace vrx;

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  TComponent form(nullptr);
  form.SetName("Form1");
  TVRXChart* chart = MakeSalesChart(form);
  chart->ChartType()->SetName("ChartType1");  // the chart refers to it by name, as to its series
  const std::string text = WriteComponentToText(form);  // "object Form1: TComponent ..."
  const std::string vfm = folder + "/sales.vfm";
  std::ofstream(vfm) << text;
  std::cout << vfm << "\n";

  // Reading makes every component through the class registry; the new root owns them.
  std::unique_ptr<TComponent> copy = CreateComponentFromText(text);
  auto* back = dynamic_cast<TVRXChart*>(copy->FindComponent("Chart1"));
  if (back == nullptr || WriteComponentToText(*copy) != text) return 1;
  const std::string png = folder + "/form_stream.png";
  back->SaveToPNG(png, 640, 400);
  std::cout << png << "\n";
}
