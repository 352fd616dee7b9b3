// Charts of data shaped like real data sets (tests/data/realshapes: thin pie slices, anomalies
// around zero, negative-only values, all zeros, one value, 1e-4 and 3e9, 120, 720, 741 and
// 1,000 categories, several series), drawn by vrxchart's own path for every chart type at 800 x 600
// and checked on the pixels where the properties show:
// - pies and doughnuts: each slice covers its share of the disc (ring), and no slice's colour
//   appears outside its wedge;
// - value axes: the labels are read back from the picture; each stands on its tick and grid
//   line, their values are a linear function of their positions, no two read the same, and the
//   data elements stand where that function puts their values (a label that names another
//   value than its tick moves the function away from the data).
// The charts are drawn with the library's defaults and again as vrxchart makes them readable
// (MakeReadable: nice scales, number formats), where the value axis has besides at most 15
// ticks, roughly 40 to 90 pixels apart.
// Last, every data set by every chart type that fits, at 800 x 600 and 400 x 300, exactly as
// vrxchart draws it: category labels apart, value labels few and reaching the data, the legend
// and the pie labels whole inside the picture (ReadablePictures).
// Every picture is written to the build's test-output/realshapes/ for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ChartInput.h"
#include "ChartTable.h"
#include "Readable.h"
#include "appearance/VRXChartBackground.h"
#include "appearance/VRXChartLabel.h"
#include "appearance/VRXChartLine.h"
#include "appearance/VRXChartMarker.h"
#include "appearance/VRXChartUtils.h"
#include "axes/VRXChartAxis.h"
#include "axes/VRXValueScale.h"
#include "charttypes/VRXChartCTPie2D.h"
#include "charttypes/VRXChartTypes.h"
#include "control/VRXChart.h"
#include "control/VRXChartArea.h"
#include "control/VRXChartLegend.h"
#include "data/VRXChartSeriesCollection.h"
#include "framework/classes/Stream.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Brush.h"
#include "framework/graphics/Canvas.h"
#include "framework/imaging/PngImage.h"
#include "framework/imaging/Raster.h"
#include "framework/streaming/FormStream.h"
#include "support/TestSupport.h"
#include "support/TextReader.h"

namespace vrx::cli {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 800, kHeight = 600;

// ---- Pixels ----

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Max() const { return std::max({r, g, b}); }
  int Min() const { return std::min({r, g, b}); }
  TColor Color() const { return static_cast<TColor>(r | (g << 8) | (b << 16)); }
};

Rgb At(const TBitmap& bmp, int x, int y) {
  const uint8_t* p = bmp.ScanLine(y) + static_cast<ptrdiff_t>(x) * bmp.BytesPerPixel();
  return Rgb{p[2], p[1], p[0]};
}

bool Inside(const TBitmap& bmp, int x, int y) {
  return x >= 0 && y >= 0 && x < bmp.Width() && y < bmp.Height();
}
// The frame, axes, ticks and text are drawn black.
bool Dark(const TBitmap& bmp, int x, int y) { return Inside(bmp, x, y) && At(bmp, x, y).Max() < 64; }
// A black line still reads dark where semi-transparent data covers it.
bool DarkIsh(const TBitmap& bmp, int x, int y) { return Inside(bmp, x, y) && At(bmp, x, y).Max() < 160; }
// Data colours, blended or shaded; the frame, grid, text and label boxes are grey.
bool Chromatic(const TBitmap& bmp, int x, int y) {
  if (!Inside(bmp, x, y)) return false;
  const Rgb c = At(bmp, x, y);
  return c.Max() - c.Min() >= 12;
}

// The longest run of pixels that pass `test` along a column (vertical) or a row.
struct Run {
  int from = 0, to = -1;  // inclusive
  int Length() const { return to - from + 1; }
};
template <class Test>
Run LongestRun(int fixed, int lo, int hi, bool vertical, Test test) {
  Run best, cur;
  bool in = false;
  for (int i = lo; i <= hi; ++i) {
    const bool hit = vertical ? test(fixed, i) : test(i, fixed);
    if (hit) {
      if (!in) cur.from = i;
      cur.to = i;
      in = true;
      if (cur.Length() > best.Length()) best = cur;
    } else {
      in = false;
    }
  }
  return best;
}

// The outline of the plot bitmap (the chart area's edge), found as the leftmost long dark
// column and the dark column at its right that spans the same rows. Edges inclusive.
struct Frame {
  int left = 0, top = 0, right = 0, bottom = 0;
};
std::optional<Frame> FindFrame(const TBitmap& bmp) {
  const auto dark = [&](int x, int y) { return Dark(bmp, x, y); };
  for (int x = 0; x < bmp.Width(); ++x) {
    const Run run = LongestRun(x, 0, bmp.Height() - 1, true, dark);
    if (run.Length() < bmp.Height() / 2) continue;
    // The right edge may be drawn over in part (data that overflows the plot).
    for (int xr = bmp.Width() - 1; xr > x; --xr) {
      if (!Dark(bmp, xr, run.from) || !Dark(bmp, xr, run.to)) continue;
      int n = 0;
      for (int y = run.from; y <= run.to; ++y) n += Dark(bmp, xr, y);
      if (n * 2 >= run.Length()) return Frame{x, run.from, xr, run.to};
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// ---- Data ----

struct DataSet {
  const char* name;
  bool pie;  // drawn as pies and doughnuts too (one column of mostly positive values)
};
constexpr DataSet kDataSets[] = {
    {"countries", true}, {"disasters", true}, {"anomalies", true}, {"losses", false},
    {"zeros", false},    {"single", true},    {"tiny", true},      {"billions", false},
    {"co2", true},       {"thousand", true},  {"several", false},  {"shares", true},
    {"co2_60y", true},   {"daily", true},
};

std::string CsvPath(const std::string& name) { return test::DataPath("realshapes/" + name + ".csv"); }

// ---- Chart types ----

enum class Family { points, columns, bars, columns3d, bars3d, points3d, pie, doughnut };
struct ChartKind {
  const char* type;
  Family family;
  bool filled;  // point charts: an area down to the value 0
  bool spline;  // curved edges between the points
};
constexpr ChartKind kKinds[] = {
    {"line", Family::points, false, false},       {"column", Family::columns, false, false},
    {"bar", Family::bars, false, false},          {"area", Family::points, true, false},
    {"spline", Family::points, true, true},       {"column3d", Family::columns3d, false, false},
    {"bar3d", Family::bars3d, false, false},      {"area3d", Family::points3d, true, false},
    {"spline3d", Family::points3d, true, true},   {"pie", Family::pie, false, false},
    {"doughnut", Family::doughnut, false, false},
};

struct Case {
  std::string data;
  ChartKind kind;
  bool fullStacked = false;
  bool readable = false;  // as vrxchart makes it (MakeReadable)
  int width = kWidth, height = kHeight;
  std::string Name() const {
    std::string name =
        data + "_" + kind.type + (fullStacked ? "_fullstacked" : "") + (readable ? "_readable" : "");
    if (width != kWidth || height != kHeight)
      name += "_" + std::to_string(width) + "x" + std::to_string(height);
    return name;
  }
};

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const DataSet& d : kDataSets)
    for (const ChartKind& k : kKinds) {
      const bool round = k.family == Family::pie || k.family == Family::doughnut;
      if (!round || d.pie) cases.push_back({d.name, k});
    }
  // Shares of a whole, stacked to 100 %.
  for (const char* t : {"column", "bar", "column3d", "bar3d"})
    for (const ChartKind& k : kKinds)
      if (std::string(k.type) == t) cases.push_back({"billions", k, true});
  // Every value axis again as vrxchart draws it.
  for (const DataSet& d : kDataSets)
    for (const ChartKind& k : kKinds)
      if (k.family != Family::pie && k.family != Family::doughnut) cases.push_back({d.name, k, false, true});
  // The scale is picked for the plot's length: small and large pictures too (not the small 3D
  // ones, whose depth leaves an axis too short to be found, nor the small bars: bars one pixel
  // thick end 3 pixels short of the value 0 whatever the scale).
  for (const char* d : {"billions", "co2", "losses"})
    for (const ChartKind& k : kKinds) {
      if (k.family == Family::pie || k.family == Family::doughnut) continue;
      const bool small = k.family == Family::points || k.family == Family::columns;
      if (small) cases.push_back({d, k, false, true, 400, 300});
      cases.push_back({d, k, false, true, 1600, 1000});
    }
  return cases;
}

// ---- Drawing ----

struct Rendering {
  ChartDocument doc;
  std::unique_ptr<TBitmap> bmp;
};

void SetIfPublished(ChartDocument& doc, const char* path, const char* value) {
  if (FindProperty(*doc.chart->ChartType(), path))
    ApplySetting(doc, std::string("ChartType.") + path + "=" + value);
}

void Draw(Rendering& r, int width = kWidth, int height = kHeight) {
  r.bmp = std::make_unique<TBitmap>(width, height);
  TCanvas& c = *r.bmp->Canvas();
  c.Brush()->SetColor(clWhite);
  c.FillRect(Rect(0, 0, width, height));
  r.doc.chart->ChartArea()->SetChanged();
  r.doc.chart->DrawTo(c);
}

// The chart as `vrxchart render FILE --type T` makes it; `plain` leaves the markers and value
// labels out (they cover the data elements' edges) and draws the category labels in the
// background's colour (a thousand of them run together into one band that touches the value
// labels' corner; their overlap is a matter of thinning, not of the value axis); the 3D areas
// are drawn fainter, so that the axis line shows through a front row that lies in the front
// plane. The frame stays the same: room is measured on the texts, not on their colour.
Rendering Render(const Case& c, bool plain, const std::vector<TColor>& sliceColours = {}) {
  Rendering r{LoadChartInput(CsvPath(c.data)), nullptr};
  SetChartType(r.doc, c.kind.type);
  FitLayoutToChartType(r.doc);
  if (c.fullStacked) ApplySetting(r.doc, "ChartType.FullStacked=True");
  if (c.readable) MakeReadable(r.doc);
  if (plain) {
    ApplySetting(r.doc, "ChartArea.ShowMarkers=False");
    for (const char* p : {"ShowLabels", "ShowColumnsLabels", "ShowAreaLabels"})
      SetIfPublished(r.doc, p, "False");
    ApplySetting(r.doc, "ChartArea.XAxis.Font.Color=clWhite");
    if (std::string_view(c.kind.type) == "area3d" || std::string_view(c.kind.type) == "spline3d")
      SetIfPublished(r.doc, "AreaTransparency", "100");
  }
  // vrxchart's palette repeats after ten series; a pie's slices are told apart by colour.
  TVRXChartSeriesColl* entries = r.doc.chart->SeriesObjects();
  for (int i = 0; i < entries->Count() && static_cast<size_t>(i) < sliceColours.size(); ++i) {
    const TColor col = sliceColours[static_cast<size_t>(i)];
    entries->Items(i)->Fill()->SetSolidColor(col);
    entries->Items(i)->Line()->SetColor(col);
    entries->Items(i)->Marker()->SetColor(col);
  }
  Draw(r, c.width, c.height);
  return r;
}

void SavePicture(const TBitmap& bmp, const std::string& name) {
  const fs::path dir = fs::path(test::OutputPath("realshapes"));
  fs::create_directories(dir);
  const std::vector<uint8_t> bytes = imaging::EncodePng(imaging::ViewOf(bmp));
  TFileStream out((dir / (name + ".png")).string(), fmCreate);
  out.WriteBuffer(bytes.data(), bytes.size());
}

// Problems found in one picture, reported together.
class Findings {
 public:
  explicit Findings(std::string where) : where_(std::move(where)) {}
  template <class... Parts>
  void Add(const Parts&... parts) {
    std::ostringstream s;
    (s << ... << parts);
    lines_.push_back(s.str());
  }
  bool Empty() const { return lines_.empty(); }
  std::string Text() const {
    std::string t = where_;
    for (const std::string& l : lines_) t += "\n  " + l;
    return t;
  }

 private:
  std::string where_;
  std::vector<std::string> lines_;
};

// ---- Value axes ----

// A value label read from the picture: its text, its value, and where its tick is (the row of
// a vertical axis, the column of a horizontal one).
struct AxisLabel {
  std::string text;
  double value = 0;
  bool percent = false;
  int pos = 0;
};

// The value axis line: the leftmost long line inside the frame with ticks on its outer side
// (vertical axes), or the lowest such row (the bar charts' axis along the bottom). Data drawn
// over the line or its ticks leaves them dark-ish.
struct Axis {
  bool vertical = true;
  int at = 0;              // its column, or its row
  Run line;                // its extent along the other direction
  std::vector<int> ticks;  // rows (columns) of its ticks, in order
  // Where its labels can stand: along the line, and not beyond the tick of its minimum (the
  // category labels' row lies there).
  bool Along(int p) const {
    return vertical ? p >= line.from - 1 && p <= ticks.back() + 1
                    : p >= ticks.front() - 1 && p <= line.to + 1;
  }
};

// The ticks along a candidate axis line: one-pixel-thick strokes `tick` long on its outer side.
std::vector<int> TicksOf(const TBitmap& bmp, bool vertical, int at, const Run& line, int tick) {
  std::vector<int> ticks;
  const auto d = [&](int along, int out) {  // `out` pixels outside the line, at `along`
    return vertical ? DarkIsh(bmp, at - out, along) : DarkIsh(bmp, along, at + out);
  };
  for (int p = line.from; p <= line.to; ++p) {
    bool stroke = true;
    // (A plane's corner may touch a tick on one side.)
    for (int k = 1; k <= tick && stroke; ++k) stroke = d(p, k) && !(d(p - 1, k) && d(p + 1, k));
    if (stroke) ticks.push_back(p);
  }
  return ticks;
}

std::optional<Axis> FindAxis(const TBitmap& bmp, const Frame& f, int edge, bool vertical, int tick) {
  const auto darkish = [&](int x, int y) { return DarkIsh(bmp, x, y); };
  const int need = vertical ? (f.bottom - f.top) * 2 / 5 : (f.right - f.left) * 2 / 5;
  const auto tryLine = [&](int at) -> std::optional<Axis> {
    const Run run = vertical ? LongestRun(at, f.top + edge, f.bottom - edge, true, darkish)
                             : LongestRun(at, f.left + edge, f.right - edge, false, darkish);
    if (run.Length() < need) return std::nullopt;
    std::vector<int> ticks = TicksOf(bmp, vertical, at, run, tick);
    // At least one tick stands clear (a line crossing this one would go on beyond it).
    const bool clean = std::any_of(ticks.begin(), ticks.end(), [&](int p) {
      return vertical ? !DarkIsh(bmp, at - tick - 1, p) : !DarkIsh(bmp, p, at + tick + 1);
    });
    if (!clean) return std::nullopt;
    return Axis{vertical, at, run, std::move(ticks)};
  };
  // The value axis stands in the left (bottom) third of the plot, before any data.
  if (vertical) {
    for (int x = f.left + edge; x < f.left + (f.right - f.left) / 3; ++x)
      if (auto a = tryLine(x)) return a;
  } else {
    for (int y = f.bottom - edge; y > f.bottom - (f.bottom - f.top) / 3; --y)
      if (auto a = tryLine(y)) return a;
  }
  return std::nullopt;
}

// The number a label names: C notation, digits grouped by commas or not (the decimal separator
// is the point), an SI suffix k, M, G or T or none.
std::optional<double> NumberOf(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  double unit = 1;
  if (!text.empty()) {
    const size_t si = std::string_view("kMGT").find(text.back());
    if (si != std::string_view::npos) {
      unit = std::pow(1000.0, static_cast<double>(si + 1));
      text.pop_back();
    }
  }
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v * unit;
}

// Reads the labels beside the axis: left of its ticks (vertical), below them (horizontal). The
// band of the ticks is cleared in a copy first, so that a label that merely touches its tick
// reads; one that reaches into the band, or over the axis line, does not. Texts whose middle
// is not along the axis are other texts (a category label reaching in).
std::vector<AxisLabel> ReadAxisLabels(const TBitmap& picture, const Frame& f, int edge, const Axis& axis,
                                      const TFont& font, int tickSize, Findings& out) {
  TBitmap bmp;
  bmp.Assign(&picture);
  const int from = axis.vertical ? f.top : f.left, to = axis.vertical ? f.bottom : f.right;
  for (int p = from; p <= to; ++p)
    for (int k = 1; k <= tickSize; ++k) {
      uint8_t* px = axis.vertical ? bmp.ScanLine(p) + (axis.at - k) * bmp.BytesPerPixel()
                                  : bmp.ScanLine(axis.at + k) + p * bmp.BytesPerPixel();
      px[0] = px[1] = px[2] = 0xFF;
    }
  const test::TextReader reader(font, std::string(test::kNumberChars) + "kMGT");
  const TRect region = axis.vertical
                           ? Rect(f.left + edge, f.top + edge, axis.at, f.bottom - edge + 1)
                           : Rect(f.left + edge, axis.at + 1, f.right - edge + 1, f.bottom - edge + 1);
  const test::TextReader::Reading reading = reader.Read(bmp, region, font.Color());
  const auto along = [&](int p) { return axis.Along(p); };
  for (const test::TextReader::Blot& b : reading.unreadable) {
    const TRect& u = b.box;
    const int mid = axis.vertical ? (u.Top + u.Bottom) / 2 : (u.Left + u.Right) / 2;
    if (along(mid))
      out.Add("unreadable ink among the value labels at (", u.Left, ",", u.Top, ")-(", u.Right, ",", u.Bottom,
              b.atEdge ? "), running into the axis" : ")");
  }
  std::vector<AxisLabel> labels;
  for (const test::TextReader::Text& t : reading.texts) {
    AxisLabel l;
    l.text = t.text;
    l.pos = axis.vertical ? t.y + reader.CellHeight() / 2 : t.x + t.width / 2;
    if (!along(l.pos)) continue;
    std::string number = t.text;
    if (!number.empty() && number.back() == '%') {
      l.percent = true;
      number.pop_back();
      // The percent indicator is " %": the number ends before its space.
      while (!number.empty() && number.back() == ' ') number.pop_back();
    }
    const std::optional<double> v = NumberOf(number);
    if (!v) {
      out.Add("value label '", t.text, "' at ", l.pos, " is not a number");
      continue;
    }
    l.value = *v;
    labels.push_back(l);
  }
  std::sort(labels.begin(), labels.end(),
            [](const AxisLabel& a, const AxisLabel& b) { return a.pos < b.pos; });
  return labels;
}

// value -> position, through the first and the last label.
struct Scale {
  double v0 = 0, p0 = 0, slope = 0;  // pixels per unit
  double Pos(double v) const { return p0 + (v - v0) * slope; }
  int Px(double v) const { return static_cast<int>(std::lround(Pos(v))); }
};

// ---- Data elements on the plain picture ----

// Rows (or columns) where data colours show inside `box`.
struct Span {
  int lo = 1 << 30, hi = -(1 << 30);
  bool Any() const { return lo <= hi; }
  void Add(int v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};
Span ChromaticSpan(const TBitmap& bmp, const TRect& box, bool rows) {
  Span s;
  for (int y = box.Top; y < box.Bottom; ++y)
    for (int x = box.Left; x < box.Right; ++x)
      if (Chromatic(bmp, x, y)) s.Add(rows ? y : x);
  return s;
}

void ExpectNear(Findings& out, const char* what, int got, int want, int tolerance = 1) {
  if (std::abs(got - want) > tolerance)
    out.Add(what, " at ", got, ", where the value labels put it at ", want);
}

// Where the value axis and its labels are in a picture.
struct AxisReading {
  Frame frame;
  int edge = 0;
  Axis axis;
  std::vector<AxisLabel> labels;
};

std::optional<AxisReading> ReadAxis(const Case& c, const Rendering& r, Findings& out) {
  const TBitmap& bmp = *r.bmp;
  const std::optional<Frame> f = FindFrame(bmp);
  if (!f) {
    out.Add("no plot frame found");
    return std::nullopt;
  }
  TVRXChartArea& area = *r.doc.chart->ChartArea();
  AxisReading a;
  a.frame = *f;
  a.edge = area.Edge()->Width();
  TVRXChartYAxis& yAxis = *area.YAxis();
  const bool vertical = c.kind.family != Family::bars && c.kind.family != Family::bars3d;
  const std::optional<Axis> axis = FindAxis(bmp, *f, a.edge, vertical, yAxis.MajorTickSize());
  if (!axis) {
    out.Add("no value axis line with ticks found");
    return std::nullopt;
  }
  a.axis = *axis;
  a.labels = ReadAxisLabels(bmp, *f, a.edge, *axis, *yAxis.Font(), yAxis.MajorTickSize(), out);
  return a;
}

struct Extremes {
  double max = -HUGE_VAL, min = HUGE_VAL;
};
Extremes DataExtremes(const ChartTable& t) {
  Extremes e;
  for (int r = 0; r < t.RowCount(); ++r)
    for (int s = 0; s < t.SeriesCount(); ++s) {
      e.max = std::max(e.max, t.Value(r, s));
      e.min = std::min(e.min, t.Value(r, s));
    }
  return e;
}

// Each label stands on its tick, and its grid line (the flat charts) or the depth line of the
// 3D frame leaves the axis there.
void CheckTicksAndGrid(const Case& c, const TBitmap& bmp, const AxisReading& a, Findings& out) {
  const Frame& f = a.frame;
  const int e = a.edge, at = a.axis.at;
  const bool flat =
      c.kind.family == Family::points || c.kind.family == Family::columns || c.kind.family == Family::bars;
  for (const AxisLabel& l : a.labels) {
    bool ticked = false, gridded = false;
    for (int p = l.pos - 1; p <= l.pos + 1; ++p) {
      ticked = ticked || std::find(a.axis.ticks.begin(), a.axis.ticks.end(), p) != a.axis.ticks.end();
      if (a.axis.vertical) {
        if (flat) {
          int n = 0;
          for (int x = at + 1; x <= f.right - e; ++x) n += DarkIsh(bmp, x, p);
          gridded = gridded || n * 5 >= (f.right - e - at) * 3;
        } else {
          for (int k = 1; k <= 4; ++k) gridded = gridded || DarkIsh(bmp, at + k, p - k);
        }
      } else {
        if (flat) {
          int n = 0;
          for (int y = f.top + e; y < at; ++y) n += DarkIsh(bmp, p, y);
          gridded = gridded || n * 5 >= (at - f.top - e) * 3;
        } else {
          for (int k = 1; k <= 4; ++k) gridded = gridded || DarkIsh(bmp, p + k, at - k);
        }
      }
    }
    if (!ticked) out.Add("label '", l.text, "' at ", l.pos, " has no tick");
    if (!gridded) out.Add("label '", l.text, "' at ", l.pos, " has no grid line");
  }
}

// A readable value axis has at most 15 ticks, roughly 40 to 90 pixels apart (the scale is
// picked for the length the chart area foresees; the frame's own may be a few pixels off;
// on a long axis the 15 ticks come first, and a step that halves 16 steps leaves 8), and
// labels of at most six digits (never 310000000).
void CheckReadableTicks(const AxisReading& a, Findings& out) {
  const int farthest = std::max(100, a.axis.line.Length() / 7);
  for (const AxisLabel& l : a.labels)
    if (std::count_if(l.text.begin(), l.text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) > 6)
      out.Add("label '", l.text, "' has more than six digits");
  const std::vector<int>& ticks = a.axis.ticks;
  if (ticks.size() > 15) out.Add(ticks.size(), " value ticks");
  for (size_t i = 1; i < ticks.size(); ++i) {
    const int apart = std::abs(ticks[i] - ticks[i - 1]);
    if (apart < 36 || apart > farthest)
      out.Add("ticks at ", ticks[i - 1], " and ", ticks[i], " stand ", apart, " apart");
  }
}

// The data elements of the plain picture stand where the labels' scale puts their values.
void CheckElements(const Case& c, const Rendering& plain, const ChartTable& table, const Scale& scale,
                   const AxisReading& a, Findings& out) {
  const TBitmap& bmp = *plain.bmp;
  const Frame& f = a.frame;
  const int edge = a.edge;
  const Axis& axis = a.axis;
  TVRXChartCTAbstract& type = *plain.doc.chart->ChartType();
  const auto intProp = [&](const char* name) {
    const int v = std::stoi(FindProperty(type, name).GetText());
    // The depth is drawn as fitted to the plot (DepthShare).
    if (std::string_view(name) != "ChartDepth" || !FindProperty(type, "DepthShare")) return v;
    const int share = std::stoi(FindProperty(type, "DepthShare").GetText());
    return FittedDepth(v, share, f.right - f.left + 1, f.bottom - f.top + 1);
  };
  const Extremes e = DataExtremes(table);
  const double top = std::max(e.max, 0.0), bottom = std::min(e.min, 0.0);
  // The plot, from the value axis on.
  const TRect plot = axis.vertical ? Rect(axis.at, f.top + edge, f.right - edge + 1, f.bottom - edge + 1)
                                   : Rect(f.left + edge, f.top + edge, f.right - edge + 1, axis.at + 1);
  const Span rows = ChromaticSpan(bmp, plot, true);
  const Span cols = ChromaticSpan(bmp, plot, false);
  const bool single = table.RowCount() < 2;
  if (c.fullStacked) {
    // Every pile fills 0 .. 100 %; the 3D layers reach ChartDepth back.
    const int depth =
        c.kind.family == Family::columns || c.kind.family == Family::bars ? 0 : intProp("ChartDepth");
    if (axis.vertical) {
      ExpectNear(out, "the top of the piles", rows.lo, scale.Px(100) - depth);
      ExpectNear(out, "the foot of the piles", rows.hi, scale.Px(0));
    } else {
      ExpectNear(out, "the left end of the piles", cols.lo, scale.Px(0));
      ExpectNear(out, "the right end of the piles", cols.hi, scale.Px(100) + depth);
    }
    return;
  }
  if (!rows.Any()) {
    if (!(single && (c.kind.family == Family::points || c.kind.family == Family::points3d)))
      out.Add("no data drawn");
    return;
  }
  switch (c.kind.family) {
    case Family::columns:
      ExpectNear(out, "the highest column's top", rows.lo, scale.Px(top));
      ExpectNear(out, "the lowest column's end", rows.hi, scale.Px(bottom));
      break;
    case Family::bars:
      ExpectNear(out, "the leftmost bar end", cols.lo, scale.Px(bottom));
      ExpectNear(out, "the rightmost bar end", cols.hi, scale.Px(top));
      break;
    case Family::columns3d: {
      // Boxes stand `MultiRowIndent` deep into the frame and reach back to ChartDepth less it;
      // a depth d moves a point d right and d up.
      const int d = intProp("ChartDepth"), m = intProp("MultiRowIndent");
      ExpectNear(out, "the highest box's back edge", rows.lo, scale.Px(top) - (d - m));
      ExpectNear(out, "the lowest box's front edge", rows.hi, scale.Px(bottom) - m - 1);
      break;
    }
    case Family::bars3d: {
      const int d = intProp("ChartDepth"), m = intProp("MultiRowIndent");
      ExpectNear(out, "the leftmost box's front edge", cols.lo, scale.Px(bottom) + m);
      ExpectNear(out, "the rightmost box's back edge", cols.hi, scale.Px(top) + (d - m));
      break;
    }
    case Family::points:
    case Family::points3d: {
      if (single) break;
      // The first category stands on the value axis: for a flat chart in its very column, for
      // a 3D chart the front row's first point `o` pixels deep (found as the leftmost data).
      const int o = c.kind.family == Family::points ? 0 : cols.lo - axis.at;
      if (o < 0 || o > (c.kind.family == Family::points ? 0 : intProp("ChartDepth"))) {
        out.Add("the front row of the 3D data starts ", o, " pixels right of the value axis");
        break;
      }
      const int x = axis.at + o;
      Span first;
      for (int y = plot.Top; y < plot.Bottom; ++y)
        if (Chromatic(bmp, x, y)) first.Add(y);
      if (!first.Any()) {
        out.Add("no data in the first category's column ", x);
        break;
      }
      // Every series' first point in that column (3D: only the front row's shows there). The
      // edge towards the second point may run on in this column, at most half way to it.
      Span allowed;
      std::vector<int> points;
      for (int s = c.kind.family == Family::points ? 0 : table.SeriesCount() - 1; s < table.SeriesCount();
           ++s) {
        const double p0 = scale.Pos(table.Value(0, s)) - o, p1 = scale.Pos(table.Value(1, s)) - o;
        points.push_back(static_cast<int>(std::lround(p0)));
        allowed.Add(static_cast<int>(std::lround(p0)));
        allowed.Add(static_cast<int>(std::lround((p0 + p1) / 2)));
      }
      if (c.kind.filled) allowed.Add(scale.Px(0) - o);  // an area reaches down (or up) to 0
      // (With more categories than pixels several points share the column; their positions
      // along the axis are the chart type's own business.)
      if (table.RowCount() <= 100 && (first.lo < allowed.lo - 1 || first.hi > allowed.hi + 1))
        out.Add("the first category's data spans rows ", first.lo, " to ", first.hi, " in column ", x,
                ", where the value labels put it within ", allowed.lo, " to ", allowed.hi);
      if (c.kind.filled) {
        // The area covers its first value and 0; at the zero line the first category's tick,
        // drawn over the data, hides a few of its pixels.
        const int corner = plain.doc.chart->ChartArea()->XAxis()->MajorTickSize() + 1;
        const int zero = scale.Px(0) - o;
        const int upper = std::min(*std::min_element(points.begin(), points.end()), zero);
        const int lower = std::max(*std::max_element(points.begin(), points.end()), zero);
        if (first.lo > upper + (upper == zero ? corner : 1) ||
            first.hi < lower - (lower == zero ? corner : 1))
          out.Add("the first category's area spans rows ", first.lo, " to ", first.hi, " in column ", x,
                  ", where the value labels put its first value(s) and 0 at ", upper, " to ", lower);
      } else {
        for (int w : points) {
          bool hit = false;
          for (int y = w - 1; y <= w + 1; ++y) hit = hit || Chromatic(bmp, x, y);
          if (!hit) out.Add("no line at the first point's row ", w, " in column ", x);
        }
      }
      if (c.kind.family == Family::points && !c.kind.spline) {
        ExpectNear(out, "the highest data", rows.lo, scale.Px(c.kind.filled ? top : e.max));
        ExpectNear(out, "the lowest data", rows.hi, scale.Px(c.kind.filled ? bottom : e.min));
      }
      if (c.kind.family == Family::points && c.kind.spline) {
        // A curve through the points reaches the extremes at least.
        if (rows.lo > scale.Px(top) + 1)
          out.Add("the curve stays below the highest value's row ", scale.Px(top));
        if (rows.hi < scale.Px(bottom) - 1)
          out.Add("the curve stays above the lowest value's row ", scale.Px(bottom));
      }
      break;
    }
    case Family::pie:
    case Family::doughnut:
      break;
  }
}

// The value axis of the plain picture (no markers, no value labels: nothing of the data covers
// the axis labels), and the default picture's labels, which must be the same where they show.
void CheckValueAxis(const Case& c, Findings& out) {
  Rendering plain = Render(c, true);
  SavePicture(*plain.bmp, c.Name() + "_plain");
  const std::optional<AxisReading> a = ReadAxis(c, plain, out);
  if (!a) return;
  Rendering full = Render(c, false);
  SavePicture(*full.bmp, c.Name());
  Findings ignored("");
  if (const std::optional<AxisReading> d = ReadAxis(c, full, ignored)) {
    if (d->axis.at != a->axis.at) out.Add("the value axis moves when markers and value labels are drawn");
    for (const AxisLabel& l : d->labels) {
      const bool same = std::any_of(a->labels.begin(), a->labels.end(),
                                    [&](const AxisLabel& p) { return p.text == l.text && p.pos == l.pos; });
      if (!same) out.Add("label '", l.text, "' at ", l.pos, " shows only with markers and value labels");
    }
  }

  // No data belongs on the value labels' side of the axis.
  {
    const Frame& f = a->frame;
    const int edge = a->edge, at = a->axis.at;
    const TRect outside = a->axis.vertical
                              ? Rect(f.left + edge, f.top + edge, at, f.bottom - edge + 1)
                              : Rect(f.left + edge, at + 1, f.right - edge + 1, f.bottom - edge + 1);
    const Span spill = ChromaticSpan(*plain.bmp, outside, !a->axis.vertical);
    if (spill.Any())
      out.Add("data drawn on the value labels' side of the axis, ", a->axis.vertical ? "columns " : "rows ",
              spill.lo, " to ", spill.hi);
  }
  const std::vector<AxisLabel>& labels = a->labels;
  const bool vertical = a->axis.vertical;
  CheckTicksAndGrid(c, *plain.bmp, *a, out);
  if (c.readable) CheckReadableTicks(*a, out);
  for (size_t i = 1; i < labels.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (labels[i].text == labels[j].text)
        out.Add("two ticks (", labels[j].pos, " and ", labels[i].pos, ") are both labelled '", labels[i].text,
                "'");
  for (const AxisLabel& l : labels)
    if (l.percent != c.fullStacked)
      out.Add("label '", l.text, c.fullStacked ? "' has no % sign on a 100 % axis" : "' has a % sign");

  const ChartTable table = ReadCsvFile(CsvPath(c.data));
  const Extremes e = DataExtremes(table);
  if (e.max == 0 && e.min == 0) {
    // A flat chart of zeros: the scale's one value, 0, on its tick.
    if (std::none_of(labels.begin(), labels.end(), [](const AxisLabel& l) { return l.value == 0; }))
      out.Add("all-zero data without a 0 label");
    return;
  }
  if (labels.size() < 2) {
    out.Add(labels.size(), " value label(s): no scale can be read");
    for (const AxisLabel& l : labels) out.Add("the one label: '", l.text, "' at ", l.pos);
    return;
  }
  // The labels' values are a linear function of their positions, rising up (or rightwards).
  Scale s;
  const AxisLabel& lo = labels.front();
  const AxisLabel& hi = labels.back();
  s.v0 = lo.value;
  s.p0 = lo.pos;
  s.slope = hi.value != lo.value ? (hi.pos - lo.pos) / (hi.value - lo.value) : 0;
  if (vertical ? s.slope >= 0 : s.slope <= 0) {
    out.Add("the value labels do not rise along the axis ('", lo.text, "' at ", lo.pos, ", '", hi.text,
            "' at ", hi.pos, ")");
    return;
  }
  bool linear = true;
  for (const AxisLabel& l : labels)
    if (std::abs(s.Pos(l.value) - l.pos) > 1) {
      linear = false;
      out.Add("label '", l.text, "' stands at ", l.pos, ", the other labels put ", l.value, " at ",
              s.Px(l.value));
    }
  if (c.fullStacked) {
    // A 100 % axis reads 0 .. 100 and ends at 100 (the 3D frames leave the label of one end out).
    const double least = std::min(lo.value, hi.value), most = std::max(lo.value, hi.value);
    if (least < 0 || most > 100) out.Add("a 100 % axis reads ", least, " to ", most);
    const int end = vertical ? a->axis.line.from : a->axis.line.to;
    if (std::abs(s.Px(100) - end) > 1)
      out.Add("the value labels put 100 % at ", s.Px(100), ", the value axis ends at ", end);
  }
  if (linear) CheckElements(c, plain, table, s, *a, out);
}

// ---- Pies and doughnuts ----

// Slice colours that stay distinct once blended with the plot's background at the pie's
// transparency, told apart from the grey of the leader lines and labels.
struct SlicePalette {
  std::vector<TColor> fills;              // given to the series
  std::unordered_map<TColor, int> shown;  // colour in the picture -> slice
  TColor leader = 0;                      // the leader lines' grey as shown
};

std::vector<Rgb> Blend(const std::vector<TColor>& colours, Rgb background, uint8_t transparency) {
  const int n = static_cast<int>(colours.size());
  TBitmap dest(n, 1), white(n, 1), black(n, 1);
  for (TBitmap* b : {&dest, &white, &black}) b->SetPixelFormat(pf24bit);
  for (int i = 0; i < n; ++i) {
    for (TBitmap* b : {&white, &black}) {
      uint8_t* p = b->ScanLine(0) + i * 3;
      const TColor c = colours[static_cast<size_t>(i)];
      p[0] = static_cast<uint8_t>((c >> 16) & 0xFF);
      p[1] = static_cast<uint8_t>((c >> 8) & 0xFF);
      p[2] = static_cast<uint8_t>(c & 0xFF);
    }
    uint8_t* d = dest.ScanLine(0) + i * 3;
    d[0] = static_cast<uint8_t>(background.b);
    d[1] = static_cast<uint8_t>(background.g);
    d[2] = static_cast<uint8_t>(background.r);
  }
  DrawTransparency(dest, white, black, false, clBlack, 0, 0, transparency);
  std::vector<Rgb> out;
  for (int i = 0; i < n; ++i) out.push_back(At(dest, i, 0));
  return out;
}

SlicePalette MakePalette(int slices, Rgb background, uint8_t transparency) {
  std::vector<TColor> candidates;
  // A 16 x 16 x 16 lattice, walked in a scrambled order so that neighbouring slices differ.
  for (int k = 0; k < 4096; ++k) {
    const int i = (k * 1237) % 4096;
    const int r = 20 + 14 * (i % 16), g = 20 + 14 * (i / 16 % 16), b = 20 + 14 * (i / 256);
    candidates.push_back(static_cast<TColor>(r | (g << 8) | (b << 16)));
  }
  const std::vector<Rgb> shown = Blend(candidates, background, transparency);
  SlicePalette p;
  p.leader = Blend({clGray}, background, transparency)[0].Color();
  for (size_t i = 0; i < candidates.size() && static_cast<int>(p.fills.size()) < slices; ++i) {
    const Rgb s = shown[i];
    if (s.Max() - s.Min() < 24 || p.shown.count(s.Color()) != 0) continue;
    p.shown.emplace(s.Color(), static_cast<int>(p.fills.size()));
    p.fills.push_back(candidates[i]);
  }
  return p;
}

void CheckRound(const Case& c, Findings& out) {
  const ChartTable table = ReadCsvFile(CsvPath(c.data));
  std::vector<double> values;  // the slices: rows with a positive first value, in order
  std::vector<int> series;     // their series index
  for (int r = 0; r < table.RowCount(); ++r)
    if (table.Value(r, 0) > 0) {
      values.push_back(table.Value(r, 0));
      series.push_back(r);
    }
  double total = 0;
  for (double v : values) total += v;

  // The plot's background, seen on a first drawing (the pie leaves the corners alone).
  Rendering probe = Render(c, false);
  const std::optional<Frame> pf = FindFrame(*probe.bmp);
  if (!pf) {
    out.Add("no plot frame found");
    return;
  }
  TVRXChartArea& area = *probe.doc.chart->ChartArea();
  const int edge = area.Edge()->Width();
  const Rgb background = At(*probe.bmp, pf->left + edge + 1, pf->top + edge + 1);
  const uint8_t transparency = static_cast<uint8_t>(
      std::stoi(FindProperty(*probe.doc.chart->ChartType(), "PieTransparency").GetText()));
  const SlicePalette palette = MakePalette(table.RowCount(), background, transparency);
  ASSERT_EQ(static_cast<int>(palette.fills.size()), table.RowCount());

  Rendering r = Render(c, false, palette.fills);
  const TBitmap& bmp = *r.bmp;
  SavePicture(bmp, c.Name());
  const std::optional<Frame> f = FindFrame(bmp);
  if (!f) {
    out.Add("no plot frame found");
    return;
  }
  // The pie's square inside the plot: the edge and the inner indents off, then centred.
  TRect box{f->left + edge + area.InnerIndentLeft(), f->top + edge + area.InnerIndentTop(),
            f->right + 1 - edge - area.InnerIndentRight(), f->bottom + 1 - edge - area.InnerIndentBottom()};
  const int w = box.Width(), h = box.Height();
  if (h < w) {
    box.Left += (w - h) / 2;
    box.Right -= (w - h) / 2;
  } else {
    box.Top += (h - w) / 2;
    box.Bottom -= (h - w) / 2;
  }
  const double cx = (box.Left + box.Right - 1) / 2.0, cy = (box.Top + box.Bottom - 1) / 2.0;
  const double rx = box.Width() / 2.0, ry = box.Height() / 2.0, radius = std::min(rx, ry);
  // One ring per category: a single ring of a quarter of the square's side.
  const double inner = c.kind.family == Family::doughnut ? radius - std::trunc(rx / 2) : 0;
  constexpr double kBand = 3;  // pixels around every outline where either colour may show

  // Slice boundaries in degrees from straight down, counter-clockwise on screen.
  std::vector<double> from{0};
  for (double v : values) from.push_back(from.back() + v / total * 360);
  const auto sliceAt = [&](double deg) {
    const auto it = std::upper_bound(from.begin(), from.end(), deg);
    return std::clamp(static_cast<int>(it - from.begin()) - 1, 0, static_cast<int>(values.size()) - 1);
  };
  const auto markerSize = [&](int slice) {
    return r.doc.chart->SeriesObjects()->Items(series[static_cast<size_t>(slice)])->Marker()->Size();
  };

  // Series without a slice (no positive value) must not show at all.
  std::vector<int> sliceOf(static_cast<size_t>(table.RowCount()), -1);
  for (size_t i = 0; i < series.size(); ++i) sliceOf[static_cast<size_t>(series[i])] = static_cast<int>(i);
  std::vector<int64_t> count(values.size(), 0), astray(values.size(), 0);
  int64_t foreign = 0, ringPixels = 0, skippedShown = 0;
  for (int y = f->top + edge; y <= f->bottom - edge; ++y)
    for (int x = f->left + edge; x <= f->right - edge; ++x) {
      const double dx = x - cx, dy = y - cy;
      const double dist = std::hypot(dx / rx, dy / ry) * radius;
      const auto found = palette.shown.find(At(bmp, x, y).Color());
      const int slice = found == palette.shown.end() ? -1 : sliceOf[static_cast<size_t>(found->second)];
      if (found != palette.shown.end() && slice < 0) {
        ++skippedShown;
        continue;
      }
      if (dist <= radius + kBand && dist >= inner - kBand) {
        if (dist < radius && dist >= inner) ++ringPixels;
        if (slice >= 0) ++count[static_cast<size_t>(slice)];
      } else if (slice >= 0) {
        // Outside the ring a slice's colour is only its marker, at the outer end of its leader line.
        const double mid = (from[static_cast<size_t>(slice)] + from[static_cast<size_t>(slice) + 1]) / 2 *
                           std::numbers::pi / 180;
        const double reach = c.kind.family == Family::doughnut ? 30 - 3 * markerSize(slice) : 20;
        const double mx = cx + std::sin(mid) * (rx + reach), my = cy + std::cos(mid) * (ry + reach);
        if (std::max(std::abs(x - mx), std::abs(y - my)) > markerSize(slice) + 3)
          ++astray[static_cast<size_t>(slice)];
        continue;
      }
      if (dist >= radius - kBand || dist <= inner + kBand) continue;
      double deg = std::atan2(dx, dy) * 180 / std::numbers::pi;
      if (deg < 0) deg += 360;
      // How far a point lies outside a wedge [a, b], in pixels across the nearer radius.
      const auto outsideBy = [&](double a, double b) {
        if (deg >= a && deg <= b) return 0.0;
        const auto apart = [&](double e) { return std::min(std::abs(deg - e), 360 - std::abs(deg - e)); };
        const double off = std::min(apart(a), apart(b));
        return off >= 90 ? dist : dist * std::sin(off * std::numbers::pi / 180);
      };
      if (slice >= 0) {
        // A slice's colour lies in its own wedge, give or take its outline.
        if (outsideBy(from[static_cast<size_t>(slice)], from[static_cast<size_t>(slice) + 1]) > kBand)
          ++astray[static_cast<size_t>(slice)];
        continue;
      }
      // Anything else inside, away from the outlines and the centre, is a leader line.
      if (dist < 2 * kBand) continue;
      const int own = sliceAt(deg);
      const double a = from[static_cast<size_t>(own)], b = from[static_cast<size_t>(own) + 1];
      const bool nearEdge = std::min(deg - a, b - deg) < 90 &&
                            dist * std::sin(std::min(deg - a, b - deg) * std::numbers::pi / 180) <= kBand;
      if (!nearEdge && At(bmp, x, y).Color() != palette.leader) ++foreign;
    }
  for (size_t i = 0; i < values.size(); ++i) {
    const double share = values[i] / total;
    const double want = share * static_cast<double>(ringPixels);
    const double arc = share * 2 * std::numbers::pi;
    // What the outlines can give or take: a band along each of its two radii and its arcs, and
    // its leader line.
    const double tolerance = 2 * kBand * (radius - inner) + kBand * arc * (radius + inner) + radius;
    const std::string name = table.Categories()[static_cast<size_t>(series[i])];
    if (std::abs(static_cast<double>(count[i]) - want) > tolerance)
      out.Add("slice '", name, "' (", share * 100, " %) covers ", count[i], " pixels, its share is ",
              static_cast<int64_t>(want), " (+-", static_cast<int64_t>(tolerance), ")");
    if (astray[i] > 0)
      out.Add("slice '", name, "' shows its colour on ", astray[i], " pixels outside its wedge");
  }
  if (foreign > 0) out.Add(foreign, " pixels inside the ", c.kind.type, " belong to no slice");
  if (skippedShown > 0) out.Add(skippedShown, " pixels show the colour of a series that has no slice");

  // The value labels that stand clear of each other: each names a slice's value, and all in one
  // notation. They are blended with the data, their text in the font colour as shown.
  const TFont& font = *dynamic_cast<TVRXChartCTCircular&>(*r.doc.chart->ChartType()).LabelSettings().Label()->Font();
  const test::TextReader reader(font);
  const TColor ink = Blend({font.Color()}, background, transparency)[0].Color();
  const test::TextReader::Reading reading =
      reader.Read(bmp, Rect(f->left + edge, f->top + edge, f->right - edge + 1, f->bottom - edge + 1), ink);
  std::vector<std::string> scientific, fixed;
  for (const test::TextReader::Text& t : reading.texts) {
    // A lone '.' or '-' is a fragment of overlapping labels, not a label.
    if (t.text.find_first_of("0123456789") == std::string::npos) continue;
    const std::optional<double> number = NumberOf(t.text);
    if (!number) {
      out.Add("pie label '", t.text, "' is not a number");
      continue;
    }
    const double v = *number;
    (t.text.find_first_of("Ee") != std::string::npos ? scientific : fixed).push_back(t.text);
    // Two decimals, or seven significant digits.
    const bool named = std::any_of(values.begin(), values.end(), [&](double s) {
      return std::abs(s - v) <= std::max(0.005, std::abs(s) * 5e-7);
    });
    if (!named) out.Add("pie label '", t.text, "' names no slice's value");
  }
  if (!scientific.empty() && !fixed.empty())
    out.Add("pie labels mix notations: '", scientific.front(), "' beside '", fixed.front(), "'");
}

// ---- The cases ----

class RealShapes : public ::testing::TestWithParam<Case> {};

TEST_P(RealShapes, PropertiesHoldOnThePixels) {
  const Case& c = GetParam();
  Findings out(c.Name() + " (pictures in test-output/realshapes/)");
  if (c.kind.family == Family::pie || c.kind.family == Family::doughnut) {
    CheckRound(c, out);
  } else {
    CheckValueAxis(c, out);
  }
  EXPECT_TRUE(out.Empty()) << out.Text();
}

INSTANTIATE_TEST_SUITE_P(AllTypes, RealShapes, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.Name(); });

// ---- Readable at both sizes ----
//
// Every data set by every chart type that fits it (pies and doughnuts on one series), at
// 800 x 600 and 400 x 300, exactly as `vrxchart render` draws a CSV table. Each kind of text
// is drawn in an ink of its own (a colour no data colour blends into; the layout measures
// texts, not colours) and checked on the pixels:
// - category labels: level ones, measured along their axis, each span no more than a label's
//   text (labels closer than a space run into one span); turned ones are taken as pieces of
//   ink, each no thicker across its slant than a line of the font, which two labels run
//   together are (the frame's own label rectangles are not reachable from here);
// - the value axis has at most 15 labels, each read back, and they reach the data's extremes
//   (a tick whose label is left out at an end leaves the largest values unlabelled);
// - the legend's box is whole (four complete sides: a box the picture cuts lacks one) and
//   all legend ink lies inside it;
// - a pie's (doughnut's) label boxes are whole (cut by the picture, or two run together, they
//   are not), each holds a text, and no label ink stands outside a box.

constexpr TColor kCategoryInk = 0xC90503, kValueInk = 0x0305C9, kLegendInk = 0x05C903, kLegendEdge = 0xC903C5,
                 kPieInk = 0x0340C9, kPieEdge = 0xC9C003;

struct PictureCase {
  std::string data;
  ChartKind kind;
  int width = kWidth, height = kHeight;
  std::string Name() const {
    return data + "_" + kind.type + "_" + std::to_string(width) + "x" + std::to_string(height);
  }
};

std::vector<PictureCase> PictureCases() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(test::DataPath("realshapes")))
    if (entry.path().extension() == ".csv") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  std::vector<PictureCase> cases;
  for (const std::string& name : names) {
    const bool oneSeries = ReadCsvFile(CsvPath(name)).SeriesCount() == 1;
    for (const ChartKind& k : kKinds) {
      const bool round = k.family == Family::pie || k.family == Family::doughnut;
      if (round && !oneSeries) continue;
      for (const auto& [w, h] : {std::pair{800, 600}, std::pair{400, 300}}) cases.push_back({name, k, w, h});
    }
  }
  return cases;
}

// The chart as vrxchart draws it, each text kind in its own ink.
Rendering RenderInks(const PictureCase& c) {
  Rendering r{LoadChartInput(CsvPath(c.data)), nullptr};
  SetChartType(r.doc, c.kind.type);
  FitLayoutToChartType(r.doc);
  MakeReadable(r.doc, c.width);
  TVRXChart& chart = *r.doc.chart;
  chart.ChartArea()->XAxis()->Font()->SetColor(kCategoryInk);
  chart.ChartArea()->YAxis()->Font()->SetColor(kValueInk);
  chart.Legend()->Font()->SetColor(kLegendInk);
  chart.Legend()->Edge()->SetColor(kLegendEdge);
  if (auto* round = dynamic_cast<TVRXChartCTCircular*>(chart.ChartType())) {
    round->LabelSettings().Label()->Font()->SetColor(kPieInk);
    round->LabelSettings().Label()->Edge()->SetColor(kPieEdge);
  }
  Draw(r, c.width, c.height);
  return r;
}

// Pieces of ink: pixels of `ink` at most `reach` apart (in either direction) belong together.
struct Piece {
  TRect box;  // exclusive right and bottom
  std::vector<TPoint> pixels;
};
std::vector<Piece> InkPieces(const TBitmap& bmp, TColor ink, int reach) {
  const int w = bmp.Width(), h = bmp.Height();
  std::vector<int8_t> state(static_cast<size_t>(w) * h, 0);  // 1: ink not yet taken
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (At(bmp, x, y).Color() == ink) state[static_cast<size_t>(y) * w + x] = 1;
  std::vector<Piece> pieces;
  std::vector<TPoint> stack;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (state[static_cast<size_t>(y) * w + x] != 1) continue;
      Piece p;
      p.box = Rect(x, y, x + 1, y + 1);
      state[static_cast<size_t>(y) * w + x] = 2;
      stack.push_back(TPoint{x, y});
      while (!stack.empty()) {
        const TPoint q = stack.back();
        stack.pop_back();
        p.pixels.push_back(q);
        p.box = Rect(std::min(p.box.Left, q.X), std::min(p.box.Top, q.Y), std::max(p.box.Right, q.X + 1),
                     std::max(p.box.Bottom, q.Y + 1));
        for (int ny = std::max(0, q.Y - reach); ny <= std::min(h - 1, q.Y + reach); ++ny)
          for (int nx = std::max(0, q.X - reach); nx <= std::min(w - 1, q.X + reach); ++nx) {
            int8_t& s = state[static_cast<size_t>(ny) * w + nx];
            if (s == 1) {
              s = 2;
              stack.push_back(TPoint{nx, ny});
            }
          }
      }
      pieces.push_back(std::move(p));
    }
  return pieces;
}

std::string BoxText(const TRect& b) {
  std::ostringstream s;
  s << "(" << b.Left << "," << b.Top << ")-(" << b.Right << "," << b.Bottom << ")";
  return s.str();
}

// How thick a piece of turned text is across its slant: the least spread of its pixels across
// the directions a label can be turned to (level, 45 degrees either way, upright).
double Thickness(const Piece& p) {
  double best = HUGE_VAL;
  const double d = std::numbers::sqrt2 / 2;
  for (const auto& [nx, ny] : {std::pair{0.0, 1.0}, std::pair{1.0, 0.0}, std::pair{d, d}, std::pair{d, -d}}) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const TPoint& q : p.pixels) {
      const double v = q.X * nx + q.Y * ny;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    best = std::min(best, hi - lo + 1);
  }
  return best;
}

// Level category labels are measured along their axis: the ink of one label spans no more
// than its text (words a space apart joined), so a span wider than the widest name (two labels
// closer than a space), or taller than a line (bars: labels one above the other), is labels
// run together. Date labels are no wider than their ISO names.
void CheckCategoryLabels(const PictureCase& c, const TBitmap& bmp, const TFont& font, Findings& out) {
  const std::vector<Piece> pieces = InkPieces(bmp, kCategoryInk, 1);
  const std::vector<Piece> words = InkPieces(bmp, kCategoryInk, 2);  // glyphs two pixels apart joined
  const int line = font.TextHeight("Xg");
  const bool turned =
      std::any_of(words.begin(), words.end(), [&](const Piece& p) { return p.box.Height() > line; });
  if (turned) {
    // Turned text cannot be measured so: a piece of it is no thicker across its slant than a
    // line.
    for (const Piece& p : words) {
      const double thick = Thickness(p);
      if (thick > line + 1)
        out.Add("turned category labels run together at ", BoxText(p.box), ": ", thick,
                " px across, a line is ", line);
    }
    return;
  }
  const bool across = c.kind.family == Family::bars || c.kind.family == Family::bars3d;  // labels up the left
  const ChartTable table = ReadCsvFile(CsvPath(c.data));
  int widest = 0;
  for (const std::string& name : table.Categories()) widest = std::max(widest, font.TextWidth(name));
  const int space = font.TextWidth(" ");
  // Ink per column (row), then spans joined over gaps narrower than a space (along a row) or
  // with no gap (down a column).
  const int n = across ? bmp.Height() : bmp.Width();
  std::vector<char> inked(static_cast<size_t>(n), 0);
  for (const Piece& p : pieces)
    for (const TPoint& q : p.pixels) inked[static_cast<size_t>(across ? q.Y : q.X)] = 1;
  const int join = across ? 1 : space + 1;
  for (int i = 0; i < n;) {
    if (!inked[static_cast<size_t>(i)]) {
      ++i;
      continue;
    }
    int end = i, gap = 0;
    for (int j = i + 1; j < n && gap < join; ++j) {
      if (inked[static_cast<size_t>(j)]) {
        end = j;
        gap = 0;
      } else {
        ++gap;
      }
    }
    const int length = end - i + 1;
    if (across ? length > line : length > widest + 2)
      out.Add("category labels run together ", across ? "in rows " : "in columns ", i, " to ", end, ": ",
              length, " px, ", across ? "a line is " : "the widest name is ", across ? line : widest);
    i = end + 1;
  }
}

void CheckValueLabels(const PictureCase& c, const TBitmap& bmp, const TFont& font, Findings& out) {
  const test::TextReader reader(font, std::string(test::kNumberChars) + "kMGT");
  const test::TextReader::Reading reading =
      reader.Read(bmp, Rect(0, 0, bmp.Width(), bmp.Height()), kValueInk);
  for (const test::TextReader::Blot& b : reading.unreadable)
    out.Add("value labels run together at ", BoxText(b.box), b.atEdge ? ", cut by the picture" : "");
  if (reading.texts.size() > 15) out.Add(reading.texts.size(), " value labels");
  std::vector<double> values;
  for (const test::TextReader::Text& t : reading.texts) {
    const std::optional<double> v = NumberOf(t.text);
    if (!v) {
      out.Add("value label '", t.text, "' is not a number");
      continue;
    }
    values.push_back(*v);
  }
  if (values.empty()) {
    out.Add("no value labels");
    return;
  }
  // The labelled range holds the data (an area grows from 0, and a column or bar from it).
  const Extremes e = DataExtremes(ReadCsvFile(CsvPath(c.data)));
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  if (*hi < e.max) out.Add("the highest value label reads ", *hi, ", the data reach ", e.max);
  if (*lo > e.min) out.Add("the lowest value label reads ", *lo, ", the data reach down to ", e.min);
}

// A rectangle's outline in `piece`: each side at least 90 % drawn (a leader line or a
// neighbour's corner may cover a pixel or two).
bool WholeBox(const Piece& piece) {
  const TRect& b = piece.box;
  if (b.Width() < 3 || b.Height() < 3) return false;
  std::vector<int> top(b.Width()), bottom(b.Width()), left(b.Height()), right(b.Height());
  for (const TPoint& q : piece.pixels) {
    if (q.Y == b.Top) ++top[q.X - b.Left];
    if (q.Y == b.Bottom - 1) ++bottom[q.X - b.Left];
    if (q.X == b.Left) ++left[q.Y - b.Top];
    if (q.X == b.Right - 1) ++right[q.Y - b.Top];
  }
  const auto full = [](const std::vector<int>& side) {
    return std::count(side.begin(), side.end(), 1) * 10 >= static_cast<int64_t>(side.size()) * 9;
  };
  return full(top) && full(bottom) && full(left) && full(right);
}

void CheckLegend(const TBitmap& bmp, Findings& out) {
  // (The legend may draw a smaller font than its own to fit: its ink is looked at, not read.)
  const std::vector<Piece> edges = InkPieces(bmp, kLegendEdge, 1);
  const std::vector<Piece> texts = InkPieces(bmp, kLegendInk, 1);
  if (edges.empty()) {
    if (!texts.empty()) out.Add("legend texts without the legend's box");
    return;
  }
  // The box is the largest piece of its edge's colour (the entries' symbols may share it).
  const Piece& box = *std::max_element(edges.begin(), edges.end(), [](const Piece& a, const Piece& b) {
    return int64_t{a.box.Width()} * a.box.Height() < int64_t{b.box.Width()} * b.box.Height();
  });
  if (!WholeBox(box)) out.Add("the legend's box ", BoxText(box.box), " is not whole");
  const TRect& b = box.box;
  for (const Piece& t : texts)
    if (t.box.Left <= b.Left || t.box.Top <= b.Top || t.box.Right >= b.Right || t.box.Bottom >= b.Bottom)
      out.Add("legend text ", BoxText(t.box), " reaches out of the legend's box ", BoxText(b));
}

void CheckPieLabels(const Rendering& r, Findings& out) {
  const TBitmap& bmp = *r.bmp;
  const std::optional<Frame> f = FindFrame(bmp);
  if (!f) {
    out.Add("no plot frame found");
    return;
  }
  // The labels are blended with the plot as the slices are.
  TVRXChartArea& area = *r.doc.chart->ChartArea();
  const int e = area.Edge()->Width();
  const Rgb background = At(bmp, f->left + e + 1, f->top + e + 1);
  auto& round = dynamic_cast<TVRXChartCTCircular&>(*r.doc.chart->ChartType());
  const std::vector<Rgb> shown = Blend({kPieInk, kPieEdge}, background, round.PieTransparency());
  const std::vector<Piece> texts = InkPieces(bmp, shown[0].Color(), 1);
  // Boxes that touch or overlap make one piece of outline that is no whole box.
  const std::vector<Piece> boxes = InkPieces(bmp, shown[1].Color(), 1);
  if (boxes.empty()) out.Add("no pie labels");
  const auto holds = [](const TRect& box, const TRect& t) {
    return t.Left > box.Left && t.Top > box.Top && t.Right < box.Right && t.Bottom < box.Bottom;
  };
  for (const Piece& p : boxes) {
    if (!WholeBox(p)) {
      out.Add("label box outline ", BoxText(p.box), " is not one whole box (cut, or boxes run together)");
      continue;
    }
    if (std::none_of(texts.begin(), texts.end(), [&](const Piece& t) { return holds(p.box, t.box); }))
      out.Add("label box ", BoxText(p.box), " holds no text");
  }
  for (const Piece& t : texts)
    if (std::none_of(boxes.begin(), boxes.end(), [&](const Piece& p) { return holds(p.box, t.box); }))
      out.Add("pie label ink ", BoxText(t.box), " stands in no box");
}

// Some data show in the plot: colours other than the inks of the texts (all-zero data and a
// single point of a line or an area draw nothing).
void CheckDataDrawn(const PictureCase& c, const TBitmap& bmp, Findings& out) {
  const ChartTable table = ReadCsvFile(CsvPath(c.data));
  const Extremes e = DataExtremes(table);
  const bool points = c.kind.family == Family::points || c.kind.family == Family::points3d;
  if ((e.min == 0 && e.max == 0) || (points && table.RowCount() < 2)) return;
  const std::optional<Frame> f = FindFrame(bmp);
  if (!f) {
    out.Add("no plot frame found");
    return;
  }
  for (int y = f->top + 1; y < f->bottom; ++y)
    for (int x = f->left + 1; x < f->right; ++x) {
      const TColor col = At(bmp, x, y).Color();
      if (Chromatic(bmp, x, y) && col != kCategoryInk && col != kValueInk) return;
    }
  out.Add("no data drawn in the plot");
}

class ReadablePictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ReadablePictures, LabelsTicksAndLegendFit) {
  const PictureCase& c = GetParam();
  const Rendering r = RenderInks(c);
  SavePicture(*r.bmp, "readable_" + c.Name());
  Findings out(c.Name() + " (picture: test-output/realshapes/readable_" + c.Name() + ".png)");
  TVRXChartArea& area = *r.doc.chart->ChartArea();
  CheckLegend(*r.bmp, out);
  if (c.kind.family == Family::pie || c.kind.family == Family::doughnut) {
    CheckPieLabels(r, out);
  } else {
    CheckCategoryLabels(c, *r.bmp, *area.XAxis()->Font(), out);
    CheckValueLabels(c, *r.bmp, *area.YAxis()->Font(), out);
    CheckDataDrawn(c, *r.bmp, out);
  }
  EXPECT_TRUE(out.Empty()) << out.Text();
}

INSTANTIATE_TEST_SUITE_P(BothSizes, ReadablePictures, ::testing::ValuesIn(PictureCases()),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.Name(); });

}  // namespace
}  // namespace vrx::cli
