// A chart in a window (the SDL2 window host): the window shows the control and repaints it
// when it is exposed, resized or changed; closing the window ends Run().
//   window [SNAPSHOT.png]   with a file: show the first frame, save it and end
#include <iostream>
#include <string>

#include <vrxchart/framework/controls/WindowHost.h>

#include "sales_chart.h"

using namespace vrx;

int main(int argc, char** argv) {
  TComponent form(nullptr);
  TVRXChart* chart = MakeSalesChart(form);
  chart->SetBounds(0, 0, 640, 400);  // the window's size
  TWindowHost host(chart, "Sales by region");

  if (argc > 1) {
    Application().ProcessMessages();  // the first paint
    TBitmap frame = host.WindowPixels();
    TPngImage png;
    png.Assign(&frame);
    png.SaveToFile(argv[1]);
    std::cout << argv[1] << "\n";
    return 0;
  }
  Application().Run();
}
