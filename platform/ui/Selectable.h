#pragma once
// Shared base of buttons, sliders and toggles: the `interactable` switch
// (also off when a CanvasGroup above says so) and the colour-tint look of
// `targetGraphic`: normal, hovered, pressed or disabled colour multiplied
// into the graphic's own colour. The look follows pointer enter / exit /
// down / up and is refreshed by the UiSystem at every layout. Without a
// `targetGraphic` the first graphic on the widget's own object is tinted.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace platform::ui {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.72f, 0.72f, 0.72f, 1};
  Color disabledColor{0.72f, 0.72f, 0.72f, 0.5f};
};

class Selectable : public core::Component, public PointerHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  core::Ref<Graphic> targetGraphic;
  ColorBlock colors;

  // Own switch and every CanvasGroup above.
  bool IsInteractable() const;
  State state() const;
  // The graphic that shows the look: `targetGraphic`, else the object's own.
  Graphic* lookTarget() const;
  bool isPressed() const { return pressCount_ > 0 && hoverCount_ > 0; }
  // Applies the current state's tint to `targetGraphic` (the UiSystem calls
  // it every layout; widgets call it on change).
  virtual void RefreshLook();

  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override;

 private:
  int pressCount_ = 0;
  int hoverCount_ = 0;
};

}  // namespace platform::ui
