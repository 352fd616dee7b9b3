// Pictures: the whole chart as BMP, JPEG and PNG at any size, the plot alone, the legend
// alone, and a drawing onto a bitmap of one's own.
//   exports [FOLDER]
#include <iostream>
#include <string>

#include "sales_chart.h"

using namespace vrx;

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  TComponent form(nullptr);
  TVRXChart* chart = MakeSalesChart(form);

  chart->SaveToBMP(folder + "/sales.bmp", 800, 500);  // the format is the method's, not the name's
  chart->SaveToJPG(folder + "/sales.jpg", 800, 500);
  chart->SaveToPNG(folder + "/sales.png", 1600, 1000);  // the same chart, laid out at that size
  chart->SaveChartAreaToBMP(folder + "/plot.bmp", 800, 500);
  chart->SaveLegendToBMP(folder + "/legend.bmp");  // the legend box's own size
  for (const char* name : {"sales.bmp", "sales.jpg", "sales.png", "plot.bmp", "legend.bmp"})
    std::cout << folder << "/" << name << "\n";

  // DrawTo draws over a canvas's clip rectangle, here a whole bitmap of the caller's.
  TBitmap bitmap(400, 250);
  chart->DrawTo(*bitmap.Canvas());
  TPngImage png;
  png.Assign(&bitmap);
  png.SaveToFile(folder + "/bitmap.png");
  std::cout << folder << "/bitmap.png\n";
}
