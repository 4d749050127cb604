/*
 * Writes a line to stderr, if enabled, then to the sinks in the order they were added, since the
 * map is keyed by rising tokens. One mutex guards the sinks, the token counter and the stderr
 * switch. LogCapture is a sink tied to its own lifetime: the constructor registers it and the
 * destructor removes it.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace platform::core {
namespace {
struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextToken = 1;
  bool toStderr = true;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Log::Line(std::string_view line) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  // Sinks run with the mutex held, so a sink must not call Log itself: std::mutex is not
  // recursive.
  for (auto& [token, sink] : s.sinks) sink(line);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int token = s.nextToken++;
  s.sinks.emplace(token, std::move(sink));
  return token;
}

void Log::RemoveSink(int token) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(token);
}

void Log::SetStderr(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

LogCapture::LogCapture() {
  token_ = Log::AddSink([this](std::string_view line) { lines_.emplace_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveSink(token_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace platform::core
