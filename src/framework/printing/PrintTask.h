#pragma once
// Print tasks: non-visual components that print to a PDF file through cairo, the printer of
// a headless machine. Three levels, each adding one thing:
//   TVRXCustomPrintTask        paper, margins, copies and the print run (pages from RenderPage)
//   TVRXLayoutRenderPrintTask  one picture laid out on each page (fit, centre, resolution)
//   TVRXCustomImagePrintTask   the picture comes from a descendant's bitmap, sized and drawn
//                              through two hooks before the pages are printed
// Page geometry is in PDF points (1/72 inch) with the origin at the paper's top-left corner;
// paper and margin properties are in millimetres.
#include <cstdint>
#include <string>

#include "framework/classes/Persistent.h"
#include "framework/classes/VRXBase.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Types.h"

typedef struct _cairo cairo_t;  // the drawing context of a page, from <cairo.h>

namespace vrx {

enum TVRXPaperSize : uint8_t { vpsA4, vpsLetter, vpsA3, vpsLegal, vpsA5, vpsCustom };
enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };
// How a picture is placed on the printable area: as large as fits keeping its proportions, at
// its pixel size printed at `Resolution` dots per inch, or stretched over the whole area.
enum TVRXPictureFit : uint8_t { vfFitToPage, vfActualSize, vfStretch };

inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double MillimetresToPoints(double mm) { return mm * kPointsPerInch / kMillimetresPerInch; }

// A rectangle on the page in points; right and bottom are exclusive like TRect's.
struct TVRXPageRect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
  bool IsEmpty() const { return !(Right > Left && Bottom > Top); }
  friend bool operator==(const TVRXPageRect&, const TVRXPageRect&) = default;
};

// Width and height of a paper in portrait, in millimetres; vpsCustom answers A4's.
struct TVRXPaperDimensions {
  double Width = 0;
  double Height = 0;
};
TVRXPaperDimensions VRXPaperDimensions(TVRXPaperSize size);

// One page being printed: a cairo context in points, origin at the paper's top-left corner,
// on a PDF page or on a preview bitmap.
class TVRXPrintPage {
 public:
  TVRXPrintPage(cairo_t* context, double width, double height)
      : context_(context), width_(width), height_(height) {}
  cairo_t* Context() const { return context_; }
  // The paper's size in points.
  double Width() const { return width_; }
  double Height() const { return height_; }
  // Draws `bitmap` stretched over `dest`. Pixels are sampled without smoothing so that an
  // enlarged chart keeps its sharp edges; an empty bitmap or rectangle draws nothing.
  void DrawBitmap(const TBitmap& bitmap, const TVRXPageRect& dest);

 private:
  cairo_t* context_;
  double width_;
  double height_;
};

// The base of print tasks: paper, orientation, margins, copies and the print run to a PDF file.
class TVRXCustomPrintTask : public TVRXCustomComponent {
 public:
  // Millimetre limits of a paper side (PDF pages are at most 200 inches long).
  static constexpr double kMinPaperSide = 1.0;
  static constexpr double kMaxPaperSide = 5080.0;

  explicit TVRXCustomPrintTask(TComponent* owner);
  ~TVRXCustomPrintTask() override;

  // The document title, written into the PDF's information.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }
  // The PDF file a print run writes (replaced when it exists).
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& value) { fileName_ = value; }
  // How many times the whole document is printed; values below 1 are stored as 1.
  int Copies() const { return copies_; }
  void SetCopies(int value) { copies_ = value < 1 ? 1 : value; }

  TVRXPaperSize PaperSize() const { return paperSize_; }
  // A named size sets PageWidth/PageHeight to its dimensions; vpsCustom keeps the current ones.
  void SetPaperSize(TVRXPaperSize value);
  // The paper in portrait, in millimetres. Writing either makes the paper vpsCustom; values
  // are kept within kMinPaperSide .. kMaxPaperSide (a non-finite value is ignored).
  double PageWidth() const { return pageWidth_; }
  void SetPageWidth(double value);
  double PageHeight() const { return pageHeight_; }
  void SetPageHeight(double value);
  TPrinterOrientation Orientation() const { return orientation_; }
  void SetOrientation(TPrinterOrientation value) { orientation_ = value; }

  // Margins in millimetres; negative or non-finite values are stored as 0.
  double MarginLeft() const { return margins_[0]; }
  void SetMarginLeft(double value) { SetMargin(0, value); }
  double MarginTop() const { return margins_[1]; }
  void SetMarginTop(double value) { SetMargin(1, value); }
  double MarginRight() const { return margins_[2]; }
  void SetMarginRight(double value) { SetMargin(2, value); }
  double MarginBottom() const { return margins_[3]; }
  void SetMarginBottom(double value) { SetMargin(3, value); }

  // The printed page in points, orientation applied.
  double PaperWidthPoints() const;
  double PaperHeightPoints() const;
  // The page minus its margins, in points; empty when the margins leave nothing.
  TVRXPageRect PrintableRect() const;

  // Whether a print run (or preview) is going on.
  bool Printing() const { return printing_; }
  // Prints the document into FileName: PrepareJob(), then Copies times every page of
  // PageCount(). The file is written under a temporary name beside it and renamed at the end,
  // so a failed run leaves no partial file and keeps an older file of that name. Throws
  // EInvalidOperation without a file name or while printing, EFCreateError when the file
  // cannot be created or replaced, EWriteError when writing fails; an exception from a
  // descendant's page code is passed on after the clean-up.
  void Print();
  // Renders page `pageIndex` as it would be printed, on white paper, into `target` (made
  // pf24bit and sized to the page at `dpi` pixels per inch). Runs PrepareJob() like Print();
  // no events are sent. EListError for a page outside 0 .. PageCount() - 1, EInvalidOperation
  // for a resolution that is not positive or while printing.
  void PrintToBitmap(TBitmap& target, int pageIndex = 0, double dpi = 96.0);

  // Sent before a print run starts and after its file is complete (not after a failed run).
  TNotifyEvent OnBeginPrint;
  TNotifyEvent OnEndPrint;

 protected:
  // Once per print run or preview, before the page count is asked: work shared by all pages.
  virtual void PrepareJob() {}
  // Pages of one copy of the document; at least one page is always printed.
  virtual int PageCount() { return 1; }
  // Draws page `index` (0-based). `printable` is PrintableRect(); the page starts blank.
  virtual void RenderPage(TVRXPrintPage& page, int index, const TVRXPageRect& printable);

 private:
  void SetMargin(int index, double value);
  void RenderPageOn(cairo_t* context, int index);

  std::string title_;
  std::string fileName_;
  int copies_ = 1;
  TVRXPaperSize paperSize_ = vpsA4;
  double pageWidth_;
  double pageHeight_;
  TPrinterOrientation orientation_ = poPortrait;
  double margins_[4] = {10, 10, 10, 10};  // left, top, right, bottom
  bool printing_ = false;
};

// A print task that lays one picture on each page: fit, centre and resolution.
class TVRXLayoutRenderPrintTask : public TVRXCustomPrintTask {
 public:
  explicit TVRXLayoutRenderPrintTask(TComponent* owner);
  ~TVRXLayoutRenderPrintTask() override;

  TVRXPictureFit Fit() const { return fit_; }
  void SetFit(TVRXPictureFit value) { fit_ = value; }
  // Whether a picture smaller than the printable area is centred in it (else top-left).
  bool Center() const { return center_; }
  void SetCenter(bool value) { center_ = value; }
  // Pixels per inch of the picture under vfActualSize; values below 1 are stored as 1.
  int Resolution() const { return resolution_; }
  void SetResolution(int value) { resolution_ = value < 1 ? 1 : value; }

  // Where a picture of `picture` pixels is drawn inside `printable` under Fit, Center and
  // Resolution. Under vfActualSize a picture larger than the area overflows it (the page
  // clips it to the area); an empty picture or area gives an empty rectangle.
  TVRXPageRect PictureRect(TSize picture, const TVRXPageRect& printable) const;

 protected:
  // One page per picture.
  int PageCount() override { return PictureCount(); }
  virtual int PictureCount() { return 1; }
  // The picture of page `index`; nullptr or an empty bitmap prints an empty page.
  virtual const TBitmap* PagePicture(int /*index*/) { return nullptr; }
  // Draws PagePicture(index) at PictureRect(), clipped to the printable area.
  void RenderPage(TVRXPrintPage& page, int index, const TVRXPageRect& printable) override;

 private:
  TVRXPictureFit fit_ = vfFitToPage;
  bool center_ = true;
  int resolution_ = 96;
};

// Prints the picture a descendant keeps in a bitmap of its own. Each print run first asks
// for the picture's size (SetExpectedPictureSize), then for its contents
// (RenderTargetPicture), each exactly once, and prints TargetPicture() on one page.
class TVRXCustomImagePrintTask : public TVRXLayoutRenderPrintTask {
 public:
  explicit TVRXCustomImagePrintTask(TComponent* owner);
  ~TVRXCustomImagePrintTask() override;

  // The pixel format the descendant renders its picture in.
  TPixelFormat PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(TPixelFormat value) { pixelFormat_ = value; }

 protected:
  // Sizes TargetPicture() for the coming print.
  virtual void SetExpectedPictureSize() {}
  // Draws the picture into TargetPicture().
  virtual void RenderTargetPicture() {}
  // The descendant's bitmap (owned by it); nullptr prints an empty page.
  virtual TBitmap* TargetPicture() { return nullptr; }

  void PrepareJob() override;
  const TBitmap* PagePicture(int index) override;

 private:
  TPixelFormat pixelFormat_ = pf24bit;
};

}  // namespace vrx
