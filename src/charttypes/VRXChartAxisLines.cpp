/*
 * Creates the two axis pens and copies settings into them; the pen objects themselves are never
 * replaced, so pointers got from YLine and XLine stay valid across the setters and Assign.
 */
#include "charttypes/VRXChartAxisLines.h"

#include "appearance/VRXChartLine.h"
#include "charttypes/VRXChartTypes.h"

namespace vrx {

TVRXChartAxisLines::TVRXChartAxisLines(TVRXChartCTAbstract& chartType, TComponent* owner)
    : chartType_(chartType),
      yLine_(std::make_unique<TVRXChartLine>(owner)),
      xLine_(std::make_unique<TVRXChartLine>(owner)) {}

// Defaulted here, where TVRXChartLine is a complete type, because the unique_ptr members need that
// to delete it.
TVRXChartAxisLines::~TVRXChartAxisLines() = default;

void TVRXChartAxisLines::SetYLine(const TVRXChartLine* value) { Set(*yLine_, value); }
void TVRXChartAxisLines::SetXLine(const TVRXChartLine* value) { Set(*xLine_, value); }

void TVRXChartAxisLines::Set(TVRXChartLine& held, const TVRXChartLine* value) {
  // Unlike the other object-valued setters, handing in the held line is no change at all.
  if (value != &held) chartType_.CopyInto(held, value);
}

void TVRXChartAxisLines::Assign(const TVRXChartAxisLines& source) {
  yLine_->Assign(source.yLine_.get());
  xLine_->Assign(source.xLine_.get());
}

}  // namespace vrx
