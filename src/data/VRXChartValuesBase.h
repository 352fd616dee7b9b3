#pragma once
// Typed, named value lists: the kind of a list's values, the typed comparison that orders
// them everywhere, and the abstract list that knows which charts show it and repaints them
// when a value is written.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chartbase/VRXChartPersistent.h"
#include "framework/core/Variant.h"

namespace vrx {

class IVRXChartObserver;
class TControl;

// The kind of the values of one list.
enum TVRXChartValueType : uint8_t { cvtNumber, cvtMoney, cvtDate, cvtLabel, cvtUnknown };

// "Number", "Money", "Date(time)", "Label"; anything else "Custom".
std::string ChartValueTypeToStr(TVRXChartValueType type);
// The exact, case-sensitive inverse of ChartValueTypeToStr; every other text (and "Custom")
// gives cvtUnknown.
TVRXChartValueType StrToChartValueType(const std::string& text);
// 1 when a orders after b, -1 before, 0 otherwise. Empty variants and values whose text is
// blank compare equal to everything, so an extreme search never picks them. cvtDate compares
// the texts read back as date-times (EConvertError for text that is no date-time), cvtLabel
// the texts by bytes, cvtNumber/cvtMoney with the variant comparison; cvtUnknown gives 0.
int CompareTypedChartValues(const Variant& a, const Variant& b, TVRXChartValueType type);

// Whether a value's text, trimmed of blanks, would be empty (empty, null, blank strings),
// without formatting numbers to find out.
bool ChartValueTextIsBlank(const Variant& value);

// The default a list of that kind holds in an unwritten place: 0 for numbers and money, a
// single blank for labels, null otherwise. (The trailing fill writes it.)
Variant ChartValueFillDefault(TVRXChartValueType type);

// A list of variants of one declared kind. Its owner is the series holding it.
class TVRXChartValuesBase : public TVRXChartPersistent {
 public:
  explicit TVRXChartValuesBase(TPersistent* owner);
  ~TVRXChartValuesBase() override;

  // The list's key inside its series; stored only (no repaint).
  const std::string& GetName() const { return name_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& value) { name_ = value; }
  // Display text; stored only.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value) { caption_ = value; }

  // The base reads 0 for number and money lists and an empty variant otherwise.
  virtual Variant GetValues(int index) const;
  // The base only repaints the parent charts.
  virtual void SetValues(int index, const Variant& value);
  // The list becomes exactly `values`: value i at index i, Count their number (a longer list
  // is cut, a shorter one grows). The parent charts repaint once, at the end, however many
  // values there are (none included). The base writes each value with SetValues(index,
  // value) and then sets Count; a failure part way repaints for what was written and passes
  // the error on. More values than an int counts throw EOutOfResources before any write.
  virtual void SetValues(std::span<const double> values);
  // The same with variants, stored as given: an empty variant makes an empty place.
  virtual void SetValues(std::span<const Variant> values);
  virtual int GetCount() const = 0;
  // The base fills trailing empty places with the kind's default (see ChartValueFillDefault),
  // from the last index down to the first place that holds something.
  virtual void SetCount(int value);
  virtual TVRXChartValueType GetValueType() const = 0;
  // The base only repaints the parent charts.
  virtual void SetValueType(TVRXChartValueType value);
  // Published spellings.
  int Count() const { return GetCount(); }

  // Live data: `values` go after the last value; with `keep` > 0 the oldest values are then
  // dropped so that at most `keep` remain (a sliding window), otherwise the list grows. The
  // charts hear of it once. The base rewrites the list through the bulk SetValues; the
  // in-memory list moves its cells instead.
  virtual void Append(std::span<const Variant> values, int keep = 0);
  void Append(const Variant& value, int keep = 0) { Append(std::span<const Variant>(&value, 1), keep); }
  // Runs `change` with the notices of every list in `lists` held, then tells each chart
  // showing any of them DataChanged once: a frame that appends to every series of a chart
  // draws once, not once per series. A failing change is passed on after the notices.
  template <class Change>
  static void ChangeTogether(std::span<TVRXChartValuesBase* const> lists, Change&& change) {
    for (TVRXChartValuesBase* l : lists) ++l->refreshHold_;
    try {
      change();
    } catch (...) {
      ReleaseTogether(lists);
      throw;
    }
    ReleaseTogether(lists);
  }
  TVRXChartValueType ValueType() const { return GetValueType(); }

  // Charts that show this list (only controls that observe chart objects and show data are
  // taken, each once).
  void AddParentChart(TControl* control);
  void RemoveParentChart(TControl* control);
  const std::vector<IVRXChartObserver*>& ParentCharts() const { return parentCharts_; }
  // Marks each parent chart's data table changed and repaints it at once, in list order,
  // whatever its loading-data flag says.
  void RefreshParentCharts();

 private:
  std::string name_;
  std::string caption_;
  // The end of ChangeTogether: the holds released, each distinct chart told once.
  static void ReleaseTogether(std::span<TVRXChartValuesBase* const> lists);
  std::vector<IVRXChartObserver*> parentCharts_;  // not owned; the series keeps the removal notices
  // The base's bulk write: SetValues per value, then Count, repaints gathered into one.
  template <class Values>
  void SetEach(Values values);

  // While the trailing fill or a bulk write runs, repaints are gathered into one at its end:
  // the result on screen is the same, and a list grown by n places is not painted n times.
  int refreshHold_ = 0;
  bool refreshPending_ = false;
};

}  // namespace vrx
