/*
 * Lays out and paints the title, one line of text with an optional icon in a framed box, and hands
 * back what is left of the chart's rectangle. Draw works from the inside out: it measures text and
 * icon, sizes the box around them, sets it against a side of the rectangle, then paints
 * background, text and icon in that order. The setters in this unit store a value and pass through
 * Changed, which asks for the repaint. Loading from XML writes the fields directly instead, after
 * all of the box's own values have been read.
 */
#include "control/VRXChartTitleBox.h"

#include <algorithm>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartFont.h"
#include "appearance/VRXChartLine.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Picture.h"
#include "framework/streaming/Published.h"
#include "persistence/VRXXMLNodeNames.h"

namespace vrx {

// The names stand in ordinal order, so a reordered or inserted enumerator needs the same change
// here.
VRX_ENUM_NAMES(TVRXChartAlignment, "caTop", "caBottom", "caLeft", "caRigth");

VRX_PUBLISHED(TVRXChartTitleBox, TPersistent) {
  using T = TVRXChartTitleBox;
  // The last argument repeats the value the constructor sets; the two places have to change
  // together.
  p.Prop("Text", &T::Text, &T::SetText, "VRXPlotVane");
  p.Prop("Font", &T::Font);
  p.Prop("Alignment", &T::Alignment, &T::SetAlignment, caBottom);
  p.Prop("Background", &T::Background);
  p.Prop("Edge", &T::Edge);
  p.Prop("Icon", &T::Icon);
  p.Prop("MarginEdge", &T::MarginEdge, &T::SetMarginEdge, 5);
  p.Prop("MarginChart", &T::MarginChart, &T::SetMarginChart, 5);
  p.Prop("IconMargin", &T::IconMargin, &T::SetIconMargin, 5);
  p.Prop("IconAlignment", &T::IconAlignment, &T::SetIconAlignment, caLeft);
  p.Prop("InnerIndentLeft", &T::InnerIndentLeft, &T::SetInnerIndentLeft, 4);
  p.Prop("InnerIndentRight", &T::InnerIndentRight, &T::SetInnerIndentRight, 4);
  p.Prop("InnerIndentTop", &T::InnerIndentTop, &T::SetInnerIndentTop, 4);
  p.Prop("InnerIndentBottom", &T::InnerIndentBottom, &T::SetInnerIndentBottom, 4);
}

namespace {

// Sums of sizes, margins and coordinates, saturated so that extreme settings cannot overflow.
int Sum(std::initializer_list<int64_t> terms) {
  // The running total is 64-bit and is clamped only once at the end, so a large term can still be
  // cancelled by a later negative one: 2000000000 + 2000000000 - 3000000000 gives 1000000000.
  int64_t s = 0;
  for (int64_t t : terms) s += t;
  return ClampToInt(s);
}

}  // namespace

// Font, background and edge get the title box's own owner, not the box itself. The setters run in
// the body because they need the parts and the base already built.
TVRXChartTitleBox::TVRXChartTitleBox(TPersistent* owner)
    : TVRXChartPersistent(owner),
      font_(std::make_unique<TVRXChartFont>(owner)),
      background_(std::make_unique<TVRXChartBackground>(owner)),
      edge_(std::make_unique<TVRXChartLine>(owner)),
      icon_(std::make_unique<TPicture>()) {
  // Through the setters, as the title box always has: it starts marked changed, and the
  // (possibly windowless) chart is asked to repaint harmlessly.
  SetAlignment(caBottom);
  SetMarginEdge(5);
  SetMarginChart(5);
  SetIconMargin(5);
  SetIconAlignment(caLeft);
  SetInnerIndentLeft(4);
  SetInnerIndentRight(4);
  SetInnerIndentTop(4);
  SetInnerIndentBottom(4);
  text_ = "VRXPlotVane";
}

// Defined here because the header only forward-declares the part classes, and unique_ptr needs
// their full definitions to delete them.
TVRXChartTitleBox::~TVRXChartTitleBox() = default;

// With `moves` set, the box is also marked changed; without it only a repaint is requested.
// Neither step compares old and new values, so storing the same value again repaints too.
void TVRXChartTitleBox::Changed(bool moves) {
  if (moves) SetChangedFlag(true);
  HighestOwnerRepaint();
}

// The value is copied into the owned font, so the pointer Font() gave out stays valid and the
// caller keeps its object.
void TVRXChartTitleBox::SetFont(const TVRXChartFont* value) {
  font_->Assign(value);
  Changed(true);
}

void TVRXChartTitleBox::SetAlignment(TVRXChartAlignment value) {
  alignment_ = value;
  Changed(true);
}

void TVRXChartTitleBox::SetBackground(const TVRXChartBackground* value) {
  background_->Assign(value);
  Changed(false);
}

void TVRXChartTitleBox::SetEdge(const TVRXChartLine* value) {
  edge_->Assign(value);
  Changed(true);
}

void TVRXChartTitleBox::SetIcon(const TPicture* value) {
  icon_->Assign(value);
  Changed(false);
}

// Negative margins are stored as 0 (-3 becomes 0), which lets Draw add them up without checking
// their sign.
void TVRXChartTitleBox::SetMarginEdge(int value) {
  marginEdge_ = std::max(value, 0);
  Changed(true);
}

void TVRXChartTitleBox::SetMarginChart(int value) {
  marginChart_ = std::max(value, 0);
  Changed(true);
}

void TVRXChartTitleBox::SetIconMargin(int value) {
  iconMargin_ = std::max(value, 0);
  Changed(false);
}

void TVRXChartTitleBox::SetIconAlignment(TVRXChartAlignment value) {
  iconAlignment_ = value;
  Changed(false);
}

// The four indents are floored at 0 like the margins, so they can never make the box smaller than
// its contents.
void TVRXChartTitleBox::SetInnerIndentLeft(int value) {
  innerIndentLeft_ = std::max(value, 0);
  Changed(false);
}

void TVRXChartTitleBox::SetInnerIndentRight(int value) {
  innerIndentRight_ = std::max(value, 0);
  Changed(false);
}

void TVRXChartTitleBox::SetInnerIndentTop(int value) {
  innerIndentTop_ = std::max(value, 0);
  Changed(false);
}

void TVRXChartTitleBox::SetInnerIndentBottom(int value) {
  innerIndentBottom_ = std::max(value, 0);
  Changed(false);
}

TRect TVRXChartTitleBox::Draw(TCanvas& canvas, const TRect& r) {
  // The font has to be on the canvas before the text is measured, because the whole box is sized
  // from that measurement.
  canvas.Font()->Assign(font_.get());
  const TSize text = canvas.TextExtent(text_);
  const int tw = text.cx;
  const int th = text.cy;
  const int iw = icon_->Width();
  const int ih = icon_->Height();
  const int edge2 = SaturatingMul(edge_->Width(), 2);

  // Both sizes start with what surrounds the contents: the indents and the edge counted on both
  // sides. With indents of 4 and an edge of 1 that is 4 + 4 + 2 = 10.
  int w = Sum({innerIndentLeft_, innerIndentRight_, edge2});
  int h = Sum({innerIndentTop_, innerIndentBottom_, edge2});
  TPoint iconAt;
  TPoint textAt;
  switch (iconAlignment_) {
    case caTop:
    case caBottom:
      // Icon and text are stacked: the wider one sets the width, and both are centred across it by
      // subtracting halves. With w = 30 and an icon 16 wide, the icon starts at 15 - 8 = 7.
      w = Sum({w, std::max(tw, iw)});
      h = Sum({h, ih, iconMargin_, th});
      iconAt.X = w / 2 - iw / 2;
      textAt.X = w / 2 - tw / 2;
      if (iconAlignment_ == caTop) {
        iconAt.Y = innerIndentTop_;
        textAt.Y = Sum({innerIndentTop_, iconMargin_, ih});
      } else {
        iconAt.Y = Sum({innerIndentTop_, iconMargin_, th});
        textAt.Y = innerIndentTop_;
      }
      break;
    case caLeft:
    case caRigth:
    default:
      // Icon and text stand side by side, and the taller one sets the height. A 16x16 icon left of
      // a 60x16 text, with indents of 4, icon margin 5 and edge 1, gives w = 10 + 16 + 5 + 60 = 91
      // and h = 26; the icon starts at x = 4, the text at 4 + 5 + 16 = 25.
      w = Sum({w, iw, iconMargin_, tw});
      h = Sum({h, std::max(th, ih)});
      iconAt.Y = h / 2 - ih / 2;
      textAt.Y = h / 2 - th / 2;
      if (iconAlignment_ == caRigth) {
        iconAt.X = Sum({innerIndentLeft_, tw, iconMargin_});
        textAt.X = innerIndentLeft_;
      } else {
        iconAt.X = innerIndentLeft_;
        textAt.X = Sum({innerIndentLeft_, iconMargin_, iw});
      }
      break;
  }

  TRect rest = r;
  int bx = 0;
  int by = 0;
  // One side is widened to 64 bits before the subtraction, since the span between two extreme int
  // coordinates may not fit an int.
  const int centreX = Sum({r.Left, (int64_t{r.Right} - r.Left) / 2, -(w / 2)});
  const int centreY = Sum({r.Top, (int64_t{r.Bottom} - r.Top) / 2, -(h / 2)});
  // Only the side holding the box is moved in `rest`; the other three stay those of `r`. The
  // result is not checked against the opposite side, so a rectangle too small for the box comes
  // back with its sides crossed.
  switch (alignment_) {
    case caTop:
      bx = centreX;
      by = Sum({r.Top, marginEdge_});
      rest.Top = Sum({r.Top, marginEdge_, h, marginChart_});
      break;
    case caBottom:
    default:
      bx = centreX;
      by = Sum({r.Bottom, -int64_t{marginEdge_}, -int64_t{h}});
      // For r from 0 to 300 vertically, h = 26 and both margins 5, the box starts at 300 - 5 - 26
      // = 269 and the rest ends at 264.
      rest.Bottom = Sum({r.Bottom, -int64_t{marginEdge_}, -int64_t{h}, -int64_t{marginChart_}});
      break;
    case caLeft:
      bx = Sum({r.Left, marginEdge_});
      by = centreY;
      rest.Left = Sum({r.Left, w, marginEdge_, marginChart_});
      break;
    case caRigth:
      bx = Sum({r.Right, -int64_t{marginEdge_}, -int64_t{w}});
      by = centreY;
      rest.Right = Sum({r.Right, -int64_t{w}, -int64_t{marginEdge_}, -int64_t{marginChart_}});
      break;
  }

  // These are the same corners the background is drawn with, so hit testing agrees with what is
  // painted; a change to one call belongs in the other.
  lastBox_ = Rect(bx, by, Sum({bx, w}), Sum({by, h}));
  background_->DrawRectangle(canvas, *edge_, bx, by, Sum({bx, w}), Sum({by, h}));
  canvas.TextOut(Sum({bx, textAt.X}), Sum({by, textAt.Y}), text_);
  if (!icon_->Empty()) {
    TBitmap* bmp = icon_->Bitmap();
    // The icon's top-left pixel names its transparent colour: whatever matches it exactly shows
    // the canvas beneath.
    const TColor corner = bmp->Canvas()->Pixel(0, 0);
    DrawIconTrnsp(canvas, Sum({bx, iconAt.X}), Sum({by, iconAt.Y}), corner);
  }
  return rest;
}

void TVRXChartTitleBox::DrawIconTrnsp(TCanvas& canvas, int x, int y, TColor transparent) {
  if (icon_->Empty()) return;
  const int iw = icon_->Width();
  const int ih = icon_->Height();
  // The replacement is done on a 24-bit copy, which leaves the icon itself unaltered for the next
  // paint and gives the loop a fixed three bytes per pixel.
  TBitmap work(iw, ih, pf24bit);
  work.Canvas()->Draw(0, 0, *icon_->Bitmap());
  // Only the icon pixels that land inside the canvas can show what lies below; the others
  // are clipped away when the icon is drawn.
  const TRect clip = canvas.ClipRect();
  // TColor holds blue in bits 16 to 23, green in 8 to 15 and red in 0 to 7, while the row bytes
  // run blue, green, red.
  const uint8_t tb = static_cast<uint8_t>((transparent >> 16) & 0xFF);
  const uint8_t tg = static_cast<uint8_t>((transparent >> 8) & 0xFF);
  const uint8_t tr = static_cast<uint8_t>(transparent & 0xFF);
  // The clip rectangle is translated into icon rows and columns. With clip.Top = 0 and y = -10 the
  // first row is 10; an icon wholly outside gives an empty range and the loops do nothing.
  const int64_t i0 = std::max<int64_t>(0, int64_t{clip.Top} - y);
  const int64_t i1 = std::min<int64_t>(ih, int64_t{clip.Bottom} - y);
  const int64_t j0 = std::max<int64_t>(0, int64_t{clip.Left} - x);
  const int64_t j1 = std::min<int64_t>(iw, int64_t{clip.Right} - x);
  for (int64_t i = i0; i < i1; ++i) {
    uint8_t* row = work.ScanLine(static_cast<int>(i));
    for (int64_t j = j0; j < j1; ++j) {
      uint8_t* px = row + j * 3;
      if (px[0] != tb || px[1] != tg || px[2] != tr) continue;
      const TColor below = canvas.Pixel(static_cast<int>(x + j), static_cast<int>(y + i));
      // A negative result carries no colour to copy, so the icon's own pixel stays.
      if (below < 0) continue;
      px[0] = static_cast<uint8_t>((below >> 16) & 0xFF);
      px[1] = static_cast<uint8_t>((below >> 8) & 0xFF);
      px[2] = static_cast<uint8_t>(below & 0xFF);
    }
  }
  canvas.Draw(x, y, work);
}

void TVRXChartTitleBox::Assign(const TPersistent* source) {
  // A source of another class, or null, makes the cast yield null and is left to the base class.
  if (auto* other = dynamic_cast<const TVRXChartTitleBox*>(source)) {
    text_ = other->text_;
    font_->Assign(other->font_.get());
    SetAlignment(other->alignment_);
    background_->Assign(other->background_.get());
    SetEdge(other->edge_.get());
    icon_->Assign(other->icon_.get());
    SetMarginEdge(other->marginEdge_);
    SetMarginChart(other->marginChart_);
    SetIconAlignment(other->iconAlignment_);
    return;
  }
  TVRXChartPersistent::Assign(source);
}

void TVRXChartTitleBox::SaveStateToXML(const IVRXXmlNode& node, const std::string& suffix) {
  // The suffix tells this box's element apart; the parts are saved inside it and so need none of
  // their own.
  IVRXXmlNode e = AddObjectElement(node, xmltag::kChartTitleBox, suffix);
  font_->SaveStateToXML(e, "");
  background_->SaveStateToXML(e, "");
  edge_->SaveStateToXML(e, "");
  WriteStrProp(e, "Text", text_);
  WriteIntProp(e, "Alignment", alignment_);
  WriteIntProp(e, "MarginEdge", marginEdge_);
  WriteIntProp(e, "MarginChart", marginChart_);
  WriteIntProp(e, "IconAlignment", iconAlignment_);
  WriteIntProp(e, "InnerIndentLeft", innerIndentLeft_);
  WriteIntProp(e, "InnerIndentRight", innerIndentRight_);
  WriteIntProp(e, "InnerIndentTop", innerIndentTop_);
  WriteIntProp(e, "InnerIndentBottom", innerIndentBottom_);
  WriteIntProp(e, "IconMargin", iconMargin_);
}

namespace {

int ReadInt(const IVRXXmlNode& parent, const char* name) { return ReadIntProp(parent, name); }

// An ordinal outside the enumeration would make an invalid enum value; it falls back to the
// first member, as an unreadable value does.
TVRXChartAlignment ReadAlignment(const IVRXXmlNode& parent, const char* name) {
  const int v = ReadInt(parent, name);
  // Ordinal 3 is read as caRigth, whereas 4 or -1 becomes caTop.
  return (v >= caTop && v <= caRigth) ? static_cast<TVRXChartAlignment>(v) : caTop;
}

}  // namespace

void TVRXChartTitleBox::LoadStateFromXML(const IVRXXmlNode& node, const std::string& suffix) {
  IVRXXmlNode e = FindObjectElement(node, xmltag::kChartTitleBox, suffix);
  // The values are read before anything is stored, so that a value that does not convert
  // fails the load with the title box's own fields untouched.
  std::string text = ReadStrProp(e, "Text");
  const TVRXChartAlignment alignment = ReadAlignment(e, "Alignment");
  // The floors of the setters are repeated here because the fields are stored below without
  // calling them.
  const int marginEdge = std::max(ReadInt(e, "MarginEdge"), 0);
  const int marginChart = std::max(ReadInt(e, "MarginChart"), 0);
  const TVRXChartAlignment iconAlignment = ReadAlignment(e, "IconAlignment");
  const int indentLeft = std::max(ReadInt(e, "InnerIndentLeft"), 0);
  const int indentRight = std::max(ReadInt(e, "InnerIndentRight"), 0);
  const int indentTop = std::max(ReadInt(e, "InnerIndentTop"), 0);
  const int indentBottom = std::max(ReadInt(e, "InnerIndentBottom"), 0);
  const int iconMargin = std::max(ReadInt(e, "IconMargin"), 0);
  // The parts load before the box's fields are stored, so a part that throws also leaves those
  // fields as they were.
  edge_->LoadStateFromXML(e, "");
  font_->LoadStateFromXML(e, "");
  background_->LoadStateFromXML(e, "");
  text_ = std::move(text);
  alignment_ = alignment;
  marginEdge_ = marginEdge;
  marginChart_ = marginChart;
  iconAlignment_ = iconAlignment;
  innerIndentLeft_ = indentLeft;
  innerIndentRight_ = indentRight;
  innerIndentTop_ = indentTop;
  innerIndentBottom_ = indentBottom;
  iconMargin_ = iconMargin;
}

}  // namespace vrx
