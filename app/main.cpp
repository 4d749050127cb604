// citygame: the desktop and headless entry point. Parses the command line and
// hands over to GameApp.
#include <CLI/CLI.hpp>

#include "app/GameApp.h"

int main(int argc, char** argv) {
  CLI::App cli{"citygame - a first-person open-world city action game"};
  app::RunOptions options;
  int64_t frames = 0;
  double seconds = 0;
  cli.add_flag("--headless", options.headless, "Run without window, GL or audio device");
  auto* framesOpt = cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::PositiveNumber);
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after this many seconds")->check(CLI::PositiveNumber);
  cli.add_option("--seed", options.seed, "Seed of the game's random generator");
  cli.add_option("--data-dir", options.dataDir, "Folder for saved progress and caches (or set CITYGAME_DATA_DIR)");
  cli.add_option("--scene", options.startScene, "Start at this build index (development)");
  cli.add_option("--width", options.width, "Window width")->check(CLI::Range(320, 7680));
  cli.add_option("--height", options.height, "Window height")->check(CLI::Range(240, 4320));
  auto* recordOpt = cli.add_option("--record", options.record, "Write every frame's input to this journal file");
  cli.add_option("--replay", options.replay, "Play a recorded input journal back (headless)")->excludes(recordOpt);
  cli.add_option("--screenshot", options.screenshot, "Write the last frame to this PNG file (needs a window)");
  cli.add_option("--ad-reward", options.adReward, "How adverts reward on the desktop: now, countdown or never")
      ->check(CLI::IsMember({"now", "countdown", "never"}));
  cli.add_option("--publisher-entries", options.publisherEntries,
                 "Whether the desktop host shows the e-mail, more-games and policy entries: hide or show")
      ->check(CLI::IsMember({"hide", "show"}));
  cli.add_option("--language", options.language, "Language of the game's texts: en or zh")
      ->check(CLI::IsMember({"en", "zh", "English", "Chinese"}));
  CLI11_PARSE(cli, argc, argv);
  if (framesOpt->count()) options.frames = frames;
  if (secondsOpt->count()) options.seconds = seconds;
  app::GameApp game(options);
  return game.Run();
}
