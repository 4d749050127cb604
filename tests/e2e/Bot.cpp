#include "tests/e2e/Bot.h"

#include "platform/core/Engine.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace e2e {

using namespace platform;

Bot::Bot(const std::string& dataDir, uint64_t seed) {
  app::RunOptions options;
  options.headless = true;
  options.dataDir = dataDir;
  options.seed = seed;
  app_ = std::make_unique<app::GameApp>(options);
  input_ = &app_->PrepareHeadless();
}

void Bot::Step(int frames) { engine().StepFrames(frames, 1.0f / 60.0f); }

bool Bot::WaitFor(const std::function<bool()>& done, double seconds) {
  double end = engine().time().unscaledTime + seconds;
  while (!done()) {
    if (engine().time().unscaledTime >= end) return false;
    Step();
  }
  return true;
}

bool Bot::WaitForScene(int buildIndex, double seconds) {
  return WaitFor([&] { return engine().activeSceneIndex() == buildIndex; }, seconds);
}

bool Bot::Tap(const std::string& objectName) {
  core::GameObject* target = engine().Find(objectName);
  auto* rect = target ? target->GetComponent<ui::RectTransform>() : nullptr;
  if (!rect) return false;
  // The widgets' frame has its origin top left, the touch screen bottom left.
  Vec2 c = rect->screenRect().center();
  Vec2 touch(c.x, static_cast<float>(engine().device().screenHeight) - c.y);
  constexpr int kFinger = 0;
  input_->TouchDown(kFinger, touch);
  Step();
  input_->TouchUp(kFinger, touch);
  Step();
  return true;
}

std::string Bot::LabelText(const std::string& objectName) {
  core::GameObject* target = engine().Find(objectName);
  auto* label = target ? target->GetComponent<ui::Label>() : nullptr;
  return label ? label->text() : std::string();
}

}  // namespace e2e
