#include "control/VRXChartLegend.h"

#include <algorithm>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLine.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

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
}

TVRXChartLegend::TVRXChartLegend(TPersistent* owner)
    : TVRXChartPersistent(owner),
      background_(std::make_unique<TVRXChartBackground>(owner)),
      edge_(std::make_unique<TVRXChartLine>(owner)),
      font_(std::make_unique<TVRXChartFont>(owner)),
      scratch_(std::make_unique<TBitmap>(1, 1)) {}

TVRXChartLegend::~TVRXChartLegend() = default;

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

TVRXLegendEntry RowLegendEntry(const TVRXChartData& data, int row) {
  return TVRXLegendEntry{data.GetRowsNames(row), data.GetRowFill(row), data.GetRowsLines(row)};
}

TVRXLegendEntries RowLegendEntries(const TVRXChartData* data) {
  TVRXLegendEntries entries;
  const int n = data != nullptr ? data->GetRowCount() : 0;
  entries.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) entries.push_back(RowLegendEntry(*data, i));
  return entries;
}

TVRXChartLegend::Measure TVRXChartLegend::MeasureLegend(const TVRXLegendEntries& entries) {
  Measure m;
  const int n = static_cast<int>(entries.size());
  TCanvas& scratch = *scratch_->Canvas();
  scratch.Font()->Assign(font_.get());
  m.names.reserve(entries.size());
  for (const TVRXLegendEntry& entry : entries) m.names.push_back(scratch.TextExtent(entry.name));
  const int64_t s = iconSize_;
  // The gap terms are negative without series; they are used as they are.
  const int64_t gaps = (int64_t{n} - 1) * spaceBtwLines_;
  if (horizontalListing_) {
    int64_t textWidths = 0;
    int64_t tallest = 0;
    for (const TSize& t : m.names) {
      textWidths += t.cx;
      tallest = std::max(tallest, std::max<int64_t>(t.cy, s));
    }
    m.width = int64_t{n} * (s + spaceAfterIcon_) + textWidths + innerIndentLeft_ + innerIndentRight_ + gaps;
    m.height = tallest + innerIndentTop_ + innerIndentBottom_;
  } else {
    int64_t widest = 0;
    int64_t heights = 0;
    for (const TSize& t : m.names) {
      widest = std::max<int64_t>(widest, t.cx);
      heights += std::max<int64_t>(t.cy, s);
    }
    m.width = int64_t{innerIndentLeft_} + innerIndentRight_ + widest + s + spaceAfterIcon_;
    m.height = gaps + innerIndentTop_ + innerIndentBottom_ + heights;
  }
  return m;
}

TRect TVRXChartLegend::SpaceLeftAfter(const TRect& r, TVRXChartData* data) {
  return SpaceLeftAfter(r, RowLegendEntries(data));
}

TRect TVRXChartLegend::SpaceLeftAfter(const TRect& r, const TVRXLegendEntries& entries) {
  if (!show_ || overlap_) return r;
  const Measure m = MeasureLegend(entries);
  const int64_t band = int64_t{marginEdge_} + marginChart_;
  const int top = ClampToInt(r.Top + m.height + band);
  const int bottom = ClampToInt(r.Bottom - m.height - band);
  const int left = ClampToInt(r.Left + m.width + band);
  const int right = ClampToInt(r.Right - m.width - band);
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
      rest.Left = left;
      break;
    case laRight:
      rest.Right = right;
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
  if (!show_) return r;
  const Measure m = MeasureLegend(entries);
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
  return r;
}

TVRXChartLegend::TBoxSize TVRXChartLegend::BoxSize(TVRXChartData* data) { return BoxSize(RowLegendEntries(data)); }

TVRXChartLegend::TBoxSize TVRXChartLegend::BoxSize(const TVRXLegendEntries& entries) {
  const Measure m = MeasureLegend(entries);
  return TBoxSize{m.width, m.height};
}

void TVRXChartLegend::DrawAt(TCanvas& canvas, int x, int y, TVRXChartData* data) {
  DrawAt(canvas, x, y, RowLegendEntries(data));
}

void TVRXChartLegend::DrawAt(TCanvas& canvas, int x, int y, const TVRXLegendEntries& entries) {
  DrawBox(canvas, x, y, MeasureLegend(entries), entries);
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
  const int64_t s = iconSize_;
  const int rows = static_cast<int>(m.names.size());
  auto square = [&](int row, int64_t left, int64_t top) {
    const TVRXLegendEntry& entry = entries[static_cast<size_t>(row)];
    if (entry.fill != nullptr && entry.line != nullptr)
      entry.fill->DrawRectangle(pc, *entry.line, X(left), Y(top), X(left + s), Y(top + s));
  };
  auto name = [&](int row, int64_t left, int64_t top) {
    pc.Brush()->SetStyle(bsClear);
    pc.TextOut(X(left), Y(top), entries[static_cast<size_t>(row)].name);
  };
  if (!horizontalListing_) {
    int64_t y = innerIndentTop_;
    const int64_t textLeft = int64_t{innerIndentLeft_} + s + spaceAfterIcon_;
    for (int i = 0; i < rows; ++i) {
      if (i > 0) y += spaceBtwLines_;
      const int64_t th = m.names[static_cast<size_t>(i)].cy;
      if (s >= th) {
        square(i, innerIndentLeft_, y);
        name(i, textLeft, y + (s - th) / 2);
        y += s;
      } else {
        name(i, textLeft, y);
        square(i, innerIndentLeft_, y + (th - s) / 2);
        y += th;
      }
    }
  } else {
    int64_t x = innerIndentLeft_;
    for (int i = 0; i < rows; ++i) {
      if (i > 0) x += spaceBtwLines_;
      const TSize t = m.names[static_cast<size_t>(i)];
      if (s >= t.cy) {
        square(i, x, innerIndentTop_);
        x += s + spaceAfterIcon_;
        name(i, x, innerIndentTop_ + (s - t.cy) / 2);
      } else {
        square(i, x, innerIndentTop_ + (t.cy - s) / 2);
        x += s + spaceAfterIcon_;
        name(i, x, innerIndentTop_);
      }
      x += t.cx;
    }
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
}

void TVRXChartLegend::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  IVRXXmlNode e = FindObjectElement(node, xmltag::kChartLegend, suffix);
  // Values first, so that one that does not convert fails before anything is stored.
  const bool show = ReadBoolProp(e, "Show");
  const int absoluteX = ReadIntProp(e, "AbsoluteX");
  const int absoluteY = ReadIntProp(e, "AbsoluteY");
  const bool overlap = ReadBoolProp(e, "Overlap");
  const int alignment = ReadIntProp(e, "Alignment");
  const int marginEdge = ReadIntProp(e, "MarginEdge");
  const int marginChart = ReadIntProp(e, "MarginChart");
  const bool horizontal = ReadBoolProp(e, "HorizontalListing");
  const int spaceBtwLines = ReadIntProp(e, "SpaceBtwLines");
  const int iconSize = ReadIntProp(e, "IconSize");
  const int spaceAfterIcon = ReadIntProp(e, "SpaceAfterIcon");
  const int indentLeft = ReadIntProp(e, "InnerIndentLeft");
  const int indentRight = ReadIntProp(e, "InnerIndentRight");
  const int indentTop = ReadIntProp(e, "InnerIndentTop");
  const int indentBottom = ReadIntProp(e, "InnerIndentBottom");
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
}

}  // namespace vrx
