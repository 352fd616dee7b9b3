#include "ChartInput.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <vector>

#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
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
#include "data/VRXChartValuesBase.h"
#include "framework/classes/Stream.h"
#include "framework/core/Exceptions.h"
#include "framework/core/SysUtils.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Canvas.h"
#include "framework/imaging/JpegCodec.h"
#include "framework/imaging/JpegImage.h"
#include "framework/imaging/PngCodec.h"
#include "framework/streaming/FormStream.h"
#include "framework/xml/XmlNode.h"
#include "persistence/VRXXMLNodeNames.h"

// The line chart records itself as the 2D area chart's identifier, so the maker registry
// cannot make it: it is made here by name.
#include "charttypes/VRXChartCTLine.h"
// The pie and the doughnut lay the table out by rows, and their values are checked.
#include "charttypes/VRXChartCTDoughnut.h"
#include "charttypes/VRXChartCTPie2D.h"

namespace vrx::cli {

namespace {

// Series colours (BGR), distinct on white and in grey.
constexpr std::array<TColor, 10> kPalette = {0xB4771F, 0x0E7FFF, 0x2CA02C, 0x2827D6, 0xBD6794,
                                             0x4B568C, 0xC277E3, 0x7F7F7F, 0x22BDBC, 0xCFBE17};

// Prefixes the file name unless the message already starts with it.
std::string NamingFile(const std::string& fileName, const std::string& message) {
  if (message.rfind(fileName, 0) == 0) return message;
  return fileName + ": " + message;
}

TVRXChart* FirstChart(TComponent* component) {
  if (auto* chart = dynamic_cast<TVRXChart*>(component)) return chart;
  for (int i = 0; i < component->ComponentCount(); ++i) {
    if (TVRXChart* chart = FirstChart(component->Components(i))) return chart;
  }
  return nullptr;
}

// The state-document identifier each chart type name stands for (the line chart has none).
int ChartTypeIdOf(const std::string& name) {
  static const std::pair<const char*, int> ids[] = {
      {"area", ChartAreaLineID},         {"area3d", ChartAreaLine3DID}, {"spline", ChartAreaSplineID},
      {"spline3d", ChartAreaSpline3DID}, {"bar", ChartBarID},           {"bar3d", ChartBar3DID},
      {"column", ChartColumnID},         {"column3d", ChartColumn3DID}, {"pie", ChartPieID},
      {"doughnut", ChartDoughnutID}};
  for (const auto& [n, id] : ids) {
    if (name == n) return id;
  }
  return -1;
}

std::unique_ptr<TVRXChartCTAbstract> MakeNamedChartType(const std::string& name) {
  if (name == "line") {
    return std::make_unique<TVRXChartCTLine>(nullptr);
  }
  const int id = ChartTypeIdOf(name);
  return id < 0 ? nullptr : MakeChartType(id);
}

// A chart without a background of its own shows what is under the control; a picture has
// nothing under it, so it starts white (a new bitmap is black).
void PaintWhite(TBitmap& bmp) {
  bmp.Canvas()->Brush()->SetColor(clWhite);
  bmp.Canvas()->FillRect(Rect(0, 0, bmp.Width(), bmp.Height()));
}

std::unique_ptr<TBitmap> DrawPart(ChartDocument& doc, ChartPart part, PictureSize size) {
  TVRXChart& chart = *doc.chart;
  switch (part) {
    case ChartPart::chart: {
      auto bmp = std::make_unique<TBitmap>(size.width, size.height);
      PaintWhite(*bmp);
      // Rendered for this size, never the chart area's kept picture of an earlier paint.
      chart.ChartArea()->SetChanged();
      chart.DrawTo(*bmp->Canvas());
      return bmp;
    }
    case ChartPart::plot: {
      TVRXChartArea& area = *chart.ChartArea();
      const int w = size.width - area.MarginLeft() - area.MarginRight();
      const int h = size.height - area.MarginTop() - area.MarginBottom();
      if (w < 1 || h < 1) {
        throw UsageError("--size: " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                         " leaves no room for the plot inside the chart area's margins");
      }
      chart.Data()->Refresh();
      TBitmap whole(size.width, size.height);
      PaintWhite(whole);
      area.SetChanged();
      area.DrawChart(*whole.Canvas(), Rect(0, 0, size.width, size.height), chart.Data());
      auto plot = std::make_unique<TBitmap>(w, h);
      plot->Canvas()->CopyRect(Rect(0, 0, w, h), *whole.Canvas(),
                               Bounds(area.MarginLeft(), area.MarginTop(), w, h));
      return plot;
    }
    case ChartPart::legend: {
      if (!chart.Legend()->Show())
        throw EInvalidOperation("the chart's legend is hidden: there is nothing to draw");
      chart.Data()->Refresh();
      // The whole legend box, however wide, as the library's legend export draws it.
      const TSize box = chart.LegendPictureSize();
      auto picture = std::make_unique<TBitmap>(box.cx, box.cy);
      // Under the legend is white, then the chart's background, as in the whole chart.
      PaintWhite(*picture);
      chart.Background()->DrawBackground(*picture->Canvas(), Rect(0, 0, box.cx, box.cy));
      chart.DrawLegendAt(*picture->Canvas(), 0, 0);
      return picture;
    }
  }
  throw EInvalidOperation("unknown chart part");
}

}  // namespace

PictureSize DefaultPictureSize(const ChartDocument& doc) {
  const int w = doc.chart->Width(), h = doc.chart->Height();
  if (w >= 1 && h >= 1 && w <= kMaxPictureSide && h <= kMaxPictureSide) return {w, h};
  return {800, 600};
}

namespace {

// The table's series in the layout, each a new series component of the root with a
// series-collection entry of its palette colour. The chart is loading data meanwhile: no
// repaint per value. Each list is written whole (the lists' bulk setters): a wide or long
// table costs a pass over its cells, not a call per cell.
void AddTableSeries(ChartDocument& doc, TableLayout layout) {
  TVRXChart* chart = doc.chart;
  const ChartTable& table = *doc.table;
  // A series: its name, and its values and labels (the lists are filled before the series
  // joins the chart).
  // `setValues` fills the "X Values" list.
  const auto addSeries = [&](int index, const std::string& name, const auto& setValues,
                             std::span<const Variant> labels) {
    auto* series = new TVRXChartSeries(doc.root.get());
    series->SetName("Series" + std::to_string(index + 1));
    series->SetSeriesName(name);
    TVRXChartValuesColl* lists = series->ChartValuesCollection();
    setValues(*lists->ValuesByName(kXValuesName));
    lists->ValuesByName(kXLabelsName)->SetValues(labels);
    TVRXChartSeriesCollectionItem* entry = chart->SeriesObjects()->Add();
    entry->SetSeries(series);
    const TColor colour = kPalette[static_cast<size_t>(index) % kPalette.size()];
    entry->Line()->SetColor(colour);
    entry->Marker()->SetColor(colour);
    entry->Fill()->SetStyle(cbsSolid);
    entry->Fill()->SetSolidColor(colour);
  };
  // An empty cell is an empty value.
  const auto cell = [&table](int row, int column) {
    return table.HasValue(row, column) ? Variant(table.Value(row, column)) : Variant();
  };
  const int rows = table.RowCount();
  if (layout == TableLayout::seriesPerRow) {
    const Variant label(table.SeriesNames().front());
    for (int r = 0; r < rows; ++r) {
      const Variant value = cell(r, 0);
      addSeries(
          r, table.Categories()[static_cast<size_t>(r)],
          [&](TVRXChartValuesBase& list) { list.SetValues(std::span<const Variant>(&value, 1)); },
          {&label, 1});
    }
  } else {
    // Every series is labelled with the categories: made once for all.
    std::vector<Variant> labels;
    labels.reserve(static_cast<size_t>(rows));
    for (const std::string& category : table.Categories()) labels.emplace_back(category);
    std::vector<double> numbers(static_cast<size_t>(rows));
    std::vector<Variant> values;
    for (int s = 0; s < table.SeriesCount(); ++s) {
      // A column without empty cells is written as numbers, one with them as variants.
      bool full = true;
      for (int r = 0; r < rows && full; ++r) full = table.HasValue(r, s);
      const auto setValues = [&](TVRXChartValuesBase& list) {
        if (full) {
          for (int r = 0; r < rows; ++r) numbers[static_cast<size_t>(r)] = table.Value(r, s);
          list.SetValues(std::span<const double>(numbers));
        } else {
          values.resize(static_cast<size_t>(rows));
          for (int r = 0; r < rows; ++r) values[static_cast<size_t>(r)] = cell(r, s);
          list.SetValues(std::span<const Variant>(values));
        }
      };
      addSeries(s, table.SeriesNames()[static_cast<size_t>(s)], setValues, labels);
    }
  }
  doc.layout = layout;
}

}  // namespace

ChartDocument BuildChart(ChartTable table, TableLayout layout) {
  ChartDocument doc;
  doc.root = std::make_unique<TComponent>(nullptr);
  // Named, so that the chart's references to its series can be written as form text.
  doc.root->SetName("Form1");
  auto* chart = new TVRXChart(doc.root.get());
  chart->SetName("Chart1");
  doc.chart = chart;
  doc.table = std::make_shared<const ChartTable>(std::move(table));

  // A chart's own background is none (it shows what is under the control); a picture has
  // nothing under it, so a chart made from data gets a white one.
  chart->Background()->SetStyle(cbsSolid);
  chart->Background()->SetSolidColor(clWhite);

  chart->SetIsLoadingData(true);
  AddTableSeries(doc, layout);
  chart->SetIsLoadingData(false);
  // The Y axis's own range is fixed (0 to 100); a chart of arbitrary data scales to it.
  chart->ChartArea()->YAxis()->SetAutoScale(true);
  chart->SetDataChanged();
  return doc;
}

void FitLayoutToChartType(ChartDocument& doc) {
  if (!doc.table) return;
  const TableLayout wanted = LayoutFor(doc.chart->ChartType());
  if (wanted == doc.layout) return;
  TVRXChart* chart = doc.chart;
  chart->SetIsLoadingData(true);
  chart->SeriesObjects()->Clear();
  // Every series of a chart made from a table is one of the table's.
  for (int i = doc.root->ComponentCount() - 1; i >= 0; --i) {
    if (auto* series = dynamic_cast<TVRXChartSeries*>(doc.root->Components(i))) delete series;
  }
  AddTableSeries(doc, wanted);
  chart->SetIsLoadingData(false);
  chart->SetDataChanged();
}

ChartDocument LoadFormChart(const std::string& text, const std::string& fileName) {
  ChartDocument doc;
  try {
    doc.root = CreateComponentFromText(text);
  } catch (const Exception& e) {
    throw EReadError(NamingFile(fileName, e.what()));
  }
  doc.chart = FirstChart(doc.root.get());
  if (doc.chart == nullptr) throw EReadError(fileName + ": the form holds no chart (TVRXChart)");
  return doc;
}

ChartDocument LoadChartInput(const std::string& fileName) {
  std::string bytes = ReadWholeFile(fileName);
  ChartDocument doc;
  if (!HasCsvExtension(fileName) && LooksLikeFormText(bytes)) {
    doc = LoadFormChart(bytes, fileName);
  } else {
    doc = BuildChart(ParseCsv(bytes, fileName));
    // The library's default title is its own name; a chart of a file is titled after the file.
    doc.chart->TitleBox()->SetText(std::filesystem::path(fileName).stem().string());
  }
  doc.source = fileName;
  return doc;
}

namespace {

// The elements of the chart's parts in a state document.
constexpr std::string_view kStateParts[] = {xmltag::kChartLegend, xmltag::kChartBackground,
                                            xmltag::kChartTitleBox, xmltag::kChartArea};

// The chart's look as a state document in memory, as SaveStateToXML would write it.
IVRXXmlNode StateDocumentOf(TVRXChart& chart) {
  IVRXXmlNode doc = VRXCreateXmlDocument(xmltag::kChart, "1.0");
  IVRXXmlNode root = doc.FindElement(xmltag::kChart);
  chart.SaveStateToNode(root);
  return root;
}

// The "Chart" element of a state document; EReadError where loading it would apply nothing
// (the library reads such a document as empty, and every part would fall back to its empty
// state).
IVRXXmlNode ChartElementOf(const IVRXXmlNode& document, const std::string& fileName) {
  const IVRXXmlNode root = document.FindElement(xmltag::kChart);
  if (root.IsNull()) {
    throw EReadError(fileName + ": not a chart state document: its root element is not <" +
                     std::string(xmltag::kChart) + ">");
  }
  std::string parts;
  for (std::string_view part : kStateParts) {
    if (!root.FindElement(part).IsNull()) return root;
    parts += (parts.empty() ? "" : ", ") + std::string(part);
  }
  throw EReadError(fileName + ": the state document holds none of the chart's parts (" + parts +
                   "): nothing to apply");
}

// Enough of a file's start to tell form text from XML ("" when it cannot be read: the loader
// then says why).
std::string FileStart(const std::string& fileName) {
  std::string start(4096, '\0');
  std::ifstream in(fileName, std::ios::binary);
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<size_t>(in.gcount()));
  return start;
}

}  // namespace

void ApplyState(ChartDocument& doc, const std::string& fileName) {
  IVRXXmlNode root;
  try {
    if (LooksLikeFormText(FileStart(fileName))) {
      // The form's chart lives only until its look is taken.
      ChartDocument form = LoadFormChart(ReadWholeFile(fileName), fileName);
      root = StateDocumentOf(*form.chart);
    } else {
      // The file loader refuses a document too large before reading it.
      root = ChartElementOf(VRXLoadXmlDocument(fileName), fileName);
    }
    doc.chart->LoadStateFromNode(root);
  } catch (const Exception& e) {
    throw EReadError(NamingFile(fileName, e.what()));
  }
  doc.chart->ChartArea()->SetChanged();
}

void SetChartType(ChartDocument& doc, const std::string& typeName) {
  std::unique_ptr<TVRXChartCTAbstract> made = MakeNamedChartType(typeName);
  if (!made) throw NotBuiltError("the " + typeName + " chart type is not built yet");
  // Owned and named like the series, so that the chart's reference to it can be written as
  // form text.
  TVRXChartCTAbstract* type = made.release();
  doc.root->InsertComponent(type);
  for (int i = 1;; ++i) {
    const std::string name = "ChartType" + std::to_string(i);
    if (doc.root->FindComponent(name) == nullptr) {
      type->SetName(name);
      break;
    }
  }
  doc.chart->SetChartType(type);
}

namespace {

constexpr std::string_view kChartTypePrefix = "ChartType.";

}  // namespace

void ApplySetting(ChartDocument& doc, const std::string& setting) {
  const size_t eq = setting.find('=');
  if (eq == std::string::npos || eq == 0) {
    throw UsageError("--set: '" + setting + "' is not PATH=VALUE (e.g. Legend.Font.Size=12)");
  }
  std::string_view path = std::string_view(setting).substr(0, eq);
  const std::string_view value = std::string_view(setting).substr(eq + 1);
  TPersistent* object = doc.chart;
  if (path.substr(0, kChartTypePrefix.size()) == kChartTypePrefix) {
    object = doc.chart->ChartType();
    if (object == nullptr)
      throw UsageError("--set: '" + std::string(path) + "': the chart has no chart type");
    path.remove_prefix(kChartTypePrefix.size());
  }
  const TPropertyRef ref = FindProperty(*object, path);
  if (!ref) {
    throw UsageError("--set: no property '" + setting.substr(0, eq) +
                     "' (`vrxchart properties INPUT` lists them)");
  }
  // A minimum given by hand is meant to be drawn. An automatic scale is fixed first at what
  // the data gives now (its maximum and step stay), then the axis reads the stored minimum,
  // which it otherwise ignores.
  TVRXChartArea* area = doc.chart->ChartArea();
  TVRXChartYAxis* yAxis = area->YAxis();
  const bool minimumByHand = ref.object == yAxis && form::SameText(ref.info->name, "MinValue");
  if (minimumByHand && yAxis->AutoScale()) {
    doc.chart->Data()->Refresh();
    area->CheckStacked(doc.chart->Data());
    yAxis->SetAutoScale(false);
    yAxis->SetAutoScale(true);
    yAxis->SetAutoScale(false);
  }
  try {
    ref.SetText(value, doc.root.get());
  } catch (const Exception& e) {
    throw UsageError("--set: " + setting.substr(0, eq) + ": " + e.what());
  }
  if (minimumByHand) yAxis->SetUseMinValue(true);
}

std::string DescribeProperties(ChartDocument& doc) {
  std::string out;
  const auto list = [&out](TPersistent& object, const std::string& prefix) {
    for (const std::string& path : PropertyPaths(object)) {
      out += prefix;
      out += path;
      out += " = ";
      out += FindProperty(object, path).GetText();
      out += '\n';
    }
  };
  list(*doc.chart, "");
  if (TVRXChartCTAbstract* type = doc.chart->ChartType()) list(*type, std::string(kChartTypePrefix));
  return out;
}

TableLayout LayoutFor(const std::string& typeName) {
  return typeName == "pie" || typeName == "doughnut" ? TableLayout::seriesPerRow
                                                     : TableLayout::seriesPerColumn;
}

TableLayout LayoutFor(const TVRXChartCTAbstract* type) {
  return dynamic_cast<const TVRXChartCTCircular*>(type) != nullptr ? TableLayout::seriesPerRow
                                                                   : TableLayout::seriesPerColumn;
}

bool HasChartType(const ChartDocument& doc) { return doc.chart->ChartType() != nullptr; }

namespace {

// The shortest text that reads back as the value.
std::string NumberText(double value) {
  std::array<char, 32> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  return ec == std::errc() ? std::string(buf.data(), end) : std::string("?");
}

}  // namespace

std::string CheckSliceValues(const ChartDocument& doc) {
  const TVRXChartCTAbstract* type = doc.chart->ChartType();
  const bool pie = dynamic_cast<const TVRXChartCTPie2D*>(type) != nullptr;
  if (!pie && dynamic_cast<const TVRXChartCTDoughnut*>(type) == nullptr) return "";
  const TVRXChartData& data = *doc.chart->Data();
  // The pie draws column 0, the doughnut a ring per column: the cells the renderers read,
  // as they read them (an empty cell is 0).
  const int columns = pie ? std::min(1, data.GetColCount()) : data.GetColCount();
  // A long table's warning names the first few and counts the rest.
  constexpr int kNamed = 10;
  bool anyPositive = false;
  int negatives = 0;
  std::string leftOut;
  for (int row = 0; row < data.GetRowCount(); ++row) {
    for (int col = 0; col < columns; ++col) {
      const double v = piechart::SliceValue(data, col, row);
      anyPositive = anyPositive || v > 0;
      if (v < 0 && ++negatives <= kNamed) {
        leftOut += leftOut.empty() ? "" : ", ";
        // Names come from the input: control bytes escaped.
        leftOut += EscapeControlChars(data.GetRowsNames(row));
        if (columns > 1) leftOut += " in " + EscapeControlChars(data.GetColumnsNames(col));
        leftOut += " (" + NumberText(v) + ")";
      }
    }
  }
  const std::string prefix = doc.source.empty() ? std::string() : doc.source + ": ";
  if (!anyPositive) throw EInvalidOperation(prefix + "no positive values to draw");
  if (negatives == 0) return "";
  if (negatives > kNamed) leftOut += " and " + std::to_string(negatives - kNamed) + " more";
  return prefix + "negative values are left out of the " + (pie ? "pie" : "doughnut") + ": " + leftOut;
}

void WritePicture(ChartDocument& doc, ChartPart part, PictureFormat format, PictureSize size,
                  const std::string& fileName) {
  const std::unique_ptr<TBitmap> bmp = DrawPart(doc, part, size);
  // PNG and JPEG are encoded straight from the drawn bitmap, as TPngImage and TJPEGImage encode
  // theirs with their default settings: assigning the bitmap to one would first copy its pixels.
  std::vector<uint8_t> bytes;
  switch (format) {
    case PictureFormat::bmp:
      bmp->SaveToFile(fileName);
      return;
    case PictureFormat::png:
      bytes = imaging::EncodePng(imaging::ViewOf(*bmp));
      break;
    case PictureFormat::jpeg:
      bytes = imaging::EncodeJpeg(imaging::ViewOf(*bmp), TJPEGImage::kDefaultQuality);
      break;
  }
  TFileStream stream(fileName, fmCreate);
  stream.WriteBuffer(bytes.data(), bytes.size());
}

void WriteState(ChartDocument& doc, const std::string& fileName) { doc.chart->SaveStateToXML(fileName, ""); }

}  // namespace vrx::cli
