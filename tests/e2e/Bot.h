#pragma once
// A player made of scripted input: it runs the real game headless and acts
// only through what a person has (touches, keys), reading back what the game
// shows (labels, scenes, stored values).
#include <functional>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/input/ScriptedInput.h"

namespace platform::ui {
class Label;
}

namespace e2e {

class Bot {
 public:
  explicit Bot(const std::string& dataDir, uint64_t seed = 1);
  platform::core::Engine& engine() { return app_->engine(); }

  void Step(int frames = 1);
  // Steps until `done` holds or `seconds` of real time pass; false on time-out.
  bool WaitFor(const std::function<bool()>& done, double seconds);
  bool WaitForScene(int buildIndex, double seconds = 10.0);
  // Taps the centre of the active widget named `objectName` with a finger;
  // false when there is no such widget.
  bool Tap(const std::string& objectName);
  // The text of the active label named `objectName` ("" when there is none).
  std::string LabelText(const std::string& objectName);

 private:
  std::unique_ptr<app::GameApp> app_;
  platform::input::ScriptedInput* input_ = nullptr;
};

}  // namespace e2e
