/*
 * Keeps the control widgets and the stored preferences in step. The first frame puts the stored
 * values into the widgets and only then attaches listeners, so filling them in does not write
 * back. After that a widget change runs Changed and the button runs Calibrate. Both load the
 * stored driving record, alter their own fields and store it whole, so Changed preserves the rest
 * angle and Calibrate preserves the widget choices.
 */
#include "game/ui/ControlSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/localisation/Localizator.h"
#include "game/ui/MyPlayerPrefs.h"
#include "game/vehicles/DrivingSettings.h"
#include "platform/core/Prefs.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace game::ui {

using platform::core::Prefs;
using vehicles::DrivingSettings;

void ControlSettings::OnFirstFrame() {
  const DrivingSettings driving = DrivingSettings::Stored();
  // Shown with notice, so the widgets' own read-outs follow; storing starts
  // only after this.
  if (auto* t = invertLookToggle.get()) t->SetIsOn(Prefs::GetInt(MyPlayerPrefs::InvertLook, 0) == 1);
  if (auto* t = tiltToggle.get()) t->SetIsOn(driving.tiltSteering);
  if (auto* t = autoAccelerateToggle.get()) t->SetIsOn(driving.autoAccelerate);
  if (auto* s = tiltSensitivitySlider.get()) s->SetValue(driving.tiltSensitivity);
  if (auto* s = neutralZoneSlider.get()) s->SetValue(driving.tiltNeutralZone);
  ShowRest();
  // The listeners hold a reference instead of `this`, so a notice that arrives after the panel is
  // gone finds null and does nothing.
  auto self = MakeRef<ControlSettings>();
  auto changed = [self] {
    if (auto* c = self.get()) c->Changed();
  };
  for (auto* toggle : {invertLookToggle.get(), tiltToggle.get(), autoAccelerateToggle.get()})
    if (toggle) toggle->onValueChanged.AddListener([changed](bool) { changed(); });
  for (auto* slider : {tiltSensitivitySlider.get(), neutralZoneSlider.get()})
    if (slider) slider->onValueChanged.AddListener([changed](float) { changed(); });
  if (auto* b = calibrateButton.get())
    b->onClick.AddListener([self] {
      if (auto* c = self.get()) c->Calibrate();
    });
}

void ControlSettings::Changed() {
  if (auto* t = invertLookToggle.get()) {
    Prefs::SetInt(MyPlayerPrefs::InvertLook, t->isOn() ? 1 : 0);
  }
  DrivingSettings driving = DrivingSettings::Stored();
  // A missing widget leaves its field as loaded from the store.
  if (auto* t = tiltToggle.get()) driving.tiltSteering = t->isOn();
  if (auto* t = autoAccelerateToggle.get()) driving.autoAccelerate = t->isOn();
  if (auto* s = tiltSensitivitySlider.get()) driving.tiltSensitivity = s->value();
  if (auto* s = neutralZoneSlider.get()) driving.tiltNeutralZone = s->value();
  driving.Store();  // commits the look choice too
}

void ControlSettings::Calibrate() {
  DrivingSettings driving = DrivingSettings::Stored();
  const platform::Vec3 a = platform::input::Input::acceleration();
  // ShowRest takes the arcsine of both values, which is defined only within -1..1, and a jolt can
  // push a reading beyond that. The z reading is kept in rest.y.
  driving.rest = {std::clamp(a.x, -1.0f, 1.0f), std::clamp(a.z, -1.0f, 1.0f)};
  driving.Store();
  ShowRest();
}

void ControlSettings::ShowRest() {
  auto* label = calibrateText.get();
  if (!label) return;
  const DrivingSettings driving = DrivingSettings::Stored();
  char angles[48];
  // Turns radians into degrees: a rest.x of 0.5 is shown as 30°.
  std::snprintf(angles, sizeof angles, " %.0f° / %.0f°", std::asin(driving.rest.x) * 57.29578f,
                std::asin(driving.rest.y) * 57.29578f);
  label->SetText(localisation::Localizator::GetLoc("Tilt Rest") + angles);
}

}  // namespace game::ui
