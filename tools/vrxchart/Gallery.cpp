#include "Gallery.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "AtomicFile.h"
#include "control/VRXChart.h"
#include "control/VRXChartTitleBox.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/FormStream.h"

namespace vrx::cli {

namespace {

const char* const kSales =
    "Month,North,South,West\n"
    "Jan,42.5,38.1,29.4\nFeb,45.2,36.8,31.0\nMar,51.7,40.3,33.9\nApr,55.0,44.6,35.2\n"
    "May,58.4,47.9,38.8\nJun,63.1,52.2,41.5\n";

const char* const kProfit =
    "Quarter,Retail,Online\n"
    "Q1,12.5,-4.0\nQ2,8.0,3.5\nQ3,-6.5,9.0\nQ4,14.0,11.5\n";

const char* const kOutlier =
    "Site,Visits\n"
    "Alpha,180\nBeta,240\nGamma,1200\nDelta,210\nEpsilon,150\n";

const char* const kProducts =
    "Product,2022,2023,2024\n"
    "P01,31.2,35.0,38.4\nP02,24.8,22.1,27.9\nP03,18.5,21.7,19.2\nP04,40.1,37.6,44.3\n";

const char* const kEnergy =
    "Year,Coal,Gas,Hydro,Wind,Solar\n"
    "2019,9.1,7.2,3.1,2.0,0.8\n2020,8.4,7.5,3.3,2.6,1.2\n2021,7.9,7.7,3.2,3.1,1.7\n"
    "2022,7.1,7.4,3.4,3.8,2.4\n2023,6.2,7.2,3.3,4.4,3.1\n2024,5.4,7.0,3.5,5.1,3.9\n";

const char* const kShares =
    "Browser,Share\n"
    "Alpha,31\nBeta,22\nGamma,14\nDelta,11\nEpsilon,8\nZeta,6\nEta,5\nTheta,3\n";

// Sixty years of months, 1958-03 .. 2019-11, shaped like the long monthly CO2 record: a rise
// from 315 to 411 that quickens, with a seasonal wave of +-3 (tests/data/realshapes/months.csv
// holds the same table).
std::string MonthlyRecord() {
  std::string csv = "Month,ppm\n";
  for (int i = 0; i < 741; ++i) {
    const double t = i / 740.0;
    const double v = 315 + 52 * t + 44 * t * t + 3 * std::sin((i + 2) * 2 * M_PI / 12);
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", v);
    std::string text = value;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    char month[16];
    std::snprintf(month, sizeof month, "%04d-%02d", 1958 + (i + 2) / 12, (i + 2) % 12 + 1);
    csv += std::string(month) + "," + text + "\n";
  }
  return csv;
}

void WriteText(const std::string& fileName, const std::string& text) {
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) throw EWriteError(fileName + ": cannot write");
}

}  // namespace

const std::vector<GalleryScene>& GalleryScenes() {
  static const std::vector<GalleryScene> scenes = {
      {"line-markers-labels", "Sales by region", "line", kSales, {}},
      {"column-clustered", "Sales by region", "column", kSales, {}},
      {"column-stacked", "Sales, stacked", "column", kSales, {"ChartType.ColumnsStacked=True"}},
      {"column-full-stacked", "Sales, share of month", "column", kSales, {"ChartType.FullStacked=True"}},
      {"column-negative", "Profit and loss", "column", kProfit, {}},
      {"column-scale-break",
       "Visits per site",
       "column",
       kOutlier,
       {"ChartArea.YAxis.AutoScale=False", "ChartArea.YAxis.MinValue=0", "ChartArea.YAxis.MaxValue=400",
        "ChartArea.YAxis.MajorStep=50", "ChartArea.YAxis.ScaleBreak.Enabled=True",
        "ChartArea.YAxis.ScaleBreak.AutoAppearance=False",
        "ChartArea.YAxis.ScaleBreak.Appearance=sbaPositive", "ChartArea.YAxis.ScaleBreak.AutoLimits=False",
        "ChartArea.YAxis.ScaleBreak.PositiveHighLimit=1100",
        "ChartArea.YAxis.ScaleBreak.PositiveLowLimit=250"}},
      {"bar-clustered", "Products per year", "bar", kProducts, {}},
      {"bar-stacked", "Products, stacked", "bar", kProducts, {"ChartType.BarsStacked=True"}},
      {"area-stacked", "Energy mix", "area", kEnergy, {"ChartType.AreaStacked=True"}},
      {"spline", "Sales by region", "spline", kSales, {}},
      {"column3d", "Sales by region", "column3d", kSales, {}},
      {"bar3d", "Products per year", "bar3d", kProducts, {}},
      {"area3d", "Energy mix", "area3d", kEnergy, {}},
      {"spline3d", "Sales by region", "spline3d", kSales, {}},
      {"pie", "Shares", "pie", kShares, {"ChartType.ShowPercent=True"}},
      {"doughnut", "Shares", "doughnut", kShares, {}},
      {"line-monthly-thinned",
       "Sixty years of months",
       "line",
       MonthlyRecord(),
       {"ChartArea.ShowMarkers=False", "ChartType.ShowLabels=False", "ChartArea.XAxis.LabelThinning=True",
        "ChartArea.XAxis.LabelAngle=la45"}},
  };
  return scenes;
}

ChartDocument BuildScene(const GalleryScene& scene) {
  ChartDocument doc = BuildChart(ParseCsv(scene.csv, scene.name + ".csv"), LayoutFor(scene.type));
  SetChartType(doc, scene.type);
  doc.chart->TitleBox()->SetText(scene.title);
  for (const std::string& setting : scene.settings) ApplySetting(doc, setting);
  return doc;
}

int RenderGallery(const std::string& dir, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw EFCreateError(dir + ": cannot create the folder: " + ec.message());
  const std::filesystem::path folder(dir);
  int written = 0;
  bool documentsWritten = false;
  for (const GalleryScene& scene : GalleryScenes()) {
    ChartDocument doc;
    try {
      doc = BuildScene(scene);
    } catch (const NotBuiltError& e) {
      err << "vrxchart demo: skipped " << scene.name << ": " << e.what() << "\n";
      continue;
    }
    const std::string png = (folder / (scene.name + ".png")).string();
    WriteFileAtomically(png, [&](const std::string& temp) {
      WritePicture(doc, ChartPart::chart, PictureFormat::png, {scene.width, scene.height}, temp);
    });
    out << png << "\n";
    ++written;
    if (!documentsWritten) {
      // The first scene's look as a state document and the whole chart as a form file.
      const std::string xml = (folder / (scene.name + ".xml")).string();
      WriteFileAtomically(xml, [&](const std::string& temp) { WriteState(doc, temp); });
      out << xml << "\n";
      const std::string form = (folder / (scene.name + ".vfm")).string();
      const std::string text = WriteComponentToText(*doc.root);
      WriteFileAtomically(form, [&](const std::string& temp) { WriteText(temp, text); });
      out << form << "\n";
      written += 2;
      documentsWritten = true;
    }
  }
  return written;
}

}  // namespace vrx::cli
