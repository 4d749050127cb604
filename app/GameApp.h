#pragma once
// The game's shell: makes the engine, registers the content, opens the boot
// scene and runs frames until the run's bound, a quit request or the window
// closes. Headless runs step a fixed 1/60 s so they are reproducible; a
// windowed run hands its frames to the platform's loop (PlatformHooks.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/InputJournalWriter.h"
#include "platform/input/InputReplay.h"
#include "platform/input/ScriptedInput.h"

namespace app {

struct RunOptions {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  uint64_t seed = 1;
  std::string dataDir;
  int startScene = 0;
  std::string language = "en";
  int width = 1280;
  int height = 720;
  // --width or --height was given: the window keeps that size for the run
  // and the stored resolution is not applied.
  bool sizeFromCommandLine = false;
  // How the desktop host answers rewarded adverts: "now", "countdown", "never".
  std::string adReward = "now";
  // Whether the desktop host shows the publisher entries: "hide" or "show".
  std::string publisherEntries = "hide";
  // Input journal to write (every frame's time step and input) or to play back.
  std::string record;
  std::string replay;
  // Without --record, a live run keeps its journal in <data folder>/journals
  // (the flight recorder); off for runs that must leave no file behind.
  bool flightRecorder = true;
  bool sceneFromCommandLine = false;
  // Development only (--dev-crash KIND:FRAME): after that frame the run
  // crashes the chosen way ("segv", "abort" or "exception").
  std::string devCrash;
  int64_t devCrashFrame = 0;
  // Written from the last frame of a windowed run.
  std::string screenshot;
  // Print frame statistics (frame time percentiles, counts, peak memory) at the end.
  bool stats = false;
};

class GameApp {
 public:
  explicit GameApp(RunOptions options);
  ~GameApp();
  // Returns the process exit code.
  int Run();
  // For bots and end-to-end tests: sets a headless run up (scripted input,
  // the boot scene loaded) and leaves the stepping to the caller.
  platform::input::ScriptedInput& PrepareHeadless();
  platform::core::Engine& engine() { return *engine_; }

 private:
  bool ShouldStop() const;
  void LoadStartScene();
  int RunHeadless();
  // A windowed run in three parts, so the platform owns the frame loop.
  // OpenWindowed: false when no window could be opened (with the reason
  // logged); `exitCode` is set when the run must end before its first frame.
  struct WindowedRun;
  bool OpenWindowed(std::optional<int>& exitCode);
  // One frame: the window's events, then the engine's step; false when the
  // run ends (the window closed, a quit request, the run's bound).
  bool WindowedFrame();
  int CloseWindowed();
  void SyncWindowSize();
  int Finish();
  int RunReplay();
  void StartRecording();
  // Plain warnings when the replayed journal comes from another build, scene
  // or store than this run.
  void CheckReplayHeader();
  // After each frame: the development crash, once its frame is reached.
  void AfterFrame();

  RunOptions options_;
  std::unique_ptr<platform::core::Engine> engine_;
  std::unique_ptr<platform::input::InputReplay> replay_;
  bool replayFailed_ = false;
  bool recordFailed_ = false;
  uint64_t startFingerprint_ = 0;
  std::shared_ptr<platform::input::InputJournalWriter> journal_;
  std::unique_ptr<WindowedRun> windowed_;
};

}  // namespace app
