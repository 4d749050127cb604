#pragma once
// Writes an input journal: a header (format version, the run's seed, the
// screen size) and then, per frame, the unscaled time step and the full
// InputState, each frame framed by its size and a checksum. Every frame is
// flushed, so a run that crashes still leaves a journal up to its last frame.
// The format is described in platform/input/internal/JournalCodec.h.
#include "platform/input/InputState.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace platform::input {

struct InputJournalHeader {
  uint64_t seed = 0;
  int screenWidth = 0;
  int screenHeight = 0;
};

class InputJournalWriter {
 public:
  InputJournalWriter() = default;
  ~InputJournalWriter();
  InputJournalWriter(const InputJournalWriter&) = delete;
  InputJournalWriter& operator=(const InputJournalWriter&) = delete;

  // Creates or replaces `path`; false (and error()) when it cannot be written.
  bool Open(const std::string& path, const InputJournalHeader& header);
  bool WriteFrame(float unscaledDeltaTime, const InputState& state);
  void Close();
  bool isOpen() const { return file_.is_open(); }
  int64_t framesWritten() const { return frames_; }
  const std::string& error() const { return error_; }

 private:
  std::ofstream file_;
  std::string path_;
  std::string error_;
  int64_t frames_ = 0;
};

}  // namespace platform::input
