#pragma once
// The scale break of the value axis: a band of values cut out of the scale when a few values
// lie far above (or below) the rest. It decides from the data whether a band is worth showing
// and where its limits go (the gap search, VRXChartScaleBreakSearch), and draws the break line
// across the plot (VRXChartScaleBreakDraw).
#include <cstdint>

#include "axes/VRXChartScaleBreakDraw.h"
#include "axes/VRXChartScaleBreakSearch.h"
#include "chartbase/VRXChartPersistent.h"
#include "framework/core/Variant.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Types.h"

namespace vrx {

class TCanvas;
class TVRXChartData;

enum TVRXScaleBreakStyle2D : uint8_t { sbt2DNone, sbt2DStraight, sbt2DWave, sbt2DRagged };
enum TVRXScaleBreakStyle3D : uint8_t { sbt3DNone, sbt3DEmpty, sbt3DFill };
enum TVRXScaleBreakAppearance : uint8_t { sbaNone, sbaPositive, sbaNegative, sbaBoth };

// The value axis's scale break: a band of values cut out where a few values lie far from the rest.
class TVRXChartScaleBreak : public TVRXChartPersistent {
 public:
  // Changed after construction.
  explicit TVRXChartScaleBreak(TPersistent* owner);

  // Every setter does nothing when given the value held; otherwise it stores the value, sets
  // the changed flag and asks for a repaint.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Colour of the break line and of the filled 3D band.
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  // Pen width of the break line; stored as at least 1.
  int Spacing() const { return spacing_; }
  void SetSpacing(int value);
  TVRXScaleBreakStyle2D Style2D() const { return style2D_; }
  void SetStyle2D(TVRXScaleBreakStyle2D value);
  TVRXScaleBreakStyle3D Style3D() const { return style3D_; }
  void SetStyle3D(TVRXScaleBreakStyle3D value);
  // Whether ProcessAutoAppearance chooses Appearance.
  bool AutoAppearance() const { return autoAppearance_; }
  void SetAutoAppearance(bool value);
  // On which side of zero a band is cut.
  TVRXScaleBreakAppearance Appearance() const { return appearance_; }
  void SetAppearance(TVRXScaleBreakAppearance value);
  // Whether ProcessAutoAppearance places the limits.
  bool AutoLimits() const { return autoLimits_; }
  void SetAutoLimits(bool value);

  // The band limits. A setter accepts only a value consistent with the others:
  // PositiveLowLimit: > 0 and < PositiveHighLimit; PositiveHighLimit: > 0 and > PositiveLowLimit;
  // NegativeLowLimit: < 0 and > NegativeHighLimit; NegativeHighLimit: < 0 and < NegativeLowLimit.
  // Anything else (including values that do not compare, such as null) is ignored.
  const Variant& PositiveLowLimit() const { return positiveLowLimit_; }
  void SetPositiveLowLimit(const Variant& value);
  const Variant& PositiveHighLimit() const { return positiveHighLimit_; }
  void SetPositiveHighLimit(const Variant& value);
  const Variant& NegativeLowLimit() const { return negativeLowLimit_; }
  void SetNegativeLowLimit(const Variant& value);
  const Variant& NegativeHighLimit() const { return negativeHighLimit_; }
  void SetNegativeHighLimit(const Variant& value);
  // Loaders (form streams) store a saved limit without the checks, which depend on the order
  // the limits arrive in (a saved band 2000 .. 5000 would be refused while the high limit
  // still holds 1000). Sets the changed flag and asks for a repaint.
  void LoadPositiveLowLimit(const Variant& value) { LoadLimit(positiveLowLimit_, value); }
  void LoadPositiveHighLimit(const Variant& value) { LoadLimit(positiveHighLimit_, value); }
  void LoadNegativeLowLimit(const Variant& value) { LoadLimit(negativeLowLimit_, value); }
  void LoadNegativeHighLimit(const Variant& value) { LoadLimit(negativeHighLimit_, value); }

  // From another scale break: Color, Style2D, Style3D, Enabled and Spacing (not the limits,
  // Appearance or the two automatic switches). Any other source fails with the framework's
  // assignment error.
  void Assign(const TPersistent* source) override;

  // Looks for the largest ratio between neighbouring sorted cell values on each side of zero.
  // With AutoAppearance, a ratio above 5 on a side cuts a band there (exactly 5 on either side
  // leaves Appearance as it was); with AutoLimits, the limits go 1 % inside the largest gaps.
  // Gives whether a band is shown (Appearance != sbaNone, also when it was not chosen here).
  // A table without cells gives false and changes nothing. NaN cells sort last.
  bool ProcessAutoAppearance(TVRXChartData* data);
  // Only the choice of Appearance (when AutoAppearance is on); the limits stay as they are.
  void ProcessAutoLimits(TVRXChartData* data);

  // Draws the break line from p1 in Style2D, with a solid pen of width Spacing in Color:
  // sbt2DNone sets only the pixel at p2; sbt2DStraight a line p1 to p2; sbt2DWave a wave of
  // amplitude 5 and period 72 pixels along the line through p1, up to p2's coordinate;
  // sbt2DRagged unjoined 7-pixel segments jittered by -3 .. 3 pixels (see SetScaleBreakSeed).
  // Only the part that can reach the canvas's clip rectangle is walked. The last switch is
  // not read; the column and bar charts both pass true.
  void RenderBreak(TCanvas& canvas, TPoint p1, TPoint p2, bool vertical, bool unused = true) const;

  // Stores a reference that the scale break itself never reads.
  void SetData(TVRXChartData* data) { data_ = data; }
  TVRXChartData* Data() const { return data_; }

 private:
  void ChooseAppearance(double negRatio, double posRatio);
  template <class V>
  void SetGuarded(V& field, const V& value);
  void SetLimit(Variant& field, const Variant& value, bool accepted);
  void LoadLimit(Variant& field, const Variant& value);

  bool enabled_ = false;
  TColor color_ = clYellow;
  int spacing_ = 3;
  TVRXScaleBreakStyle2D style2D_ = sbt2DWave;
  TVRXScaleBreakStyle3D style3D_ = sbt3DEmpty;
  bool autoAppearance_ = true;
  TVRXScaleBreakAppearance appearance_ = sbaNone;
  bool autoLimits_ = true;
  Variant positiveLowLimit_ = Variant(100);
  Variant positiveHighLimit_ = Variant(1000);
  Variant negativeLowLimit_ = Variant(-100);
  Variant negativeHighLimit_ = Variant(-1000);
  TVRXChartData* data_ = nullptr;
};

}  // namespace vrx
