/*
 * Holds sample tables and a list of chart scenes made from them, and draws the scenes into a
 * folder. RenderGallery walks the list from GalleryScenes, has BuildScene turn each entry's CSV
 * text into a chart, and writes the picture. Short tables are string constants; three long ones
 * are computed by formula, without random numbers or the clock, so each run gives the same text.
 * The list is built once, on first use, and its callers share it read-only. Its order matters: the
 * first scene that can be built also supplies the state document and the form file.
 */
#include "Gallery.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "AtomicFile.h"
#include "Readable.h"
#include "control/VRXChart.h"
#include "control/VRXChartTitleBox.h"
#include "framework/core/Exceptions.h"
#include "framework/streaming/FormStream.h"

namespace vrx::cli {

namespace {

// Seven scenes draw this table, the first of the list among them, so changing one figure changes
// seven charts at once.
const char* const kSales =
    "Month,North,South,West\n"
    "Jan,42.5,38.1,29.4\nFeb,45.2,36.8,31.0\nMar,51.7,40.3,33.9\nApr,55.0,44.6,35.2\n"
    "May,58.4,47.9,38.8\nJun,63.1,52.2,41.5\n";

// Each series has one loss, Online in Q1 and Retail in Q3, so both quarters mix a value above zero
// with one below it.
const char* const kProfit =
    "Quarter,Retail,Online\n"
    "Q1,12.5,-4.0\nQ2,8.0,3.5\nQ3,-6.5,9.0\nQ4,14.0,11.5\n";

// Four sites lie between 150 and 240 and Gamma stands at 1200, so no value falls between the break
// limits of 250 and 1100 that the column-scale-break scene sets. Check a changed figure against
// those limits.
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

// The shares add up to 100 (31+22+14+11+8+6+5+3), so each slice's percentage equals its figure
// here.
const char* const kShares =
    "Browser,Share\n"
    "Alpha,31\nBeta,22\nGamma,14\nDelta,11\nEpsilon,8\nZeta,6\nEta,5\nTheta,3\n";

// Seventeen sources of electricity, more than one legend row holds.
const char* const kGeneration =
    "Year,Hard coal,Lignite,Natural gas,Oil,Nuclear,Hydro (reservoir),Hydro (run-of-river),Pumped storage,"
    "Wind onshore,Wind offshore,Solar photovoltaic,Solar thermal,Biomass,Biogas,Waste incineration,Geothermal,"
    "Other\n"
    "2014,78.8,107.8,78.9,4,103.6,21.6,16.3,7.2,64.7,6.7,21.3,0.8,29,27.2,10.9,0.2,3.6\n"
    "2015,74.7,105,74.9,3.7,94.4,21.9,17.3,7.3,69.9,8.2,24.6,0.9,30.7,29,11,0.2,3.9\n"
    "2016,70.6,102.2,72.6,3.5,84.7,20.8,18.2,7.4,75.3,9.7,28.1,0.9,32.3,30.8,11.1,0.2,2.9\n"
    "2017,66.5,99.4,75.5,3.2,74.4,19.1,18.5,7.5,80.7,11.3,31.9,1,34,31,11.2,0.2,2\n"
    "2018,62.4,96.6,82.6,2.9,63.5,18,18.1,7.6,86.2,13,35.9,1.1,35.7,31,11.4,0.2,2.6\n"
    "2019,58.3,93.8,88.8,2.7,51.9,18.5,17.2,7.7,91.8,14.7,40.2,1.1,37.3,31,11.5,0.3,3.8\n"
    "2020,54.3,90.9,90,2.4,39.8,20.1,16.2,7.8,97.5,16.4,44.7,1.2,39,31,11.6,0.3,3.8\n"
    "2021,50.2,88.1,86.6,2.1,27.2,21.6,15.6,7.8,103.2,18.1,49.5,1.2,40.7,31,11.8,0.3,2.7\n"
    "2022,46.1,85.3,83.3,1.9,13.9,21.9,15.6,7.9,109.1,19.9,54.6,1.2,42.3,31,11.9,0.3,2\n"
    "2023,42,82.5,84.6,1.6,0,20.8,16.3,8,115,21.7,60,1.3,44,31,12,0.3,2.8\n";

// 60 countries by population: one of 1.4 billion, a long tail, a few of some thousands.
const char* const kCountries =
    "Country,Population\n"
    "China,1410000000\nIndia,654284000\nUnited States,395537000\nIndonesia,278367000\nPakistan,224799000\n"
    "Nigeria,183919000\nBrazil,147279000\nBangladesh,126630000\nRussia,115583000\nMexico,101008000\n"
    "Japan,86878000\nEthiopia,80578000\nPhilippines,76036000\nEgypt,67570000\nVietnam,60795000\n"
    "Congo,58767000\nTurkey,55656000\nIran,49884000\nGermany,46672000\nThailand,46025000\nTuvalu,5000\n"
    "France,43202000\nUnited Kingdom,39212000\nTanzania,37964000\nSouth Africa,37552000\nItaly,34843000\n"
    "Kenya,32272000\nMyanmar,32059000\nColombia,31410000\nKorea,28937000\nUganda,27522000\nSudan,27720000\n"
    "Spain,26710000\nAlgeria,24653000\nArgentina,24117000\nIraq,24307000\nNauru,6000\nPalau,9000\n"
    "Afghanistan,23011000\nPoland,21507000\nCanada,21545000\nMorocco,21483000\nUkraine,20075000\n"
    "Angola,19172000\nUzbekistan,19481000\nMalaysia,19075000\nPeru,17759000\nGhana,17403000\n"
    "Mozambique,17722000\nYemen,17007000\nNepal,15954000\nVenezuela,16012000\nMadagascar,16152000\n"
    "Monaco,36000\nSan Marino,34000\nLiechtenstein,39000\nMarshall Islands,42000\nDominica,72000\n"
    "Andorra,80000\nIceland,375000\n";

// Drawn by two scenes: column-nice-si sets its axis and label formats itself, while
// column-billions-readable has no settings and relies on MakeReadable.
const char* const kRevenue =
    "Quarter,Alpha,Beta,Gamma\n"
    "2023 Q1,2100000000,1480000000,650000000\n2023 Q2,2252073549,1421399906,950000000\n"
    "2023 Q3,2365464871,1331448899,1250000000\n2023 Q4,2437056000,1341925415,650000000\n"
    "2024 Q1,2502159875,1437481333,950000000\n2024 Q2,2602053786,1478127010,1250000000\n";

// The values run from 316.9 to 414.2, a spread that is small beside their distance from zero; the
// scene that draws them sets IncludeZero=False.
const char* const kCarbon =
    "Year,CO2\n"
    "1960,316.9\n1965,320.0\n1970,325.7\n1975,331.1\n1980,338.8\n1985,346.4\n1990,354.4\n"
    "1995,360.8\n2000,369.7\n2005,379.8\n2010,389.9\n2015,401.0\n2020,414.2\n";

// The counts span nearly four powers of ten, from 1500 to 11731294, for a logarithmic axis. Keep
// each one above zero, as zero and negative numbers have no logarithm.
const char* const kDeaths =
    "Kind,Deaths\n"
    "Drought,11731294\nEarthquake,2576801\nFlood,6954992\nEpidemic,9596463\nStorm,1390000\n"
    "Landslide,63000\nMass movement,4600\nWildfire,1500\nVolcanic,96000\nExtreme temperature,182000\n";

// Sixty years of months, 1958-03 .. 2019-11, shaped like the long monthly CO2 record: a rise
// from 315 to 411 that quickens, with a seasonal wave of +-3 (tests/data/realshapes/months.csv
// holds the same table).
std::string MonthlyRecord() {
  std::string csv = "Month,ppm\n";
  for (int i = 0; i < 741; ++i) {
    const double t = i / 740.0;
    // The trend reaches 315 + 52 + 44 = 411 at t = 1. The wave uses the same i + 2 as the month
    // below, which ties it to the calendar: it peaks where (i + 2) % 12 is 3, in April, and is
    // lowest in October.
    const double v = 315 + 52 * t + 44 * t * t + 3 * std::sin((i + 2) * 2 * M_PI / 12);
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", v);
    // Drops trailing zeros, then a bare point: "317.60" becomes "317.6" and "320.00" becomes
    // "320". The point that %.2f writes stops the loop, so zeros of the whole part stay. This
    // counts on '.' as the decimal point, as in the C locale.
    std::string text = value;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    char month[16];
    // i + 2 counts months from January 1958. Row 0 gives 1958-03; row 740 gives 742 = 61 * 12 +
    // 10, so 2019-11.
    std::snprintf(month, sizeof month, "%04d-%02d", 1958 + (i + 2) / 12, (i + 2) % 12 + 1);
    csv += std::string(month) + "," + text + "\n";
  }
  return csv;
}

// 74 yearly temperature anomalies around zero, 1950 .. 2023: a slow rise from about -0.2 to
// +1.1 with a wobble of a few tenths, negative years first (tests/data/realshapes/anomalies.csv
// has the same shape).
std::string YearlyAnomalies() {
  std::string csv = "Year,Anomaly\n";
  for (int y = 1950; y <= 2023; ++y) {
    const double t = (y - 1950) / 73.0;
    // The trend climbs from -0.25 to 1.00, slowly at first because t is squared. The two waves add
    // at most 0.18 either way, which keeps each value between -0.43 and 1.18.
    const double v = -0.25 + 1.25 * t * t + 0.12 * std::sin(y * 1.7) + 0.06 * std::sin(y * 0.45);
    char line[48];
    std::snprintf(line, sizeof line, "%d,%.2f\n", y, v);
    csv += line;
  }
  return csv;
}

// Two years of daily visits, 2022-01-01 .. 2024-01-11 (741 days, ISO 8601 dates): a yearly
// wave, a weekly dip at the weekend and a slow growth.
std::string DailyVisits() {
  std::string csv = "Day,Visits\n";
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 2022, month = 1, day = 1;
  for (int i = 0; i < 741; ++i) {
    // The yearly wave crosses zero at day 80. Day 0 gives 30000 - 8832 = 21168, written without
    // decimals by %.0f.
    const double v = 30000 + 20 * i + 9000 * std::sin(2 * M_PI * (i - 80) / 365.0) - (i % 7 >= 5 ? 3000 : 0);
    char line[48];
    std::snprintf(line, sizeof line, "%04d-%02d-%02d,%.0f\n", year, month, day, v);
    csv += line;
    // Testing year % 4 alone is enough for the years 2022 to 2024 that the loop reaches.
    const int days = kMonthDays[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
    // The date is carried forward by hand after the row is written, so row 0 is 2022-01-01. Day 32
    // of December rolls over into month 13, which becomes January of the next year.
    if (++day > days) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  return csv;
}

}  // namespace

const std::vector<GalleryScene>& GalleryScenes() {
  // Fields are filled by position, so a scene that sets readable must also spell out width and
  // height before it. Names must be unique, since they become file names here and headings and CSV
  // names in the documentation page. The pie-readable scene, despite its name, leaves readable
  // false and gets its look from its settings.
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
      {"legend-wrap",
       "Electricity by source (TWh)",
       "line",
       kGeneration,
       {"Legend.Wrap=True", "ChartArea.ShowMarkers=False", "ChartType.ShowLabels=False"}},
      {"pie-readable",
       "Population, 60 countries",
       "pie",
       kCountries,
       {"ChartType.OtherShare=2", "ChartType.LabelContent=plcNameShare", "ChartType.LabelLayout=pllAvoidOverlaps"}},

      {"column-nice-si",
       "Revenue by quarter",
       "column",
       kRevenue,
       {"ChartArea.YAxis.ScaleMode=smNice", "ChartArea.YAxis.LabelFormat=${s}",
        "ChartType.LabelsFormat=${.2s}"}},
      {"line-nice-without-zero",
       "Atmospheric CO2",
       "line",
       kCarbon,
       {"ChartArea.YAxis.ScaleMode=smNice", "ChartArea.YAxis.IncludeZero=False",
        "ChartArea.YAxis.LabelFormat={} ppm", "ChartType.ShowLabels=False"}},
      {"bar-logarithmic",
       "Deaths by kind of disaster, 1900-2024",
       "bar",
       kDeaths,
       {"ChartArea.YAxis.Logarithmic=True", "ChartArea.YAxis.LabelFormat=,", "ChartType.LabelsFormat=s"}},
      {"line-monthly-thinned",
       "Sixty years of months",
       "line",
       MonthlyRecord(),
       {"ChartArea.ShowMarkers=False", "ChartType.ShowLabels=False", "ChartArea.XAxis.LabelThinning=True",
        "ChartArea.XAxis.LabelAngle=la45"}},
      // What vrxchart turns on for a table (MakeReadable), on real shapes of data.
      {"column-anomalies-readable", "Temperature anomaly (°C), 1950-2023", "column", YearlyAnomalies(), {},
       800, 600, true},
      {"line-daily-dates-readable", "Daily visits", "line", DailyVisits(), {}, 800, 600, true},
      {"column-billions-readable", "Revenue by quarter", "column", kRevenue, {}, 800, 600, true},
  };
  return scenes;
}

// The type is needed twice: LayoutFor picks from it how the table is laid out before the chart
// exists, and SetChartType then applies it to the finished document.
ChartDocument BuildScene(const GalleryScene& scene) {
  ChartDocument doc = BuildChart(ParseCsv(scene.csv, scene.name + ".csv"), LayoutFor(scene.type));
  SetChartType(doc, scene.type);
  if (scene.readable) MakeReadable(doc, scene.width);
  doc.chart->TitleBox()->SetText(scene.title);
  // Settings go last and in list order, so one that names a property set earlier, by MakeReadable
  // for instance, has the final word.
  for (const std::string& setting : scene.settings) ApplySetting(doc, setting);
  return doc;
}

int RenderGallery(const std::string& dir, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code is tested rather than the return value, because create_directories also returns
  // false when the folder already exists.
  if (ec) throw EFCreateError(dir + ": cannot create the folder: " + ec.message());
  const std::filesystem::path folder(dir);
  int written = 0;
  bool documentsWritten = false;
  for (const GalleryScene& scene : GalleryScenes()) {
    // Declared outside the try block because the writing below still needs it. Only a chart type
    // that is not built skips a scene; other exceptions, from building or writing, end the run and
    // leave the files already written in place.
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
    // True for the first scene that was built, which is not the first of the list if that one was
    // skipped. With all 25 scenes built the result is 25 pictures plus these two files, 27; with
    // none built it is 0.
    if (!documentsWritten) {
      // The first scene's look as a state document and the whole chart as a form file.
      const std::string xml = (folder / (scene.name + ".xml")).string();
      WriteFileAtomically(xml, [&](const std::string& temp) { WriteState(doc, temp); });
      out << xml << "\n";
      const std::string form = (folder / (scene.name + ".vfm")).string();
      const std::string text = WriteComponentToText(*doc.root);
      WriteTextAtomically(form, text);
      out << form << "\n";
      written += 2;
      documentsWritten = true;
    }
  }
  return written;
}

}  // namespace vrx::cli
