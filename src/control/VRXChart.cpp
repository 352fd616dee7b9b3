#include "control/VRXChart.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "appearance/VRXChartBackground.h"
#include "axes/VRXChartAxis.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartLegend.h"
#include "control/VRXChartTitleBox.h"
#include "control/VRXChartTypeContract.h"
#include "data/VRXChartData.h"
#include "data/VRXChartSeries.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/classes/Stream.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Math.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/imaging/JpegCodec.h"
#include "framework/imaging/JpegImage.h"
#include "framework/imaging/PngCodec.h"
#include "framework/imaging/PngImage.h"
#include "framework/streaming/ControlsPublished.h"
#include "framework/streaming/Published.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

// The framework's control classes are the declared bases of this one; they are named before
// it (the controls leave their registration to the layer that has streaming).
[[maybe_unused]] static const bool kControlClassesRegistered = (RegisterControlClasses(), true);

VRX_PUBLISHED(TVRXChart, TCustomControl) {
  using T = TVRXChart;
  p.Prop("Legend", &T::Legend);
  p.Prop("Background", &T::Background);
  p.Prop("TitleBox", &T::TitleBox);
  p.Prop("SeriesObjects", &T::SeriesObjects);
  p.Prop("ChartArea", &T::ChartArea);
  p.Prop("ChartType", &T::ChartType, &T::SetChartType);
  // The framework's control behaviour, published again.
  for (const char* name : {"Align", "ShowHint", "PopupMenu", "OnClick", "OnDblClick", "OnMouseMove"})
    p.Publish(name);
  p.Prop(
       "About", [](T& c) { return c.About(); }, [](T& c, const std::string& v) { c.SetAbout(v); }, "")
      .Stored(false);
}

TVRXChart::TVRXChart(TComponent* owner) : TVRXCustomChart(owner) {
  SetDoubleBuffered(true);
  legend_ = std::make_unique<TVRXChartLegend>(this);
  background_ = std::make_unique<TVRXChartBackground>(this);
  titleBox_ = std::make_unique<TVRXChartTitleBox>(this);
  seriesObjects_ = std::make_unique<TVRXChartSeriesColl>(this);
  // The table is handed the series collection as a plain pointer, so the collection has to exist
  // first; the destructor frees the two in the opposite order.
  data_ = std::make_unique<TVRXChartData>(this, seriesObjects_.get());
  chartArea_ = std::make_unique<TVRXChartArea>(this);
  chartArea_->YAxis()->SetData(data_.get());
}

TVRXChart::~TVRXChart() {
  NotifyDestroying();
  background_.reset();
  titleBox_.reset();
  data_.reset();
  chartArea_.reset();
  seriesObjects_.reset();
  legend_.reset();
}

void TVRXChart::SetLegend(const TVRXChartLegend* value) { legend_->Assign(value); }
void TVRXChart::SetChartArea(const TVRXChartArea* value) {
  // The copy may bring another chart type's reference: listen for that one's removal instead.
  TVRXChartCTAbstract* const before = ChartType();
  chartArea_->Assign(value);
  TVRXChartCTAbstract* const after = ChartType();
  // With the same chart type on both sides the existing removal listener stays as it is.
  if (after == before) return;
  if (before != nullptr) RemoveFreeNotification(before);
  if (after != nullptr) FreeNotification(after);
}
void TVRXChart::SetBackground(const TVRXChartBackground* value) { background_->Assign(value); }
void TVRXChart::SetTitleBox(const TVRXChartTitleBox* value) { titleBox_->Assign(value); }
void TVRXChart::SetSeriesObjects(const TVRXChartSeriesColl* value) { seriesObjects_->Assign(value); }

TVRXChartCTAbstract* TVRXChart::ChartType() const { return chartArea_ ? chartArea_->ChartType() : nullptr; }

void TVRXChart::SetChartType(TVRXChartCTAbstract* value) {
  // Must come before the area's call: replacing a chart type that was made from a state document
  // destroys it in there, and the old pointer could no longer be used.
  if (TVRXChartCTAbstract* old = ChartType()) RemoveFreeNotification(old);
  chartArea_->SetChartType(value);
  if (TVRXChartCTAbstract* now = ChartType()) FreeNotification(now);
}

void TVRXChart::SetIsLoadingData(bool value) {
  loadingData_ = value;
  if (!value) Refresh();
}

void TVRXChart::SetDataChanged() {
  // The table is created after the series collection and freed before it, so a change can be
  // reported while there is no table.
  if (data_) data_->SetChanged();
}

void TVRXChart::DataChanged() {
  SetDataChanged();
  Refresh();
}

void TVRXChart::Paint() {
  TVRXCustomChart::Paint();
  Draw();
}

void TVRXChart::Draw() { DrawTo(*Canvas()); }

namespace {

// What the legend lists: what the chart type draws (a pie may merge slices), else every row.
TVRXLegendEntries LegendEntriesOf(TVRXChartArea& area, TVRXChartData* data) {
  TVRXChartCTAbstract* type = area.ChartType();
  return type != nullptr ? type->LegendEntries(data) : RowLegendEntries(data);
}

}  // namespace

void TVRXChart::DrawTo(TCanvas& canvas) {
  data_->Refresh();
  if (titleBox_->IsChanged() || legend_->IsChanged() || background_->IsChanged()) chartArea_->SetChanged();
  TRect r = canvas.ClipRect();
  background_->DrawBackground(canvas, r);
  r = titleBox_->Draw(canvas, r);
  const TVRXLegendEntries entries = LegendEntriesOf(*chartArea_, data_.get());
  const TRect plot = legend_->SpaceLeftAfter(r, entries);
  if (chartArea_->ChartType() != nullptr) chartArea_->DrawChart(canvas, plot, data_.get());
  TRect legendRect;
  legend_->Draw(canvas, r, entries, legendRect);
  RecordHitLayout(entries, legendRect);
  titleBox_->NoChanged();
  legend_->NoChanged();
  background_->NoChanged();
  data_->NoChanged();
}

void TVRXChart::RecordHitLayout(const TVRXLegendEntries& entries, const TRect& legendRect) {
  TVRXHitLayout& h = hitLayout_;
  h.hasTitle = true;
  h.title = titleBox_->LastBox();
  h.entries.clear();
  const std::vector<TVRXChartLegend::TEntryBox>& boxes = legend_->EntryBoxes();
  h.hasLegend = !boxes.empty();
  h.legend = legendRect;
  for (const TVRXChartLegend::TEntryBox& b : boxes) {
    const int row = b.entry >= 0 && static_cast<size_t>(b.entry) < entries.size()
                        ? entries[static_cast<size_t>(b.entry)].row
                        : -1;
    h.entries.push_back(TVRXHitLayout::TEntryBox{b.box, b.entry, row});
  }
  h.plot = chartArea_->LastPlotRect();
  h.hasPlot = chartArea_->ChartType() != nullptr && h.plot.Right > h.plot.Left && h.plot.Bottom > h.plot.Top;
}

TVRXHitTestResult TVRXChart::HitTest(int x, int y) const {
  const TVRXHitLayout& h = hitLayout_;
  const TPoint p = Point(x, y);
  TVRXHitTestResult result;
  auto named = [&](TVRXHitTestResult& res) {
    if (res.series >= 0 && res.series < data_->GetRowCount())
      res.seriesName = data_->GetRowsNames(res.series);
    if (res.category >= 0 && res.category < data_->GetColCount())
      res.categoryName = data_->GetColumnsNames(res.category);
  };
  if (h.hasLegend) {
    for (const TVRXHitLayout::TEntryBox& e : h.entries)
      if (e.box.Contains(p)) {
        result.part = hpLegendEntry;
        result.legendEntry = e.entry;
        result.series = e.row;
        named(result);
        return result;
      }
    if (h.legend.Contains(p)) {
      result.part = hpLegend;
      return result;
    }
  }
  if (h.hasTitle && h.title.Contains(p)) {
    result.part = hpTitle;
    return result;
  }
  if (!h.hasPlot || !h.plot.Contains(p)) return result;
  result = chartArea_->HitMap().Find(x, y);
  if (result.part == hpNone) result.part = hpPlot;
  if (result.part == hpElement) {
    // Points and areas leave the value to the table; the other shapes carry the value drawn.
    if (std::isnan(result.value) && result.series >= 0 && result.category >= 0)
      result.value = data_->GetTableValue(result.category, result.series);
    named(result);
  }
  return result;
}

void TVRXChart::Notification(TComponent* component, TOperation operation) {
  TVRXCustomChart::Notification(component, operation);
  if (operation != opRemove) return;
  // The entries naming a series that goes are dropped. Found by the collection's count and
  // looked for from the end, where a form freeing its series last first finds them at once:
  // a chart of many thousands of series does not walk them all for each.
  auto* series = seriesObjects_ ? dynamic_cast<TVRXCustomChartSeries*>(component) : nullptr;
  if (series != nullptr) {
    for (int left = seriesObjects_->EntriesNaming(series), i = seriesObjects_->Count() - 1; left > 0 && i >= 0;
         --i) {
      if (i >= seriesObjects_->Count()) continue;  // a repaint on the way dropped entries
      TVRXChartSeriesCollectionItem* entry = seriesObjects_->Items(i);
      if (entry->Series() != series) continue;
      entry->SetSeries(nullptr);
      seriesObjects_->Delete(i);
      --left;
    }
  }
  if (chartArea_ && chartArea_->ChartType() != nullptr &&
      static_cast<TComponent*>(chartArea_->ChartType()) == component)
    chartArea_->SetChartType(nullptr);
}

void TVRXChart::SaveStateToXML(const std::string& fileName, const std::string& suffix) {
  const std::string rootName = "Chart" + suffix;
  IVRXXmlNode doc = VRXCreateXmlDocument(rootName, "1.0", "", nullptr);
  SaveStateToNode(doc.FindElement(rootName));
  doc.SaveToFile(fileName);
}

void TVRXChart::SaveStateToNode(const IVRXXmlNode& root) {
  legend_->SaveStateToXML(root, "");
  background_->SaveStateToXML(root, "");
  titleBox_->SaveStateToXML(root, "");
  data_->SaveStateToXML(root, "");
  chartArea_->SaveStateToXML(root, "");
}

void TVRXChart::LoadStateFromXML(const std::string& fileName, const std::string& suffix) {
  // Parsing comes first: an unreadable file fails before any part is touched.
  IVRXXmlNode doc = VRXLoadXmlDocument(fileName);
  LoadStateFromNode(doc.FindElement("Chart" + suffix));
}

void TVRXChart::LoadStateFromNode(const IVRXXmlNode& root) {
  legend_->LoadStateFromXML(root, "");
  background_->LoadStateFromXML(root, "");
  titleBox_->LoadStateFromXML(root, "");
  data_->LoadStateFromXML(root, "");
  chartArea_->LoadStateFromXML(root, "");
}

namespace {

// The chart drawn into a new bitmap of the given size.
std::unique_ptr<TBitmap> Render(TVRXChart& chart, int width, int height) {
  auto bmp = std::make_unique<TBitmap>(width, height);
  // DrawTo takes its size from the clip rectangle, which for a new bitmap is the whole of it. The
  // area's kept picture then has the export's size, so the next screen pass renders again if its
  // plot differs in size.
  chart.DrawTo(*bmp->Canvas());
  return bmp;
}

// Pictures are encoded straight from the drawn bitmap, with the settings a new TJPEGImage or
// TPngImage has: assigning the bitmap to one would first copy every pixel.
void SaveAsJpeg(const TBitmap& bmp, const std::string& fileName) {
  imaging::EncodeOptions options;
  options.jpeg.quality = TJPEGImage().CompressionQuality();
  options.jpeg.progressive = TJPEGImage().ProgressiveEncoding();
  TFileStream stream(fileName, fmCreate);
  imaging::JpegCodec::Instance().Write(stream, bmp, options);
}

void SaveAsPng(const TBitmap& bmp, const std::string& fileName) {
  imaging::EncodeOptions options;
  options.png = TPngImage().EncodeOptions();
  TFileStream stream(fileName, fmCreate);
  imaging::PngCodec::Instance().Write(stream, bmp, options);
}

}  // namespace

void TVRXChart::SaveToBMP(const std::string& fileName, int width, int height) {
  Render(*this, width, height)->SaveToFile(fileName);
}

void TVRXChart::SaveToJPG(const std::string& fileName, int width, int height) {
  SaveAsJpeg(*Render(*this, width, height), fileName);
}

void TVRXChart::SaveToPNG(const std::string& fileName, int width, int height) {
  SaveAsPng(*Render(*this, width, height), fileName);
}

void TVRXChart::DrawToBuffer(void* pixels, int width, int height, int stride, TPixelOrder order) {
  TBitmap target(static_cast<uint8_t*>(pixels), width, height, stride);
  if (width == 0 || height == 0) return;
  DrawTo(*target.Canvas());
  // The canvas leaves alpha 0 on what it paints; a caller's texture wants opaque pixels.
  // Whole pixels as words (in memory order, little-endian: blue in the low byte), which the
  // compiler widens to vector lanes.
  static_assert(std::endian::native == std::endian::little, "the pixel words are read little-endian");
  for (int y = 0; y < height; ++y) {
    uint8_t* row = target.ScanLine(y);
    for (int x = 0; x < width; ++x) {
      uint32_t v;
      std::memcpy(&v, row + x * 4, 4);
      if (order == poRGBA) v = (v & 0x0000FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
      v |= 0xFF000000u;
      std::memcpy(row + x * 4, &v, 4);
    }
  }
}

namespace {

// The plot rectangle of a chart area drawn alone into width x height, without its margins.
// A size that leaves nothing inside the margins has no picture: that is an error, not an
// empty file.
std::unique_ptr<TBitmap> RenderPlot(TVRXChartArea& area, TVRXChartData* data, int width, int height) {
  const int w = ClampToInt(int64_t{width} - area.MarginLeft() - area.MarginRight());
  const int h = ClampToInt(int64_t{height} - area.MarginTop() - area.MarginBottom());
  if (w <= 0 || h <= 0)
    throw EInvalidOperation("A chart area picture of " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels leaves no room inside the chart area's margins");
  TBitmap whole(width, height);
  area.DrawChart(*whole.Canvas(), Rect(0, 0, width, height), data);
  // Every pixel of the plot's picture is copied from the whole: nothing to clear first.
  auto plot = std::make_unique<TBitmap>();
  plot->SetSizeForOverwrite(w, h, pf24bit);
  plot->Canvas()->CopyRect(Rect(0, 0, plot->Width(), plot->Height()), *whole.Canvas(),
                           Bounds(area.MarginLeft(), area.MarginTop(), plot->Width(), plot->Height()));
  return plot;
}

}  // namespace

void TVRXChart::SaveChartAreaToJPG(const std::string& fileName, int width, int height) {
  SaveAsJpeg(*RenderPlot(*chartArea_, data_.get(), width, height), fileName);
}

void TVRXChart::SaveChartAreaToBMP(const std::string& fileName, int width, int height) {
  RenderPlot(*chartArea_, data_.get(), width, height)->SaveToFile(fileName);
}

TSize TVRXChart::LegendPictureSize() {
  // A hidden legend draws nothing and has no box to cut: say so rather than write an empty file.
  if (!legend_->Show()) throw EInvalidOperation("The legend is hidden: there is no legend picture to save");
  const TVRXChartLegend::TBoxSize box = legend_->BoxSize(LegendEntriesOf(*chartArea_, data_.get()));
  const std::string size = std::to_string(box.width) + " x " + std::to_string(box.height);
  if (box.width < 1 || box.height < 1)
    throw EInvalidOperation("The legend box of " + size + " pixels has no pixels to save");
  if (box.width > TBitmap::kMaxSide || box.height > TBitmap::kMaxSide ||
      box.width * box.height > TBitmap::kMaxPixels)
    throw EOutOfResources("The legend box of " + size + " pixels exceeds the bitmap limit of " +
                          std::to_string(TBitmap::kMaxPixels) + " pixels and " +
                          std::to_string(TBitmap::kMaxSide) +
                          " pixels a side: there is no legend picture to save");
  return TSize{static_cast<int>(box.width), static_cast<int>(box.height)};
}

void TVRXChart::SaveLegendToBMP(const std::string& fileName) {
  // The picture is the box alone, however wide: drawn at (0, 0) rather than laid out inside a
  // picture of some fixed size and cut out of it, which loses whatever runs past that size.
  const TSize size = LegendPictureSize();
  TBitmap picture(size.cx, size.cy);
  DrawLegendAt(*picture.Canvas(), 0, 0);
  picture.SaveToFile(fileName);
}

void TVRXChart::DrawLegendAt(TCanvas& canvas, int x, int y) {
  legend_->DrawAt(canvas, x, y, LegendEntriesOf(*chartArea_, data_.get()));
}

}  // namespace vrx
