/*
 * Captures the next key pressed for one chosen row and saves it as that action's binding. ClickRow
 * arms a row and suspends the key remap, OnFrame looks for a key, Take accepts or refuses it, and
 * StopWaiting disarms the row and resumes the remap. waiting_ holds the armed row, or -1, and must
 * change together with the suspension. keys_ is the panel's working copy of the bindings.
 */
#include "game/ui/KeyBindingSettings.h"

#include "game/localisation/Localizator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace game::ui {

using game::localisation::Localizator;
using platform::input::KeyCode;

namespace {

// The panel that last armed a row, empty until the first such click; it lets the static TakesKeys
// find its instance.
platform::core::Ref<KeyBindingSettings>& Current() {
  static platform::core::Ref<KeyBindingSettings> current;
  return current;
}

void Suspend(bool on) {
  if (platform::core::Engine::HasCurrent())
    platform::core::Engine::Current().System<platform::input::InputSystem>().keyRemap().SetSuspended(on);
}

}  // namespace

bool KeyBindingSettings::TakesKeys() {
  auto* s = Current().get();
  // Take has already set waiting_ back to -1, so the frame number keeps the answer true for the
  // rest of that frame.
  return s && (s->waiting_ >= 0 || s->tookFrame_ == platform::core::Time::frameCount());
}

void KeyBindingSettings::OnFirstFrame() {
  keys_ = KeyBindings::Stored();
  KeyBindings::Apply(keys_);
  ShowKeys();
  // The listeners keep a reference and test it on each click, instead of capturing this.
  auto self = MakeRef<KeyBindingSettings>();
  for (size_t i = 0; i < rows.size(); ++i)
    if (auto* b = rows[i].button.get())
      b->onClick.AddListener([self, i] {
        if (auto* s = self.get()) s->ClickRow(static_cast<int>(i));
      });
  if (auto* b = resetButton.get())
    b->onClick.AddListener([self] {
      if (auto* s = self.get()) s->ResetToDefaults();
    });
}

void KeyBindingSettings::ShowKeys() {
  for (size_t i = 0; i < rows.size() && i < keys_.size(); ++i)
    if (auto* l = rows[i].keyLabel.get())
      l->SetText(static_cast<int>(i) == waiting_ ? Localizator::GetLoc("Press A Key")
                                                 : platform::input::KeyCapLabel(keys_[i]));
}

void KeyBindingSettings::SetStatus(const std::string& text) {
  if (auto* l = status.get()) l->SetText(text);
}

void KeyBindingSettings::ClickRow(int row) {
  if (row < 0 || row >= static_cast<int>(keys_.size())) return;
  if (waiting_ == row) {
    StopWaiting();
    return;
  }
  // Clicking another row while one waits just moves the wait; the remap stays suspended
  // throughout.
  waiting_ = row;
  Current() = MakeRef<KeyBindingSettings>();
  Suspend(true);
  SetStatus("");
  ShowKeys();
}

void KeyBindingSettings::StopWaiting() {
  if (waiting_ < 0) return;
  waiting_ = -1;
  Suspend(false);
  ShowKeys();
}

void KeyBindingSettings::OnFrame() {
  if (waiting_ < 0) return;
  // When several keys go down in one frame, the lowest code wins. Code 0 is not scanned.
  for (int k = 1; k < platform::input::kKeyCount; ++k)
    if (platform::input::Input::GetKeyDown(static_cast<KeyCode>(k))) {
      Take(static_cast<KeyCode>(k));
      return;
    }
}

void KeyBindingSettings::Take(KeyCode key) {
  if (waiting_ < 0) return;
  const int row = waiting_;
  // Set before the verdict, so a refused key also counts as taken in this frame.
  tookFrame_ = platform::core::Time::frameCount();
  const auto& actions = KeyBindings::Actions();
  if (!KeyBindings::Bindable(key)) {
    SetStatus(platform::input::KeyCapLabel(key) + " " + Localizator::GetLoc("Key Reserved"));
  } else if (int other = KeyBindings::ActionOn(keys_, key, row); other >= 0) {
    SetStatus(platform::input::KeyCapLabel(key) + " " + Localizator::GetLoc("Key Taken") + " " +
              Localizator::GetLoc(actions[static_cast<size_t>(other)].label));
  } else {
    keys_[static_cast<size_t>(row)] = key;
    KeyBindings::Store(keys_);
    SetStatus("");
  }
  StopWaiting();
}

void KeyBindingSettings::ResetToDefaults() {
  // Disarms first so the remap resumes. It redraws the old keys at most, hence the second ShowKeys
  // below.
  StopWaiting();
  keys_ = KeyBindings::Defaults();
  KeyBindings::Store(keys_);
  SetStatus("");
  ShowKeys();
}

void KeyBindingSettings::OnDisable() {
  // Without this, a page hidden during a wait would leave the remap suspended.
  StopWaiting();
}

}  // namespace game::ui
