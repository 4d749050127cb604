#pragma once
// Reads an input journal written by InputJournalWriter. Open checks the
// header; Next returns the frames in order. A damaged journal (wrong magic,
// unknown version, a cut-off frame, a checksum mismatch, an impossible
// value) makes Open or Next return false with a clear error() naming the
// file and the frame; it never crashes and never yields a half-read frame.
//
//   InputJournalReader reader;
//   if (!reader.Open(path)) { Log::Line(reader.error()); return; }
//   InputJournalFrame frame;
//   while (reader.Next(frame)) {
//     input.InjectNextFrame(std::move(frame.state));
//     engine.Step(frame.unscaledDeltaTime);
//   }
//   if (reader.failed()) Log::Line(reader.error());
#include "platform/input/InputJournalWriter.h"
#include "platform/input/InputState.h"

#include <string>

namespace platform::input {

struct InputJournalFrame {
  float unscaledDeltaTime = 0.0f;
  InputState state;
};

class InputJournalReader {
 public:
  bool Open(const std::string& path);
  // Reads a journal held in memory (`name` is used in error lines).
  bool OpenBytes(std::string bytes, std::string name = "journal");
  const InputJournalHeader& header() const { return header_; }
  // False at the end or on damage (then failed() is true).
  bool Next(InputJournalFrame& frame);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  int64_t framesRead() const { return frames_; }

 private:
  bool Fail(const std::string& what);
  std::string name_;
  std::string data_;
  size_t pos_ = 0;
  InputJournalHeader header_;
  std::string error_;
  int64_t frames_ = 0;
  bool open_ = false;
};

}  // namespace platform::input
