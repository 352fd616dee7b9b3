#pragma once
// The pens of the two axes of the flat rectangular chart types (line, column, bar, area): the
// value axis's line and ticks (YLine) and the category axis's line, at the value 0, and ticks
// (XLine). Each flat family owns one and publishes YLine and XLine first.
#include <memory>

namespace vrx {

class TComponent;
class TVRXChartCTAbstract;
class TVRXChartLine;

// The pens of the flat chart types' axis lines and ticks (YLine, XLine).
class TVRXChartAxisLines {
 public:
  // Both lines are made with `owner` (the chart type's owner) as theirs, the Y line first.
  // The setters report to `chartType` (Touch).
  TVRXChartAxisLines(TVRXChartCTAbstract& chartType, TComponent* owner);
  ~TVRXChartAxisLines();
  TVRXChartAxisLines(const TVRXChartAxisLines&) = delete;
  TVRXChartAxisLines& operator=(const TVRXChartAxisLines&) = delete;

  // The setters do nothing at all when given the held line itself; otherwise they copy it in,
  // mark the chart type changed and repaint its chart.
  TVRXChartLine* YLine() const { return yLine_.get(); }
  void SetYLine(const TVRXChartLine* value);
  TVRXChartLine* XLine() const { return xLine_.get(); }
  void SetXLine(const TVRXChartLine* value);

  // The settings of both lines of `source` (each by its Assign); no change is reported.
  void Assign(const TVRXChartAxisLines& source);

  // The published YLine and XLine of a family T whose AxisLines() hands out its lines.
  template <class T, class P>
  static void Publish(P& p) {
    p.Prop("YLine", [](T& c) { return c.AxisLines().YLine(); });
    p.Prop("XLine", [](T& c) { return c.AxisLines().XLine(); });
  }

 private:
  void Set(TVRXChartLine& held, const TVRXChartLine* value);

  TVRXChartCTAbstract& chartType_;
  std::unique_ptr<TVRXChartLine> yLine_;
  std::unique_ptr<TVRXChartLine> xLine_;
};

}  // namespace vrx
