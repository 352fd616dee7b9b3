/*
 * Runs print tasks and checks what comes out of them. Most tests use an image task that paints a
 * known picture, then either print it to a PDF in a folder of the test's own, where the raw bytes
 * are scanned for pages and sizes, or render one page into a bitmap, where single pixels and the
 * extent of the ink are compared with worked-out positions. Parameterised suites cover layout,
 * paper, placement and pixel formats. Later tests follow a whole run: the order of hooks and
 * events, what a failed run leaves on disk, and how components that refer to a task learn of its
 * end.
 */
#include "framework/printing/PrintTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/graphics/Canvas.h"
#include "support/TestSupport.h"

namespace vrx {
namespace {

namespace fs = std::filesystem;

// Red sits in the lowest byte and blue in the third, so 0x0000FF is red; PixelAt packs its result
// the same way, which lets the two be compared directly.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kGreen = 0x00FF00;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kWhite = 0xFFFFFF;

// The low bit of q picks the column and the high bit the row: red top left, green top right, blue
// bottom left, yellow bottom right. For 640 x 480, q = 1 fills (320, 0) to (640, 240). With an odd
// side the right or bottom quadrant takes the extra pixel, so no strip stays unpainted.
void PaintQuadrants(TBitmap& b) {
  const int w = b.Width(), h = b.Height();
  const TColor colors[4] = {kRed, kGreen, kBlue, kYellow};
  for (int q = 0; q < 4; ++q) {
    b.Canvas()->Brush()->SetColor(colors[q]);
    const int l = q % 2 ? w / 2 : 0, t = q / 2 ? h / 2 : 0;
    b.Canvas()->FillRect(Rect(l, t, q % 2 ? w : w / 2, q / 2 ? h : h / 2));
  }
}

// An image task as a descendant writes one: it owns its picture, sizes it in the first hook
// and paints it in the second, in the task's pixel format. The picture is four quadrants of
// different colours, so flips and red/blue swaps show.
class TTestImageTask : public TVRXCustomImagePrintTask {
 public:
  explicit TTestImageTask(TComponent* owner = nullptr)
      : TVRXCustomImagePrintTask(owner), picture_(std::make_unique<TBitmap>()) {}
  // Called in this destructor, while the object still has its own type. Once a base destructor
  // runs, a dynamic_cast to the task class no longer succeeds, and the lifetime test's listener
  // depends on that cast.
  ~TTestImageTask() override { NotifyDestroying(); }

  // Read when the sizing hook runs, so a test can change it up to the moment it prints or
  // previews.
  TSize size{640, 480};
  // When false, TargetPicture gives null although the bitmap itself still exists.
  bool hasPicture = true;
  // Tests add their event names to the same list, so one comparison covers the order of hooks and
  // events together.
  std::vector<std::string> log;
  std::function<void(TBitmap&)> paint = PaintQuadrants;  // runs inside RenderTargetPicture

  TBitmap* Picture() { return picture_.get(); }

 protected:
  void SetExpectedPictureSize() override {
    log.push_back("SetExpectedPictureSize");
    picture_->SetSize(size.cx, size.cy);
  }
  // The format is set before painting, so paint draws into a bitmap that already has its final
  // layout. An empty paint function leaves the picture as it is, and an exception from paint
  // passes straight out of the hook into the running task.
  void RenderTargetPicture() override {
    log.push_back("RenderTargetPicture");
    picture_->SetPixelFormat(PixelFormat());
    if (paint) paint(*picture_);
  }
  TBitmap* TargetPicture() override { return hasPicture ? picture_.get() : nullptr; }

 private:
  // Kept after a run, so a test can still read the size and format of the picture it printed.
  std::unique_ptr<TBitmap> picture_;
};

// A fresh, empty folder for the files of one test.
fs::path CleanDir(const std::string& name) {
  const fs::path dir = test::OutputPath("printing-" + name);
  // Leftovers of an earlier run must go, because tests compare the folder's complete listing. Each
  // test needs a name of its own, or one would delete the files of another.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Directory iteration has no fixed order, hence the sort. Names of subfolders are included but
// their contents are not, so a stray file beside the output shows up as an extra entry.
std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Binary mode keeps the PDF's bytes as they are. A file that cannot be opened reads as an empty
// string, which ScanPdf then reports as zero pages.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TPdfFacts {
  int pages = 0;
  // Width and height in points, in the order found. Boxes are gathered independently of the page
  // count, so the two numbers need not match.
  std::vector<std::pair<double, double>> mediaBoxes;
};

// Page objects and their media boxes are written uncompressed by cairo.
TPdfFacts ScanPdf(const std::string& pdf) {
  TPdfFacts facts;
  // The word boundary keeps the page tree's /Type /Pages from counting as a page.
  const std::regex page(R"(/Type\s*/Page\b(?!s))");
  // The braces become a default-constructed iterator, which is the end of the sequence, so the
  // distance is the number of matches.
  facts.pages = static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}));
  // Matches boxes that start at 0 0 and captures the other corner: [ 0 0 612 792 ] gives (612,
  // 792).
  const std::regex box(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), box); it != std::sregex_iterator(); ++it)
    facts.mediaBoxes.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
  return facts;
}

// Works for 24-bit bitmaps only, as it steps three bytes per pixel, and it does not check x or y.
// Rows hold blue first, so the bytes 0, 0, 255 become 0x0000FF, which is kRed.
TColor PixelAt(const TBitmap& b, int x, int y) {
  const uint8_t* p = b.ScanLine(y) + x * 3;
  return p[0] << 16 | p[1] << 8 | p[2];
}

// The bounding box of the pixels that are not white; an empty rect when the page is blank.
TRect InkBox(const TBitmap& b) {
  // Starts inside out, with the left edge at the full width and the right edge at 0, so the first
  // inked pixel sets all four sides. If there is none, it stays inside out and is returned as a
  // plain zero rect.
  TRect r{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (PixelAt(b, x, y) != kWhite) {
        r.Left = std::min(r.Left, x), r.Top = std::min(r.Top, y);
        // Right and bottom are exclusive: a single inked pixel at (3, 4) gives the box 3, 4, 5
        // minus one column, that is left 3, top 4, right 4, bottom 5.
        r.Right = std::max(r.Right, x + 1), r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r.IsEmpty() ? TRect{} : r;
}

// --- properties --------------------------------------------------------------------------------

TEST(PrintTask, DefaultsAndStoredValues) {
  TTestImageTask t;
  EXPECT_EQ(t.Copies(), 1);
  EXPECT_EQ(t.PaperSize(), vpsA4);
  EXPECT_DOUBLE_EQ(t.PageWidth(), 210.0);
  EXPECT_DOUBLE_EQ(t.PageHeight(), 297.0);
  EXPECT_EQ(t.Orientation(), poPortrait);
  EXPECT_DOUBLE_EQ(t.MarginLeft(), 10.0);
  EXPECT_DOUBLE_EQ(t.MarginBottom(), 10.0);
  EXPECT_EQ(t.Fit(), vfFitToPage);
  EXPECT_TRUE(t.Center());
  EXPECT_EQ(t.Resolution(), 96);
  EXPECT_EQ(t.PixelFormat(), pf24bit);
  EXPECT_FALSE(t.Printing());

  // Setters bring a bad value into range instead of throwing: copies and resolution stop at 1,
  // while a negative or NaN margin becomes 0.
  t.SetCopies(0);
  EXPECT_EQ(t.Copies(), 1);
  t.SetResolution(-3);
  EXPECT_EQ(t.Resolution(), 1);
  t.SetMarginTop(-5);
  EXPECT_EQ(t.MarginTop(), 0.0);
  t.SetMarginRight(NAN);
  EXPECT_EQ(t.MarginRight(), 0.0);

  t.SetPageWidth(100);  // a size of one's own makes the paper custom
  EXPECT_EQ(t.PaperSize(), vpsCustom);
  // Both a huge finite side and an infinite one end at the same upper limit, so later size
  // arithmetic works with finite numbers.
  t.SetPageHeight(1e9);
  EXPECT_DOUBLE_EQ(t.PageHeight(), TVRXCustomPrintTask::kMaxPaperSide);
  t.SetPageHeight(INFINITY);
  EXPECT_DOUBLE_EQ(t.PageHeight(), TVRXCustomPrintTask::kMaxPaperSide);
  t.SetPaperSize(vpsCustom);  // keeps the custom dimensions
  EXPECT_DOUBLE_EQ(t.PageWidth(), 100.0);
  // A named paper replaces the custom dimensions: 215.9 x 279.4 mm is 8.5 x 11 inches.
  t.SetPaperSize(vpsLetter);
  EXPECT_DOUBLE_EQ(t.PageWidth(), 215.9);
  EXPECT_DOUBLE_EQ(t.PageHeight(), 279.4);
}

TEST(PrintTask, MarginsLargerThanThePaperLeaveAnEmptyArea) {
  TTestImageTask t;
  // Together the margins take 300 mm from a page 210 mm wide. The printable area must then be
  // empty, not inside out, and the preview stays white.
  t.SetMarginLeft(150);
  t.SetMarginRight(150);
  EXPECT_TRUE(t.PrintableRect().IsEmpty());
  TBitmap preview;
  t.PrintToBitmap(preview, 0, 20);
  EXPECT_TRUE(InkBox(preview).IsEmpty());
}

// --- picture layout ----------------------------------------------------------------------------

struct TLayoutCase {
  const char* name;
  TVRXPictureFit fit;
  bool center;
  // Pixels per inch of the picture. It matters for vfActualSize, where a length in points is
  // pixels * 72 / resolution.
  int resolution;
  TSize picture;
  TVRXPageRect expected;  // in a printable area of 400 x 400 points at (10, 20)
};
// GoogleTest finds this overload through the parameter's namespace and prints the case name in
// messages instead of the struct's raw bytes.
void PrintTo(const TLayoutCase& c, std::ostream* os) { *os << c.name; }

class PictureRectTest : public testing::TestWithParam<TLayoutCase> {};

TEST_P(PictureRectTest, PlacesThePicture) {
  const TLayoutCase& c = GetParam();
  TTestImageTask t;
  t.SetFit(c.fit);
  t.SetCenter(c.center);
  t.SetResolution(c.resolution);
  // Asks for the rectangle directly, without printing, so the arithmetic can be checked far more
  // tightly than pixels allow.
  const TVRXPageRect r = t.PictureRect(c.picture, TVRXPageRect{10, 20, 410, 420});
  EXPECT_NEAR(r.Left, c.expected.Left, 1e-9);
  EXPECT_NEAR(r.Top, c.expected.Top, 1e-9);
  EXPECT_NEAR(r.Right, c.expected.Right, 1e-9);
  EXPECT_NEAR(r.Bottom, c.expected.Bottom, 1e-9);
}

// FitWide scales by min(400/640, 400/480) = 0.625 to 400 x 300; the spare 100 points are halved,
// so the top is 20 + 50 = 70. Actual96 turns 96 x 48 pixels into 72 x 36 points, and its left edge
// is 10 + (400 - 72) / 2 = 174. ActualOverflowCentred is 720 points wide, 320 too many, so it
// starts at 10 - 160 = -150: layout does not clip. An empty picture collapses to a point at the
// area's top left, even when centring is on.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureRectTest,
    testing::Values(TLayoutCase{"FitWide", vfFitToPage, true, 96, {640, 480}, {10, 70, 410, 370}},
                    TLayoutCase{"FitWideTopLeft", vfFitToPage, false, 96, {640, 480}, {10, 20, 410, 320}},
                    TLayoutCase{"FitTall", vfFitToPage, true, 96, {100, 200}, {110, 20, 310, 420}},
                    TLayoutCase{"FitTinyEnlarged", vfFitToPage, true, 96, {2, 1}, {10, 120, 410, 320}},
                    TLayoutCase{"Actual96", vfActualSize, true, 96, {96, 48}, {174, 202, 246, 238}},
                    TLayoutCase{"Actual72TopLeft", vfActualSize, false, 72, {96, 48}, {10, 20, 106, 68}},
                    TLayoutCase{
                        "ActualOverflowCentred", vfActualSize, true, 96, {960, 960}, {-150, -140, 570, 580}},
                    TLayoutCase{"Stretch", vfStretch, true, 96, {640, 480}, {10, 20, 410, 420}},
                    TLayoutCase{"EmptyPicture", vfFitToPage, true, 96, {0, 480}, {10, 20, 10, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- pages -------------------------------------------------------------------------------------

struct TPaperCase {
  const char* name;
  TVRXPaperSize paper;
  TPrinterOrientation orientation;
  double width, height;  // the expected page in points
};
void PrintTo(const TPaperCase& c, std::ostream* os) { *os << c.name; }

class PaperTest : public testing::TestWithParam<TPaperCase> {};

TEST_P(PaperTest, PdfPageHasThePaperSize) {
  const TPaperCase& c = GetParam();
  const fs::path dir = CleanDir(std::string("paper-") + c.name);
  TTestImageTask t;
  // Setting a side is enough to make the paper custom, so this branch does not need SetPaperSize.
  if (c.paper == vpsCustom) {
    t.SetPageWidth(100);
    t.SetPageHeight(50);
  } else {
    t.SetPaperSize(c.paper);
  }
  t.SetOrientation(c.orientation);
  t.SetFileName((dir / "out.pdf").string());
  // The task's own figures are checked before printing, which separates a wrong size calculation
  // from a wrong PDF.
  EXPECT_NEAR(t.PaperWidthPoints(), c.width, 0.01);
  EXPECT_NEAR(t.PaperHeightPoints(), c.height, 0.01);
  t.Print();

  const TPdfFacts pdf = ScanPdf(ReadFile(dir / "out.pdf"));
  EXPECT_EQ(pdf.pages, 1);
  ASSERT_FALSE(pdf.mediaBoxes.empty());
  for (const auto& [w, h] : pdf.mediaBoxes) {
    EXPECT_NEAR(w, c.width, 0.01);
    EXPECT_NEAR(h, c.height, 0.01);
  }
  // An exact listing also shows that printing left no helper file next to the PDF.
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"out.pdf"});
}

// Points are millimetres * 72 / 25.4: 210 mm gives 595.276 and the custom 100 x 50 mm gives
// 283.465 x 141.732. Landscape swaps the two sides. The tolerance of 0.01 covers the rounding to
// three decimals here.
INSTANTIATE_TEST_SUITE_P(Papers, PaperTest,
                         testing::Values(TPaperCase{"A4", vpsA4, poPortrait, 595.276, 841.890},
                                         TPaperCase{"A4Landscape", vpsA4, poLandscape, 841.890, 595.276},
                                         TPaperCase{"Letter", vpsLetter, poPortrait, 612, 792},
                                         TPaperCase{"LegalLandscape", vpsLegal, poLandscape, 1008, 612},
                                         TPaperCase{"A3", vpsA3, poPortrait, 841.890, 1190.551},
                                         TPaperCase{"A5", vpsA5, poPortrait, 419.528, 595.276},
                                         TPaperCase{"Custom", vpsCustom, poPortrait, 283.465, 141.732}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the 640 x 480 picture lands on a preview, in millimetres of the printed page.
struct TPlacementCase {
  const char* name;
  TVRXPaperSize paper;
  TPrinterOrientation orientation;
  double margins[4];  // left, top, right, bottom
  TVRXPictureFit fit;
  bool center;
  int resolution;
  double box[4];  // the expected picture: left, top, right, bottom in mm
  bool whole;     // the whole picture is visible (its quadrants can be checked)
};
void PrintTo(const TPlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementTest : public testing::TestWithParam<TPlacementCase> {};

TEST_P(PlacementTest, PreviewShowsThePictureWithinTheMargins) {
  const TPlacementCase& c = GetParam();
  TTestImageTask t;
  t.SetPaperSize(c.paper);
  t.SetOrientation(c.orientation);
  t.SetMarginLeft(c.margins[0]);
  t.SetMarginTop(c.margins[1]);
  t.SetMarginRight(c.margins[2]);
  t.SetMarginBottom(c.margins[3]);
  t.SetFit(c.fit);
  t.SetCenter(c.center);
  t.SetResolution(c.resolution);

  // At 72 dots per inch one preview pixel is one point, so A4 comes out as 595 x 842 pixels.
  constexpr double kDpi = 72;
  TBitmap preview;
  t.PrintToBitmap(preview, 0, kDpi);
  EXPECT_EQ(preview.PixelFormat(), pf24bit);
  EXPECT_EQ(preview.Width(), static_cast<int>(std::lround(t.PaperWidthPoints())));
  EXPECT_EQ(preview.Height(), static_cast<int>(std::lround(t.PaperHeightPoints())));

  // For example, 77.25 mm becomes 77.25 / 25.4 * 72, about 218.98 pixels. Such edges rarely meet a
  // pixel boundary, hence the tolerance of one pixel below.
  const auto px = [&](double mm) { return mm / kMillimetresPerInch * kDpi; };
  // Paper and margins are white and none of the four quadrant colours is, so the ink box is the
  // visible part of the picture.
  const TRect ink = InkBox(preview);
  EXPECT_NEAR(ink.Left, px(c.box[0]), 1.0);
  EXPECT_NEAR(ink.Top, px(c.box[1]), 1.0);
  EXPECT_NEAR(ink.Right, px(c.box[2]), 1.0);
  EXPECT_NEAR(ink.Bottom, px(c.box[3]), 1.0);
  if (c.whole) {
    const double w = ink.Width(), h = ink.Height();
    const TColor expected[4] = {kRed, kGreen, kBlue, kYellow};
    for (int q = 0; q < 4; ++q) {
      // Samples the middle of each quadrant, away from edges where colours may blend. The bits of
      // q mean the same as in PaintQuadrants.
      const int x = ink.Left + static_cast<int>(w * (q % 2 ? 0.75 : 0.25));
      const int y = ink.Top + static_cast<int>(h * (q / 2 ? 0.75 : 0.25));
      EXPECT_EQ(PixelAt(preview, x, y), expected[q]) << "quadrant " << q;
    }
  }
}

// A4Fit has 190 x 277 mm to fill; the width limits it to 190 x 142.5, and the top is 10 + (277 -
// 142.5) / 2 = 77.25. Actual96Centred is 640 / 96 inches wide, 169.333 mm, so it starts at
// 20.3333. At 48 pixels per inch the picture would be 338.667 mm wide: it is cut at the right
// margin, 200, while its 254 mm of height still fit and end at 264. The cut moves the quadrants
// within the ink box, so that case skips their check.
INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest,
                         testing::Values(TPlacementCase{"A4Fit",
                                                        vpsA4,
                                                        poPortrait,
                                                        {10, 10, 10, 10},
                                                        vfFitToPage,
                                                        true,
                                                        96,
                                                        {10, 77.25, 200, 219.75},
                                                        true},
                                         TPlacementCase{"A4LandscapeFit",
                                                        vpsA4,
                                                        poLandscape,
                                                        {10, 10, 10, 10},
                                                        vfFitToPage,
                                                        true,
                                                        96,
                                                        {21.8333, 10, 275.1667, 200},
                                                        true},
                                         TPlacementCase{"UnevenMarginsTopLeft",
                                                        vpsA4,
                                                        poPortrait,
                                                        {20, 10, 5, 30},
                                                        vfFitToPage,
                                                        false,
                                                        96,
                                                        {20, 10, 205, 148.75},
                                                        true},
                                         TPlacementCase{"StretchNoMargins",
                                                        vpsA5,
                                                        poLandscape,
                                                        {0, 0, 0, 0},
                                                        vfStretch,
                                                        true,
                                                        96,
                                                        {0, 0, 210, 148},
                                                        true},
                                         TPlacementCase{"Actual96Centred",
                                                        vpsA4,
                                                        poPortrait,
                                                        {10, 10, 10, 10},
                                                        vfActualSize,
                                                        true,
                                                        96,
                                                        {20.3333, 85, 189.6667, 212},
                                                        true},
                                         TPlacementCase{"Actual48ClippedToMargins",
                                                        vpsA4,
                                                        poPortrait,
                                                        {10, 10, 10, 10},
                                                        vfActualSize,
                                                        false,
                                                        48,
                                                        {10, 10, 200, 264},
                                                        false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A picture stretched over the page shows every pixel as a block: each block's colour proves
// byte order and row stride (5 pixels do not fill a 4-byte row at 24 bits), in both formats.
class PixelFormatTest : public testing::TestWithParam<TPixelFormat> {};

TEST_P(PixelFormatTest, EveryPixelKeepsItsColour) {
  TTestImageTask t;
  constexpr int kW = 5, kH = 3;
  t.size = {kW, kH};
  // Each channel stays below 256 for x up to 4 and y up to 2 (at most 210, 200 and 205), so none
  // spills into the next. Cell (1, 2) has red 60, green 200 and blue 115. Red changes with x and
  // green with y, so no two cells share a colour.
  const auto cellColor = [](int x, int y) {
    return TColor((x * 50 + 10) | (y * 90 + 20) << 8 | (x * 30 + y * 40 + 5) << 16);
  };
  t.paint = [&](TBitmap& b) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) b.Canvas()->SetPixel(x, y, cellColor(x, y));
  };
  t.SetPixelFormat(GetParam());
  t.SetFit(vfStretch);
  t.SetPaperSize(vpsCustom);
  t.SetPageWidth(kMillimetresPerInch * 5);  // 5 x 3 inches: one inch per picture pixel
  t.SetPageHeight(kMillimetresPerInch * 3);
  // The default margins of 10 mm would shrink the stretched picture and shift its blocks off the
  // sampled points. The four setters share one signature, so they can be called through member
  // pointers.
  for (auto set : {&TVRXCustomPrintTask::SetMarginLeft, &TVRXCustomPrintTask::SetMarginTop,
                   &TVRXCustomPrintTask::SetMarginRight, &TVRXCustomPrintTask::SetMarginBottom})
    (t.*set)(0);
  TBitmap preview;
  t.PrintToBitmap(preview, 0, 20);
  // Asserted rather than expected, because the loop below reads pixels without a bounds check.
  // Five inches by three at 20 dots per inch are 100 x 60 pixels.
  ASSERT_EQ(preview.Width(), 100);
  ASSERT_EQ(preview.Height(), 60);
  EXPECT_EQ(t.Picture()->PixelFormat(), GetParam());
  // Each block is 20 pixels square and is read at its middle: cell (1, 2) at (30, 50).
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      EXPECT_EQ(PixelAt(preview, x * 20 + 10, y * 20 + 10), cellColor(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Formats, PixelFormatTest, testing::Values(pf24bit, pf32bit),
                         [](const auto& info) { return info.param == pf24bit ? "pf24bit" : "pf32bit"; });

// The layout level prints one page per picture, each with its own picture.
TEST(LayoutTask, OnePagePerPicture) {
  class TTwoPictures : public TVRXLayoutRenderPrintTask {
   public:
    TTwoPictures() : TVRXLayoutRenderPrintTask(nullptr), pictures_{TBitmap(4, 3), TBitmap(3, 4)} {
      pictures_[0].Canvas()->Brush()->SetColor(kRed);
      pictures_[0].Canvas()->FillRect(Rect(0, 0, 4, 3));
      pictures_[1].Canvas()->Brush()->SetColor(kBlue);
      pictures_[1].Canvas()->FillRect(Rect(0, 0, 3, 4));
    }
    ~TTwoPictures() override { NotifyDestroying(); }

   protected:
    int PictureCount() override { return 2; }
    // The pointer leads into the member array, which keeps ownership. The index is not checked
    // here and must be 0 or 1.
    const TBitmap* PagePicture(int index) override { return &pictures_[index]; }

   private:
    TBitmap pictures_[2];
  } t;
  t.SetFit(vfStretch);
  TBitmap preview;
  for (int page = 0; page < 2; ++page) {
    t.PrintToBitmap(preview, page, 10);
    // The stretched picture covers the whole printable area, so the centre of the page is sure to
    // show its colour.
    EXPECT_EQ(PixelAt(preview, preview.Width() / 2, preview.Height() / 2), page == 0 ? kRed : kBlue);
  }
  const fs::path dir = CleanDir("layout-pages");
  t.SetFileName((dir / "out.pdf").string());
  t.SetCopies(2);
  t.Print();
  // Two pictures in two copies make four pages.
  EXPECT_EQ(ScanPdf(ReadFile(dir / "out.pdf")).pages, 4);
}

// --- print runs --------------------------------------------------------------------------------

TEST(PrintRun, HooksRunOncePerRunInOrderWhateverTheCopies) {
  const fs::path dir = CleanDir("hooks");
  TTestImageTask t;
  t.SetFileName((dir / "out.pdf").string());
  t.SetTitle("Quarterly report");
  t.SetCopies(3);
  t.SetPixelFormat(pf32bit);
  bool printingSeen = false;
  t.OnBeginPrint = [&](TObject* sender) {
    EXPECT_EQ(sender, &t);
    // Sampled inside the event, since the flag is false again by the time Print returns.
    printingSeen = t.Printing();
    t.log.push_back("OnBeginPrint");
  };
  t.OnEndPrint = [&](TObject*) {
    t.log.push_back("OnEndPrint");
    EXPECT_TRUE(fs::exists(dir / "out.pdf"));  // the file is complete when the end is told
  };
  t.Print();
  // Three copies, yet each hook appears once: the picture is rendered a single time and its page
  // repeated.
  const std::vector<std::string> oneRun = {"OnBeginPrint", "SetExpectedPictureSize", "RenderTargetPicture",
                                           "OnEndPrint"};
  EXPECT_EQ(t.log, oneRun);
  EXPECT_TRUE(printingSeen);
  EXPECT_FALSE(t.Printing());
  EXPECT_EQ(t.Picture()->Width(), 640);
  EXPECT_EQ(t.Picture()->Height(), 480);
  EXPECT_EQ(t.Picture()->PixelFormat(), pf32bit);

  const std::string pdf = ReadFile(dir / "out.pdf");
  EXPECT_EQ(ScanPdf(pdf).pages, 3);
  // The title is plain ASCII and stands as a literal string in parentheses, so a text search of
  // the raw bytes finds it.
  EXPECT_NE(pdf.find("/Title (Quarterly report)"), std::string::npos);

  // A preview runs the hooks again but sends no events.
  t.log.clear();
  TBitmap preview;
  t.PrintToBitmap(preview, 0, 10);
  EXPECT_EQ(t.log, (std::vector<std::string>{"SetExpectedPictureSize", "RenderTargetPicture"}));
}

TEST(PrintRun, ReplacesAnOlderFile) {
  const fs::path dir = CleanDir("replace");
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the print starts.
  std::ofstream(dir / "out.pdf") << "old";
  TTestImageTask t;
  t.SetFileName((dir / "out.pdf").string());
  t.Print();
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // file begins with the PDF signature.
  EXPECT_EQ(ReadFile(dir / "out.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"out.pdf"});
}

// No picture at all and an empty bitmap both print one blank page.
class EmptyPictureTest : public testing::TestWithParam<bool> {};

TEST_P(EmptyPictureTest, PrintsABlankPage) {
  const fs::path dir = CleanDir(std::string("empty-") + (GetParam() ? "bitmap" : "none"));
  TTestImageTask t;
  // False makes the task return no bitmap; true makes it return one of 0 x 0 pixels.
  t.hasPicture = GetParam();
  t.size = {0, 0};
  t.SetFileName((dir / "out.pdf").string());
  ASSERT_NO_THROW(t.Print());
  EXPECT_EQ(ScanPdf(ReadFile(dir / "out.pdf")).pages, 1);
  TBitmap preview;
  t.PrintToBitmap(preview, 0, 20);
  EXPECT_TRUE(InkBox(preview).IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pictures, EmptyPictureTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "EmptyBitmap" : "NoBitmap"; });

TEST(PrintRun, TheBaseTaskPrintsBlankPages) {
  const fs::path dir = CleanDir("base");
  // The base class can be used directly: without a descendant to draw, it still makes one page per
  // copy.
  TVRXCustomPrintTask t(nullptr);
  t.SetFileName((dir / "out.pdf").string());
  t.SetCopies(2);
  t.Print();
  EXPECT_EQ(ScanPdf(ReadFile(dir / "out.pdf")).pages, 2);
}

// Whether the process has cairo's shared library mapped.
bool CairoMapped() {
  // Linux lists each mapping of the process here, with the path of the mapped file. Where the list
  // cannot be opened the loop does not run and the answer is false.
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libcairo") != std::string::npos) return true;
  return false;
}

// cairo is loaded by the first print, not at start: a program that draws and saves pictures
// never maps it. Checked in a process of its own (re-executed), where nothing printed before.
TEST(PrintRun, LoadsCairoOnlyWhenPrinting) {
  // This style starts the test program afresh for the child. A plain fork would inherit any
  // library that earlier tests in this process had already loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const fs::path dir = CleanDir("loading");
  // The child reports through its exit code: 0 needs cairo absent after drawing, present after
  // printing, and the file written. The first look must come before Print, or it would prove
  // nothing about when loading happens.
  EXPECT_EXIT(
      {
        TBitmap picture(40, 30);
        PaintQuadrants(picture);
        const bool before = CairoMapped();
        TTestImageTask t(nullptr);
        t.SetFileName((dir / "out.pdf").string());
        t.Print();
        std::exit(!before && CairoMapped() && fs::exists(dir / "out.pdf") ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A name that cannot be written fails with EFCreateError and leaves the folder as it was.
struct TUnwritableCase {
  const char* name;
  const char* fileName;  // relative to the test's folder
};
void PrintTo(const TUnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableTest : public testing::TestWithParam<TUnwritableCase> {};

TEST_P(UnwritableTest, ThrowsAndLeavesNothingBehind) {
  const fs::path dir = CleanDir(std::string("unwritable-") + GetParam().name);
  fs::create_directories(dir / "folder");
  // Taken after the subfolder is made, so an equal listing later means that no file or folder was
  // added or lost.
  const std::vector<std::string> before = Listing(dir);
  TTestImageTask t;
  t.SetFileName((dir / GetParam().fileName).string());
  bool ended = false;
  t.OnEndPrint = [&](TObject*) { ended = true; };
  // A try block instead of EXPECT_THROW, because the message is examined too: it must contain the
  // file name that was asked for.
  try {
    t.Print();
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_NE(e.Message().find(GetParam().fileName), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(ended);
  EXPECT_FALSE(t.Printing());
  EXPECT_EQ(Listing(dir), before);
  // Listing does not look into subfolders, so this one is checked separately.
  EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// The three names fail for different reasons: the parent folder does not exist, the target is
// itself a folder, and the path ends without a file name.
INSTANTIATE_TEST_SUITE_P(Names, UnwritableTest,
                         testing::Values(TUnwritableCase{"MissingFolder", "missing/out.pdf"},
                                         TUnwritableCase{"NameOfAFolder", "folder"},
                                         TUnwritableCase{"TrailingSlash", "folder/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintRun, AFailingDescendantKeepsTheOlderFileAndTheTaskUsable) {
  const fs::path dir = CleanDir("failing");
  std::ofstream(dir / "out.pdf") << "old";
  TTestImageTask t;
  t.SetFileName((dir / "out.pdf").string());
  // Thrown from within RenderTargetPicture, so the run is already under way when it fails. The
  // original exception type must reach the caller.
  t.paint = [](TBitmap&) { throw EInvalidGraphic("no picture today"); };
  EXPECT_THROW(t.Print(), EInvalidGraphic);
  // The flag has to be cleared on the way out of a failed run, as the second Print below would
  // otherwise be taken for a nested one.
  EXPECT_FALSE(t.Printing());
  EXPECT_EQ(ReadFile(dir / "out.pdf"), "old");
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"out.pdf"});

  t.paint = PaintQuadrants;
  t.Print();
  EXPECT_EQ(ScanPdf(ReadFile(dir / "out.pdf")).pages, 1);
}

TEST(PrintRun, RefusesRunsItCannotStart) {
  const fs::path dir = CleanDir("refused");
  TTestImageTask t;
  EXPECT_THROW(t.Print(), EInvalidOperation);  // no file name
  t.SetFileName((dir / "out.pdf").string());
  TBitmap preview;
  // An image task has one page, so index 0 is the only valid one.
  EXPECT_THROW(t.PrintToBitmap(preview, 1), EListError);
  EXPECT_THROW(t.PrintToBitmap(preview, -1), EListError);
  EXPECT_THROW(t.PrintToBitmap(preview, 0, 0), EInvalidOperation);
  EXPECT_THROW(t.PrintToBitmap(preview, 0, NAN), EInvalidOperation);
  // At a million dots per inch A4 would be over eight million pixels wide; the request must be
  // refused with an exception.
  EXPECT_THROW(t.PrintToBitmap(preview, 0, 1e6), EOutOfResources);
  // The refused previews above must leave the caller's bitmap untouched.
  EXPECT_TRUE(preview.Empty());

  // Printing again from inside a run is refused; the outer run fails with that error.
  t.paint = [&](TBitmap&) { t.Print(); };
  EXPECT_THROW(t.Print(), EInvalidOperation);
  // Previews count as runs as well: starting one from inside a print is refused in the same way.
  t.paint = [&](TBitmap&) { t.PrintToBitmap(preview); };
  EXPECT_THROW(t.Print(), EInvalidOperation);
  EXPECT_EQ(Listing(dir), std::vector<std::string>{});
}

// --- component references ----------------------------------------------------------------------

// A component that refers to a print task, as a chart or a form would.
class TTaskUser : public TComponent {
 public:
  explicit TTaskUser(TComponent* owner) : TComponent(owner) {}
  ~TTaskUser() override { NotifyDestroying(); }
  // Leaves the old task before taking the new one, so at most one task holds a link to this
  // object. Null is allowed and simply ends the reference.
  void SetTask(TVRXCustomImagePrintTask* task) {
    if (task_) task_->RemoveFreeNotification(this);
    task_ = task;
    if (task_) task_->FreeNotification(this);
  }
  // Not owned. It is valid only because Notification clears it when the task goes.
  TVRXCustomImagePrintTask* task_ = nullptr;
  std::string titleSeenAtRemoval;

 protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    // Other components' removals arrive here too, so the pointer is compared before anything is
    // cleared.
    if (op == opRemove && c == task_) {
      // The task is still whole while its removal is told.
      auto* task = dynamic_cast<TVRXCustomImagePrintTask*>(c);
      titleSeenAtRemoval = task ? task->Title() : "<not whole>";
      task_ = nullptr;
    }
  }
};

TEST(PrintTaskLifetime, DestroyingEitherSideClearsTheReference) {
  {  // the task goes first, destroyed by its owner
    auto owner = std::make_unique<TComponent>(nullptr);
    // A raw pointer, because the owner passed in deletes the task. After owner.reset() it must not
    // be used.
    auto* task = new TTestImageTask(owner.get());
    task->SetTitle("report");
    TTaskUser user(nullptr);
    user.SetTask(task);
    owner.reset();
    EXPECT_EQ(user.task_, nullptr);
    EXPECT_EQ(user.titleSeenAtRemoval, "report");
  }
  {  // the referring side goes first; the task prints on and dies later without a dangling link
    const fs::path dir = CleanDir("lifetime");
    auto task = std::make_unique<TTestImageTask>();
    auto user = std::make_unique<TTaskUser>(nullptr);
    user->SetTask(task.get());
    // The destructor of the user must withdraw it from the task's list of listeners.
    user.reset();
    task->SetFileName((dir / "out.pdf").string());
    task->Print();
    // Destroying the task tells its remaining listeners; a link to the deleted user would be
    // followed here.
    task.reset();
  }
}

}  // namespace
}  // namespace vrx
