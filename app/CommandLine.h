#pragma once
// citygame's command line: turns argv into RunOptions. Every mistake (an
// unknown flag, a missing or bad value, flags that cannot work together, a
// journal that cannot be written or read) is answered with one plain
// sentence and exit status 2; --help and --version print and exit with 0.
//
// To add a flag: one line in DeclareOptions (a bool flag, or a text option
// with its check in Convert), and the field in RunOptions.
#include <string>

#include "app/GameApp.h"

namespace app {

struct CommandLineOutcome {
  bool run = true;  // false: print `message` and exit with `exitCode`
  int exitCode = 0;
  std::string message;  // help or version text (stdout), or the error (stderr)
  bool isError() const { return !run && exitCode != 0; }
};

CommandLineOutcome ParseCommandLine(int argc, const char* const* argv, RunOptions& options);

// "citygame <version> (built from <commit>)".
std::string VersionLine();

}  // namespace app
