// vrxchart: renders charts from form files, CSV data and XML state documents.
#include <CLI/CLI.hpp>

#include "framework/core/Version.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  CLI::App app{"vrxchart: render charts from form files, CSV data and XML state documents"};
  app.set_version_flag("--version", std::string("vrxchart ") + vrx::kVRXVersion);
  app.require_subcommand(0, 1);

  std::string demoDir = "vrxchart-demo";
  auto* demo = app.add_subcommand("demo", "Render the built-in gallery of charts into a folder");
  demo->add_option("DIR", demoDir, "Output folder")->capture_default_str();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }

  if (*demo) {
    // The chart cannot draw yet: say what the gallery will hold.
    std::cout << "vrxchart demo: will render the chart gallery into " << demoDir << "/\n"
              << "  (line, column, bar, area, 3D, pie and doughnut charts as PNG files,\n"
              << "   one XML state document and one form file); rendering is not built yet.\n";
    return 0;
  }
  std::cout << app.help();
  return 0;
}
