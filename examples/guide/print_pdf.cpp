// Printing: a print task prints the chart, drawn at the control's size, onto a PDF page
// (docs/printing.md).
//   print_pdf [FOLDER]
#include <iostream>
#include <string>

#include "sales_chart.h"

using namespace vrx;

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  TComponent form(nullptr);
  TVRXChart* chart = MakeSalesChart(form);
  chart->SetBounds(0, 0, 1200, 750);  // the printed picture's pixels

  auto* task = new TVRXChartPrintTask(&form);
  task->SetChart(chart);
  task->SetTitle("Sales by region");
  task->SetFileName(folder + "/sales.pdf");  // written whole, or not at all
  task->SetPaperSize(vpsA4);
  task->SetOrientation(poLandscape);
  task->SetFit(vfFitToPage);  // as large as the margins allow, proportions kept
  task->Print();
  std::cout << task->FileName() << "\n";
}
