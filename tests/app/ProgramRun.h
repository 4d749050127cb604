#pragma once
// Runs the real citygame executable as a player would and collects what it
// did: the exit status (or the signal that ended it) and everything it wrote
// to stdout and stderr, in order.
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProgramResult {
  int exitStatus = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string output;  // stdout and stderr together
  bool Says(const std::string& text) const { return output.find(text) != std::string::npos; }
  // The lines of the output that hold `text`.
  int LinesWith(const std::string& text) const;
};

struct ProgramEnvironment {
  std::vector<std::string> unset;                        // names removed
  std::vector<std::pair<std::string, std::string>> set;  // names given a value
};

// Runs the built citygame with `args` (without the program name).
ProgramResult RunCitygame(const std::vector<std::string>& args, const ProgramEnvironment& env = {});

}  // namespace testing_support
