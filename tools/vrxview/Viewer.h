#pragma once
// The viewer's window content: a chart read from a CSV table, form file or state document, as
// `vrxchart render` reads it, drawn at the window's size, with a tooltip and an outline on the
// element under the pointer, series hidden and shown by their legend entries, and the input
// read again when it changes on disk.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ChartInput.h"
#include "control/VRXHitTest.h"
#include "framework/controls/VRXControls.h"
#include "framework/graphics/Color.h"

namespace vrx::view {

struct ViewerArgs {
  std::string input;
  std::string type;                   // --type ("" keeps the input's, or the default)
  std::string state;                  // --state LOOK.xml
  std::vector<std::string> settings;  // --set PATH=VALUE, in order
};

// The tooltip's fill and the outline of the hovered element (tests look for them).
constexpr TColor kTooltipColor = RGB(255, 255, 225);  // pale yellow
constexpr TColor kHighlightColor = RGB(220, 0, 120);  // crimson: apart from the palette

// The input as `vrxchart render` prepares it: state document, chart type, readability (for a
// table without a state document), settings. Series named in `hidden` lose their values.
cli::ChartDocument OpenChart(const ViewerArgs& args, int width, const std::set<std::string>& hidden = {});

// What the tooltip says about an element: "series · category: value", the value written with
// the chart type's LabelsFormat, else the value axis's LabelFormat.
std::string TooltipText(TVRXChart& chart, const TVRXHitTestResult& hit);

class TChartView : public TVRXCustomControl {
 public:
  // Reads the input for a view of width x height (a table's readable defaults follow the
  // width); errors propagate: there is nothing to show.
  TChartView(TComponent* owner, ViewerArgs args, int width = 800, int height = 600);
  ~TChartView() override;

  TVRXChart* Chart() const { return doc_.chart; }
  const std::string& Tooltip() const { return tooltip_; }
  const std::set<std::string>& HiddenSeries() const { return hidden_; }
  int Reloads() const { return reloads_; }
  bool QuitRequested() const { return quit_; }
  // The message of the last failed reload ("" when the shown chart is the file's).
  const std::string& ReloadError() const { return reloadError_; }

  // The pointer moved to (x, y) (also OnMouseMove's work).
  void HoverAt(int x, int y);
  // A click at (x, y): a legend entry hides or shows its series.
  void ClickAt(int x, int y);
  // 's' saves the picture (SavePicture), 'q' asks to quit.
  void KeyPressed(int key);
  // Reads the input again when its modification time changed since it was read; true when it
  // was read. A file that no longer parses keeps the chart shown (ReloadError says why).
  bool ReloadIfChanged();
  // Writes the chart at the window's size beside the input, as INPUT-STEM.png, and returns
  // the file's name.
  std::string SavePicture();
  std::string PictureName() const;

 protected:
  void Paint() override;

 private:
  void Open();
  void FindHighlight();

  ViewerArgs args_;
  cli::ChartDocument doc_;
  std::filesystem::file_time_type stamp_{};
  std::set<std::string> hidden_;
  TVRXHitTestResult hover_;
  TPoint pointer_{};
  TRect highlight_{};
  bool hasHighlight_ = false;
  std::string tooltip_;
  std::string reloadError_;
  int reloads_ = 0;
  bool quit_ = false;
};

}  // namespace vrx::view
