// libFuzzer target: arbitrary host answers delivered to every object that
// receives one. One engine runs the real menu (boot scene, then the menu)
// headless with a recording host; every form-2 call the menu made names a
// receiver (object and answer method, "setEmail" and the like), and the
// rewarded-video report ("Video_CallBack" to "ADManager") is one more. Each
// input is answered to every receiver, as the host would, and the frames
// that deliver and show it run. Nothing may crash or stop the menu.
#include "content/Content.h"
#include "content/menu/MenuContent.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UiSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Receiver {
  std::string object;
  std::string method;
};

struct Menu {
  std::unique_ptr<platform::core::Engine> engine;
  platform::host::RecordingHost* host = nullptr;
  std::vector<Receiver> receivers;
};

Menu& TheMenu() {
  static Menu menu = [] {
    platform::core::Log::SetStderr(false);
    Menu m;
    platform::core::EngineOptions options;
    const char* tmp = std::getenv("TMPDIR");
    options.dataDir = std::string(tmp && *tmp ? tmp : "/tmp") + "/citygame-fuzz-host";
    options.headless = true;
    m.engine = std::make_unique<platform::core::Engine>(options);
    auto& engine = *m.engine;
    auto recording = std::make_unique<platform::host::RecordingHost>(engine);
    m.host = recording.get();
    platform::host::Host::Current().Install(std::move(recording));
    engine.System<platform::input::InputSystem>().UseScripted();
    engine.System<platform::ui::UiSystem>();
    content::RegisterContent(engine);
    content::RegisterMenuContent(engine);
    engine.LoadScene(0);
    for (int i = 0; i < 300 && engine.activeSceneIndex() != 2; ++i) engine.Step(kFrame);
    engine.StepFrames(10, kFrame);
    if (engine.activeSceneIndex() != 2) {
      std::fprintf(stderr, "the menu did not open\n");
      std::abort();
    }
    for (const auto& call : m.host->calls)
      if (call.args.size() == 3) m.receivers.push_back({call.args[0], call.args[1]});
    m.receivers.push_back({"ADManager", "Video_CallBack"});
    if (m.receivers.size() < 2) {
      std::fprintf(stderr, "the menu asked the host nothing to answer\n");
      std::abort();
    }
    return m;
  }();
  return menu;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Menu& menu = TheMenu();
  const std::string answer(reinterpret_cast<const char*>(data), size);
  for (const Receiver& r : menu.receivers) menu.host->Answer(r.object, r.method, answer);
  menu.host->calls.clear();
  menu.engine->StepFrames(2, kFrame);
  if (menu.engine->activeSceneIndex() != 2) std::abort();  // an answer never leaves the menu
  return 0;
}
