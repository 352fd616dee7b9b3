// From the program's inputs to a chart: the series a CSV table makes, a form file's first
// chart, state documents, and the program run in-process for what draws without a renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

#include "ChartInput.h"
#include "CliRun.h"
#include "appearance/VRXChartLine.h"
#include "axes/VRXCategoryDates.h"
#include "axes/VRXChartAxis.h"
#include "charttypes/VRXChartTypes.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartLegend.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartSource.h"
#include "data/VRXChartValues.h"
#include "data/VRXChartValuesBase.h"
#include "framework/core/Exceptions.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/imaging/PngImage.h"
#include "framework/streaming/FormStream.h"
#include "persistence/VRXXMLNodeNames.h"
#include "support/TestSupport.h"

namespace vrx::cli {
namespace {

namespace fs = std::filesystem;

// Looks up one value list of a series by its name, such as kXValuesName for the numbers or
// kXLabelsName for the category labels. The list is reached through the chart, so the
// ChartDocument must outlive the pointer.
TVRXChartValuesBase* List(TVRXChart* chart, int entry, const char* name) {
  return chart->SeriesObjects()->Items(entry)->Series()->ChartValuesCollection()->ValuesByName(name);
}

TEST(BuildChart, OneSeriesPerColumnWithValuesAndCategoryLabels) {
  // The Jan row ends in a comma, so South has an empty cell there. It must become an empty value,
  // not a zero, and still hold its place so that 4 stays in row 1.
  const ChartTable table = ParseCsv("Month,North,South\nJan,1.5,\nFeb,-2,4\n", "t.csv");
  ChartDocument doc = BuildChart(table);
  TVRXChart* chart = doc.chart;
  ASSERT_EQ(chart->SeriesObjects()->Count(), 2);
  EXPECT_EQ(chart->SeriesObjects()->Items(0)->Series()->SeriesName(), "North");
  EXPECT_EQ(chart->SeriesObjects()->Items(1)->Series()->SeriesName(), "South");
  struct Cell {
    int entry, row;
    bool empty;
    double value;
  };
  for (const Cell& c :
       {Cell{0, 0, false, 1.5}, Cell{0, 1, false, -2}, Cell{1, 0, true, 0}, Cell{1, 1, false, 4}}) {
    // The cast gives access to the Variants in Values(), where an empty cell can be told from the
    // number 0.
    auto* list = dynamic_cast<TVRXChartValues*>(List(chart, c.entry, kXValuesName));
    ASSERT_NE(list, nullptr);
    const Variant v = list->Values()[static_cast<size_t>(c.row)];
    EXPECT_EQ(v.IsEmpty(), c.empty) << c.entry << "," << c.row;
    if (!c.empty) {
      EXPECT_DOUBLE_EQ(v.ToDouble(), c.value);
    }
  }
  // The labels are stored with each series, so both must carry the full set of categories.
  for (int e = 0; e < 2; ++e) {
    TVRXChartValuesBase* labels = List(chart, e, kXLabelsName);
    ASSERT_EQ(labels->Count(), 2);
    EXPECT_EQ(labels->GetValues(0).ToString(), "Jan");
    EXPECT_EQ(labels->GetValues(1).ToString(), "Feb");
  }
  // Distinct series colours.
  EXPECT_NE(chart->SeriesObjects()->Items(0)->Line()->Color(),
            chart->SeriesObjects()->Items(1)->Line()->Color());
}

// Pies draw a slice per series from its first value: each row becomes a series.
TEST(BuildChart, PieLayoutMakesASeriesPerRowFromTheFirstColumn) {
  EXPECT_EQ(LayoutFor("pie"), TableLayout::seriesPerRow);
  EXPECT_EQ(LayoutFor("doughnut"), TableLayout::seriesPerRow);
  EXPECT_EQ(LayoutFor("column"), TableLayout::seriesPerColumn);
  // Only the first value column counts here: Share gives 31, empty and 14, while the numbers under
  // Other are dropped. The row names become series names and the column header becomes the single
  // label.
  ChartDocument doc = BuildChart(ParseCsv("Slice,Share,Other\nAlpha,31,1\nBeta,,2\nGamma,14,3\n", "t.csv"),
                                 TableLayout::seriesPerRow);
  TVRXChart* chart = doc.chart;
  ASSERT_EQ(chart->SeriesObjects()->Count(), 3);
  const char* names[] = {"Alpha", "Beta", "Gamma"};
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(chart->SeriesObjects()->Items(e)->Series()->SeriesName(), names[e]);
    auto* values = dynamic_cast<TVRXChartValues*>(List(chart, e, kXValuesName));
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->Count(), 1);
    EXPECT_EQ(List(chart, e, kXLabelsName)->GetValues(0).ToString(), "Share");
  }
  EXPECT_DOUBLE_EQ(List(chart, 0, kXValuesName)->GetValues(0).ToDouble(), 31);
  // Beta has no share but still makes a series, so the slices after it keep their positions.
  EXPECT_TRUE(dynamic_cast<TVRXChartValues*>(List(chart, 1, kXValuesName))->Values()[0].IsEmpty());
  EXPECT_DOUBLE_EQ(List(chart, 2, kXValuesName)->GetValues(0).ToDouble(), 14);
}

// A chart made from a table is laid out again when its type wants the other layout.
TEST(BuildChart, LayoutFitsTheChartTypeAttachedLater) {
  ChartDocument doc = BuildChart(ParseCsv("Slice,Share,Other\nAlpha,31,1\nBeta,22,2\nGamma,14,3\n", "t.csv"));
  ASSERT_EQ(doc.chart->SeriesObjects()->Count(), 2);
  struct Step {
    const char* type;
    int series;
    const char* first;  // the first series' name
  };
  for (const Step& step : {Step{"pie", 3, "Alpha"}, Step{"doughnut", 3, "Alpha"}, Step{"bar", 2, "Share"}}) {
    SetChartType(doc, step.type);
    FitLayoutToChartType(doc);
    ASSERT_EQ(doc.chart->SeriesObjects()->Count(), step.series) << step.type;
    EXPECT_EQ(doc.chart->SeriesObjects()->Items(0)->Series()->SeriesName(), step.first) << step.type;
    // The chart type's own series reference and the form text still hold together.
    EXPECT_NO_THROW(LoadFormChart(WriteComponentToText(*doc.root), "chart.vfm")) << step.type;
  }
}

// A doughnut of a form's chart may have rings of several categories: a left-out value is named
// by its series and category.
TEST(SliceValues, DoughnutNamesSeriesAndCategory) {
  ChartDocument doc = BuildChart(ParseCsv("M,A,B\nJan,1,-2\nFeb,-3,4\n", "t.csv"));
  SetChartType(doc, "doughnut");
  EXPECT_EQ(CheckSliceValues(doc),
            "negative values are left out of the doughnut: A in Feb (-3), B in Jan (-2)");
  SetChartType(doc, "pie");
  EXPECT_EQ(CheckSliceValues(doc), "negative values are left out of the pie: B (-2)");
  SetChartType(doc, "column");
  EXPECT_EQ(CheckSliceValues(doc), "");
  // Names from the input are shown with their control bytes escaped.
  ChartDocument odd = BuildChart(ParseCsv(std::string("M,A\0B\n\"J\nan\",-2\nFeb,1\n", 22), "t.csv"));
  SetChartType(odd, "doughnut");
  EXPECT_EQ(CheckSliceValues(odd), "negative values are left out of the doughnut: A\\x00B in J\\nan (-2)");

  // A long list names the first ten.
  std::string csv = "S,V\nFirst,1\n";
  for (int i = 1; i <= 12; ++i) csv += "N" + std::to_string(i) + ",-" + std::to_string(i) + "\n";
  ChartDocument many = BuildChart(ParseCsv(csv, "t.csv"), TableLayout::seriesPerRow);
  SetChartType(many, "pie");
  const std::string warning = CheckSliceValues(many);
  EXPECT_NE(warning.find(": N1 (-1), N2 (-2), "), std::string::npos) << warning;
  EXPECT_NE(warning.find(", N10 (-10) and 2 more"), std::string::npos) << warning;
}

// ISO dates and date-times reach the chart's category names as written, quoted or not and
// with the blanks around them gone, so that the category axis reads them as dates.
TEST(BuildChart, DateCategoryNamesAsWritten) {
  const std::vector<std::string> names = {"2023-03-26T00:30", "2023-03-26T01:00+01:00",
                                          "2023-03-26 03:00+02:00", "2023-03-26T01:00:00.5Z", "2023-03-27"};
  const ChartTable table = ParseCsv(
      "When,V\n2023-03-26T00:30,1\n  2023-03-26T01:00+01:00 ,2\n"
      "\"2023-03-26 03:00+02:00\",3\r\n2023-03-26T01:00:00.5Z,4\n2023-03-27,5\n",
      "t.csv");
  ChartDocument doc = BuildChart(table);
  const TVRXChartData& data = *doc.chart->Data();
  ASSERT_EQ(data.GetColCount(), static_cast<int>(names.size()));
  for (int i = 0; i < data.GetColCount(); ++i)
    EXPECT_EQ(data.GetColumnsNames(i), names[static_cast<size_t>(i)]);
  const std::optional<TVRXCategoryDates> dates = ReadCategoryDates(data);
  ASSERT_TRUE(dates.has_value());
  EXPECT_EQ(dates->precision, TVRXDatePrecision::Day);
  EXPECT_EQ(dates->entries.size(), names.size());
}

TEST(BuildChart, HeaderOnlyGivesSeriesWithoutValues) {
  // A header without rows is valid input: the columns A and B still make two series, each with a
  // count of 0.
  ChartDocument doc = BuildChart(ParseCsv("M,A,B\n", "t.csv"));
  ASSERT_EQ(doc.chart->SeriesObjects()->Count(), 2);
  EXPECT_EQ(doc.chart->SeriesObjects()->Items(0)->Series()->GetCount(), 0);
}

TEST(FormInput, FirstChartOfTheFormAndErrorsNamingTheFile) {
  // The form text is written from a chart built here, so the test covers writing and reading
  // together: the title, the series and its value 3 must survive the round trip.
  ChartDocument made = BuildChart(ParseCsv("M,A\nJan,3\n", "t.csv"));
  made.chart->TitleBox()->SetText("From a form");
  const std::string text = WriteComponentToText(*made.root);
  ChartDocument read = LoadFormChart(text, "chart.vfm");
  ASSERT_NE(read.chart, nullptr);
  EXPECT_EQ(read.chart->TitleBox()->Text(), "From a form");
  ASSERT_EQ(read.chart->SeriesObjects()->Count(), 1);
  ASSERT_NE(read.chart->SeriesObjects()->Items(0)->Series(), nullptr);
  EXPECT_DOUBLE_EQ(List(read.chart, 0, kXValuesName)->GetValues(0).ToDouble(), 3);

  try {
    // The form is well formed apart from a property the chart doesn't have. The reader's error
    // must begin with the file name passed in, as the text itself doesn't hold it.
    LoadFormChart("object Chart1: TVRXChart\n  Bogus = 1\nend\n", "chart.vfm");
    FAIL() << "accepted";
  } catch (const EReadError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("chart.vfm: ", 0), 0u) << e.what();
  }
}

TEST(FormInput, ChartTypeMadeByNameTravelsWithTheForm) {
  ASSERT_TRUE(ChartTypeMakerOf(ChartColumnID)) << "the column chart type is not registered";
  ChartDocument made = BuildChart(ParseCsv("M,A\nJan,3\n", "t.csv"));
  SetChartType(made, "column");
  ApplySetting(made, "ChartType.ColumnsStacked=True");
  ChartDocument read = LoadFormChart(WriteComponentToText(*made.root), "chart.vfm");
  ASSERT_TRUE(HasChartType(read));
  EXPECT_EQ(FindProperty(*read.chart->ChartType(), "ColumnsStacked").GetText(), "True");
}

TEST_F(RunCli, StateDocumentCarriesTheTitleAndAppliesToAnotherChart) {
  ASSERT_EQ(Run({"state", csv_, "-o", Path("look.xml"), "--title", "Sales"}), 0) << err_.str();
  // The state goes to a chart built from other data, so the title can only have come from the
  // document.
  ChartDocument doc = BuildChart(ParseCsv("M,A\nJan,1\n", "t.csv"));
  ApplyState(doc, Path("look.xml"));
  EXPECT_EQ(doc.chart->TitleBox()->Text(), "Sales");
}

// A line chart's state document draws the line chart again, not the area chart whose
// identifier it records: the same picture as the chart type named on the command line.
TEST_F(RunCli, LineChartStateDocumentDrawsTheLineChart) {
  ASSERT_EQ(Run({"state", csv_, "-o", Path("look.xml"), "--type", "line"}), 0) << err_.str();
  const std::string look = Path("look.xml");
  ASSERT_EQ(Run({"render", csv_, "-o", Path("state.png"), "--size", "400x300", "--state", look}), 0)
      << err_.str();
  ASSERT_EQ(Run({"render", csv_, "-o", Path("typed.png"), "--size", "400x300", "--type", "line"}), 0)
      << err_.str();
  TPngImage state, typed;
  state.LoadFromFile(Path("state.png"));
  typed.LoadFromFile(Path("typed.png"));
  TBitmap a(state.Bitmap()), b(typed.Bitmap());
  ASSERT_EQ(a.Width(), b.Width());
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differing += a.Canvas()->Pixel(x, y) != b.Canvas()->Pixel(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(RunCli, ChartOfACsvFileIsTitledAfterIt) {
  // The title is the file name without folder and extension: sales.csv gives "sales".
  EXPECT_EQ(LoadChartInput(csv_).chart->TitleBox()->Text(), "sales");
}

TEST_F(RunCli, BadStateDocumentIsBadInputNamingIt) {
  // The unclosed element makes this malformed XML. The run must end with status 1, name the state
  // document instead of the CSV file, and leave no legend.png behind.
  std::ofstream(Path("look.xml")) << "<Chart><unclosed></Chart>";
  EXPECT_EQ(Run({"render", csv_, "-o", Path("legend.png"), "--part", "legend", "--state", Path("look.xml")}),
            1);
  EXPECT_NE(err_.str().find(Path("look.xml")), std::string::npos) << err_.str();
  EXPECT_EQ(Files(), (std::vector<std::string>{"look.xml", "sales.csv"}));
}

// A document another program wrote, or one with none of the chart's parts, would load as
// empty states everywhere: it is refused naming the file, and the chart stays as it was.
TEST_F(RunCli, StateDocumentThatAppliesNothingIsRefused) {
  struct Case {
    const char* xml;
    const char* message;
  };
  const Case cases[] = {
      {"<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>\n",
       ": not a chart state document: its root element is not <Chart>"},
      {"<ChartA><ChartLegend/></ChartA>", ": not a chart state document: its root element is not <Chart>"},
      {"<Chart/>", ": the state document holds none of the chart's parts"},
      {"<Chart><Legend/><Area/></Chart>", ": the state document holds none of the chart's parts"},
  };
  for (const Case& c : cases) {
    const std::string look = Write("look.xml", c.xml);
    ChartDocument doc = LoadChartInput(csv_);
    try {
      ApplyState(doc, look);
      ADD_FAILURE() << c.xml << " accepted";
    } catch (const EReadError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(look + c.message, 0), 0u) << e.what();
    }
    EXPECT_EQ(doc.chart->TitleBox()->Text(), "sales") << c.xml;
    EXPECT_TRUE(doc.chart->Legend()->Show()) << c.xml;
  }
}

// The look of a form file's first chart is what its state document holds.
TEST_F(RunCli, FormFileLooksLikeItsStateDocument) {
  ChartDocument made = LoadChartInput(csv_);
  made.chart->TitleBox()->SetText("From the form");
  made.chart->Legend()->SetShow(false);
  const std::string vfm = Write("look.vfm", WriteComponentToText(*made.root));
  ChartDocument doc = BuildChart(ParseCsv("M,A\nJan,1\n", "t.csv"));
  ApplyState(doc, vfm);
  EXPECT_EQ(doc.chart->TitleBox()->Text(), "From the form");
  EXPECT_FALSE(doc.chart->Legend()->Show());
  // Only the look: the series are the chart's own.
  ASSERT_EQ(doc.chart->SeriesObjects()->Count(), 1);
  EXPECT_EQ(doc.chart->SeriesObjects()->Items(0)->Series()->SeriesName(), "A");

  const std::string empty = Write("empty.vfm", "object Form1: TComponent\nend\n");
  EXPECT_THROW(ApplyState(doc, empty), EReadError);
}

TEST_F(RunCli, LegendPictureInEveryFormat) {
  for (const char* name : {"legend.png", "legend.bmp", "legend.jpg"}) {
    ASSERT_EQ(Run({"render", csv_, "-o", Path(name), "--part", "legend"}), 0) << name << ": " << err_.str();
    EXPECT_GT(fs::file_size(Path(name)), 0u) << name;
  }
  std::ifstream png(Path("legend.png"), std::ios::binary);
  // Zeroed first, so a file shorter than 8 bytes leaves zeros in the buffer and fails the
  // comparison.
  char sig[8] = {};
  png.read(sig, 8);
  EXPECT_EQ(std::string(sig, 8), "\x89PNG\r\n\x1a\n");
}

TEST(Settings, PublishedPropertiesByPath) {
  ChartDocument doc = BuildChart(ParseCsv("M,A\nJan,1\n", "t.csv"));
  ApplySetting(doc, "TitleBox.Text=a=b");  // only the first '=' splits
  EXPECT_EQ(doc.chart->TitleBox()->Text(), "a=b");
  ApplySetting(doc, "Legend.Show=False");
  EXPECT_FALSE(doc.chart->Legend()->Show());
  EXPECT_NE(DescribeProperties(doc).find("\nTitleBox.Text = a=b\n"), std::string::npos);

  struct Bad {
    const char* setting;
    const char* message;
  };
  for (const Bad& b :
       {Bad{"Legend.Show", "is not PATH=VALUE"}, Bad{"=1", "is not PATH=VALUE"},
        Bad{"Legend.Nope=1", "no property 'Legend.Nope'"}, Bad{"Legend.Show=maybe", "--set: Legend.Show: "},
        Bad{"ChartType.ShowColumnsLabels=True", "the chart has no chart type"},
        Bad{"ChartArea.MarginLeft=4294967295",
            "--set: ChartArea.MarginLeft: property 'ChartArea.MarginLeft': integer 4294967295 out of range"}}) {
    try {
      ApplySetting(doc, b.setting);
      ADD_FAILURE() << b.setting << " accepted";
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
  }
}

// A minimum given by --set is drawn: the automatic scale is fixed at what the data gives
// (maximum and step) and the axis reads the stored minimum.
TEST(Settings, MinimumByHandIsTheScalesMinimum) {
  ChartDocument doc = BuildChart(ParseCsv("k,loss\na,-150\nb,-3\nc,-80\n", "t.csv"));
  TVRXChartYAxis* axis = doc.chart->ChartArea()->YAxis();
  ASSERT_TRUE(axis->AutoScale());
  ApplySetting(doc, "ChartArea.YAxis.MinValue=-160");
  EXPECT_FALSE(axis->AutoScale());
  EXPECT_TRUE(axis->UseMinValue());
  EXPECT_EQ(axis->GetMinValue().ToDouble(), -160);
  EXPECT_EQ(axis->GetMaxValue().ToDouble(), 0);
  EXPECT_EQ(axis->GetMajorStep().ToDouble(), 15);
  // Other settings of the axis leave the switch alone.
  ChartDocument other = BuildChart(ParseCsv("k,v\na,1\n", "t.csv"));
  ApplySetting(other, "ChartArea.YAxis.MaxValue=500");
  EXPECT_FALSE(other.chart->ChartArea()->YAxis()->UseMinValue());
}

// A form file is told from CSV by its content, whatever its name; a ".csv" name is always CSV.
TEST_F(RunCli, FormFileInputByContent) {
  ChartDocument made = BuildChart(ParseCsv("M,Alpha,Beta\nJan,3,4\n", "t.csv"));
  made.chart->TitleBox()->SetText("Form title");
  const std::string form = WriteComponentToText(*made.root);
  // The same content under two names must be read as a form both times. The title is checked on an
  // unrelated chart, which shows that the form's own state was written.
  for (const char* name : {"chart.vfm", "chart.txt"}) {
    std::ofstream(Path(name)) << form;
    ASSERT_EQ(Run({"state", Path(name), "-o", Path("look.xml")}), 0) << name << ": " << err_.str();
    ChartDocument other = BuildChart(ParseCsv("M,A\nJan,1\n", "t.csv"));
    ApplyState(other, Path("look.xml"));
    EXPECT_EQ(other.chart->TitleBox()->Text(), "Form title") << name;
  }
  std::ofstream(Path("form.csv")) << form;
  EXPECT_EQ(Run({"state", Path("form.csv"), "-o", Path("look2.xml")}), 1);
  EXPECT_NE(err_.str().find("form.csv:1: the header row names no series"), std::string::npos) << err_.str();
}

TEST_F(RunCli, ErrorsAndExitStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::string out = Path("out.png");
  const Case cases[] = {
      {{"render", Path("none.csv"), "-o", out}, 1, Path("none.csv") + ": cannot open"},
      {{"render", csv_, "-o", out, "--type", "radar"},
       2,
       "unknown chart type 'radar'; known types: line, column"},
      {{"render", csv_, "-o", out, "--size", "0x10"}, 2, "--size: '0x10'"},
      {{"render", csv_, "-o", Path("out.gif")}, 2, ".png, .bmp, .jpg or .jpeg"},
      {{"render", csv_, "-o", out, "--part", "axis"}, 2, "--part: 'axis'"},
      {{"render", csv_, "-o", out, "--part", "legend", "--set", "Legend.Nope=1"},
       2,
       "no property 'Legend.Nope'"},
      {{"render", csv_}, 2, "-o"},
      {{"render", csv_, "-o", Path("no-dir/out.png"), "--part", "legend"}, 1, "cannot create a file in"},
      {{"state", csv_, "-o", csv_}, 2, "is the input file"},
      {{"state", csv_, "-o", Path("look.PNG")},
       2,
       "names a picture, but `state` writes an XML state document"},
      {{"render", csv_, "-o", out, "--part", "legend", "--set", "Legend.Show=False"},
       1,
       "the chart's legend is hidden"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.status) << c.args[1];
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"sales.csv"});
  std::ifstream in(csv_);
  std::stringstream csv;
  csv << in.rdbuf();
  EXPECT_EQ(csv.str(), "Month,North,South\nJan,1,2\nFeb,3,4\n");
}

// Pictures of a real renderer, where one is built: each part at its size, and the picture is
// not one flat colour.
TEST_F(RunCli, PicturesOfEachPartHaveTheirSize) {
  ASSERT_TRUE(ChartTypeMakerOf(ChartColumnID)) << "the column chart type is not registered";
  struct Case {
    const char* part;
    int width, height;  // of the picture
  };
  // The plot part leaves out the chart area's margins (10 on each side).
  for (const Case& c : {Case{"chart", 400, 300}, Case{"plot", 380, 280}}) {
    const std::string out = Path("picture.png");
    ASSERT_EQ(Run({"render", csv_, "-o", out, "--size", "400x300", "--type", "column", "--part", c.part}), 0)
        << err_.str();
    TPngImage png;
    png.LoadFromFile(out);
    EXPECT_EQ(png.Width(), c.width) << c.part;
    EXPECT_EQ(png.Height(), c.height) << c.part;
    TBitmap bmp(png.Bitmap());
    const uint8_t* first = bmp.ScanLine(0);
    bool varied = false;
    for (int y = 0; y < bmp.Height() && !varied; ++y) {
      const uint8_t* row = bmp.ScanLine(y);
      for (int x = 0; x < bmp.Width() * 3 && !varied; ++x) varied = row[x] != first[x % 3];
    }
    EXPECT_TRUE(varied) << c.part << " is one flat colour";
  }
}

// A form placed its chart at a size and gave it no background of its own (it showed the form
// under it): without --size the picture has the chart's size, and it starts white, not black.
TEST_F(RunCli, FormChartIsDrawnAtItsSizeOnWhite) {
  TComponent form(nullptr);
  form.SetName("Form1");
  auto* chart = new TVRXChart(&form);
  chart->SetName("Chart1");
  chart->SetBounds(8, 12, 320, 200);
  std::ofstream(Path("form.txt")) << WriteComponentToText(form);
  for (const auto& [size, w, h] :
       {std::tuple<const char*, int, int>{nullptr, 320, 200}, {"100x80", 100, 80}}) {
    std::vector<std::string> args{"render", Path("form.txt"), "-o", Path("form.png")};
    if (size != nullptr) args.insert(args.end(), {"--size", size});
    ASSERT_EQ(Run(args), 0) << err_.str();
    TPngImage png;
    png.LoadFromFile(Path("form.png"));
    ASSERT_EQ(png.Width(), w);
    ASSERT_EQ(png.Height(), h);
    TBitmap bmp(png.Bitmap());
    EXPECT_EQ(bmp.Canvas()->Pixel(0, 0), clWhite);
    EXPECT_EQ(bmp.Canvas()->Pixel(w - 1, h - 1), clWhite);
  }
}

TEST_F(RunCli, PlotPartNeedsRoomInsideTheMargins) {
  ASSERT_TRUE(ChartTypeMakerOf(ChartColumnID)) << "the column chart type is not registered";
  EXPECT_EQ(
      Run({"render", csv_, "-o", Path("p.png"), "--size", "20x300", "--type", "column", "--part", "plot"}),
      2);
  EXPECT_NE(err_.str().find("leaves no room for the plot"), std::string::npos) << err_.str();
  EXPECT_EQ(Files(), std::vector<std::string>{"sales.csv"});
}

}  // namespace
}  // namespace vrx::cli
