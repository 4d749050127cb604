#include "app/GameApp.h"

#include "content/Content.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace app {

using platform::core::Log;

GameApp::GameApp(RunOptions options) : options_(std::move(options)) {
  platform::core::EngineOptions engineOptions;
  engineOptions.seed = options_.seed;
  engineOptions.dataDir = options_.dataDir;
  engineOptions.headless = options_.headless;
  engine_ = std::make_unique<platform::core::Engine>(engineOptions);
  content::RegisterContent(*engine_);
}

GameApp::~GameApp() = default;

bool GameApp::ShouldStop() const {
  if (platform::core::Application::quitRequested()) return true;
  const auto& t = engine_->time();
  if (options_.frames && t.frameCount >= *options_.frames) return true;
  if (options_.seconds && t.unscaledTime + 1e-9 >= *options_.seconds) return true;
  return false;
}

int GameApp::Run() {
  if (!engine_->HasScene(options_.startScene)) {
    Log::Line("There is no scene with build index " + std::to_string(options_.startScene));
    return 2;
  }
  engine_->LoadScene(options_.startScene);
  return RunHeadless();
}

int GameApp::RunHeadless() {
  constexpr float kStep = 1.0f / 60.0f;
  while (!ShouldStop()) engine_->Step(kStep);
  Log::Line("Run ended in scene " + std::to_string(engine_->activeSceneIndex()) + " (" +
            engine_->activeSceneName() + ") after " + std::to_string(engine_->time().frameCount) + " frames");
  engine_->FlushPrefs();
  return 0;
}

}  // namespace app
