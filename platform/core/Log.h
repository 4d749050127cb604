#pragma once
// Plain diagnostic lines, without a level: to stderr and to every sink a
// test or tool installs.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;
  static void Line(std::string_view line);
  // Returns a token for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);
  static void SetStderr(bool enabled);
};

// Collects log lines while it lives (tests use it to assert what was logged).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  int token_;
  std::vector<std::string> lines_;
};

}  // namespace platform::core
