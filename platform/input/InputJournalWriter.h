#pragma once
// Writes an input journal: a header (format version, the run's seed, the
// screen size, the start scene, a fingerprint of the store the run started
// from, the build) and then, per frame, the unscaled time step and the full
// InputState, each frame framed by its size and a checksum. Whole frames are
// gathered in memory and go to the file every kFramesPerWrite frames (and on
// Close), so a frame costs no system call; CloseAfterCrash() lets a crash
// handler write what is gathered, sync and close the journal with
// async-signal-safe calls only, so a crash still leaves a whole journal up to
// its last frame. Only a process killed outright loses the gathered frames.
// The format is described in platform/input/internal/JournalCodec.h.
#include "platform/input/InputState.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::input {

struct InputJournalHeader {
  uint64_t seed = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  int startScene = 0;
  // StoreFingerprint of the store at the start (0: empty or none).
  uint64_t storeFingerprint = 0;
  // BuildInfo::id() of the recording build (at most 255 bytes kept).
  std::string build;
};

class InputJournalWriter {
 public:
  static constexpr int kFramesPerWrite = 30;
  static constexpr size_t kGatherBytes = 256 * 1024;

  InputJournalWriter() = default;
  ~InputJournalWriter();
  InputJournalWriter(const InputJournalWriter&) = delete;
  InputJournalWriter& operator=(const InputJournalWriter&) = delete;

  // Creates or replaces `path`; false (and error()) when it cannot be written.
  bool Open(const std::string& path, const InputJournalHeader& header);
  bool WriteFrame(float unscaledDeltaTime, const InputState& state);
  // Marks the next frame written as "something odd happened here".
  void Mark() { markNext_ = true; }
  void Close();
  bool isOpen() const { return fd_ >= 0; }
  int64_t framesWritten() const { return frames_; }
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

  // From a signal handler: syncs and closes the journal opened last, if it
  // is still open. Async-signal-safe.
  static void CloseAfterCrash();

 private:
  bool WriteAll(const char* bytes, size_t size);
  // Writes the gathered frames; false when the file refuses them.
  bool WriteGathered();
  int fd_ = -1;
  std::unique_ptr<char[]> gathered_;
  size_t gatheredBytes_ = 0;
  int gatheredFrames_ = 0;
  std::string path_;
  std::string error_;
  std::string record_;
  int64_t frames_ = 0;
  bool markNext_ = false;
};

}  // namespace platform::input
