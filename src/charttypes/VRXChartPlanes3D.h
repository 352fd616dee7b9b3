#pragma once
// The planes of the 3D frame that the column, bar and area 3D charts share: the depth, and the
// outline and fill of the left plane (the Y-axis wall; the bar chart's zero wall), of the
// floor and of the back plane. Each 3D family owns one and publishes its properties in its own
// order under the names ChartDepth, LeftPlaneLine, BackPlaneLine, BottomPlaneLine,
// LeftPlaneFill, BottomPlaneFill and BackPlaneFill, and last DepthShare.
#include <memory>
#include <string>

#include "framework/xml/XmlNode.h"

namespace vrx {

class TBitmap;
class TComponent;
class TVRXChartBackground;
class TVRXChartCTAbstract;
class TVRXChartLine;

// The 3D frame's depth and the lines and fills of its left plane, floor and back plane.
class TVRXChartPlanes3D {
 public:
  // The lines and fills are made with `owner` (the chart type's owner) as theirs, in the
  // order left, back and bottom line, left, bottom and back fill; the depth is 100. The
  // setters report to `chartType` (Touch).
  TVRXChartPlanes3D(TVRXChartCTAbstract& chartType, TComponent* owner);
  ~TVRXChartPlanes3D();
  TVRXChartPlanes3D(const TVRXChartPlanes3D&) = delete;
  TVRXChartPlanes3D& operator=(const TVRXChartPlanes3D&) = delete;

  // Setters store without comparing, mark the chart type changed and repaint its chart;
  // object-valued ones copy into the held object.
  // Depth D of the frame in pixels (ChartDepth); while a drawing's TFitted lives, the depth
  // that drawing is made with.
  int Depth() const { return depth_; }
  void SetDepth(int value);
  // The most the depth may take of the plot's shorter side, in per cent (DepthShare; 0, the
  // default: ChartDepth whatever the plot's size). See FittedDepth (axes/VRXValueScale.h).
  int DepthShare() const { return depthShare_; }
  void SetDepthShare(int value);

  // For the time of one drawing in `plot`: Depth() is the depth fitted to the plot
  // (FittedDepth of ChartDepth and DepthShare), so that the frame and every part of the data
  // agree on it; ChartDepth is back afterwards. Nothing is reported as changed.
  class TFitted {
   public:
    TFitted(TVRXChartPlanes3D& planes, const TBitmap& plot);
    ~TFitted();
    TFitted(const TFitted&) = delete;
    TFitted& operator=(const TFitted&) = delete;

   private:
    TVRXChartPlanes3D& planes_;
    int depth_;
  };
  // Outline of the left plane, pen of the value ticks (LeftPlaneLine).
  TVRXChartLine* LeftLine() const { return leftLine_.get(); }
  void SetLeftLine(const TVRXChartLine* value);
  // Outline of the back plane (BackPlaneLine).
  TVRXChartLine* BackLine() const { return backLine_.get(); }
  void SetBackLine(const TVRXChartLine* value);
  // Outline of the floor, pen of the category ticks (BottomPlaneLine).
  TVRXChartLine* BottomLine() const { return bottomLine_.get(); }
  void SetBottomLine(const TVRXChartLine* value);
  // LeftPlaneFill, BottomPlaneFill, BackPlaneFill.
  TVRXChartBackground* LeftFill() const { return leftFill_.get(); }
  void SetLeftFill(const TVRXChartBackground* value);
  TVRXChartBackground* BottomFill() const { return bottomFill_.get(); }
  void SetBottomFill(const TVRXChartBackground* value);
  TVRXChartBackground* BackFill() const { return backFill_.get(); }
  void SetBackFill(const TVRXChartBackground* value);

  // The depth, its share, the three lines and the left and bottom fills of `source` (each
  // object by its Assign), as both families copy them; not the back fill. No change is
  // reported.
  void Assign(const TVRXChartPlanes3D& source);

  // Into a family's element: LeftPlaneLine, BottomPlaneLine, BottomPlaneFill, LeftPlaneFill,
  // each with its property name as suffix, then DepthShare where it is not 0 (a document
  // without it draws ChartDepth as set). The back line and the back fill are not written
  // here, nor the depth (each family writes "ChartDepth" in its own place). The load reads
  // the same.
  void SaveStateToXML(const IVRXXmlNode& element) const;
  void LoadStateFromXML(const IVRXXmlNode& element);
  // "ChartDepth", read straight into the field.
  void LoadDepthFromXML(const IVRXXmlNode& element);

  // Declarations of the published properties for a family T whose Planes() hands out its
  // planes, called in its VRX_PUBLISHED block: ChartDepth, BottomPlaneLine, BackPlaneLine,
  // BottomPlaneFill, LeftPlaneLine, LeftPlaneFill in that order (the same in every 3D
  // family); BackPlaneFill, which every family publishes last.
  template <class T, class P>
  static void PublishPlanes(P& p) {
    p.Prop(
        "ChartDepth", [](T& c) { return c.Planes().Depth(); }, [](T& c, int v) { c.Planes().SetDepth(v); },
        100);
    p.Prop("BottomPlaneLine", [](T& c) { return c.Planes().BottomLine(); });
    p.Prop("BackPlaneLine", [](T& c) { return c.Planes().BackLine(); });
    p.Prop("BottomPlaneFill", [](T& c) { return c.Planes().BottomFill(); });
    p.Prop("LeftPlaneLine", [](T& c) { return c.Planes().LeftLine(); });
    p.Prop("LeftPlaneFill", [](T& c) { return c.Planes().LeftFill(); });
  }
  template <class T, class P>
  static void PublishBackFill(P& p) {
    p.Prop("BackPlaneFill", [](T& c) { return c.Planes().BackFill(); });
  }
  // DepthShare, default 0, which each family publishes after all its other properties.
  template <class T, class P>
  static void PublishDepthShare(P& p) {
    p.Prop(
        "DepthShare", [](T& c) { return c.Planes().DepthShare(); },
        [](T& c, int v) { c.Planes().SetDepthShare(v); }, 0);
  }

 private:
  TVRXChartCTAbstract& chartType_;
  std::unique_ptr<TVRXChartLine> leftLine_;
  std::unique_ptr<TVRXChartLine> backLine_;
  std::unique_ptr<TVRXChartLine> bottomLine_;
  std::unique_ptr<TVRXChartBackground> leftFill_;
  std::unique_ptr<TVRXChartBackground> bottomFill_;
  std::unique_ptr<TVRXChartBackground> backFill_;
  int depth_ = 100;
  int depthShare_ = 0;
};

}  // namespace vrx
