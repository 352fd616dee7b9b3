/*
 * Turns a command line into one run of a subcommand and an exit status. The parser fills plain
 * argument structs, and Run passes them to the function of the chosen subcommand. Rendering first
 * merges the inputs named by list files, then draws either one picture or a folder of them, both
 * through the same per-input step. Wrong arguments and failed work travel as exceptions up to Run,
 * which makes them status 2 and status 1; only a folder render catches failures per input, so that
 * the rest go on.
 */
#include "App.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "Batch.h"
#include "ChartInput.h"
#include "Gallery.h"
#include "GalleryDoc.h"
#include "Options.h"
#include "Prepare.h"
#include "Readable.h"
#include "control/VRXChart.h"
#include "control/VRXChartTitleBox.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Version.h"

namespace vrx::cli {

namespace {

// The optional members keep an option that was not given apart from one that was; for type and
// state an empty string means not given.
struct RenderArgs {
  std::vector<std::string> inputs;
  std::vector<std::string> lists;  // list files, each naming more inputs
  std::string output;
  std::optional<std::string> format;
  std::optional<int> jobs;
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

// An output that is one of the inputs would be lost to a failed run and is never meant.
void CheckOutputIsNoInput(const std::string& output, std::initializer_list<const std::string*> inputs) {
  // An empty name stands for an option that was not given, such as --state, and is passed over.
  for (const std::string* input : inputs) {
    std::error_code ec;
    // Compares the files themselves, not their names, so ./a.csv and a.csv count as one. With the
    // error code, an output that does not exist yet is simply no match instead of an exception.
    if (!input->empty() && std::filesystem::equivalent(output, *input, ec)) {
      throw UsageError("-o: '" + output + "' is the input file '" + *input + "'");
    }
  }
}

// What every chart of a render is drawn with, checked before any input is read.
struct RenderPlan {
  // Left empty without --size; each chart then gets a size of its own when it is drawn.
  std::optional<PictureSize> size;
  ChartPart part = ChartPart::chart;
  std::string typeName;
};

// One plan serves all inputs and is only read after this, so the jobs can share it, and a wrong
// value ends the run once instead of failing input by input.
RenderPlan PlanRender(const RenderArgs& args) {
  RenderPlan plan;
  if (args.size) plan.size = ParsePictureSize(*args.size);
  plan.part = ParseChartPart(args.part);
  plan.typeName = args.type.empty() ? std::string() : ParseChartTypeName(args.type);
  return plan;
}

// One input drawn into one picture; a warning goes to `warnings`.
void RenderOne(const RenderArgs& args, const RenderPlan& plan, const std::string& input, const std::string& output,
               PictureFormat format, std::string& warnings) {
  // The chart is prepared for the picture's width only when --size gives one: 640x400 passes 640.
  // Otherwise the size is worked out below, from the finished document.
  ChartDocument doc =
      PrepareChart(input, args.state, plan.typeName, args.title, args.settings, plan.part != ChartPart::legend,
                   args.plain, plan.size ? std::optional<int>(plan.size->width) : std::nullopt);
  // A pie without a positive value would be an empty plot; the legend alone still shows.
  if (plan.part != ChartPart::legend) {
    // The warning is added to the caller's string before the picture is written, so it is still
    // there to report if the writing throws.
    const std::string warning = CheckSliceValues(doc);
    if (!warning.empty()) warnings += "vrxchart: warning: " + warning + "\n";
  }
  // Without --size, a chart placed on a form is drawn at its size there.
  const PictureSize size = plan.size ? *plan.size : DefaultPictureSize(doc);
  // The drawing goes into the name handed to the lambda, not into `output`. The format was settled
  // by the caller and is passed along.
  WriteFileAtomically(output, [&](const std::string& temp) { WritePicture(doc, plan.part, format, size, temp); });
}

// Whether the pictures go into a folder: several inputs, an output ending in '/', or one that
// is a folder already.
bool OutputIsFolder(const RenderArgs& args) {
  // The slash decides even when the folder does not exist yet. Without it, one input and -o
  // pictures means a folder only if pictures is there already; otherwise it is taken as a
  // picture's name.
  if (args.inputs.size() > 1 || args.output.ends_with('/')) return true;
  std::error_code ec;
  return std::filesystem::is_directory(args.output, ec);
}

void RunRenderToFile(const RenderArgs& args, std::ostream& err) {
  // Every argument is checked before the input is read.
  const PictureFormat format = PictureFormatOf(args.output);
  // The parsed formats are compared, not their spelling.
  if (args.format && ParsePictureFormat(*args.format) != format) {
    throw UsageError("--format " + *args.format + " disagrees with the picture -o names: '" + args.output + "'");
  }
  const RenderPlan plan = PlanRender(args);
  // One picture needs no jobs, but a number out of range is still refused.
  if (args.jobs) CheckJobs(*args.jobs);
  // RunRender has made sure that there is at least one input.
  const std::string& input = args.inputs.front();
  CheckOutputIsNoInput(args.output, {&input, &args.state});
  std::string warnings;
  try {
    RenderOne(args, plan, input, args.output, format, warnings);
  } catch (...) {
    err << warnings;  // a warning stands before the error that ended the run
    throw;
  }
  err << warnings;
}

// Every input into a picture of the folder named after it, --jobs at a time. An input that
// fails is reported with its file and the others are still drawn; 1 when any failed.
int RunRenderToFolder(const RenderArgs& args, std::ostream& err) {
  namespace fs = std::filesystem;
  // A folder's name gives no format, so PNG is used unless --format says otherwise.
  const PictureFormat format = args.format ? ParsePictureFormat(*args.format) : PictureFormat::png;
  const RenderPlan plan = PlanRender(args);
  const int jobs = args.jobs ? CheckJobs(*args.jobs) : DefaultJobs();
  const fs::path folder(args.output);
  std::error_code ec;
  const bool exists = fs::is_directory(folder, ec);
  // With two inputs a new out.png is refused, while out.png/ is taken as a folder, and so is a
  // folder of that name that exists already.
  if (!exists && HasPictureExtension(args.output) && !args.output.ends_with('/')) {
    throw UsageError("-o: '" + args.output + "' names a picture, but " + std::to_string(args.inputs.size()) +
                     " inputs are drawn into a folder (e.g. -o pictures/)");
  }
  std::vector<std::string> outputs;
  std::map<std::string, std::string> claimed;  // output, the input it is drawn from
  for (const std::string& input : args.inputs) {
    // Only the last extension is replaced and the input's own folder is dropped: data/a.b.csv
    // becomes a.b.png in the output folder.
    const std::string output = (folder / (fs::path(input).stem().string() + PictureExtension(format))).string();
    // emplace keeps the first entry when the name is taken, so `it` leads to the earlier input for
    // the message. This stops sales.csv and other/sales.csv, and also one file given twice.
    if (const auto [it, fresh] = claimed.emplace(output, input); !fresh) {
      throw UsageError("'" + it->second + "' and '" + input + "' would both be drawn into '" + output + "'");
    }
    CheckOutputIsNoInput(output, {&input, &args.state});
    // Stays parallel to args.inputs: task i reads inputs[i] and writes outputs[i].
    outputs.push_back(output);
  }
  // The folder is made only once all names have passed, so refused arguments leave nothing behind,
  // and before the tasks start, since they write into it.
  if (!exists) {
    fs::create_directories(folder, ec);
    if (ec) throw EFCreateError(args.output + ": cannot create the folder: " + ec.message());
  }
  // The first function does the work of one input and may run beside others: it only reads what is
  // shared and writes to its own report and picture. Output to `err` is left to the second
  // function, so that messages do not mix.
  const size_t failed = RunTasks(
      args.inputs.size(), jobs,
      [&](size_t i) {
        TaskReport r;
        const std::string& input = args.inputs[i];
        // Every message names the input it is about.
        auto fail = [&](const std::string& what) {
          r.failed = true;
          // A message that already starts with the input's name, like "short.csv:3: expected 2
          // values, found 1", stays as it is; another gets the name put in front.
          r.text += "vrxchart: " + (what.starts_with(input) ? what : input + ": " + what) + "\n";
        };
        try {
          // The report's own text collects the warnings, so a warning stands before the failure
          // that may follow it.
          RenderOne(args, plan, input, outputs[i], format, r.text);
        } catch (const std::bad_alloc&) {
          // Caught ahead of its base class because the text of its what() depends on the standard
          // library.
          fail("out of memory");
        } catch (const std::exception& e) {
          fail(e.what());
        }
        return r;
      },
      [&](size_t, const TaskReport& r) { err << r.text << std::flush; });
  if (failed == 0) return 0;
  err << "vrxchart: " << failed << " of " << args.inputs.size() << " inputs failed; the others were drawn\n";
  return 1;
}

// Takes its own copy of the arguments, since the inputs from the lists are appended to it.
int RunRender(RenderArgs args, std::ostream& err) {
  // The inputs a list file names come after those given one by one, in the list's order.
  for (const std::string& list : args.lists) {
    const std::vector<std::string> listed = ReadInputList(list);
    // An empty list is an error even when other inputs are given.
    if (listed.empty()) throw UsageError("--list: '" + list + "' names no input");
    args.inputs.insert(args.inputs.end(), listed.begin(), listed.end());
  }
  if (args.inputs.empty()) throw UsageError("render: no INPUT: name input files, or a list of them with --list");
  // Asked only after the lists are merged, because the number of inputs counts: a single --list
  // naming two files needs a folder.
  if (!OutputIsFolder(args)) {
    RunRenderToFile(args, err);
    return 0;
  }
  return RunRenderToFolder(args, err);
}

void RunState(const StateArgs& args) {
  // Checked first, so that an XML document never lands in a file with a picture's extension.
  if (HasPictureExtension(args.output)) {
    throw UsageError("-o: '" + args.output +
                     "' names a picture, but `state` writes an XML state document (e.g. look.xml); "
                     "`render` draws pictures");
  }
  const std::string typeName = args.type.empty() ? std::string() : ParseChartTypeName(args.type);
  CheckOutputIsNoInput(args.output, {&args.input});
  // Neither a look nor a picture width is passed: the document describes the chart, not a drawing
  // of it.
  ChartDocument doc = PrepareChart(args.input, "", typeName, args.title, args.settings, false, args.plain);
  WriteFileAtomically(args.output, [&](const std::string& temp) { WriteState(doc, temp); });
}

// Joins the names with commas for the help texts, so a new chart type shows up there by itself.
std::string TypeList() {
  std::string list;
  for (const std::string& name : ChartTypeNames()) list += (list.empty() ? "" : ", ") + name;
  return list;
}

}  // namespace

// Writes only to the two streams it is given and returns the exit status, so a caller can run it
// in-process and read the output.
int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"vrxchart: render charts from form files, CSV data and XML state documents"};
  app.set_version_flag("--version", std::string("vrxchart ") + kVRXVersion);
  // No subcommand is allowed too, and prints the help at the end of the chain below.
  app.require_subcommand(0, 1);

  // The options keep references to these members and parse fills them in, so the struct has to
  // live until parsing is done.
  RenderArgs render;
  CLI::App* renderCmd = app.add_subcommand("render", "Draw charts from CSV or form files into pictures");
  renderCmd->add_option("INPUT", render.inputs,
                        "CSV files (header cell, series names; category, values) or form files");
  // A vector option would otherwise take the words after it as well. With one value each, `--list
  // all.txt b.csv` leaves b.csv as an INPUT, and TakeAll gathers the repeats.
  renderCmd
      ->add_option("--list", render.lists,
                   "A file naming inputs, one a line (blank lines and # comments skipped; relative "
                   "names are relative to the list's folder); repeatable")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  renderCmd
      ->add_option("-o,--output", render.output,
                   "Picture file (.png, .bmp, .jpg or .jpeg), or a folder (DIR/; needed for several inputs) "
                   "that gets a picture per input, named after it")
      ->required();
  renderCmd->add_option("--format", render.format,
                        "Format of the pictures in a folder: png, bmp, jpg (default png)");
  // The parser only turns this into a number; the range is checked by CheckJobs once the render
  // runs.
  renderCmd->add_option("-j,--jobs", render.jobs,
                        "Charts drawn at once for several inputs, 1 to " + std::to_string(kMaxJobs) +
                            " (default: one per core)");
  renderCmd->add_option("--size", render.size,
                        "Picture size WIDTHxHEIGHT (default: the form's chart size, else 800x600)");
  renderCmd->add_option("--type", render.type,
                        "Chart type: " + TypeList() + " (default: the input's, else column)");
  renderCmd->add_option("--state", render.state,
                        "Look applied before drawing: an XML state document, or a form file's chart");
  renderCmd->add_option("--part", render.part, "What to draw: chart, plot or legend")->capture_default_str();
  renderCmd->add_option("--title", render.title, "Title text");
  // Limited to one value for the same reason as --list, so an input may follow a setting.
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

  // Stays in force when DIR is left out, and capture_default_str shows it in the help.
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
    // CLI11 also reports --help and --version by this exception, with exit code 0. exit prints the
    // text, and each of the library's own error codes becomes 2, the status of a usage error.
    return app.exit(e, out, err) == 0 ? 0 : 2;
  }

  try {
    // A subcommand converts to true when it was named on the command line. Render returns its own
    // status, as some of its inputs may have failed; the others end in 0 unless they throw or
    // return early.
    if (*renderCmd) {
      return RunRender(render, err);
    } else if (*stateCmd) {
      RunState(state);
    } else if (*propsCmd) {
      const std::string typeName = propsType.empty() ? std::string() : ParseChartTypeName(propsType);
      // Prepared without a look, title or settings, so the values listed are those of the input
      // and the chosen type.
      ChartDocument doc = PrepareChart(propsInput, "", typeName, std::nullopt, {}, false, false);
      out << DescribeProperties(doc);
    } else if (*galleryDocCmd) {
      WriteGalleryDoc(docsDir, out);
    } else if (*demoCmd) {
      // A gallery that drew nothing counts as a failure, so a script does not take an empty folder
      // for success.
      if (RenderGallery(demoDir, out, err) == 0) {
        err << "vrxchart demo: no chart type is built yet: nothing to draw\n";
        return 1;
      }
    } else {
      out << app.help();
    }
    return 0;
  } catch (const UsageError& e) {
    // Caught before the general handler, so that it gets status 2 and the pointer to --help.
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
