// citygame: the desktop and headless entry point. Reads the command line and
// hands over to GameApp.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/CrashReport.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
  app::RunOptions options;
  app::CommandLineOutcome outcome = app::ParseCommandLine(argc, argv, options);
  if (!outcome.run) {
    std::fprintf(outcome.isError() ? stderr : stdout, "%s\n", outcome.message.c_str());
    return outcome.exitCode;
  }
  app::CrashReport::Install();
  app::GameApp game(options);
  return game.Run();
}
