/*
 * Runs print jobs by drawing pages through cairo, either into a PDF streamed to a temporary file
 * or into an image surface that is copied to a bitmap. Print() and PrintToBitmap() take the same
 * path: PrepareJob(), then PageCount(), then RenderPageOn(), which hands RenderPage() a context
 * measured in points. The layout task places one picture per page with PictureRect() and paints it
 * with DrawBitmap(); the image task has that picture sized and rendered in PrepareJob(). A shared
 * flag refuses a second run while one is active. Contexts are released before their surface, and
 * the PDF surface before the file it writes to.
 */
#include "framework/printing/PrintTask.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "framework/core/Exceptions.h"
#include "framework/printing/CairoLibrary_p.h"

namespace vrx {

namespace {

using cairolib::Cairo;

// Portrait dimensions in millimetres, in the order of TVRXPaperSize.
constexpr TVRXPaperDimensions kPapers[] = {
    {210.0, 297.0},  // A4
    {215.9, 279.4},  // Letter, 8.5 x 11 in
    {297.0, 420.0},  // A3
    {215.9, 355.6},  // Legal, 8.5 x 14 in
    {148.0, 210.0},  // A5
};

// A surface to delete exists only after Cairo() has succeeded once, so the call here does not
// throw from a destructor.
struct TSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { Cairo().surface_destroy(s); }
};
struct TContextDeleter {
  void operator()(cairo_t* c) const { Cairo().destroy(c); }
};
using TSurfacePtr = std::unique_ptr<cairo_surface_t, TSurfaceDeleter>;
using TContextPtr = std::unique_ptr<cairo_t, TContextDeleter>;

std::string CreateErrorText(const std::string& name, const std::string& reason) {
  return "Cannot create file \"" + name + "\". " + reason;
}

// The output of one print run: a temporary file beside the target, renamed over it by
// Commit(). Until then the target is untouched, and the temporary file is removed when the
// run ends any other way.
class TOutputFile {
 public:
  // Opens the temporary file in the target's own folder, because a rename cannot cross file
  // systems. For target "out/a.pdf", process 42 and counter 0 the name is "out/.a.pdf.~42-0.tmp".
  explicit TOutputFile(const std::string& target) : target_(target) {
    const std::filesystem::path path(target);
    if (!path.has_filename()) throw EFCreateError(CreateErrorText(target, "The name is a folder."));
    // Shared by all output files of the process, so simultaneous runs to one target get different
    // names; the process id separates programs.
    static std::atomic<unsigned> counter{0};
    // "x": never open a file that exists already; a few names are tried in case of a clash.
    for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
      // Appended piece by piece: g++ 12 misreports "literal" + string&& (-Wrestrict).
      std::string name(".");
      name += path.filename().string();
      name += ".~";
      name += std::to_string(::getpid());
      name += '-';
      name += std::to_string(counter.fetch_add(1));
      name += ".tmp";
      temp_ = (path.parent_path() / name).string();
      file_ = std::fopen(temp_.c_str(), "wbx");
      // Only a name clash is worth another attempt; an error such as a missing folder would just
      // repeat.
      if (!file_ && errno != EEXIST) break;
    }
    // Throwing from the constructor skips the destructor, but no file has been opened at this
    // point, so nothing is left behind.
    if (!file_) throw EFCreateError(CreateErrorText(target, std::strerror(errno)));
  }
  // A copy would close and remove the same file a second time, and cairo holds this object's
  // address as its closure.
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;
  ~TOutputFile() {
    if (file_) std::fclose(file_);
    // Also covers a Commit() that threw, since the flag is set only after the rename has
    // succeeded.
    if (!committed_) std::remove(temp_.c_str());
  }

  // The write callback cairo's PDF surface streams into.
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<TOutputFile*>(closure);
    // Once a write has failed, later blocks are refused, which keeps the first error as the
    // reported one.
    if (self->writeErrno_ != 0) return CAIRO_STATUS_WRITE_ERROR;
    if (std::fwrite(data, 1, length, self->file_) != length) {
      // Zero means "no failure" in this field, so a short write that left errno at 0 is recorded
      // as EIO.
      self->writeErrno_ = errno != 0 ? errno : EIO;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  // Why writing failed, for a finished surface in an error state.
  std::string WriteErrorText(cairo_status_t status) const {
    // The system's reason, such as a full disk, says more than cairo's general write error, so it
    // is preferred when there is one.
    const std::string reason = writeErrno_ != 0 ? std::strerror(writeErrno_) : Cairo().status_to_string(status);
    return "Cannot write file \"" + target_ + "\". " + reason;
  }

  void Commit() {
    std::FILE* f = file_;
    // Cleared before closing, because the stream may not be closed again even when fclose reports
    // an error.
    file_ = nullptr;
    // Closing flushes the last buffered bytes, so a write error may show up only here, before the
    // target is replaced.
    if (std::fclose(f) != 0)
      throw EWriteError("Cannot write file \"" + target_ + "\". " + std::strerror(errno));
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
      throw EFCreateError(CreateErrorText(target_, std::strerror(errno)));
    committed_ = true;
  }

 private:
  std::string target_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  int writeErrno_ = 0;
  bool committed_ = false;
};

// Marks a task as printing for the length of a scope.
class TPrintingScope {
 public:
  // The destructor clears the flag instead of restoring its old value, so callers must first check
  // that it is false. It also runs when page code throws.
  explicit TPrintingScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~TPrintingScope() { flag_ = false; }
  TPrintingScope(const TPrintingScope&) = delete;
  TPrintingScope& operator=(const TPrintingScope&) = delete;

 private:
  bool& flag_;
};

// Cairo's image surfaces are limited to 32767 pixels a side.
constexpr int kMaxImageSide = 32767;

}  // namespace

TVRXPaperDimensions VRXPaperDimensions(TVRXPaperSize size) {
  // The table has no entry for vpsCustom, hence the test before indexing.
  return size < vpsCustom ? kPapers[size] : kPapers[vpsA4];
}

// --- TVRXPrintPage ---------------------------------------------------------------------------

void TVRXPrintPage::DrawBitmap(const TBitmap& bitmap, const TVRXPageRect& dest) {
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  // An infinite side passes IsEmpty() but would give cairo a scale it cannot use.
  if (w <= 0 || h <= 0 || dest.IsEmpty() || !std::isfinite(dest.Width()) || !std::isfinite(dest.Height()))
    return;
  if (w > kMaxImageSide || h > kMaxImageSide)
    throw EOutOfResources("A picture of " + std::to_string(w) + " x " + std::to_string(h) +
                          " pixels is too large to print");
  // cairo reports a failed creation through the surface's status, not through a null pointer.
  TSurfacePtr image(Cairo().image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  if (Cairo().surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
    throw EOutOfResources("Not enough memory to print a picture of " + std::to_string(w) + " x " +
                          std::to_string(h) + " pixels");
  // Rows of blue, green, red (and an unused fourth byte at 32 bits) become native-endian
  // 0xXXRRGGBB words. The bitmap's alpha is not coverage (painted pixels have alpha 0), so
  // the picture is always opaque.
  Cairo().surface_flush(image.get());
  unsigned char* data = Cairo().image_surface_get_data(image.get());
  // The row distance is cairo's choice and may exceed 4 * w, so each row's address is computed
  // from it.
  const int stride = Cairo().image_surface_get_stride(image.get());
  const int bpp = bitmap.BytesPerPixel();
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = bitmap.ScanLine(y);
    auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    // Bytes 10, 20, 30 (blue, green, red) become the word 0xFF1E140A.
    for (int x = 0; x < w; ++x, src += bpp)
      dst[x] = 0xFF000000u | (uint32_t{src[2]} << 16) | (uint32_t{src[1]} << 8) | src[0];
  }
  // cairo must be told that its pixels were changed directly, or it may draw from an older cached
  // state.
  Cairo().surface_mark_dirty(image.get());

  cairo_t* cr = context_;
  Cairo().save(cr);
  Cairo().translate(cr, dest.Left, dest.Top);
  // From here one unit is one bitmap pixel: 400 pixels over 200 points give a scale of 0.5, and
  // the rectangle of w x h below covers `dest` exactly.
  Cairo().scale(cr, dest.Width() / w, dest.Height() / h);
  Cairo().set_source_surface(cr, image.get(), 0, 0);
  // The filter belongs to the pattern that the line above just created, so this has to follow it.
  Cairo().pattern_set_filter(Cairo().get_source(cr), CAIRO_FILTER_NEAREST);
  Cairo().rectangle(cr, 0, 0, w, h);
  Cairo().fill(cr);
  Cairo().restore(cr);
}

// --- TVRXCustomPrintTask ---------------------------------------------------------------------

TVRXCustomPrintTask::TVRXCustomPrintTask(TComponent* owner)
    : TVRXCustomComponent(owner), pageWidth_(kPapers[vpsA4].Width), pageHeight_(kPapers[vpsA4].Height) {}

TVRXCustomPrintTask::~TVRXCustomPrintTask() { NotifyDestroying(); }

void TVRXCustomPrintTask::SetPaperSize(TVRXPaperSize value) {
  // A value past the enumeration would index beyond kPapers.
  if (value > vpsCustom) return;
  paperSize_ = value;
  if (value != vpsCustom) {
    pageWidth_ = kPapers[value].Width;
    pageHeight_ = kPapers[value].Height;
  }
}

void TVRXCustomPrintTask::SetPageWidth(double value) {
  // Tested first because clamping would let a NaN through.
  if (!std::isfinite(value)) return;
  pageWidth_ = std::clamp(value, kMinPaperSide, kMaxPaperSide);
  // Happens even if the value is unchanged: writing 210 on A4 still makes the paper vpsCustom.
  paperSize_ = vpsCustom;
}

void TVRXCustomPrintTask::SetPageHeight(double value) {
  if (!std::isfinite(value)) return;
  pageHeight_ = std::clamp(value, kMinPaperSide, kMaxPaperSide);
  paperSize_ = vpsCustom;
}

void TVRXCustomPrintTask::SetMargin(int index, double value) {
  // The index is not checked; the four public setters pass 0 to 3.
  margins_[index] = std::isfinite(value) && value > 0 ? value : 0.0;
}

// Landscape swaps the stored portrait sides: A4 is 595.28 points wide upright and 841.89 in
// landscape.
double TVRXCustomPrintTask::PaperWidthPoints() const {
  return MillimetresToPoints(orientation_ == poLandscape ? pageHeight_ : pageWidth_);
}

double TVRXCustomPrintTask::PaperHeightPoints() const {
  return MillimetresToPoints(orientation_ == poLandscape ? pageWidth_ : pageHeight_);
}

// A4 with 10 mm margins runs from 28.35 to 566.93 points across. Margins that meet or cross give a
// zero width or height, not a negative one.
TVRXPageRect TVRXCustomPrintTask::PrintableRect() const {
  TVRXPageRect r;
  r.Left = MillimetresToPoints(margins_[0]);
  r.Top = MillimetresToPoints(margins_[1]);
  r.Right = std::max(r.Left, PaperWidthPoints() - MillimetresToPoints(margins_[2]));
  r.Bottom = std::max(r.Top, PaperHeightPoints() - MillimetresToPoints(margins_[3]));
  return r;
}

void TVRXCustomPrintTask::RenderPage(TVRXPrintPage& /*page*/, int /*index*/,
                                     const TVRXPageRect& /*printable*/) {}

// Saving and restoring keeps a clip or transform set by one page from reaching the next, as
// Print() draws all pages on one context.
void TVRXCustomPrintTask::RenderPageOn(cairo_t* context, int index) {
  TVRXPrintPage page(context, PaperWidthPoints(), PaperHeightPoints());
  Cairo().save(context);
  RenderPage(page, index, PrintableRect());
  Cairo().restore(context);
}

void TVRXCustomPrintTask::Print() {
  if (printing_) throw EInvalidOperation("The print task is already printing");
  if (fileName_.empty()) throw EInvalidOperation("The print task has no file name to print to");
  std::string target = fileName_;  // a hook may change FileName; this run keeps its own
  {
    // This scope ends before OnEndPrint is sent, so that handler sees Printing() as false and may
    // start another run.
    TPrintingScope scope(printing_);
    // The file comes first so that an unwritable name fails before any picture is rendered.
    TOutputFile file(target);
    if (OnBeginPrint) OnBeginPrint(this);
    PrepareJob();
    // A count of 0 or less still yields one page, drawn with index 0.
    const int pages = std::max(1, PageCount());
    // Read after OnBeginPrint and PrepareJob(), so paper changes made there still count for the
    // PDF surface.
    const double width = PaperWidthPoints();
    const double height = PaperHeightPoints();

    // `file` is declared earlier and so outlives the surface, whose destruction during an
    // exception may still call Write().
    TSurfacePtr surface(Cairo().pdf_surface_create_for_stream(&TOutputFile::Write, &file, width, height));
    if (Cairo().surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
      throw EFCreateError(
          CreateErrorText(target, Cairo().status_to_string(Cairo().surface_status(surface.get()))));
    if (!title_.empty())
      Cairo().pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title_.c_str());
    Cairo().pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, kVRXPackageName);
    {
      TContextPtr context(Cairo().create(surface.get()));
      // Copies form the outer loop, so two copies of three pages come out as 0 1 2 0 1 2.
      for (int copy = 0; copy < copies_; ++copy) {
        for (int index = 0; index < pages; ++index) {
          RenderPageOn(context.get(), index);
          Cairo().show_page(context.get());
        }
      }
    }
    // Finishing writes the rest of the PDF through Write(), so the status is conclusive only
    // afterwards.
    Cairo().surface_finish(surface.get());
    const cairo_status_t status = Cairo().surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) throw EWriteError(file.WriteErrorText(status));
    // Released before Commit() closes the file, so cairo cannot write to a closed stream.
    surface.reset();
    file.Commit();
  }
  if (OnEndPrint) OnEndPrint(this);
}

void TVRXCustomPrintTask::PrintToBitmap(TBitmap& target, int pageIndex, double dpi) {
  if (printing_) throw EInvalidOperation("The print task is already printing");
  if (!std::isfinite(dpi) || dpi <= 0) throw EInvalidOperation("A preview needs a positive resolution");
  const double scale = dpi / kPointsPerInch;
  // Kept as double until the limit is checked, because converting an oversized value to int is
  // undefined. A4 at 96 dpi gives 794 x 1123.
  const double w = std::round(PaperWidthPoints() * scale);
  const double h = std::round(PaperHeightPoints() * scale);
  if (w > kMaxImageSide || h > kMaxImageSide)
    throw EOutOfResources("A preview of " + std::to_string(w) + " x " + std::to_string(h) +
                          " pixels is too large");
  // A tiny page can round to 0 pixels; it still gets one.
  const int width = std::max(1, static_cast<int>(w));
  const int height = std::max(1, static_cast<int>(h));

  TPrintingScope scope(printing_);
  PrepareJob();
  const int pages = std::max(1, PageCount());
  // Checked after PrepareJob(), since the number of pages may depend on it.
  if (pageIndex < 0 || pageIndex >= pages)
    throw EListError("Page index out of range (" + std::to_string(pageIndex) + ")");

  TSurfacePtr surface(Cairo().image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (Cairo().surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw EOutOfResources("Not enough memory for a preview of " + std::to_string(width) + " x " +
                          std::to_string(height) + " pixels");
  {
    TContextPtr context(Cairo().create(surface.get()));
    // A new image surface starts as zeros, which is black, so the paper has to be painted.
    Cairo().set_source_rgb(context.get(), 1, 1, 1);
    Cairo().paint(context.get());
    // Lets page code draw in points just as on a PDF page; at 96 dpi one point is 1.33 pixels.
    Cairo().scale(context.get(), scale, scale);
    RenderPageOn(context.get(), pageIndex);
  }
  // Completes pending drawing before the pixels are read directly.
  Cairo().surface_flush(surface.get());

  // The target is first touched here, so a refused page or a failed rendering leaves it as it was.
  target.SetPixelFormat(pf24bit);
  target.SetSize(width, height);
  const unsigned char* data = Cairo().image_surface_get_data(surface.get());
  const int stride = Cairo().image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    uint8_t* dst = target.ScanLine(y);
    // Unpacks the words in the reverse of DrawBitmap(): the low byte is blue, and the top byte is
    // dropped.
    for (int x = 0; x < width; ++x, dst += 3) {
      dst[0] = static_cast<uint8_t>(src[x]);
      dst[1] = static_cast<uint8_t>(src[x] >> 8);
      dst[2] = static_cast<uint8_t>(src[x] >> 16);
    }
  }
}

// --- TVRXLayoutRenderPrintTask ---------------------------------------------------------------

TVRXLayoutRenderPrintTask::TVRXLayoutRenderPrintTask(TComponent* owner) : TVRXCustomPrintTask(owner) {}

TVRXLayoutRenderPrintTask::~TVRXLayoutRenderPrintTask() { NotifyDestroying(); }

TVRXPageRect TVRXLayoutRenderPrintTask::PictureRect(TSize picture, const TVRXPageRect& printable) const {
  if (picture.cx <= 0 || picture.cy <= 0 || printable.IsEmpty())
    return TVRXPageRect{printable.Left, printable.Top, printable.Left, printable.Top};
  if (fit_ == vfStretch) return printable;
  double w;
  double h;
  // A picture 960 pixels wide at 96 dots per inch becomes 720 points.
  if (fit_ == vfActualSize) {
    w = picture.cx * kPointsPerInch / resolution_;
    h = picture.cy * kPointsPerInch / resolution_;
  } else {
    // The smaller ratio makes both sides fit: 1000 x 700 pixels in 500 x 700 points give 0.5, so
    // 500 x 350. A ratio above 1 enlarges a small picture.
    const double s = std::min(printable.Width() / picture.cx, printable.Height() / picture.cy);
    w = picture.cx * s;
    h = picture.cy * s;
  }
  // An overflowing picture gets a negative offset: 600 points centred in 500 start 50 to the left,
  // so both sides are cropped equally.
  const double left = center_ ? printable.Left + (printable.Width() - w) / 2 : printable.Left;
  const double top = center_ ? printable.Top + (printable.Height() - h) / 2 : printable.Top;
  return TVRXPageRect{left, top, left + w, top + h};
}

void TVRXLayoutRenderPrintTask::RenderPage(TVRXPrintPage& page, int index, const TVRXPageRect& printable) {
  const TBitmap* picture = PagePicture(index);
  // Returning early leaves the page blank, but Print() still emits it.
  if (!picture || picture->Empty() || printable.IsEmpty()) return;
  cairo_t* cr = page.Context();
  Cairo().save(cr);
  Cairo().rectangle(cr, printable.Left, printable.Top, printable.Width(), printable.Height());
  // Clipping also clears the current path, so the rectangle DrawBitmap() adds starts from an empty
  // one.
  Cairo().clip(cr);
  page.DrawBitmap(*picture, PictureRect(TSize{picture->Width(), picture->Height()}, printable));
  Cairo().restore(cr);
}

// --- TVRXCustomImagePrintTask ----------------------------------------------------------------

TVRXCustomImagePrintTask::TVRXCustomImagePrintTask(TComponent* owner) : TVRXLayoutRenderPrintTask(owner) {}

TVRXCustomImagePrintTask::~TVRXCustomImagePrintTask() { NotifyDestroying(); }

// The size hook must come before the drawing hook. Both run once per job, so further copies reuse
// the same picture.
void TVRXCustomImagePrintTask::PrepareJob() {
  TVRXLayoutRenderPrintTask::PrepareJob();
  SetExpectedPictureSize();
  RenderTargetPicture();
}

// The index is ignored: a descendant that reports more pages gets the same bitmap on each unless
// it overrides this too.
const TBitmap* TVRXCustomImagePrintTask::PagePicture(int /*index*/) { return TargetPicture(); }

}  // namespace vrx
