// vrxview: a chart in a window.
//
//   vrxview INPUT [--type T] [--state LOOK.xml] [--set PATH=VALUE ...] [--size WxH]
//              [--snapshot FILE.png]
//
// INPUT is read as `vrxchart render` reads it. Hovering an element shows its value, a click
// on a legend entry hides or shows its series, the input is read again when it changes,
// `s` saves the picture beside the input, `q` or closing the window ends. With --snapshot the
// first frame is written to FILE.png and the program ends (useful under xvfb-run).
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "Options.h"
#include "Viewer.h"
#include "framework/controls/Application.h"
#include "framework/controls/WindowHost.h"
#include "framework/graphics/Bitmap.h"
#include "framework/imaging/PngImage.h"

int main(int argc, char** argv) {
  using namespace vrx;
  view::ViewerArgs args;
  std::string size = "800x600", snapshot;
  CLI::App app{"vrxview: a chart in a window"};
  app.add_option("INPUT", args.input, "CSV table, form file or state document")->required();
  app.add_option("--type", args.type, "chart type (as vrxchart render)");
  app.add_option("--state", args.state, "state document applied to the chart");
  app.add_option("--set", args.settings, "PATH=VALUE, a property set after the rest");
  app.add_option("--size", size, "window size WxH");
  app.add_option("--snapshot", snapshot, "write the first frame to this PNG and end");
  CLI11_PARSE(app, argc, argv);
  try {
    const cli::PictureSize s = cli::ParsePictureSize(size);
    view::TChartView chart(nullptr, args, s.width, s.height);
    TWindowHost host(&chart, "vrxview: " + args.input);
    host.OnCloseQuery = [](TWindowHost&) {};  // CloseRequested ends the loop below
    host.OnKeyDown = [&chart](TWindowHost&, int key) {
      if (key == 's') {
        std::printf("%s\n", chart.SavePicture().c_str());
        std::fflush(stdout);
      } else {
        chart.KeyPressed(key);
      }
    };
    if (!snapshot.empty()) {
      Application().ProcessMessages();
      TBitmap frame = host.WindowPixels();
      TPngImage png;
      png.Assign(&frame);
      png.SaveToFile(snapshot);
      return 0;
    }
    auto lastPoll = std::chrono::steady_clock::now();
    while (!chart.QuitRequested() && !host.CloseRequested() && !Application().Terminated()) {
      Application().ProcessMessages();
      const auto now = std::chrono::steady_clock::now();
      if (now - lastPoll >= std::chrono::seconds(1)) {
        lastPoll = now;
        const std::string before = chart.ReloadError();
        chart.ReloadIfChanged();
        if (!chart.ReloadError().empty() && chart.ReloadError() != before)
          std::fprintf(stderr, "vrxview: %s (the chart shown stays)\n", chart.ReloadError().c_str());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  } catch (const cli::UsageError& e) {
    std::fprintf(stderr, "vrxview: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vrxview: %s\n", e.what());
    return 1;
  }
}
