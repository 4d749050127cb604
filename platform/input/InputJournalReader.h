#pragma once
// Reads an input journal written by InputJournalWriter as a stream: Open
// reads and checks the header only, Next reads one frame at a time, so a
// journal of any length costs the memory of one frame. A damaged journal
// (wrong magic, unknown version, a cut-off frame, a checksum mismatch, a
// value no device produces) makes Open or Next return false with a clear
// error() naming the file and the frame; it never crashes and never yields
// a half-read frame. Journals of version 1 (no build, scene, store or marks
// in them) still read.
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

#include <istream>
#include <memory>
#include <string>

namespace platform::input {

struct InputJournalFrame {
  float unscaledDeltaTime = 0.0f;
  InputState state;
  // Marked while recording as "something odd happened here" (F12).
  bool marked = false;
};

class InputJournalReader {
 public:
  bool Open(const std::string& path);
  // Reads a journal held in memory (`name` is used in error lines).
  bool OpenBytes(std::string bytes, std::string name = "journal");
  // Reads from any stream (a file, a pipe), which the reader then owns.
  bool OpenStream(std::unique_ptr<std::istream> in, std::string name);
  const InputJournalHeader& header() const { return header_; }
  int version() const { return version_; }
  // False at the end or on damage (then failed() is true).
  bool Next(InputJournalFrame& frame);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  int64_t framesRead() const { return frames_; }

 private:
  bool Fail(const std::string& what);
  // Reads exactly n bytes into buffer_; false when the stream ends first.
  bool ReadExactly(size_t n);
  std::string name_;
  std::unique_ptr<std::istream> in_;
  std::string buffer_;
  InputJournalHeader header_;
  int version_ = 0;
  std::string error_;
  int64_t frames_ = 0;
  bool open_ = false;
};

}  // namespace platform::input
