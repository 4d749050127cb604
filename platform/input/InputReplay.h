#pragma once
// Plays an input journal back into an engine, one recorded frame per call:
// the recorded state goes in through InputSystem::InjectNextFrame and the
// engine steps by the recorded unscaled time. Make the engine with
// header().seed and call Prepare once (it applies the recorded screen size)
// before the scenes are built.
//
//   InputReplay replay;
//   if (!replay.Open(path)) { Log::Line(replay.error()); return 1; }
//   Engine engine(EngineOptions{replay.header().seed, dataDir, headless});
//   replay.Prepare(engine);
//   ... register and load scenes ...
//   while (replay.StepFrame(engine)) {}
//   if (replay.failed()) Log::Line(replay.error());
//   Log::Line("State hash " + StateHash::Hex(StateHash::Compute(engine)));
#include "platform/input/InputJournalReader.h"

#include <string>

namespace platform::core {
class Engine;
}

namespace platform::input {

class InputReplay {
 public:
  bool Open(const std::string& path) { return reader_.Open(path); }
  const InputJournalHeader& header() const { return reader_.header(); }
  // The journal format's version (1: no build, scene, store or marks).
  int version() const { return reader_.version(); }
  void Prepare(core::Engine& engine) const;
  // False at the end of the journal or at damage (then failed()).
  bool StepFrame(core::Engine& engine);
  bool failed() const { return reader_.failed(); }
  const std::string& error() const { return reader_.error(); }
  int64_t framesPlayed() const { return reader_.framesRead(); }
  // Whether the frame played last was marked while recording (F12).
  bool lastFrameMarked() const { return lastMarked_; }

 private:
  InputJournalReader reader_;
  bool lastMarked_ = false;
};

}  // namespace platform::input
