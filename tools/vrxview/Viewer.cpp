/*
 * Shows one chart in a control and lets the pointer, mouse clicks and a changed input file act on
 * it. Open builds a whole new chart document at the start, after a click on a legend entry and
 * after the input's write time changes; the set of hidden series names lives outside that
 * document, so it survives each rebuild. Pointer moves only record the hit and the tooltip text
 * and ask for a repaint, and Paint then draws the chart first, with the outline and tooltip over
 * it.
 */
#include "Viewer.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "Options.h"
#include "Prepare.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXNumberFormat.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "data/VRXChartValuesBase.h"
#include "data/VRXChartValuesCollection.h"
#include "framework/core/Variant.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Pen.h"
#include "framework/streaming/FormStream.h"

namespace vrx::view {

namespace {

// A hidden series keeps its legend entry (so that a click brings it back) and draws nothing.
void HideSeries(TVRXChart& chart, const std::set<std::string>& hidden) {
  TVRXChartSeriesColl* entries = chart.SeriesObjects();
  for (int i = 0; i < entries->Count(); ++i) {
    TVRXCustomChartSeries* series = entries->Items(i)->Series();
    // Series are matched by name, so entries that share a name are hidden together.
    if (series == nullptr || !hidden.contains(series->SeriesName())) continue;
    TVRXChartValuesColl* lists = series->ChartValuesCollection();
    for (int l = 0; l < lists->Count(); ++l) {
      TVRXChartValuesBase* values = lists->Items(l)->ChartValues();
      // Only the numbers go: a label or date list may name the chart's categories.
      if (values == nullptr || (values->GetValueType() != cvtNumber && values->GetValueType() != cvtMoney)) continue;
      for (int v = 0; v < values->GetCount(); ++v) values->SetValues(v, Variant::Null());
    }
  }
}

// An empty result covers a missing property, an empty one and a thrown error alike; TooltipText
// then turns to the value axis.
std::string PatternOf(TPersistent& object, const char* property) {
  try {
    const TPropertyRef p = FindProperty(object, property);
    return p ? p.GetText() : std::string();
  } catch (const std::exception&) {
    return {};  // a type without the property
  }
}

}  // namespace

// A chart type is asked for, so an input without one is drawn as kDefaultChartType. For a table,
// the width also decides whether value labels stay: 400 pixels allow 60 * 400 / 800 = 30 of them.
cli::ChartDocument OpenChart(const ViewerArgs& args, int width, const std::set<std::string>& hidden) {
  // What `vrxchart render` draws, for a picture the window's width.
  cli::ChartDocument doc =
      cli::PrepareChart(args.input, args.state, args.type.empty() ? std::string() : cli::ParseChartTypeName(args.type),
                        std::nullopt, args.settings, true, false, width);
  if (!hidden.empty()) {
    doc.chart->SetIsLoadingData(true);
    HideSeries(*doc.chart, hidden);
    doc.chart->SetIsLoadingData(false);
  }
  return doc;
}

std::string TooltipText(TVRXChart& chart, const TVRXHitTestResult& hit) {
  std::string pattern;
  if (TVRXChartCTAbstract* type = chart.ChartType()) pattern = PatternOf(*type, "LabelsFormat");
  TVRXNumberFormat format;
  if (pattern.empty() || !TVRXNumberFormat::TryParse(pattern, format)) format = chart.ChartArea()->YAxis()->NumberFormat();
  std::string text = hit.seriesName;
  if (!hit.categoryName.empty()) text += (text.empty() ? "" : " \u00b7 ") + hit.categoryName;
  return text + ": " + format.FormatValue(hit.value);
}

TChartView::TChartView(TComponent* owner, ViewerArgs args, int width, int height)
    : TVRXCustomControl(owner), args_(std::move(args)) {
  SetColor(clWhite);
  SetBounds(0, 0, width, height);
  // Must follow SetBounds, because Open prepares the chart for the current Width().
  Open();
  OnMouseMove = [this](TObject*, TShiftState, int x, int y) { HoverAt(x, y); };
  OnClick = [this](TObject*) { ClickAt(MousePos().X, MousePos().Y); };
}

TChartView::~TChartView() { NotifyDestroying(); }

void TChartView::Open() {
  std::error_code ec;
  // The time is taken before reading: a write during the read leaves an older stamp here, so the
  // next ReloadIfChanged reads the file again.
  const auto stamp = std::filesystem::last_write_time(args_.input, ec);
  doc_ = OpenChart(args_, Width() > 0 ? Width() : 800, hidden_);
  stamp_ = stamp;
  // The old hit holds series and category positions of the replaced chart, so it is dropped; the
  // tooltip returns with the next pointer move.
  hover_ = {};
  hasHighlight_ = false;
  tooltip_.clear();
}

void TChartView::Paint() {
  TVRXCustomControl::Paint();
  TCanvas* c = Canvas();
  TVRXChart* chart = doc_.chart;
  // The chart is laid out afresh at every size: it is drawn here, at the view's.
  chart->SetBounds(0, 0, Width(), Height());
  chart->DrawTo(*c);
  // The search waits until a paint needs it, after the chart has been given its current bounds.
  if (hover_.part == hpElement && !hasHighlight_) FindHighlight();
  if (hasHighlight_) {
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetColor(kHighlightColor);
    c->Pen()->SetWidth(2);
    c->Rectangle(highlight_.Left - 1, highlight_.Top - 1, highlight_.Right + 1, highlight_.Bottom + 1);
    c->Pen()->SetWidth(1);
  }
  if (!tooltip_.empty()) {
    c->Font()->SetSize(9);
    c->Font()->SetColor(clBlack);
    const int w = c->TextWidth(tooltip_) + 8, h = c->TextHeight(tooltip_) + 4;
    // Below and right of the pointer, kept inside the window.
    const int x = std::max(0, std::min(pointer_.X + 12, Width() - w));
    // Flips above the pointer when there is no room below: in a 600 pixel high view, a box 18 high
    // at pointer row 590 would end at 626, so it starts at 590 - 6 - 18 = 566.
    const int y = std::max(0, pointer_.Y + 18 + h <= Height() ? pointer_.Y + 18 : pointer_.Y - 6 - h);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(kTooltipColor);
    c->Pen()->SetColor(clGray);
    c->Rectangle(x, y, x + w, y + h);
    c->Brush()->SetStyle(bsClear);
    c->TextOut(x + 4, y + 2, tooltip_);
  }
}

// The element's box: the pixels the hit test gives to the same series and category (every
// second one; a few milliseconds, once per element the pointer enters).
void TChartView::FindHighlight() {
  // Starts inside out, so the first hit sets all four sides. Right and Bottom lie one past the
  // last hit: hits from x = 100 to 138 give 100 and 139. With no hit Right stays below Left and
  // nothing is outlined.
  TRect box{Width(), Height(), -1, -1};
  for (int y = 0; y < Height(); y += 2) {
    for (int x = 0; x < Width(); x += 2) {
      const TVRXHitTestResult h = doc_.chart->HitTest(x, y);
      if (h.part != hpElement || h.series != hover_.series || h.category != hover_.category) continue;
      box.Left = std::min(box.Left, x);
      box.Top = std::min(box.Top, y);
      box.Right = std::max(box.Right, x + 1);
      box.Bottom = std::max(box.Bottom, y + 1);
    }
  }
  hasHighlight_ = box.Right > box.Left;
  highlight_ = box;
}

void TChartView::HoverAt(int x, int y) {
  const TVRXHitTestResult hit = doc_.chart->HitTest(x, y);
  const bool sameElement = hit.part == hover_.part && hit.series == hover_.series && hit.category == hover_.category;
  pointer_ = Point(x, y);
  if (!sameElement) hasHighlight_ = false;
  hover_ = hit;
  const std::string text = hit.part == hpElement ? TooltipText(*doc_.chart, hit) : std::string();
  // The tooltip follows the pointer, so a move within one element repaints even though the text is
  // the same; moves over empty ground do not.
  if (text != tooltip_ || !text.empty()) {
    tooltip_ = text;
    Invalidate();
  }
}

void TChartView::ClickAt(int x, int y) {
  const TVRXHitTestResult hit = doc_.chart->HitTest(x, y);
  if (hit.part != hpLegendEntry || hit.series < 0) return;
  // A toggle: erase returns 0 when the name was not hidden, and only then is it added.
  if (!hidden_.erase(hit.seriesName)) hidden_.insert(hit.seriesName);
  // Hiding overwrote the values in the document, so bringing a series back needs the input read
  // again.
  Open();
  Invalidate();
}

// Quitting only sets a flag, which the program's message loop checks on each turn.
void TChartView::KeyPressed(int key) {
  if (key == 'q') quit_ = true;
  if (key == 's') SavePicture();
}

bool TChartView::ReloadIfChanged() {
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(args_.input, ec);
  // A file that cannot be queried at the moment counts as unchanged. Any different time triggers a
  // read, even an earlier one, as when an old copy is put back.
  if (ec || stamp == stamp_) return false;
  try {
    // If reading throws, Open has not yet assigned any member, which is what keeps the old chart
    // whole.
    Open();
    reloadError_.clear();
  } catch (const std::exception& e) {
    // A file caught half written, or wrong for now: the chart shown stays until it parses.
    stamp_ = stamp;
    // With the new stamp kept, the same bad file is not parsed again at each poll, only after its
    // next write.
    reloadError_ = e.what();
    return false;
  }
  ++reloads_;
  Invalidate();
  return true;
}

std::string TChartView::PictureName() const {
  std::filesystem::path p(args_.input);
  p.replace_extension(".png");
  return p.string();
}

std::string TChartView::SavePicture() {
  const std::string name = PictureName();
  // The chart draws itself here, without Paint, so the outline and tooltip are not in the picture.
  doc_.chart->SaveToPNG(name, Width(), Height());
  return name;
}

}  // namespace vrx::view
