#include "control/VRXChartPrintTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "charttypes/VRXChartCTAreaLine.h"
#include "control/VRXChart.h"
#include "control/VRXChartTitleBox.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/imaging/PngImage.h"
#include "framework/streaming/FormStream.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

namespace fs = std::filesystem;

constexpr TColor kMarker = 0xFF00FF;  // paint no chart uses: shows what a print run left alone
constexpr TColor kPaper = 0xFFFFFF;

// The task with its hooks and picture in reach, and a log of the removal notices it hears.
class TProbeTask : public TVRXChartPrintTask {
 public:
  using TVRXChartPrintTask::RenderTargetPicture;
  using TVRXChartPrintTask::SetExpectedPictureSize;
  using TVRXChartPrintTask::TargetPicture;
  explicit TProbeTask(TComponent* owner = nullptr) : TVRXChartPrintTask(owner) {}
  ~TProbeTask() override { NotifyDestroying(); }

  // Addresses only: the components may be gone.
  std::vector<const void*> removals;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TVRXChartPrintTask::Notification(component, operation);
    if (operation == opRemove) removals.push_back(component);
  }
};

// A chart control of 640 x 480 with a title, a solid background and three area series.
void Populate(TVRXChart& chart, TVRXChartCTAreaLine& type) {
  chart.SetBounds(0, 0, 640, 480);
  chart.TitleBox()->SetText("Printed chart");
  chart.Background()->SetStyle(cbsSolid);
  chart.Background()->SetSolidColor(static_cast<TColor>(0xF0E8E0));
  chart.SetChartType(&type);
  const double rows[3][6] = {{12, 18, 9, 22, 17, 25}, {8, 11, 14, 10, 16, 12}, {3, 6, 4, 8, 5, 7}};
  const TColor fills[3] = {clRed, clBlue, clTeal};
  chart.Data()->SetTableSize(6, 3);
  for (int r = 0; r < 3; ++r) {
    TVRXChartSeriesCollectionItem* entry = chart.SeriesObjects()->Items(r);
    entry->Fill()->SetSolidColor(fills[r]);
    entry->Line()->SetColor(clBlack);
    chart.Data()->SetRowsNames(r, "Series " + std::to_string(r + 1));
    for (int c = 0; c < 6; ++c) chart.Data()->SetTableValue(rows[r][c], c, r);
  }
}

struct ChartScene {
  TVRXChartCTAreaLine type{nullptr};
  std::unique_ptr<TVRXChart> chart = std::make_unique<TVRXChart>(nullptr);
  ChartScene() { Populate(*chart, type); }
};

TColor PixelAt(const TBitmap& b, int x, int y) {
  const uint8_t* p = b.ScanLine(y) + x * b.BytesPerPixel();
  return p[0] << 16 | p[1] << 8 | p[2];
}

// Every colour of `a` equals the one of `b` (the fourth byte of 32-bit rows is no colour).
bool SameColours(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (PixelAt(a, x, y) != PixelAt(b, x, y)) return false;
  return true;
}

void Fill(TBitmap& b, TColor colour) {
  b.Canvas()->Brush()->SetStyle(bsSolid);
  b.Canvas()->Brush()->SetColor(colour);
  b.Canvas()->FillRect(Rect(0, 0, b.Width(), b.Height()));
}

// The bounding box of the pixels that are not paper; empty on a blank page.
TRect InkBox(const TBitmap& b) {
  TRect r{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (PixelAt(b, x, y) != kPaper) {
        r.Left = std::min(r.Left, x), r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1), r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r.IsEmpty() ? TRect{} : r;
}

void SavePng(const TBitmap& b, const std::string& name) {
  TPngImage png;
  png.Assign(&b);
  png.SaveToFile(test::OutputPath(name));
}

fs::path CleanDir(const std::string& name) {
  const fs::path dir = test::OutputPath("chart-print-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// cairo writes its page objects uncompressed: one "/Type /Page" per printed page (the page
// tree is "/Type /Pages").
int PdfPages(const std::string& pdf) {
  int pages = 0;
  for (size_t at = pdf.find("/Type"); at != std::string::npos; at = pdf.find("/Type", at + 1)) {
    size_t i = at + 5;
    while (i < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[i]))) ++i;
    if (pdf.compare(i, 5, "/Page") != 0) continue;
    i += 5;
    if (i == pdf.size() || !std::isalnum(static_cast<unsigned char>(pdf[i]))) ++pages;
  }
  return pages;
}

// --- a fresh task, and one without a chart ------------------------------------------------------

TEST(ChartPrintTask, FreshTask) {
  TProbeTask task;
  EXPECT_EQ(task.Chart(), nullptr);
  ASSERT_NE(task.TargetPicture(), nullptr);
  EXPECT_EQ(task.TargetPicture()->Width(), 0);
  EXPECT_EQ(task.TargetPicture()->Height(), 0);
  EXPECT_EQ(task.PixelFormat(), pf24bit);
  EXPECT_TRUE(task.getVRXPackage());
  const TClassInfo* info = FindClassInfo("TVRXChartPrintTask");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->Base(), nullptr);
  EXPECT_EQ(info->Base()->Name(), "TVRXCustomImagePrintTask");
  ASSERT_NE(info->FindProperty("Chart"), nullptr);
  EXPECT_EQ(info->FindProperty("Chart")->kind, TPropKind::Component);
  EXPECT_NE(info->FindProperty("PixelFormat"), nullptr);  // the print library's, inherited
}

TEST(ChartPrintTask, WithoutAChartAPrintRunLeavesThePictureEmpty) {
  TProbeTask task;
  task.SetExpectedPictureSize();
  task.RenderTargetPicture();
  EXPECT_EQ(task.TargetPicture()->Width(), 0);

  const fs::path dir = CleanDir("no-chart");
  task.SetFileName((dir / "blank.pdf").string());
  task.Print();
  EXPECT_EQ(PdfPages(ReadFile(dir / "blank.pdf")), 1);
  TBitmap preview;
  task.PrintToBitmap(preview, 0, 20);
  EXPECT_TRUE(InkBox(preview).IsEmpty());
  EXPECT_EQ(task.TargetPicture()->Width(), 0);
  EXPECT_EQ(task.TargetPicture()->Height(), 0);
  EXPECT_EQ(task.TargetPicture()->PixelFormat(), TBitmap().PixelFormat());
}

// --- the picture: the control's size in the task's pixel format, whatever the paper ----------

struct TPaperCase {
  const char* name;
  TVRXPaperSize paper;
  TPrinterOrientation orientation;
  TPixelFormat format;
};

void PrintTo(const TPaperCase& c, std::ostream* os) { *os << c.name; }

class ChartPictureTest : public testing::TestWithParam<TPaperCase> {};

TEST_P(ChartPictureTest, PictureIsTheControlAsOnScreen) {
  const TPaperCase& c = GetParam();
  ChartScene scene;
  TProbeTask task;
  task.SetChart(scene.chart.get());
  task.SetPaperSize(c.paper);
  if (c.paper == vpsCustom) {
    task.SetPageWidth(60);
    task.SetPageHeight(30);
  }
  task.SetOrientation(c.orientation);
  task.SetPixelFormat(c.format);
  TBitmap preview;
  constexpr double kDpi = 24;
  task.PrintToBitmap(preview, 0, kDpi);

  const TBitmap& picture = *task.TargetPicture();
  EXPECT_EQ(picture.Width(), 640);
  EXPECT_EQ(picture.Height(), 480);
  EXPECT_EQ(picture.PixelFormat(), c.format);
  // The control's own pipeline on a bitmap of its size draws the same colours.
  TBitmap screen(640, 480, c.format);
  scene.chart->DrawTo(*screen.Canvas());
  EXPECT_TRUE(SameColours(picture, screen));

  // The page shows the whole picture where the print library lays it out (the background
  // is not white, so the picture's ink fills its rectangle).
  const TVRXPageRect at = task.PictureRect(TSize{640, 480}, task.PrintableRect());
  const TRect ink = InkBox(preview);
  const double px = kDpi / kPointsPerInch;
  EXPECT_NEAR(ink.Left, at.Left * px, 1.0);
  EXPECT_NEAR(ink.Top, at.Top * px, 1.0);
  EXPECT_NEAR(ink.Right, at.Right * px, 1.0);
  EXPECT_NEAR(ink.Bottom, at.Bottom * px, 1.0);
  SavePng(preview, std::string("chart_print_preview_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Papers, ChartPictureTest,
                         testing::Values(TPaperCase{"A4Portrait24", vpsA4, poPortrait, pf24bit},
                                         TPaperCase{"LetterLandscape32", vpsLetter, poLandscape, pf32bit},
                                         TPaperCase{"A3Landscape24", vpsA3, poLandscape, pf24bit},
                                         TPaperCase{"TinyCustom32", vpsCustom, poPortrait, pf32bit}),
                         [](const testing::TestParamInfo<TPaperCase>& i) {
                           return std::string(i.param.name);
                         });

// A control of another size gives a picture of that size; a control never sized prints blank.
// A tall control then a wide one: each fits the bitmap limit, the new width with the old
// height (17000 x 17000) would not.
TEST(ChartPrintTask, PictureFollowsTheControlsSize) {
  ChartScene scene;
  TProbeTask task;
  task.SetChart(scene.chart.get());
  const struct {
    TSize size;
    bool ink;  // on a 10 dpi preview of A4 (a 16 pixel side fitted to the page is below a dot)
  } cases[] = {{{300, 200}, true},   {{1, 1}, true},       {{0, 0}, false},
               {{16, 17000}, false}, {{17000, 16}, false}, {{640, 480}, true}};
  for (const auto& c : cases) {
    scene.chart->SetBounds(0, 0, c.size.cx, c.size.cy);
    TBitmap preview;
    task.PrintToBitmap(preview, 0, 10);
    EXPECT_EQ(task.TargetPicture()->Width(), c.size.cx);
    EXPECT_EQ(task.TargetPicture()->Height(), c.size.cy);
    EXPECT_EQ(InkBox(preview).IsEmpty(), !c.ink) << c.size.cx << " x " << c.size.cy;
  }
}

// --- removal notices -------------------------------------------------------------------------

TEST(ChartPrintTask, DestroyingTheChartClearsTheReferenceAndLaterRunsRenderNothing) {
  ChartScene scene;
  TProbeTask task;
  task.SetChart(scene.chart.get());
  TBitmap preview;
  task.PrintToBitmap(preview, 0, 10);
  ASSERT_EQ(task.TargetPicture()->Width(), 640);
  Fill(*task.TargetPicture(), kMarker);

  const void* gone = scene.chart.get();
  scene.chart.reset();
  EXPECT_EQ(task.Chart(), nullptr);
  EXPECT_EQ(task.removals, std::vector<const void*>{gone});

  const fs::path dir = CleanDir("chart-gone");
  task.SetFileName((dir / "again.pdf").string());
  task.Print();
  task.PrintToBitmap(preview, 0, 10);
  const TBitmap& picture = *task.TargetPicture();
  EXPECT_EQ(picture.Width(), 640);
  EXPECT_EQ(picture.Height(), 480);
  TBitmap marker(640, 480);
  Fill(marker, kMarker);
  EXPECT_TRUE(SameColours(picture, marker));
}

// The other way round: the task goes first, and the chart neither tells it nor misses it.
TEST(ChartPrintTask, DestroyingTheTaskFirstLeavesTheChartWhole) {
  ChartScene scene;
  auto task = std::make_unique<TProbeTask>();
  task->SetChart(scene.chart.get());
  task.reset();
  TBitmap bmp(200, 150);
  scene.chart->DrawTo(*bmp.Canvas());
  scene.chart.reset();  // ASan: no notice reaches the freed task
}

// A task owned by its chart hears of the chart first and is then freed with it.
TEST(ChartPrintTask, TaskOwnedByItsChart) {
  ChartScene scene;
  auto* task = new TProbeTask(scene.chart.get());
  task->SetChart(scene.chart.get());
  EXPECT_EQ(task->Owner(), scene.chart.get());
  scene.chart.reset();  // ASan: the task is freed once, after its reference was cleared
}

// Which of two controls a and b the task refers to after SetChart(first) then SetChart(second),
// seen through the notices when a and then b are destroyed.
struct TSwitchCase {
  const char* name;
  int first, second;  // 0 none, 1 a, 2 b
};

void PrintTo(const TSwitchCase& c, std::ostream* os) { *os << c.name; }

class ChartSwitchTest : public testing::TestWithParam<TSwitchCase> {};

TEST_P(ChartSwitchTest, OnlyTheCurrentControlNotifies) {
  const TSwitchCase& c = GetParam();
  auto a = std::make_unique<TVRXChart>(nullptr);
  auto b = std::make_unique<TVRXChart>(nullptr);
  TVRXChart* charts[3] = {nullptr, a.get(), b.get()};
  const void* addressOfA = a.get();
  const void* addressOfB = b.get();
  TProbeTask task;
  task.SetChart(charts[c.first]);
  task.SetChart(charts[c.second]);
  EXPECT_EQ(task.Chart(), charts[c.second]);

  a.reset();
  EXPECT_EQ(task.Chart(), c.second == 2 ? addressOfB : nullptr);
  EXPECT_EQ(task.removals.size(), c.second == 1 ? 1u : 0u);
  b.reset();
  EXPECT_EQ(task.Chart(), nullptr);
  std::vector<const void*> expected;
  if (c.second == 1) expected.push_back(addressOfA);
  if (c.second == 2) expected.push_back(addressOfB);
  EXPECT_EQ(task.removals, expected);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ChartSwitchTest,
                         testing::Values(TSwitchCase{"AToB", 1, 2}, TSwitchCase{"BToA", 2, 1},
                                         TSwitchCase{"AToNone", 1, 0}, TSwitchCase{"AToA", 1, 1},
                                         TSwitchCase{"NoneToB", 0, 2}),
                         [](const testing::TestParamInfo<TSwitchCase>& i) {
                           return std::string(i.param.name);
                         });

// A component that, on hearing that a chart goes, points a task at the dying chart.
class TLateSetter : public TComponent {
 public:
  TLateSetter(TVRXChartPrintTask& task, TVRXChart& chart) : TComponent(nullptr), task_(task) {
    FreeNotification(&chart);
  }
  ~TLateSetter() override { NotifyDestroying(); }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove) task_.SetChart(dynamic_cast<TVRXChart*>(component));
  }

 private:
  TVRXChartPrintTask& task_;
};

// A control being destroyed may have told its partners already; it is taken as none.
TEST(ChartPrintTask, ADyingControlIsTakenAsNone) {
  TProbeTask task;
  auto chart = std::make_unique<TVRXChart>(nullptr);
  TLateSetter setter(task, *chart);
  chart.reset();
  EXPECT_EQ(task.Chart(), nullptr);
  EXPECT_TRUE(task.removals.empty());
}

// --- printing to a file ------------------------------------------------------------------------

TEST(ChartPrintTask, PrintsTheChartOnOnePdfPage) {
  ChartScene scene;
  TProbeTask task;
  task.SetChart(scene.chart.get());
  task.SetTitle("Chart printout");
  task.SetOrientation(poLandscape);
  const fs::path dir = CleanDir("pdf");
  const fs::path file = dir / "chart.pdf";
  task.SetFileName(file.string());
  task.Print();
  ASSERT_TRUE(fs::exists(file));
  const std::string pdf = ReadFile(file);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(PdfPages(pdf), 1);
  // Only the PDF is left in the folder (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  TBitmap preview;
  task.PrintToBitmap(preview, 0, 48);
  SavePng(preview, "chart_print_pdf_page.png");
  SavePng(*task.TargetPicture(), "chart_print_target_picture.png");
}

// --- form streams ------------------------------------------------------------------------------

TEST(ChartPrintTaskForm, FreshTaskWritesNothing) {
  TComponent form(nullptr);
  form.SetName("Form1");
  auto* task = new TVRXChartPrintTask(&form);
  task->SetName("Print1");
  const std::string text = WriteComponentToText(form);
  EXPECT_NE(text.find("object Print1: TVRXChartPrintTask"), std::string::npos) << text;
  EXPECT_EQ(text.find(" = "), std::string::npos) << text;
}

TEST(ChartPrintTaskForm, ChartReferenceRoundTrips) {
  TComponent form(nullptr);
  form.SetName("Form1");
  // The task comes before the chart: its reference is resolved after the whole form is read.
  auto* task = new TVRXChartPrintTask(&form);
  task->SetName("Print1");
  auto* chart = new TVRXChart(&form);
  chart->SetName("Chart1");
  chart->TitleBox()->SetText("Streamed");
  task->SetChart(chart);
  task->SetOrientation(poLandscape);
  task->SetPixelFormat(pf32bit);
  task->SetFit(vfStretch);

  const std::string text = WriteComponentToText(form);
  EXPECT_NE(text.find("Chart = Chart1"), std::string::npos) << text;
  EXPECT_EQ(text.find("About"), std::string::npos) << text;

  TComponent copy(nullptr);
  ReadComponentFromText(text, copy);
  auto* readTask = dynamic_cast<TVRXChartPrintTask*>(copy.FindComponent("Print1"));
  auto* readChart = dynamic_cast<TVRXChart*>(copy.FindComponent("Chart1"));
  ASSERT_NE(readTask, nullptr);
  ASSERT_NE(readChart, nullptr);
  EXPECT_EQ(readTask->Chart(), readChart);
  EXPECT_EQ(readTask->Orientation(), poLandscape);
  EXPECT_EQ(readTask->PixelFormat(), pf32bit);
  EXPECT_EQ(readTask->Fit(), vfStretch);
  EXPECT_EQ(readChart->TitleBox()->Text(), "Streamed");
  EXPECT_EQ(WriteComponentToText(copy), text);
  // The reference read from the stream is guarded like one set in code.
  delete readChart;
  EXPECT_EQ(readTask->Chart(), nullptr);
  EXPECT_EQ(WriteComponentToText(copy).find("Chart = "), std::string::npos);
}

}  // namespace
}  // namespace vrx
