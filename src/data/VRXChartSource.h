#pragma once
// Chart sources give a series its standard shape: the value lists a chart reads by name
// ("X Values", "X Labels", and for XY sources "Y Values", "Y Labels").
#include <cstdint>
#include <string>

#include "data/VRXChartValuesBase.h"
#include "framework/classes/VRXBase.h"

namespace vrx {

class TVRXCustomChartSeries;

// The kinds of source (nothing reads it).
enum TVRXChartSourceType : uint8_t { cstXSource, cstXYSource, cstXYZSource, cstOHLCSource };

// The list names, exactly as stored (compared case-sensitively).
inline constexpr const char* kXValuesName = "X Values";
inline constexpr const char* kXLabelsName = "X Labels";
inline constexpr const char* kYValuesName = "Y Values";
inline constexpr const char* kYLabelsName = "Y Labels";

// Makes sure `series` holds a list `name` of kind `valueType`: a missing one is added (name
// and caption `name`); one of another kind gets the kind and is emptied; one of the right
// kind stays as it is. Nothing for a null series.
void EnsureChartValuesExist(TVRXCustomChartSeries* series, const std::string& name,
                            TVRXChartValueType valueType);

// The base of chart sources: components that give their series the lists a chart reads.
class TVRXCustomChartSource : public TVRXCustomComponent {
 public:
  explicit TVRXCustomChartSource(TComponent* owner);
  ~TVRXCustomChartSource() override;

  TVRXCustomChartSeries* Series() const { return series_; }
  // Stores the reference (and watches the series' destruction, which clears it).
  void SetSeries(TVRXCustomChartSeries* value);

  virtual bool IsCompatibleWithSeries(TVRXCustomChartSeries* series) const = 0;
  virtual void MakeSeriesCompatible(TVRXCustomChartSeries* series) = 0;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // The list `name` of the source's series; nullptr without a series or without that list.
  TVRXChartValuesBase* ListOf(const char* name) const;

 private:
  TVRXCustomChartSeries* series_ = nullptr;
};

// The source of a category chart's series: the lists "X Values" and "X Labels".
class TVRXXChartSource : public TVRXCustomChartSource {
 public:
  explicit TVRXXChartSource(TComponent* owner);
  ~TVRXXChartSource() override;

  // The series' lists; nullptr without a series or when the series lacks the list.
  TVRXChartValuesBase* XLabels() const { return ListOf(kXLabelsName); }
  TVRXChartValuesBase* XValues() const { return ListOf(kXValuesName); }

  // The series is set and holds "X Values" and "X Labels".
  bool IsCompatibleWithSeries(TVRXCustomChartSeries* series) const override;
  // Ensures "X Values" (cvtNumber), then "X Labels" (cvtLabel); nothing for none.
  void MakeSeriesCompatible(TVRXCustomChartSeries* series) override;

  // The compatibility test without a source component.
  static bool HoldsXLists(const TVRXCustomChartSeries* series);
};

// An X source that adds the lists "Y Values" and "Y Labels".
class TVRXXYChartSource : public TVRXXChartSource {
 public:
  explicit TVRXXYChartSource(TComponent* owner);
  ~TVRXXYChartSource() override;

  TVRXChartValuesBase* YLabels() const { return ListOf(kYLabelsName); }
  TVRXChartValuesBase* YValues() const { return ListOf(kYValuesName); }

  // The X test, and the series also holds "Y Values" and "Y Labels".
  bool IsCompatibleWithSeries(TVRXCustomChartSeries* series) const override;
  // The X lists, then "Y Values" (cvtNumber), then "Y Labels" (cvtLabel).
  void MakeSeriesCompatible(TVRXCustomChartSeries* series) override;
};

}  // namespace vrx
