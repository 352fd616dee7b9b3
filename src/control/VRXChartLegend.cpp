#include "control/VRXChartLegend.h"

#include <algorithm>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLine.h"
#include "axes/VRXCategoryLabels.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

// The names stand in the order of the enumerators, so a new alignment has to be added at the same
// place in both lists.
VRX_ENUM_NAMES(TVRXLegendAlignment, "laTop", "laTopRight", "laTopLeft", "laBottom", "laBottomLeft",
               "laBottomRight", "laLeft", "laRight", "laAbsolute");

VRX_PUBLISHED(TVRXChartLegend, TPersistent) {
  using T = TVRXChartLegend;
  p.Prop("Show", &T::Show, &T::SetShow, true);
  p.Prop("AbsoluteX", &T::AbsoluteX, &T::SetAbsoluteX, 0);
  p.Prop("AbsoluteY", &T::AbsoluteY, &T::SetAbsoluteY, 0);
  p.Prop("Overlap", &T::Overlap, &T::SetOverlap, false);
  p.Prop("Background", &T::Background);
  p.Prop("Edge", &T::Edge);
  p.Prop("Font", &T::Font);
  p.Prop("MarginEdge", &T::MarginEdge, &T::SetMarginEdge, 5);
  p.Prop("MarginChart", &T::MarginChart, &T::SetMarginChart, 5);
  p.Prop("HorizontalListing", &T::HorizontalListing, &T::SetHorizontalListing, true);
  p.Prop("SpaceBtwLines", &T::SpaceBtwLines, &T::SetSpaceBtwLines, 5);
  p.Prop("IconSize", &T::IconSize, &T::SetIconSize, 6);
  p.Prop("InnerIndentLeft", &T::InnerIndentLeft, &T::SetInnerIndentLeft, 4);
  p.Prop("InnerIndentRight", &T::InnerIndentRight, &T::SetInnerIndentRight, 4);
  p.Prop("InnerIndentTop", &T::InnerIndentTop, &T::SetInnerIndentTop, 4);
  p.Prop("InnerIndentBottom", &T::InnerIndentBottom, &T::SetInnerIndentBottom, 4);
  p.Prop("SpaceAfterIcon", &T::SpaceAfterIcon, &T::SetSpaceAfterIcon, 2);
  p.Prop("Alignment", &T::Alignment, &T::SetAlignment, laTop);
  p.Prop("Wrap", &T::Wrap, &T::SetWrap, false);
  p.Prop("MinFontSize", &T::MinFontSize, &T::SetMinFontSize, T::kDefaultMinFontSize);
  p.Prop("MaxShare", &T::MaxShare, &T::SetMaxShare, T::kDefaultMaxShare);
}

// The scratch bitmap is only needed for its canvas, on which text is measured, so one pixel is
// enough.
TVRXChartLegend::TVRXChartLegend(TPersistent* owner)
    : TVRXChartPersistent(owner),
      background_(std::make_unique<TVRXChartBackground>(owner)),
      edge_(std::make_unique<TVRXChartLine>(owner)),
      font_(std::make_unique<TVRXChartFont>(owner)),
      scratch_(std::make_unique<TBitmap>(1, 1)) {}

TVRXChartLegend::~TVRXChartLegend() = default;

// Repaints without marking the legend changed, unlike the edge and font setters; the fill plays no
// part in the measured size.
void TVRXChartLegend::SetBackground(const TVRXChartBackground* value) {
  background_->Assign(value);
  HighestOwnerRepaint();
}

void TVRXChartLegend::SetEdge(const TVRXChartLine* value) {
  edge_->Assign(value);
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartLegend::SetFont(const TVRXChartFont* value) {
  font_->Assign(value);
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

namespace {

// The one-line cell of an entry: the taller of the name and the square.
int64_t CellHeight(const TSize& text, int64_t square) { return std::max<int64_t>(text.cy, square); }

}  // namespace

TVRXLegendEntry RowLegendEntry(const TVRXChartData& data, int row) {
  return TVRXLegendEntry{data.GetRowsNames(row), data.GetRowFill(row), data.GetRowsLines(row), row};
}

TVRXLegendEntries RowLegendEntries(const TVRXChartData* data) {
  TVRXLegendEntries entries;
  const int n = data != nullptr ? data->GetRowCount() : 0;
  entries.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) entries.push_back(RowLegendEntry(*data, i));
  return entries;
}

TVRXChartLegend::Measure TVRXChartLegend::MeasureLegend(const TVRXLegendEntries& entries, bool horizontal) {
  Measure m;
  const int n = static_cast<int>(entries.size());
  TCanvas& scratch = *scratch_->Canvas();
  scratch.Font()->Assign(font_.get());
  m.entries.resize(entries.size());
  for (int i = 0; i < n; ++i) {
    Placed& e = m.entries[static_cast<size_t>(i)];
    e.row = i;
    e.text = scratch.TextExtent(entries[static_cast<size_t>(i)].name);
  }
  const int64_t s = iconSize_;
  // Without entries the box still counts n - 1 = -1 gaps, as it always has.
  const int64_t noGap = n == 0 ? -int64_t{spaceBtwLines_} : 0;
  if (horizontal) {
    int64_t x = innerIndentLeft_;
    int64_t tallest = 0;
    for (Placed& e : m.entries) {
      if (e.row > 0) x += spaceBtwLines_;
      e.x = x;
      e.y = innerIndentTop_;
      x += s + spaceAfterIcon_ + e.text.cx;
      tallest = std::max(tallest, CellHeight(e.text, s));
    }
    m.width = x + innerIndentRight_ + noGap;
    m.height = tallest + innerIndentTop_ + innerIndentBottom_;
  } else {
    int64_t y = innerIndentTop_;
    int64_t widest = 0;
    for (Placed& e : m.entries) {
      if (e.row > 0) y += spaceBtwLines_;
      e.x = innerIndentLeft_;
      e.y = y;
      y += CellHeight(e.text, s);
      widest = std::max<int64_t>(widest, e.text.cx);
    }
    m.width = int64_t{innerIndentLeft_} + innerIndentRight_ + widest + s + spaceAfterIcon_;
    m.height = y + innerIndentBottom_ + noGap;
  }
  return m;
}

// Lays entries out one after another into the inner room of a wrapped legend: along a row and
// then onto the next row, or down a column and then into the next column. Every entry of one
// font has the same cell height, so the rows (the entries of a column) stand evenly.
class TVRXChartLegend::Fitter {
 public:
  struct Flow {
    int64_t x = 0, y = 0;
    int64_t lane = 0;  // the width of the column being filled
    int64_t right = 0, bottom = 0;
    bool started = false;
  };

  Fitter(TVRXChartLegend& legend, const TVRXLegendEntries& entries, bool rows, int64_t innerWidth,
         int64_t innerHeight)
      : legend_(legend),
        entries_(entries),
        canvas_(*legend.scratch_->Canvas()),
        rows_(rows),
        iw_(innerWidth),
        ih_(innerHeight),
        gap_(std::max(0, legend.spaceBtwLines_)),
        lead_(int64_t{legend.iconSize_} + legend.spaceAfterIcon_) {}

  // Measures at `points` from now on (0: the legend's font as it is); `known` holds the names'
  // sizes already measured at that font.
  void UseFont(int points, std::vector<TSize> known = {}) {
    canvas_.Font()->Assign(legend_.font_.get());
    if (points > 0) canvas_.Font()->SetSize(points);
    names_ = std::move(known);
    cell_ = CellHeight(canvas_.TextExtent(""), legend_.iconSize_);
  }

  // Row `i`'s entry at the current font, its name cut where it is wider than the room.
  Placed Entry(int i) {
    Placed e;
    e.row = i;
    if (static_cast<size_t>(i) >= names_.size()) {
      // Asked for in order: each name is measured once per font.
      names_.push_back(canvas_.TextExtent(entries_[static_cast<size_t>(i)].name));
    }
    e.text = names_[static_cast<size_t>(i)];
    if (lead_ + e.text.cx > iw_) Cut(e, entries_[static_cast<size_t>(i)].name, iw_ - lead_);
    return e;
  }
  // The last entry of a legend that shows only some: no square, its text "+N more".
  Placed More(int hidden) {
    Placed e;
    e.ownText = true;
    e.label = "+" + std::to_string(hidden) + " more";
    e.text = canvas_.TextExtent(e.label);
    if (e.text.cx > iw_) Cut(e, e.label, iw_);
    return e;
  }

  int64_t Width(const Placed& e) const { return std::max<int64_t>(0, (e.row >= 0 ? lead_ : 0) + e.text.cx); }

  // Places `e` after what `f` holds; false, leaving `f` and `e` as they were, where it does
  // not fit into the room.
  bool Place(Flow& f, Placed& e) const {
    const int64_t w = Width(e);
    if (w > iw_ || cell_ > ih_) return false;
    int64_t x = f.x, y = f.y, lane = f.lane;
    if (rows_) {
      if (f.started) {
        if (x + gap_ + w > iw_) {
          x = 0;
          y += cell_ + gap_;
        } else {
          x += gap_;
        }
      }
      if (y + cell_ > ih_) return false;
      f.x = x + w;
      f.y = y;
    } else {
      if (f.started) {
        if (y + gap_ + cell_ > ih_) {
          x += lane + gap_;
          y = 0;
          lane = 0;
        } else {
          y += gap_;
        }
      }
      lane = std::max(lane, w);
      if (x + lane > iw_) return false;
      f.x = x;
      f.y = y + cell_;
      f.lane = lane;
    }
    f.started = true;
    f.right = std::max(f.right, x + (rows_ ? w : lane));
    f.bottom = std::max(f.bottom, y + cell_);
    e.x = x;
    e.y = y;
    return true;
  }

 private:
  void Cut(Placed& e, const std::string& text, int64_t width) {
    e.ownText = true;
    e.label = CutWithEllipsis(text, [&](const std::string& t) { return canvas_.TextExtent(t).cx <= width; });
    e.text = canvas_.TextExtent(e.label);
  }

  TVRXChartLegend& legend_;
  const TVRXLegendEntries& entries_;
  TCanvas& canvas_;
  bool rows_;
  int64_t iw_, ih_, gap_, lead_;
  int64_t cell_ = 0;
  std::vector<TSize> names_;
};

TVRXChartLegend::Measure TVRXChartLegend::LayoutIn(const TRect& r, const TVRXLegendEntries& entries) {
  if (!wrap_) return MeasureLegend(entries, horizontalListing_);
  const int64_t me = marginEdge_;
  const int64_t band = me + marginChart_;
  const int64_t share = std::clamp(maxShare_, 1, 100);
  const int64_t rw = int64_t{r.Right} - r.Left;
  const int64_t rh = int64_t{r.Bottom} - r.Top;
  // The room the box may take: along its band the room less the edge margins, across it its
  // share less the band's margins; an absolute box from its corner to the room's.
  bool rows = true;
  int64_t maxW = rw - 2 * me;
  int64_t maxH = rh * share / 100 - band;
  if (alignment_ == laLeft || alignment_ == laRight) {
    rows = false;
    maxW = rw * share / 100 - band;
    maxH = rh - 2 * me;
  } else if (alignment_ == laAbsolute) {
    rows = horizontalListing_;
    maxW = int64_t{r.Right} - absoluteX_;
    maxH = int64_t{r.Bottom} - absoluteY_;
  }

  // What fits on one row (column) is laid out as without Wrap.
  Measure one = MeasureLegend(entries, rows);
  if (one.width <= maxW && one.height <= maxH) return one;

  const int n = static_cast<int>(one.entries.size());
  Measure none;
  none.empty = true;
  const int64_t indentsW = int64_t{innerIndentLeft_} + innerIndentRight_;
  const int64_t indentsH = int64_t{innerIndentTop_} + innerIndentBottom_;
  if (n == 0) return none;
  Fitter fit(*this, entries, rows, maxW - indentsW, maxH - indentsH);
  auto finish = [&](Measure& m, const Fitter::Flow& f, int points) {
    m.fontSize = points;
    m.width = f.right + indentsW;
    m.height = f.bottom + indentsH;
    for (Placed& e : m.entries) {
      e.x += innerIndentLeft_;
      e.y += innerIndentTop_;
    }
  };

  // Smaller and smaller fonts, every entry shown.
  std::vector<TSize> known;
  known.reserve(one.entries.size());
  for (const Placed& e : one.entries) known.push_back(e.text);
  const int base = font_->Size();
  const int floor = std::max(1, minFontSize_);
  int points = 0;
  // An entry is at least as tall as its font's size in points (a point is 4/3 pixel), so no
  // size above the room's height fits: those are skipped, and a huge Font.Size costs the
  // sizes that could fit, not a billion tries.
  const int fitsAtMost = static_cast<int>(std::clamp<int64_t>(maxH - indentsH, floor, std::max(base, floor)));
  for (int size = base;; size = size == base ? std::min(base - 1, fitsAtMost) : size - 1) {
    points = size == base ? 0 : size;
    fit.UseFont(points, size == base ? std::move(known) : std::vector<TSize>{});
    Measure m;
    Fitter::Flow f;
    bool all = true;
    for (int i = 0; i < n && all; ++i) {
      m.entries.push_back(fit.Entry(i));
      all = fit.Place(f, m.entries.back());
    }
    if (all) {
      finish(m, f, points);
      return m;
    }
    if (size <= floor) break;
  }

  // At the floor: the most entries after which "+N more" still fits. The font's entries are
  // measured already, up to the first that did not fit.
  Fitter::Flow f;
  int shown = -1;
  std::vector<Placed> kept;
  for (int k = 0; k < n; ++k) {
    Fitter::Flow g = f;
    Placed more = fit.More(n - k);
    if (fit.Place(g, more)) shown = k;
    Placed e = fit.Entry(k);
    if (!fit.Place(f, e)) break;
    kept.push_back(std::move(e));
  }
  if (shown < 0) return none;
  Measure m;
  Fitter::Flow last;
  for (int k = 0; k < shown; ++k) {
    m.entries.push_back(std::move(kept[static_cast<size_t>(k)]));
    fit.Place(last, m.entries.back());
  }
  m.entries.push_back(fit.More(n - shown));
  fit.Place(last, m.entries.back());
  finish(m, last, points);
  return m;
}

TRect TVRXChartLegend::SpaceLeftAfter(const TRect& r, TVRXChartData* data) {
  return SpaceLeftAfter(r, RowLegendEntries(data));
}

TRect TVRXChartLegend::SpaceLeftAfter(const TRect& r, const TVRXLegendEntries& entries) {
  if (!show_ || overlap_) return r;
  const Measure m = LayoutIn(r, entries);
  if (m.empty) return r;
  const int64_t band = int64_t{marginEdge_} + marginChart_;
  const int top = ClampToInt(r.Top + m.height + band);
  const int bottom = ClampToInt(r.Bottom - m.height - band);
  // A wrapped legend may span the room's width: a corner keeps the sides for the chart area.
  const int left = wrap_ ? r.Left : ClampToInt(r.Left + m.width + band);
  const int right = wrap_ ? r.Right : ClampToInt(r.Right - m.width - band);
  TRect rest = r;
  switch (alignment_) {
    case laTop:
      rest.Top = top;
      break;
    case laTopRight:
      rest.Top = top;
      rest.Right = right;
      break;
    case laTopLeft:
      rest.Top = top;
      rest.Left = left;
      break;
    case laBottom:
      rest.Bottom = bottom;
      break;
    case laBottomLeft:
      rest.Bottom = bottom;
      rest.Left = left;
      break;
    case laBottomRight:
      rest.Bottom = bottom;
      rest.Right = right;
      break;
    case laLeft:
      rest.Left = ClampToInt(r.Left + m.width + band);
      break;
    case laRight:
      rest.Right = ClampToInt(r.Right - m.width - band);
      break;
    case laAbsolute:
    default:
      break;
  }
  return rest;
}

TRect TVRXChartLegend::Draw(TCanvas& canvas, const TRect& r, TVRXChartData* data, TRect& legendRect) {
  return Draw(canvas, r, RowLegendEntries(data), legendRect);
}

TRect TVRXChartLegend::Draw(TCanvas& canvas, const TRect& r, const TVRXLegendEntries& entries,
                            TRect& legendRect) {
  entryBoxes_.clear();
  if (!show_) return r;
  const Measure m = LayoutIn(r, entries);
  if (m.empty) return r;
  const int64_t lw = m.width;
  const int64_t lh = m.height;
  const int64_t me = marginEdge_;
  const int64_t centreX = r.Left + (int64_t{r.Right} - r.Left) / 2 - lw / 2;
  const int64_t centreY = r.Top + (int64_t{r.Bottom} - r.Top) / 2 - lh / 2;
  int64_t lx = 0;
  int64_t ly = 0;
  switch (alignment_) {
    case laTop:
      lx = centreX;
      ly = r.Top + me;
      break;
    case laTopRight:
      lx = r.Right - lw - me;
      ly = r.Top + me;
      break;
    case laTopLeft:
      lx = r.Left + me;
      ly = r.Top + me;
      break;
    case laBottom:
      lx = centreX;
      ly = r.Bottom - me - lh;
      break;
    case laBottomLeft:
      lx = r.Left + me;
      ly = r.Bottom - me - lh;
      break;
    case laBottomRight:
      lx = r.Right - me - lw;
      ly = r.Bottom - me - lh;
      break;
    case laLeft:
      lx = r.Left + me;
      ly = centreY;
      break;
    case laRight:
      lx = r.Right - lw - me;
      ly = centreY;
      break;
    case laAbsolute:
    default:
      lx = absoluteX_;
      ly = absoluteY_;
      break;
  }
  legendRect = Rect(ClampToInt(lx), ClampToInt(ly), ClampToInt(lx + lw), ClampToInt(ly + lh));
  DrawBox(canvas, lx, ly, m, entries);
  // Each entry's cell as DrawBox lays it out: the square (if any), its gap and the name.
  entryBoxes_.reserve(m.entries.size());
  for (const Placed& e : m.entries) {
    const int64_t w = (e.row >= 0 ? int64_t{iconSize_} + spaceAfterIcon_ : 0) + e.text.cx;
    const int64_t x = lx + e.x, y = ly + e.y;
    entryBoxes_.push_back(TEntryBox{
        Rect(ClampToInt(x), ClampToInt(y), ClampToInt(x + w), ClampToInt(y + CellHeight(e.text, iconSize_))),
        e.row});
  }
  return r;
}

TVRXChartLegend::TBoxSize TVRXChartLegend::BoxSize(TVRXChartData* data) {
  return BoxSize(RowLegendEntries(data));
}

TVRXChartLegend::TBoxSize TVRXChartLegend::BoxSize(const TVRXLegendEntries& entries) {
  const Measure m = MeasureLegend(entries, horizontalListing_);
  return TBoxSize{m.width, m.height};
}

void TVRXChartLegend::DrawAt(TCanvas& canvas, int x, int y, TVRXChartData* data) {
  DrawAt(canvas, x, y, RowLegendEntries(data));
}

void TVRXChartLegend::DrawAt(TCanvas& canvas, int x, int y, const TVRXLegendEntries& entries) {
  DrawBox(canvas, x, y, MeasureLegend(entries, horizontalListing_), entries);
}

void TVRXChartLegend::DrawBox(TCanvas& canvas, int64_t lx, int64_t ly, const Measure& m,
                              const TVRXLegendEntries& entries) {
  const int64_t lw = m.width;
  const int64_t lh = m.height;

  // Only the part of the legend picture that lands on the canvas is made: the same pixels,
  // without a picture the size of a legend that runs far off the canvas.
  const TRect clip = canvas.ClipRect();
  const int64_t vl = std::max<int64_t>(lx, clip.Left);
  const int64_t vt = std::max<int64_t>(ly, clip.Top);
  const int64_t vr = std::min<int64_t>(lx + lw, clip.Right);
  const int64_t vb = std::min<int64_t>(ly + lh, clip.Bottom);
  if (vr <= vl || vb <= vt) return;
  const int64_t ox = vl - lx;
  const int64_t oy = vt - ly;
  auto X = [ox](int64_t x) { return ClampToInt(x - ox); };
  auto Y = [oy](int64_t y) { return ClampToInt(y - oy); };
  TBitmap picture(static_cast<int>(vr - vl), static_cast<int>(vb - vt));
  TCanvas& pc = *picture.Canvas();
  const TRect whole = Rect(X(0), Y(0), X(lw), Y(lh));
  if (background_->Style() == cbsNone)
    pc.CopyRect(Rect(0, 0, picture.Width(), picture.Height()), canvas,
                Rect(static_cast<int>(vl), static_cast<int>(vt), static_cast<int>(vr), static_cast<int>(vb)));
  background_->DrawBackground(pc, whole);
  pc.Brush()->SetStyle(bsClear);
  edge_->SetupCanvasPen(pc.Pen());
  pc.Rectangle(whole);

  pc.Font()->Assign(font_.get());
  if (m.fontSize > 0) pc.Font()->SetSize(m.fontSize);
  const int64_t s = iconSize_;
  for (const Placed& e : m.entries) {
    // Square and name centred on the cell's height: the taller of the two fills it.
    const int64_t cell = CellHeight(e.text, s);
    int64_t textLeft = e.x;
    if (e.row >= 0) {
      const TVRXLegendEntry& entry = entries[static_cast<size_t>(e.row)];
      const int64_t top = e.y + (cell - s) / 2;
      if (entry.fill != nullptr && entry.line != nullptr)
        entry.fill->DrawRectangle(pc, *entry.line, X(e.x), Y(top), X(e.x + s), Y(top + s));
      textLeft += s + spaceAfterIcon_;
    }
    pc.Brush()->SetStyle(bsClear);
    const std::string& text = e.ownText ? e.label : entries[static_cast<size_t>(e.row)].name;
    pc.TextOut(X(textLeft), Y(e.y + (cell - e.text.cy) / 2), text);
  }
  canvas.Draw(static_cast<int>(vl), static_cast<int>(vt), picture);
}

void TVRXChartLegend::Assign(const TPersistent* source) {
  if (auto* o = dynamic_cast<const TVRXChartLegend*>(source)) {
    show_ = o->show_;
    absoluteX_ = o->absoluteX_;
    absoluteY_ = o->absoluteY_;
    overlap_ = o->overlap_;
    background_->Assign(o->background_.get());
    edge_->Assign(o->edge_.get());
    font_->Assign(o->font_.get());
    marginEdge_ = o->marginEdge_;
    marginChart_ = o->marginChart_;
    horizontalListing_ = o->horizontalListing_;
    spaceBtwLines_ = o->spaceBtwLines_;
    iconSize_ = o->iconSize_;
    innerIndentLeft_ = o->innerIndentLeft_;
    innerIndentRight_ = o->innerIndentRight_;
    innerIndentTop_ = o->innerIndentTop_;
    innerIndentBottom_ = o->innerIndentBottom_;
    spaceAfterIcon_ = o->spaceAfterIcon_;
    alignment_ = o->alignment_;
    wrap_ = o->wrap_;
    minFontSize_ = o->minFontSize_;
    maxShare_ = o->maxShare_;
    return;
  }
  TVRXChartPersistent::Assign(source);
}

void TVRXChartLegend::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  IVRXXmlNode e = AddObjectElement(node, xmltag::kChartLegend, suffix);
  edge_->SaveStateToXML(e, "");
  background_->SaveStateToXML(e, "");
  font_->SaveStateToXML(e, "");
  WriteBoolProp(e, "Show", show_);
  WriteIntProp(e, "AbsoluteX", absoluteX_);
  WriteIntProp(e, "AbsoluteY", absoluteY_);
  WriteBoolProp(e, "Overlap", overlap_);
  WriteIntProp(e, "Alignment", alignment_);
  WriteIntProp(e, "MarginEdge", marginEdge_);
  WriteIntProp(e, "MarginChart", marginChart_);
  WriteBoolProp(e, "HorizontalListing", horizontalListing_);
  WriteIntProp(e, "SpaceBtwLines", spaceBtwLines_);
  WriteIntProp(e, "IconSize", iconSize_);
  WriteIntProp(e, "SpaceAfterIcon", spaceAfterIcon_);
  WriteIntProp(e, "InnerIndentLeft", innerIndentLeft_);
  WriteIntProp(e, "InnerIndentRight", innerIndentRight_);
  WriteIntProp(e, "InnerIndentTop", innerIndentTop_);
  WriteIntProp(e, "InnerIndentBottom", innerIndentBottom_);
  // Written only where they differ from the defaults, which is how a document from before
  // they existed reads: such documents, and those of charts that keep the defaults, stay as
  // they were.
  if (wrap_) WriteBoolProp(e, "Wrap", wrap_);
  if (minFontSize_ != kDefaultMinFontSize) WriteIntProp(e, "MinFontSize", minFontSize_);
  if (maxShare_ != kDefaultMaxShare) WriteIntProp(e, "MaxShare", maxShare_);
}

void TVRXChartLegend::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  IVRXXmlNode e = FindObjectElement(node, xmltag::kChartLegend, suffix);
  // Values first, so that one that does not convert fails before anything is stored.
  const bool show = ReadBoolProp(e, "Show");
  const int absoluteX = ReadIntProp(e, "AbsoluteX");
  const int absoluteY = ReadIntProp(e, "AbsoluteY");
  const bool overlap = ReadBoolProp(e, "Overlap");
  const int alignment = ReadIntProp(e, "Alignment");
  const int marginEdge = std::max(ReadIntProp(e, "MarginEdge"), 0);
  const int marginChart = std::max(ReadIntProp(e, "MarginChart"), 0);
  const bool horizontal = ReadBoolProp(e, "HorizontalListing");
  const int spaceBtwLines = std::max(ReadIntProp(e, "SpaceBtwLines"), 0);
  const int iconSize = std::max(ReadIntProp(e, "IconSize"), 0);
  const int spaceAfterIcon = std::max(ReadIntProp(e, "SpaceAfterIcon"), 0);
  const int indentLeft = std::max(ReadIntProp(e, "InnerIndentLeft"), 0);
  const int indentRight = std::max(ReadIntProp(e, "InnerIndentRight"), 0);
  const int indentTop = std::max(ReadIntProp(e, "InnerIndentTop"), 0);
  const int indentBottom = std::max(ReadIntProp(e, "InnerIndentBottom"), 0);
  const bool wrap = ReadBoolProp(e, "Wrap");
  const int minFontSize = ReadIntProp(e, "MinFontSize", kDefaultMinFontSize);
  const int maxShare = ReadIntProp(e, "MaxShare", kDefaultMaxShare);
  edge_->LoadStateFromXML(e, "");
  font_->LoadStateFromXML(e, "");
  background_->LoadStateFromXML(e, "");
  show_ = show;
  absoluteX_ = absoluteX;
  absoluteY_ = absoluteY;
  overlap_ = overlap;
  // An ordinal outside the enumeration falls back to the first member.
  alignment_ =
      (alignment >= laTop && alignment <= laAbsolute) ? static_cast<TVRXLegendAlignment>(alignment) : laTop;
  marginEdge_ = marginEdge;
  marginChart_ = marginChart;
  horizontalListing_ = horizontal;
  spaceBtwLines_ = spaceBtwLines;
  iconSize_ = iconSize;
  spaceAfterIcon_ = spaceAfterIcon;
  innerIndentLeft_ = indentLeft;
  innerIndentRight_ = indentRight;
  innerIndentTop_ = indentTop;
  innerIndentBottom_ = indentBottom;
  wrap_ = wrap;
  minFontSize_ = minFontSize;
  maxShare_ = maxShare;
}

}  // namespace vrx
