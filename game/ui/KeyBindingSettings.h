#pragma once
// The settings panel's key rows: one button per desktop action showing its
// key. A click on a row waits for a key ("Press a key…"; the key remap is
// suspended meanwhile, so the key pressed is the key itself); the key is
// taken and stored at once, unless another action has it (the status line
// names that action and the row keeps its key) or the game keeps it (F12).
// A second click on the waiting row, or the page hidden, stops waiting.
// The reset button puts every action back on its default key.
//
// Hooks: OnFirstFrame (shows the stored keys, wires the buttons), OnFrame
// (the key pressed while waiting), OnDisable (stops waiting). Widgets are set
// by the scene, one row per entry of KeyBindings::Actions(); a missing
// widget is skipped.
#include <vector>

#include "game/ui/KeyBindings.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace game::ui {

class KeyBindingSettings : public platform::core::Component {
 public:
  static void Describe(platform::core::TypeBuilder<KeyBindingSettings>& t) { t.Name("KeyBindingSettings"); }

  struct Row {
    platform::core::Ref<platform::ui::Button> button;
    platform::core::Ref<platform::ui::Label> keyLabel;
  };
  std::vector<Row> rows;
  platform::core::Ref<platform::ui::Label> status;
  platform::core::Ref<platform::ui::Button> resetButton;

  // True while some row waits for a key, and in the frame it took one, so
  // the menu's own keys (Escape closes the panel) leave that key alone.
  static bool TakesKeys();

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisable() override;

  int waitingRow() const { return waiting_; }
  // Starts (or, on the waiting row, stops) waiting for a key for row `row`.
  void ClickRow(int row);
  // Takes `key` for the waiting row: stored, or refused with a status line.
  void Take(platform::input::KeyCode key);
  void ResetToDefaults();

 private:
  void StopWaiting();
  void ShowKeys();
  void SetStatus(const std::string& text);

  KeyBindings::Keys keys_;
  int waiting_ = -1;
  int64_t tookFrame_ = -1;
};

}  // namespace game::ui
