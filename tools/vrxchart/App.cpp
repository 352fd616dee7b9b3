#include "App.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "ChartInput.h"
#include "Gallery.h"
#include "GalleryDoc.h"
#include "Options.h"
#include "Readable.h"
#include "control/VRXChart.h"
#include "control/VRXChartTitleBox.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Version.h"

namespace vrx::cli {

namespace {

// The chart type a chart gets when neither its input nor the arguments name one.
constexpr const char* kDefaultChartType = "column";

struct RenderArgs {
  std::string input;
  std::string output;
  std::optional<std::string> size;
  std::string type;
  std::string state;
  std::string part = "chart";
  std::optional<std::string> title;
  std::vector<std::string> settings;
  bool plain = false;
};

struct StateArgs {
  std::string input;
  std::string output;
  std::string type;
  std::optional<std::string> title;
  std::vector<std::string> settings;
  bool plain = false;
};

constexpr const char* kPlainHelp =
    "A chart made from a CSV table keeps the library's defaults: none of what vrxchart turns on "
    "to make it read well";

// The input read and dressed as the arguments say: state document first, then an explicit
// chart type and title over whatever it holds.
ChartDocument PrepareChart(const std::string& input, const std::string& stateFile,
                           const std::string& typeName, const std::optional<std::string>& title,
                           const std::vector<std::string>& settings, bool needChartType, bool plain) {
  ChartDocument doc = LoadChartInput(input);
  if (!stateFile.empty()) ApplyState(doc, stateFile);
  if (!typeName.empty()) {
    SetChartType(doc, typeName);
  } else if (needChartType && !HasChartType(doc)) {
    SetChartType(doc, kDefaultChartType);
  }
  // Only now is the chart type known, wherever it came from; a table's series follow it.
  FitLayoutToChartType(doc);
  // A chart made here from a table reads well; a form's or a state document's look is its own.
  if (doc.table && stateFile.empty() && !plain) MakeReadable(doc);
  if (title) doc.chart->TitleBox()->SetText(*title);
  for (const std::string& setting : settings) ApplySetting(doc, setting);
  return doc;
}

// An output that is one of the inputs would be lost to a failed run and is never meant.
void CheckOutputIsNoInput(const std::string& output, std::initializer_list<const std::string*> inputs) {
  for (const std::string* input : inputs) {
    std::error_code ec;
    if (!input->empty() && std::filesystem::equivalent(output, *input, ec)) {
      throw UsageError("-o: '" + output + "' is the input file '" + *input + "'");
    }
  }
}

void RunRender(const RenderArgs& args, std::ostream& err) {
  // Every argument is checked before the input is read.
  const PictureFormat format = PictureFormatOf(args.output);
  std::optional<PictureSize> size;
  if (args.size) size = ParsePictureSize(*args.size);
  const ChartPart part = ParseChartPart(args.part);
  const std::string typeName = args.type.empty() ? std::string() : ParseChartTypeName(args.type);
  CheckOutputIsNoInput(args.output, {&args.input, &args.state});

  ChartDocument doc = PrepareChart(args.input, args.state, typeName, args.title, args.settings,
                                   part != ChartPart::legend, args.plain);
  // A pie without a positive value would be an empty plot; the legend alone still shows.
  if (part != ChartPart::legend) {
    const std::string warning = CheckSliceValues(doc);
    if (!warning.empty()) err << "vrxchart: warning: " << warning << "\n";
  }
  // Without --size, a chart placed on a form is drawn at its size there.
  if (!size) size = DefaultPictureSize(doc);
  WriteFileAtomically(args.output,
                      [&](const std::string& temp) { WritePicture(doc, part, format, *size, temp); });
}

void RunState(const StateArgs& args) {
  if (HasPictureExtension(args.output)) {
    throw UsageError("-o: '" + args.output +
                     "' names a picture, but `state` writes an XML state document (e.g. look.xml); "
                     "`render` draws pictures");
  }
  const std::string typeName = args.type.empty() ? std::string() : ParseChartTypeName(args.type);
  CheckOutputIsNoInput(args.output, {&args.input});
  ChartDocument doc = PrepareChart(args.input, "", typeName, args.title, args.settings, false, args.plain);
  WriteFileAtomically(args.output, [&](const std::string& temp) { WriteState(doc, temp); });
}

std::string TypeList() {
  std::string list;
  for (const std::string& name : ChartTypeNames()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"vrxchart: render charts from form files, CSV data and XML state documents"};
  app.set_version_flag("--version", std::string("vrxchart ") + kVRXVersion);
  app.require_subcommand(0, 1);

  RenderArgs render;
  CLI::App* renderCmd = app.add_subcommand("render", "Draw a chart from a CSV or form file into a picture");
  renderCmd
      ->add_option("INPUT", render.input,
                   "CSV file (header cell, series names; category, values) or form file")
      ->required();
  renderCmd->add_option("-o,--output", render.output, "Picture file: .png, .bmp, .jpg or .jpeg")->required();
  renderCmd->add_option("--size", render.size,
                        "Picture size WIDTHxHEIGHT (default: the form's chart size, else 800x600)");
  renderCmd->add_option("--type", render.type,
                        "Chart type: " + TypeList() + " (default: the input's, else column)");
  renderCmd->add_option("--state", render.state,
                        "Look applied before drawing: an XML state document, or a form file's chart");
  renderCmd->add_option("--part", render.part, "What to draw: chart, plot or legend")->capture_default_str();
  renderCmd->add_option("--title", render.title, "Title text");
  renderCmd
      ->add_option("--set", render.settings, "PATH=VALUE: a chart property (repeatable; see `properties`)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  renderCmd->add_flag("--plain", render.plain, kPlainHelp);

  StateArgs state;
  CLI::App* stateCmd = app.add_subcommand("state", "Write the XML state document of a chart");
  stateCmd->add_option("INPUT", state.input, "CSV file or form file")->required();
  stateCmd->add_option("-o,--output", state.output, "XML file to write")->required();
  stateCmd->add_option("--type", state.type, "Chart type: " + TypeList());
  stateCmd->add_option("--title", state.title, "Title text");
  stateCmd->add_option("--set", state.settings, "PATH=VALUE: a chart property (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  stateCmd->add_flag("--plain", state.plain, kPlainHelp);

  std::string propsInput, propsType;
  CLI::App* propsCmd =
      app.add_subcommand("properties", "List the settable properties of a chart with their values");
  propsCmd->add_option("INPUT", propsInput, "CSV file or form file")->required();
  propsCmd->add_option("--type", propsType, "Chart type: " + TypeList());

  std::string demoDir = "vrxchart-demo";
  CLI::App* demoCmd = app.add_subcommand("demo", "Render the built-in gallery of charts into a folder");
  demoCmd->add_option("DIR", demoDir, "Output folder")->capture_default_str();

  std::string docsDir = "docs";
  CLI::App* galleryDocCmd = app.add_subcommand(
      "gallery-doc", "Write the gallery's page (DIR/gallery.md) and its tables (DIR/gallery/*.csv)");
  galleryDocCmd->add_option("DIR", docsDir, "The documentation folder")->capture_default_str();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err) == 0 ? 0 : 2;
  }

  try {
    if (*renderCmd) {
      RunRender(render, err);
    } else if (*stateCmd) {
      RunState(state);
    } else if (*propsCmd) {
      const std::string typeName = propsType.empty() ? std::string() : ParseChartTypeName(propsType);
      ChartDocument doc = PrepareChart(propsInput, "", typeName, std::nullopt, {}, false, false);
      out << DescribeProperties(doc);
    } else if (*galleryDocCmd) {
      WriteGalleryDoc(docsDir, out);
    } else if (*demoCmd) {
      if (RenderGallery(demoDir, out, err) == 0) {
        err << "vrxchart demo: no chart type is built yet: nothing to draw\n";
        return 1;
      }
    } else {
      out << app.help();
    }
    return 0;
  } catch (const UsageError& e) {
    err << "vrxchart: " << e.what() << "\nRun with --help for more information.\n";
    return 2;
  } catch (const std::bad_alloc&) {
    err << "vrxchart: out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    err << "vrxchart: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace vrx::cli
