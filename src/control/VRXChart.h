#pragma once
// The chart control: owns every part of a chart (legend, background, title box, series
// collection, data table, chart area), refers to a chart type through its chart area, and
// runs the one drawing pipeline that screen painting, picture export and printing share.
#include <memory>
#include <string>

#include "chartbase/VRXChartObserver.h"
#include "control/VRXHitTest.h"
#include "control/VRXLegendEntries.h"
#include "framework/controls/VRXControls.h"
#include "framework/graphics/Types.h"
#include "framework/xml/XmlNode.h"

namespace vrx {

class TCanvas;
class TVRXChartArea;
class TVRXChartBackground;
class TVRXChartCTAbstract;
class TVRXChartData;
class TVRXChartLegend;
class TVRXChartSeriesColl;
class TVRXChartTitleBox;

// The byte order of a caller's four-byte pixels (DrawToBuffer): blue, green, red, alpha in
// memory (SDL's ARGB8888 on a little-endian machine) or red, green, blue, alpha (ABGR8888).
enum TPixelOrder : uint8_t { poBGRA, poRGBA };

// The common base of chart controls: the observer the chart objects report to. A change of
// any of them invalidates the control; the other notices are the chart control's.
class TVRXCustomChart : public TVRXCustomControl, public IVRXChartObserver {
 public:
  explicit TVRXCustomChart(TComponent* owner) : TVRXCustomControl(owner) {}
  ~TVRXCustomChart() override { NotifyDestroying(); }

  void ObjectChanged() override { Invalidate(); }
};

// The chart control: title, legend, series entries, chart area and chart type, as one picture.
class TVRXChart : public TVRXCustomChart {
 public:
  explicit TVRXChart(TComponent* owner);
  ~TVRXChart() override;

  // The owned parts. Their setters copy into the held object (Assign).
  TVRXChartLegend* Legend() const { return legend_.get(); }
  void SetLegend(const TVRXChartLegend* value);
  TVRXChartBackground* Background() const { return background_.get(); }
  void SetBackground(const TVRXChartBackground* value);
  TVRXChartTitleBox* TitleBox() const { return titleBox_.get(); }
  void SetTitleBox(const TVRXChartTitleBox* value);
  TVRXChartSeriesColl* SeriesObjects() const { return seriesObjects_.get(); }
  // The framework's collection copy: a source with entries fails with EConvertError.
  void SetSeriesObjects(const TVRXChartSeriesColl* value);
  TVRXChartArea* ChartArea() const { return chartArea_.get(); }
  void SetChartArea(const TVRXChartArea* value);
  // The chart data table (not published).
  TVRXChartData* Data() const { return data_.get(); }

  // The chart type attached to the chart area (not owned); nullptr for none.
  TVRXChartCTAbstract* ChartType() const;
  void SetChartType(TVRXChartCTAbstract* value);

  // While true, changes reported through the series collection neither mark the data table
  // changed nor repaint; setting it back to false repaints at once.
  bool IsLoadingData() const { return loadingData_; }
  void SetIsLoadingData(bool value);
  // Marks the data table changed (series and value lists call it).
  void SetDataChanged();

  // What the chart objects tell the chart control besides invalidation: a font change
  // repaints at once; the series data is shown through the data table, whose change is marked
  // and painted at once; the loading-data flag above.
  void FontChanged() override { Repaint(); }
  bool ShowsData() const override { return true; }
  void DataChanged() override;
  bool LoadingData() const override { return IsLoadingData(); }
  void SetLoadingData(bool value) override { SetIsLoadingData(value); }

  // DrawTo on the control's own canvas.
  void Draw();
  // The drawing pipeline over the canvas's clip rectangle.
  void DrawTo(TCanvas& canvas);

  // State documents and picture export.
  void SaveStateToXML(const std::string& fileName, const std::string& suffix);
  void LoadStateFromXML(const std::string& fileName, const std::string& suffix);
  // The same, on the document's root element ("Chart" + suffix) already in memory.
  void SaveStateToNode(const IVRXXmlNode& root);
  void LoadStateFromNode(const IVRXXmlNode& root);
  void SaveToBMP(const std::string& fileName, int width, int height);
  void SaveToJPG(const std::string& fileName, int width, int height);
  void SaveToPNG(const std::string& fileName, int width, int height);
  // The chart drawn straight into a caller's pixels (a locked texture, a window's back
  // buffer): `height` rows `stride` bytes apart, top row first, `width` pixels of four bytes
  // in `order` each. The colours are the exported picture's of that size; alpha is 255.
  // Nothing is allocated for the picture and nothing copied: the one pass after drawing sets
  // alpha (and, for poRGBA, swaps red and blue) in place. EInvalidGraphic for a null buffer,
  // a negative size or a stride shorter than a row (nothing drawn).
  void DrawToBuffer(void* pixels, int width, int height, int stride, TPixelOrder order);
  // The plot without its margins; EInvalidOperation (and no file) when the size leaves
  // nothing inside the margins.
  void SaveChartAreaToJPG(const std::string& fileName, int width, int height);
  void SaveChartAreaToBMP(const std::string& fileName, int width, int height);
  // The legend box alone, in a picture of the box's size, drawn as on the chart (an unfilled
  // legend shows the new picture's black under it). No file is written when
  // LegendPictureSize fails.
  void SaveLegendToBMP(const std::string& fileName);
  // The size of that picture: the legend box's. EInvalidOperation when the legend is hidden or
  // its box has no pixels; EOutOfResources, naming the legend and its size, when the box
  // exceeds the bitmap limit.
  TSize LegendPictureSize();
  // Draws that box with its top-left corner at (x, y), listing what the chart type draws (a
  // pie's "Other" among them); Show is not asked.
  void DrawLegendAt(TCanvas& canvas, int x, int y);

  // What lies at (x, y) of the control in the last drawing (DrawTo on the control's canvas or
  // an export's, whichever ran last): a legend entry, the legend, the title, an element of
  // the data (series, category and value), the value or category axis, the plot, or nothing.
  // Nothing is drawn; before any drawing the answer is hpNone. An OnMouseMove handler passes
  // its x and y; OnClick and OnDblClick read MousePos(). docs/hittest.md.
  TVRXHitTestResult HitTest(int x, int y) const;
  // The layout HitTest answers from (title, legend, entries, plot) as last drawn.
  const TVRXHitLayout& HitLayout() const { return hitLayout_; }

 protected:
  void Paint() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The title box, the legend's entries and the plot as this drawing placed them.
  void RecordHitLayout(const TVRXLegendEntries& entries, const TRect& legendRect);

  std::unique_ptr<TVRXChartLegend> legend_;
  std::unique_ptr<TVRXChartBackground> background_;
  std::unique_ptr<TVRXChartTitleBox> titleBox_;
  std::unique_ptr<TVRXChartSeriesColl> seriesObjects_;
  std::unique_ptr<TVRXChartData> data_;
  std::unique_ptr<TVRXChartArea> chartArea_;
  bool loadingData_ = false;
  TVRXHitLayout hitLayout_;
};

}  // namespace vrx
