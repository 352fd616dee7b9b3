#pragma once
// Published properties of the framework's controls. Controls and streaming are layers side by
// side, so this header is not used by either: a layer that has both (the chart library, whose
// control derives from these classes) calls RegisterControlClasses() once before a control is
// streamed, for example from the static registration of its own control class.
//
// The controls declare their properties without publishing them, as the framework's controls
// keep them for their descendants: a control class publishes again, in its own order, those
// it shows (p.Publish("OnClick")).
#include "framework/controls/Controls.h"
#include "framework/streaming/Published.h"

namespace vrx {

// Idempotent and thread-safe (a function-local static).
inline void RegisterControlClasses() {
  [[maybe_unused]] static const bool registered = [] {
    // Names given elsewhere already stay: replacing names that others hold would leave them
    // dangling.
    if (!FindEnumNames(typeid(TAlign)))
      RegisterEnumNames(typeid(TAlign), "TAlign",
                        {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
    RegisterEventTypeName(typeid(TMouseEvent), "TMouseEvent");
    RegisterEventTypeName(typeid(TMouseMoveEvent), "TMouseMoveEvent");

    RegisterPublished<TControl, TComponent>("TControl", [](TPublisher<TControl>& p) {
      using T = TControl;
      // Every control on a form keeps its place and size; a control's own list comes after.
      p.Prop("Left", &T::Left, &T::SetLeft, 0);
      p.Prop("Top", &T::Top, &T::SetTop, 0);
      p.Prop("Width", &T::Width, &T::SetWidth, 0);
      p.Prop("Height", &T::Height, &T::SetHeight, 0);
      p.Prop("Align", &T::Align, &T::SetAlign, alNone).Unpublished();
      p.ColorProp("Color", &T::Color, &T::SetColor, clBtnFace).Unpublished();
      p.Prop("Hint", &T::Hint, &T::SetHint, std::string()).Unpublished();
      p.Prop("ShowHint", &T::ShowHint, &T::SetShowHint, false).Unpublished();
      p.Prop("PopupMenu", &T::PopupMenu, &T::SetPopupMenu).Unpublished();
      p.Prop("Visible", &T::Visible, &T::SetVisible, true).Unpublished();
      p.Prop("OnClick", &T::OnClick).Unpublished();
      p.Prop("OnDblClick", &T::OnDblClick).Unpublished();
      p.Prop("OnMouseDown", &T::OnMouseDown).Unpublished();
      p.Prop("OnMouseMove", &T::OnMouseMove).Unpublished();
      p.Prop("OnMouseUp", &T::OnMouseUp).Unpublished();
      p.Prop("OnResize", &T::OnResize).Unpublished();
    });
    RegisterClass<TWinControl, TControl>("TWinControl");
    RegisterPublished<TCustomControl, TWinControl>("TCustomControl", [](TPublisher<TCustomControl>& p) {
      p.Prop("OnPaint", &TCustomControl::OnPaint).Unpublished();
    });
    return true;
  }();
}

}  // namespace vrx
