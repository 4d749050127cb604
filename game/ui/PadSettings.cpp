/*
 * Carries the pad settings between the preferences, the panel's widgets and the input system. A
 * widget change runs Changed, which gathers the values of all three widgets and passes them to
 * Store, and Store saves and then applies them. OnFirstFrame fills the widgets before it attaches
 * the listeners, so showing the stored values does not write them back.
 */
#include "game/ui/PadSettings.h"

#include "game/ui/CheckedPrefs.h"
#include "game/ui/MyPlayerPrefs.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace game::ui {

using platform::core::Prefs;

PadSettings::Values PadSettings::Stored() {
  Values v;
  v.lookSpeed = CheckedPrefs::GetFloat(MyPlayerPrefs::PadLookSpeed, kDefaultLookSpeed, kMinLookSpeed, kMaxLookSpeed);
  v.deadZone = CheckedPrefs::GetFloat(MyPlayerPrefs::PadDeadZone, kDefaultDeadZone, kMinDeadZone, kMaxDeadZone);
  v.invertLook = CheckedPrefs::GetInt(MyPlayerPrefs::PadInvertLook, 0, 0, 1) == 1;
  return v;
}

void PadSettings::Store(const Values& values) {
  Prefs::SetFloat(MyPlayerPrefs::PadLookSpeed, values.lookSpeed);
  Prefs::SetFloat(MyPlayerPrefs::PadDeadZone, values.deadZone);
  Prefs::SetInt(MyPlayerPrefs::PadInvertLook, values.invertLook ? 1 : 0);
  Prefs::Save();
  Apply(values);
}

void PadSettings::Apply(const Values& values) {
  // Without a running engine there is no input system to tell; Store has saved the values by then.
  if (!platform::core::Engine::HasCurrent()) return;
  platform::core::Engine::Current().System<platform::input::InputSystem>().SetPadDeadZone(values.deadZone);
}

void PadSettings::OnFirstFrame() {
  const Values stored = Stored();
  if (auto* s = lookSpeedSlider.get()) s->SetValue(stored.lookSpeed);
  if (auto* s = deadZoneSlider.get()) s->SetValue(stored.deadZone);
  if (auto* t = invertLookToggle.get()) t->SetIsOn(stored.invertLook);
  Apply(stored);
  // The listeners hold a Ref instead of a bare pointer, so a widget that outlives this component
  // finds null and does nothing.
  auto self = MakeRef<PadSettings>();
  auto changed = [self] {
    if (auto* s = self.get()) s->Changed();
  };
  for (auto* slider : {lookSpeedSlider.get(), deadZoneSlider.get()})
    if (slider) slider->onValueChanged.AddListener([changed](float) { changed(); });
  if (auto* t = invertLookToggle.get()) t->onValueChanged.AddListener([changed](bool) { changed(); });
}

void PadSettings::Changed() {
  // Starting from the stored values keeps the setting of a missing widget, which would otherwise
  // be overwritten with its default.
  Values v = Stored();
  if (auto* s = lookSpeedSlider.get()) v.lookSpeed = s->value();
  if (auto* s = deadZoneSlider.get()) v.deadZone = s->value();
  if (auto* t = invertLookToggle.get()) v.invertLook = t->isOn();
  Store(v);
}

}  // namespace game::ui
