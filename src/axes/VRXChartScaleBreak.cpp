/*
 * Holds the settings of a value axis's scale break, publishes them to the form stream and derives
 * some of them from the chart's data. Property setters drop unchanged or inconsistent values,
 * while the stream's loaders store limits unchecked; both then set the changed flag and ask for a
 * repaint. The two Process methods scan the whole table for gaps and write the appearance and
 * limit fields directly, without flag or repaint. Values set by hand in those fields therefore
 * last only while the matching automatic switch is off.
 */
#include "axes/VRXChartScaleBreak.h"

#include <span>
#include <vector>

#include "axes/VRXChartScaleBreakSearch.h"
#include "data/VRXChartData.h"
#include "framework/core/Math.h"
#include "framework/streaming/Published.h"

namespace vrx {

namespace {

// Above this ratio between neighbouring values a band is cut.
constexpr double kGapThreshold = 5.0;

// Every cell of the table, row by row as the table reads them, and the gaps between them.
TVRXScaleBreakGaps ScanGaps(TVRXChartData* data) {
  if (data == nullptr) return {};
  const int cols = data->GetColCount();
  const int rows = data->GetRowCount();
  // Must come before the casts below: a negative count turned into size_t would become an enormous
  // size.
  if (cols <= 0 || rows <= 0) return {};
  // The cells are read afresh every time; only their buffer is kept per thread (unless huge),
  // so that a render does not fault in megabytes of new pages for it.
  constexpr size_t kKeptCells = size_t{1} << 22;
  // Holds at most 4,194,304 doubles, 32 MiB of values, for each thread. A larger table goes into
  // the local vector, which is freed on return.
  static thread_local std::vector<double> kept;
  std::vector<double> own;
  // Each factor is widened before multiplying, since 50,000 by 50,000 cells already exceeds a
  // 32-bit int.
  const size_t n = static_cast<size_t>(cols) * static_cast<size_t>(rows);
  std::vector<double>& cells = n <= kKeptCells ? kept : own;
  // The buffer only grows, so after a larger table it still holds old values past n. The span
  // returned to the search must therefore end at n, not at the vector's size.
  if (cells.size() < n) cells.resize(n);
  // Row r starts at r * cols: with 3 columns, row 2 fills indexes 6 to 8.
  for (int r = 0; r < rows; ++r) TVRXChartDataRow(*data, r).Values(cols, &cells[static_cast<size_t>(r) * cols]);
  return VRXScanScaleBreakGaps(std::span<const double>(cells.data(), n));
}

}  // namespace

VRX_ENUM_NAMES(TVRXScaleBreakStyle2D, "sbt2DNone", "sbt2DStraight", "sbt2DWave", "sbt2DRagged");
VRX_ENUM_NAMES(TVRXScaleBreakStyle3D, "sbt3DNone", "sbt3DEmpty", "sbt3DFill");
VRX_ENUM_NAMES(TVRXScaleBreakAppearance, "sbaNone", "sbaPositive", "sbaNegative", "sbaBoth");

namespace {

// Limits are variants; the form stream keeps them as numbers of their kind.
template <class G, class S>
void LimitProp(TPublisher<TVRXChartScaleBreak>& p, const char* name, G get, S set, int def) {
  // The two double accessors are placeholders that only get the property registered; get, set and
  // isDefault are replaced below with versions that work on the Variant.
  TPropInfo& info = p.Prop(
                         name, [](TVRXChartScaleBreak&) { return 0.0; }, [](TVRXChartScaleBreak&, double) {})
                        .Info();
  info.typeName = "Variant";
  // Integer variants keep their kind, so the initial 100 is written as an integer, while a
  // computed limit such as 990.0 is written as a float.
  info.get = [get](const TPersistent& o) -> form::TValue {
    const Variant v = get(detail::Self<TVRXChartScaleBreak>(o));
    if (v.VarType() == varInteger || v.VarType() == varInt64) return form::TValue::MakeInteger(v.ToInt64());
    return form::TValue::MakeFloat(v.ToDouble());
  };
  info.set = [set](TPersistent& o, const form::TValue& v) {
    // An integer that ClampToInt leaves unchanged is stored as 32 bits, the type isDefault builds
    // its default from; 3,000,000,000 stays 64 bits wide.
    if (v.kind == form::TValueKind::Integer) {
      set(detail::Self<TVRXChartScaleBreak>(o),
          v.integer == ClampToInt(v.integer) ? Variant(static_cast<int32_t>(v.integer)) : Variant(v.integer));
    } else if (v.kind == form::TValueKind::Float) {
      set(detail::Self<TVRXChartScaleBreak>(o), Variant(v.number));
    } else {
      throw TValueMismatch{v.pos, "expected a number"};
    }
  };
  info.isDefault = [get, def](const TPersistent& o) {
    return get(detail::Self<TVRXChartScaleBreak>(o)).Identical(Variant(def));
  };
}

}  // namespace

// The defaults given here repeat the member initializers in the header, so the two must be changed
// together.
VRX_PUBLISHED(TVRXChartScaleBreak, TPersistent) {
  p.Prop("Enabled", &TVRXChartScaleBreak::Enabled, &TVRXChartScaleBreak::SetEnabled, false);
  p.ColorProp("Color", &TVRXChartScaleBreak::Color, &TVRXChartScaleBreak::SetColor, clYellow);
  p.Prop("Spacing", &TVRXChartScaleBreak::Spacing, &TVRXChartScaleBreak::SetSpacing, 3);
  p.Prop("Style2D", &TVRXChartScaleBreak::Style2D, &TVRXChartScaleBreak::SetStyle2D, sbt2DWave);
  p.Prop("Style3D", &TVRXChartScaleBreak::Style3D, &TVRXChartScaleBreak::SetStyle3D, sbt3DEmpty);
  p.Prop("AutoAppearance", &TVRXChartScaleBreak::AutoAppearance, &TVRXChartScaleBreak::SetAutoAppearance,
         true);
  p.Prop("Appearance", &TVRXChartScaleBreak::Appearance, &TVRXChartScaleBreak::SetAppearance, sbaNone);
  p.Prop("AutoLimits", &TVRXChartScaleBreak::AutoLimits, &TVRXChartScaleBreak::SetAutoLimits, true);
  LimitProp(
      p, "PositiveLowLimit", [](TVRXChartScaleBreak& s) { return s.PositiveLowLimit(); },
      [](TVRXChartScaleBreak& s, const Variant& v) { s.LoadPositiveLowLimit(v); }, 100);
  LimitProp(
      p, "PositiveHighLimit", [](TVRXChartScaleBreak& s) { return s.PositiveHighLimit(); },
      [](TVRXChartScaleBreak& s, const Variant& v) { s.LoadPositiveHighLimit(v); }, 1000);
  LimitProp(
      p, "NegativeLowLimit", [](TVRXChartScaleBreak& s) { return s.NegativeLowLimit(); },
      [](TVRXChartScaleBreak& s, const Variant& v) { s.LoadNegativeLowLimit(v); }, -100);
  LimitProp(
      p, "NegativeHighLimit", [](TVRXChartScaleBreak& s) { return s.NegativeHighLimit(); },
      [](TVRXChartScaleBreak& s, const Variant& v) { s.LoadNegativeHighLimit(v); }, -1000);
}

TVRXChartScaleBreak::TVRXChartScaleBreak(TPersistent* owner) : TVRXChartPersistent(owner) {
  SetChangedFlag(true);
}

// The value and the flag are stored before the repaint request, so whatever that request triggers
// already sees the new state.
template <class V>
void TVRXChartScaleBreak::SetGuarded(V& field, const V& value) {
  if (field == value) return;
  field = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

void TVRXChartScaleBreak::SetEnabled(bool value) { SetGuarded(enabled_, value); }
void TVRXChartScaleBreak::SetColor(TColor value) { SetGuarded(color_, value); }
// Clamping comes before the comparison: with a spacing of 1, a call with 0 or -4 counts as
// unchanged and causes no repaint.
void TVRXChartScaleBreak::SetSpacing(int value) { SetGuarded(spacing_, std::max(value, 1)); }
void TVRXChartScaleBreak::SetStyle2D(TVRXScaleBreakStyle2D value) { SetGuarded(style2D_, value); }
void TVRXChartScaleBreak::SetStyle3D(TVRXScaleBreakStyle3D value) { SetGuarded(style3D_, value); }
void TVRXChartScaleBreak::SetAutoAppearance(bool value) { SetGuarded(autoAppearance_, value); }
void TVRXChartScaleBreak::SetAppearance(TVRXScaleBreakAppearance value) { SetGuarded(appearance_, value); }
void TVRXChartScaleBreak::SetAutoLimits(bool value) { SetGuarded(autoLimits_, value); }

void TVRXChartScaleBreak::SetLimit(Variant& field, const Variant& value, bool accepted) {
  if (!accepted || value == field) return;
  field = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

// Unlike SetLimit, this does not compare with the held value, so loading an equal limit still
// flags a change and repaints.
void TVRXChartScaleBreak::LoadLimit(Variant& field, const Variant& value) {
  field = value;
  SetChangedFlag(true);
  HighestOwnerRepaint();
}

// Each check uses the other limit as it stands, so the order of calls matters when a band moves.
// From 100 .. 1000 to 2000 .. 5000 the high limit must be set first; down to 10 .. 50, the low
// one.
void TVRXChartScaleBreak::SetPositiveLowLimit(const Variant& value) {
  SetLimit(positiveLowLimit_, value, value > Variant(0) && value < positiveHighLimit_);
}

void TVRXChartScaleBreak::SetPositiveHighLimit(const Variant& value) {
  SetLimit(positiveHighLimit_, value, value > Variant(0) && value > positiveLowLimit_);
}

// On the negative side "low" means nearer zero: with a high limit of -1000, -500 is accepted, but
// -1000 and 0 are refused.
void TVRXChartScaleBreak::SetNegativeLowLimit(const Variant& value) {
  SetLimit(negativeLowLimit_, value, value < Variant(0) && value > negativeHighLimit_);
}

void TVRXChartScaleBreak::SetNegativeHighLimit(const Variant& value) {
  SetLimit(negativeHighLimit_, value, value < Variant(0) && value < negativeLowLimit_);
}

void TVRXChartScaleBreak::Assign(const TPersistent* source) {
  // A null source also fails the cast and is passed on to the base class.
  if (const auto* src = dynamic_cast<const TVRXChartScaleBreak*>(source)) {
    color_ = src->color_;
    style2D_ = src->style2D_;
    style3D_ = src->style3D_;
    enabled_ = src->enabled_;
    spacing_ = src->spacing_;
    return;
  }
  TVRXChartPersistent::Assign(source);
}

// Ratios of 2 and 8 give sbaPositive, 6 and 9 give sbaBoth.
void TVRXChartScaleBreak::ChooseAppearance(double negRatio, double posRatio) {
  if (negRatio < kGapThreshold && posRatio < kGapThreshold) {
    appearance_ = sbaNone;
  } else if (negRatio > kGapThreshold && posRatio > kGapThreshold) {
    appearance_ = sbaBoth;
  } else if (negRatio > kGapThreshold && posRatio < kGapThreshold) {
    appearance_ = sbaNegative;
  } else if (negRatio < kGapThreshold && posRatio > kGapThreshold) {
    appearance_ = sbaPositive;
  }
  // A ratio of exactly 5 (or NaN) matches no rule: the choice stays as it was.
}

bool TVRXChartScaleBreak::ProcessAutoAppearance(TVRXChartData* data) {
  const TVRXScaleBreakGaps g = ScanGaps(data);
  if (g.cells == 0) return false;
  if (autoAppearance_) ChooseAppearance(g.negRatio, g.posRatio);
  // Assigned without the setters, whose checks would compare each new limit with a partner not yet
  // updated.
  if (autoLimits_) {
    // Neighbours -1000 and -50 give limits -990 and -50.5; 50 and 1000 give 50.5 and 990. The
    // "before" value is used only from index 1 on; otherwise that limit keeps its former value.
    if (g.negIdx >= 1) negativeHighLimit_ = Variant(g.negBefore - g.negBefore / 100);
    negativeLowLimit_ = Variant(g.negAt + g.negAt / 100);
    positiveHighLimit_ = Variant(g.posAt - g.posAt / 100);
    if (g.posIdx >= 1) positiveLowLimit_ = Variant(g.posBefore + g.posBefore / 100);
  }
  return appearance_ != sbaNone;
}

void TVRXChartScaleBreak::ProcessAutoLimits(TVRXChartData* data) {
  // Tested before the scan, so a manual appearance costs no pass over the table.
  if (!autoAppearance_) return;
  const TVRXScaleBreakGaps g = ScanGaps(data);
  ChooseAppearance(g.negRatio, g.posRatio);
}

}  // namespace vrx
