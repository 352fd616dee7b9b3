// Charts drawn on several threads at once: one chart, one thread at a time (docs/threads.md).
// Each thread makes, draws and destroys charts of its own; nothing is shared between them.
//   threads [FOLDER]
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "sales_chart.h"

using namespace vrx;

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  std::vector<std::string> written(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &folder, &written] {
      TComponent form(nullptr);  // this thread's chart, with everything it refers to
      TVRXChart* chart = MakeSalesChart(form);
      chart->TitleBox()->SetText("Sales, drawn on thread " + std::to_string(t + 1));
      written[t] = folder + "/thread" + std::to_string(t + 1) + ".png";
      chart->SaveToPNG(written[t], 640, 400);
    });
  }
  for (std::thread& thread : threads) thread.join();  // the join hands the results over
  for (const std::string& png : written) std::cout << png << "\n";
}
