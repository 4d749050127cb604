#pragma once
// F12 marks "something odd happened here" into the running journal: right
// after the devices are read (input: -1000), a press of F12 this frame marks
// the next frame written and says so in one line. A replay names every mark
// it passes. A pad button can call Mark() the same way once pads exist.
#include <memory>

#include "platform/core/EngineSystem.h"

namespace platform::core {
class Engine;
}
namespace platform::input {
class InputJournalWriter;
}

namespace app {

class JournalMarker : public platform::core::EngineSystem {
 public:
  explicit JournalMarker(platform::core::Engine& engine) : engine_(engine) {}
  int priority() const override { return -999; }
  void BeginFrame(float unscaledDeltaTime) override;
  void Attach(std::shared_ptr<platform::input::InputJournalWriter> journal) { journal_ = std::move(journal); }
  void Mark();

 private:
  platform::core::Engine& engine_;
  std::shared_ptr<platform::input::InputJournalWriter> journal_;
};

}  // namespace app
