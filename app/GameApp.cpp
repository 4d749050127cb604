/*
 * Turns one set of run options into a running game and an exit code. The constructor builds the
 * engine, content and desktop host, and Run() then chooses a replay, windowed or headless path.
 * Each path creates its input and UI systems before the start scene loads, steps until
 * ShouldStop() or its own source of frames ends it, and closes through Finish(). The store
 * fingerprint taken at construction ties recording and replay together: StartRecording() writes it
 * into a new journal's header, and CheckReplayHeader() compares it with the one in a replayed
 * journal.
 */
#include "app/GameApp.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/CrashReport.h"
#include "app/FlightRecorder.h"
#include "app/FrameBridges.h"
#include "app/FrameStats.h"
#include "app/HostConfig.h"
#include "app/JournalMarker.h"
#include "app/PlatformHooks.h"
#include "content/Content.h"
#include "platform/core/BuildInfo.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/StoreFingerprint.h"
#include "platform/core/Time.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/input/InputJournalWriter.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInputBackend.h"
#include "platform/input/StateHash.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

namespace app {

using platform::core::Log;

namespace {
constexpr const char* kStoreFile = "prefs.sqlite";
}  // namespace

// The replay is opened before the engine options are filled, because its header overrides the
// seed, the headless flag and perhaps the scene. A journal that does not open only sets
// replayFailed_; construction carries on and Run() returns the error code.
GameApp::GameApp(RunOptions options) : options_(std::move(options)) {
  ApplyPlatformDefaults(options_);
  if (!options_.replay.empty()) {
    replay_ = std::make_unique<platform::input::InputReplay>();
    if (replay_->Open(options_.replay)) {
      options_.seed = replay_->header().seed;
      options_.headless = true;
      // Headers before version 2 name no scene, so the run's own choice stands. A scene given on
      // the command line also wins, and CheckReplayHeader() then warns if it differs.
      if (replay_->version() >= 2 && !options_.sceneFromCommandLine) options_.startScene = replay_->header().startScene;
    } else {
      Log::Line(replay_->error());
      replayFailed_ = true;
    }
  }
  platform::core::EngineOptions engineOptions;
  engineOptions.seed = options_.seed;
  engineOptions.dataDir = options_.dataDir;
  engineOptions.headless = options_.headless;
  engine_ = std::make_unique<platform::core::Engine>(engineOptions);
  ConnectPlatform(*engine_);
  // Before anything reads or writes the store: what this run starts from.
  startFingerprint_ = platform::core::StoreFingerprint(engine_->dataDir() + "/" + kStoreFile);
  if (!replay_ && options_.flightRecorder)
    if (auto notice = CrashReport::TakeNotice(FlightRecorder::JournalsFolder(engine_->dataDir()))) Log::Line(*notice);
  HostConfig hostConfig;
  // The result can be ignored: a missing or faulty file leaves hostConfig at its defaults, and the
  // start goes on with those.
  LoadHostConfig((std::filesystem::path(engine_->dataDir()) / HostConfig::kFileName).string(), hostConfig);
  content::ContentSettings settings;
  settings.language = options_.language;
  settings.mailDomain = hostConfig.mailDomain;
  settings.microblogPage = hostConfig.microblogPage;
  settings.videoPage = hostConfig.videoPage;
  settings.photosPage = hostConfig.photosPage;
  content::RegisterContent(*engine_, settings);
  if (options_.stats) engine_->System<FrameStats>();

  platform::host::DesktopHostSettings hostSettings;
  // A word that ParseRewardMode() does not turn into a mode keeps the default already in
  // hostSettings.
  hostSettings.rewardMode = platform::host::ParseRewardMode(options_.adReward).value_or(hostSettings.rewardMode);
  ApplyHostConfig(hostConfig, ShowsPublisherEntries(options_.publisherEntries), hostSettings);
  platform::host::Host::Current().Install(std::make_unique<platform::host::DesktopHost>(*engine_, hostSettings));
}

GameApp::~GameApp() = default;

void GameApp::LoadStartScene() {
  // The boot scene places the language selector; a run that skips it gets one here.
  if (options_.startScene != 0) content::PlaceLanguageSelector();
  engine_->LoadScene(options_.startScene);
}

// Asked before each step, so a bound of 0 frames runs none. The bounds combine as "whichever comes
// first"; with neither set, only a quit request ends the run here.
bool GameApp::ShouldStop() const {
  if (platform::core::Application::quitRequested()) return true;
  const auto& t = engine_->time();
  if (options_.frames && t.frameCount >= *options_.frames) return true;
  // The small margin absorbs rounding in the accumulated time: 0.9999999995 already meets a bound
  // of 1 second, where a plain comparison would step one frame more.
  if (options_.seconds && t.unscaledTime + 1e-9 >= *options_.seconds) return true;
  return false;
}

// Returns 2 for an unknown start scene and 1 for a replay, window, recording or screenshot that
// failed. The scene is checked first, after the constructor has had its chance to take it from the
// journal.
int GameApp::Run() {
  if (!engine_->HasScene(options_.startScene)) {
    Log::Line("There is no scene with build index " + std::to_string(options_.startScene));
    return 2;
  }
  if (replayFailed_) return 1;
  if (replay_) return RunReplay();
  if (!options_.headless) {
    // Tells two early endings apart: a false result means no window opened, while a true result
    // with `early` set means the window opened but the run must end with that code.
    std::optional<int> early;
    if (!OpenWindowed(early)) return 1;
    if (early) return *early;
    // In the browser this call does not return, so work for the end of a run belongs in
    // CloseWindowed(), not after this line. Both lambdas hold `this`, so the GameApp must outlive
    // the loop.
    return RunFrameLoop([this] { return WindowedFrame(); }, [this] { return CloseWindowed(); });
  }
  return RunHeadless();
}

platform::input::ScriptedInput& GameApp::PrepareHeadless() {
  auto& input = engine_->System<platform::input::InputSystem>().UseScripted();
  engine_->System<platform::ui::UiSystem>();
  engine_->System<PointerFeed>();
  // Recording starts after the scripted input is chosen and before the scene loads. If it fails,
  // the scene is still loaded and the input returned; RunHeadless() tests recordFailed_
  // afterwards.
  StartRecording();
  LoadStartScene();
  return input;
}

int GameApp::RunHeadless() {
  // Independent of the wall clock: 600 steps are 10 seconds of game time, however long they take
  // to compute.
  constexpr float kStep = 1.0f / 60.0f;
  PrepareHeadless();
  if (recordFailed_) return 1;
  while (!ShouldStop()) {
    engine_->Step(kStep);
    AfterFrame();
  }
  return Finish();
}

void GameApp::AfterFrame() {
  // The test is "at or past" the chosen frame, so the default of 0 crashes after the first frame
  // stepped.
  if (options_.devCrash.empty() || engine_->time().frameCount < options_.devCrashFrame) return;
  const std::string kind = options_.devCrash;
  // Cleared before crashing so that it fires once, even if a caller catches the exception and goes
  // on stepping. The copy in `kind` is needed because of this.
  options_.devCrash.clear();
  Log::Line("Crashing on purpose (" + kind + ") after frame " + std::to_string(engine_->time().frameCount));
  if (kind == "segv") std::raise(SIGSEGV);
  if (kind == "abort") std::abort();
  throw std::runtime_error("a crash asked for with --dev-crash");
}

int GameApp::RunReplay() {
  engine_->System<platform::ui::UiSystem>();
  engine_->System<PointerFeed>();
  replay_->Prepare(*engine_);
  CheckReplayHeader();
  LoadStartScene();
  // ShouldStop() comes first, so a frame or time bound can cut a replay short without consuming
  // another journal frame. A false StepFrame() may mean the end or a fault; failed() below tells
  // which.
  while (!ShouldStop() && replay_->StepFrame(*engine_)) {
    if (replay_->lastFrameMarked())
      Log::Line("Journal mark at frame " + std::to_string(engine_->time().frameCount) +
                ": something odd happened here");
  }
  if (replay_->failed()) {
    Log::Line(replay_->error());
    // A broken replay still logs its state hash and flushes the prefs, but Finish() returns 0, so
    // the failure code is given separately.
    Finish();
    return 1;
  }
  return Finish();
}

void GameApp::CheckReplayHeader() {
  const auto& h = replay_->header();
  // Without this return, the comparisons below would warn about fields an older header never
  // carried.
  if (replay_->version() < 2) {
    Log::Line(
        "This journal is of an older kind that does not name its build, scene or store; "
        "the replay cannot check that it starts where the recording did");
    return;
  }
  if (h.build != platform::core::BuildInfo::id())
    Log::Line("Warning: this journal was recorded by citygame " + h.build + " and this is citygame " +
              platform::core::BuildInfo::id() + "; the replay may not follow the recording");
  // Differs only when --scene was given; otherwise the constructor has already adopted the
  // journal's scene.
  if (h.startScene != options_.startScene)
    Log::Line("Warning: this journal starts in scene " + std::to_string(h.startScene) + " but --scene starts scene " +
              std::to_string(options_.startScene) + "; the replay will not follow the recording");
  if (h.storeFingerprint != startFingerprint_)
    Log::Line("Warning: this journal started from other saved progress (store " +
              platform::input::StateHash::Hex(h.storeFingerprint) + ") than this data folder holds (store " +
              platform::input::StateHash::Hex(startFingerprint_) +
              "); replay it with a fresh --data-dir, or the one it was recorded in, to follow the recording");
}

void GameApp::StartRecording() {
  std::string path = options_.record;
  // An explicit --record path wins over the flight recorder and works with it switched off. The
  // flag also decides how much a failure matters: a flight journal that cannot be made is logged
  // and the run goes on, while a failed --record sets recordFailed_ and ends the run with 1.
  const bool flight = path.empty();
  if (flight) {
    if (!options_.flightRecorder) return;
    path = FlightRecorder::NewRunJournal(FlightRecorder::JournalsFolder(engine_->dataDir()));
    if (path.empty()) {
      Log::Line("This run keeps no journal: the journals folder cannot be made in " + engine_->dataDir());
      return;
    }
  }
  auto writer = std::make_shared<platform::input::InputJournalWriter>();
  const auto& device = engine_->device();
  platform::input::InputJournalHeader header;
  header.seed = options_.seed;
  // Read from the device now, so a windowed run must have called SyncWindowSize() before it gets
  // here.
  header.screenWidth = device.screenWidth;
  header.screenHeight = device.screenHeight;
  header.startScene = options_.startScene;
  header.storeFingerprint = startFingerprint_;
  header.build = platform::core::BuildInfo::id();
  if (!writer->Open(path, header)) {
    if (flight) {
      Log::Line("This run keeps no journal: " + writer->error());
      return;
    }
    Log::Line("citygame: " + writer->error());
    recordFailed_ = true;
    return;
  }
  // Reached only once the journal is open. The folder passed on is the journal's own:
  // "out/a.journal" gives "out".
  CrashReport::Arm(path, flight ? FlightRecorder::JournalsFolder(engine_->dataDir())
                                : std::filesystem::path(path).parent_path().string());
  journal_ = writer;
  if (flight) Log::Line("This run's input is kept in " + path + " (F12 marks a moment in it)");
  engine_->System<platform::input::InputSystem>().StartRecording(writer);
  // JournalMarker is created only here, so F12 does nothing in a run that keeps no journal.
  engine_->System<JournalMarker>().Attach(writer);
}

// What a windowed run keeps between its frames.
struct GameApp::WindowedRun {
  std::unique_ptr<platform::render::Window> window;
  // Not owned: it points at the backend that UseSdl() returned by reference.
  platform::input::SdlInputBackend* sdlInput = nullptr;
  // Performance counter ticks at the previous frame; a difference divided by `frequency` (ticks
  // per second) is in seconds.
  uint64_t last = 0;
  double frequency = 1;
  bool running = true;
};

bool GameApp::OpenWindowed(std::optional<int>& exitCode) {
  using namespace platform;
  constexpr const char* kHowHeadless = "; run citygame --headless to play without a window";
  if (!render::Window::DisplayAvailable()) {
    Log::Line(std::string("citygame: no display found (DISPLAY and WAYLAND_DISPLAY lead to none)") + kHowHeadless);
    return false;
  }
  auto window = render::Window::Create("City", options_.width, options_.height);
  if (!window) {
    Log::Line(std::string("citygame: no window could be opened on this display (") + SDL_GetError() + ")" +
              kHowHeadless);
    return false;
  }
  SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_SENSOR | SDL_INIT_GAMECONTROLLER);
  windowed_ = std::make_unique<WindowedRun>();
  // Moved in only after every window check has passed, so a failed opening leaves windowed_ null.
  windowed_->window = std::move(window);

  auto& device = engine_->device();
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) device.nativeResolution = {mode.w, mode.h, mode.refresh_rate};
  device.systemMemoryMB = SDL_GetSystemRAM();
  if (options_.sizeFromCommandLine)
    KeepWindowSize(device, *windowed_->window, options_.width, options_.height);
  else
    RouteResolution(device, *windowed_->window);
  device.onOpenUrl = [](const std::string& url) { SDL_OpenURL(url.c_str()); };

  auto& input = engine_->System<input::InputSystem>();
  windowed_->sdlInput = &input.UseSdl();
  windowed_->sdlInput->OpenSensors();
  // Needs sdlInput set, since it passes on the pixel scale, and must precede StartRecording(),
  // which copies the screen size into the journal header.
  SyncWindowSize();
  StartRecording();
  if (recordFailed_) {
    exitCode = 1;
    return true;
  }
  engine_->System<ui::UiSystem>();
  engine_->System<PointerFeed>();
  engine_->System<OverlayFeed>();
  engine_->System<render::RenderSystem>().AttachWindow(windowed_->window.get());
  LoadStartScene();
  // Taken after the scene has loaded, so the loading time does not count towards the first frame's
  // step.
  windowed_->last = SDL_GetPerformanceCounter();
  windowed_->frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return true;
}

// The device works in drawable pixels while the window is measured in its own units. A window 1280
// units wide with a 2560 pixel drawable gives a scale of 2. At zero width the last scale stays,
// which avoids a division by zero.
void GameApp::SyncWindowSize() {
  auto& device = engine_->device();
  auto& window = *windowed_->window;
  auto drawable = window.drawableSize();
  auto units = window.size();
  device.screenWidth = drawable.width;
  device.screenHeight = drawable.height;
  if (units.width > 0)
    windowed_->sdlInput->SetPixelScale(static_cast<float>(drawable.width) / static_cast<float>(units.width));
}

bool GameApp::WindowedFrame() {
  auto& run = *windowed_;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) run.running = false;
    // Handled before the event goes to the input backend, so input that follows a resize is
    // already scaled for the new size.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncWindowSize();
    run.sdlInput->HandleEvent(&event);
  }
  if (!run.running || ShouldStop()) return false;
  uint64_t now = SDL_GetPerformanceCounter();
  float dt = static_cast<float>(static_cast<double>(now - run.last) / run.frequency);
  run.last = now;
  // After a 2 second stall the game advances 0.25 seconds. The rest is dropped, not caught up
  // later, because `last` has already moved to the real time.
  engine_->Step(std::clamp(dt, 0.0f, 0.25f));  // the renderer presents the frame
  AfterFrame();
  return true;
}

int GameApp::CloseWindowed() {
  using namespace platform;
  int exitCode = 0;
  // The screenshot comes first, while the renderer still has its window.
  if (!options_.screenshot.empty()) {
    if (engine_->System<render::RenderSystem>().SaveScreenshot(options_.screenshot))
      Log::Line("Screenshot written to " + options_.screenshot);
    else
      exitCode = 1;
  }
  // The handler may refer to the window, so it is dropped before the window is destroyed.
  engine_->device().onResolutionRequest = nullptr;
  // Finish() returns 0, so the maximum keeps a 1 from a failed screenshot.
  exitCode = std::max(exitCode, Finish());
  // The renderer holds a plain pointer to the window and must let go of it before the reset below
  // destroys it.
  engine_->System<render::RenderSystem>().AttachWindow(nullptr);
  windowed_.reset();
  return exitCode;
}

int GameApp::Finish() {
  Log::Line("Run ended in scene " + std::to_string(engine_->activeSceneIndex()) + " (" + engine_->activeSceneName() +
            ") after " + std::to_string(engine_->time().frameCount) + " frames");
  Log::Line("State hash " + platform::input::StateHash::Hex(platform::input::StateHash::Compute(*engine_)));
  // FindSystem() is used so that a run without --stats does not gain the system here; it gives
  // null and no report is printed.
  if (const auto* stats = engine_->FindSystem<FrameStats>())
    for (const std::string& line : stats->Report()) Log::Line(line);
  engine_->FlushPrefs();
  return 0;
}

}  // namespace app
