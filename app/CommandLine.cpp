/*
 * Reads the command line in two stages. CLI11 first splits it into flags and raw texts held in
 * Declared; Convert then turns the given texts into RunOptions fields, checking them one by one,
 * then for flags that clash, and last against the file system. The checks return false with a
 * sentence in `error`, which ParseCommandLine wraps through Refuse into an outcome with exit code
 * 2. The map of texts is shared by these steps: DeclareOptions must create its keys before a flag
 * is looked up.
 */
#include "app/CommandLine.h"
#include "app/DecimalText.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/core/BuildInfo.h"

namespace app {

namespace {

// Begins with a space and ends the sentence, so the sentences written here for Refuse carry no
// full stop.
constexpr const char* kSeeHelp = " (citygame --help lists the options).";

// The text of every option that takes a value, by flag; converted and
// checked after CLI11 has split the line.
using Texts = std::map<std::string, std::string>;

// CLI11 writes into these members through references, so the object must stay in place until
// parse() has returned.
struct Declared {
  bool headless = false;
  bool version = false;
  bool stats = false;
  Texts texts;
};

void DeclareOptions(CLI::App& cli, Declared& d) {
  cli.add_flag("--version", d.version, "Print the version and the commit it was built from");
  cli.add_flag("--headless", d.headless, "Run without window, GL or audio device");
  cli.add_flag("--stats", d.stats, "Print frame time percentiles, counts and peak memory at the end");
  struct Text {
    const char* flag;
    const char* help;
  };
  static const Text kTexts[] = {
      {"--frames", "Stop after this many frames"},
      {"--seconds", "Stop after this many seconds"},
      {"--seed", "Seed of the game's random generator (a whole number, 0 or more)"},
      {"--data-dir", "Folder for saved progress (or set CITYGAME_DATA_DIR)"},
      {"--scene", "Start at this build index (development)"},
      {"--width", "Window width for this run (320 to 7680), instead of the stored resolution"},
      {"--height", "Window height for this run (240 to 4320), instead of the stored resolution"},
      {"--record", "Write every frame's input to this journal file"},
      {"--replay", "Play a recorded input journal back (headless)"},
      {"--screenshot", "Write the last frame to this PNG file (needs a window)"},
      {"--ad-reward", "How adverts reward on the desktop: now, countdown or never"},
      {"--publisher-entries", "Whether the desktop host shows the e-mail, more-games and policy entries: hide or show"},
      {"--language", "Language of the game's texts: en or zh"},
  };
  // operator[] creates the entry while binding it, so a flag in the table has a key even when it
  // is not on the line, and at() cannot throw for it. The references stay valid because a std::map
  // does not move its elements when others are added.
  for (const Text& t : kTexts) cli.add_option(t.flag, d.texts[t.flag], t.help);
  // Development only, not listed: crash on purpose to try the crash report.
  cli.add_option("--dev-crash", d.texts["--dev-crash"], "KIND:FRAME, KIND segv, abort or exception")->group("");
}

// An empty text counts as not given. Asking for a flag that was not declared makes at() throw.
bool Given(const Texts& texts, const std::string& flag) {
  return !texts.at(flag).empty();
}

// Whole numbers in [min, max]; the error names the flag and the range.
bool WholeNumber(const std::string& flag, const std::string& text, int64_t min, int64_t max, int64_t& out,
                 std::string& error) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars reports overflow in ec and stops at the first foreign character, so "12x" leaves
  // `end` short and is refused, as are "" and "+5". For --width, 7681 converts but fails v > max.
  // `out` is untouched on failure.
  if (ec != std::errc{} || end != text.data() + text.size() || v < min || v > max) {
    error = flag + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not \"" +
            text + "\"";
    return false;
  }
  out = v;
  return true;
}

// The keys of `allowed` are the accepted spellings and the values what gets stored: for
// --language, "English" becomes "en". The match is exact, case included; `listed` is only wording
// for the error.
bool Choice(const std::string& flag, const std::string& text, const std::map<std::string, std::string>& allowed,
            const std::string& listed, std::string& out, std::string& error) {
  auto it = allowed.find(text);
  if (it == allowed.end()) {
    error = flag + " takes " + listed + ", not \"" + text + "\"";
    return false;
  }
  out = it->second;
  return true;
}

// Reads errno, so it must follow the failed access() before another call can overwrite the value.
std::string Reason() {
  return std::strerror(errno);
}

// A journal to write: an existing file must be writable, a new one needs a
// writable folder. Nothing is created here.
bool WritablePath(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p(path);
  // Asked first, because access() with W_OK can succeed on a folder as well.
  if (fs::is_directory(p, ec)) {
    error = "cannot write the journal " + path + ": it is a folder";
    return false;
  }
  if (fs::exists(p, ec)) {
    if (access(path.c_str(), W_OK) != 0) {
      error = "cannot write the journal " + path + ": " + Reason();
      return false;
    }
    return true;
  }
  // A bare name such as "run.cgij" has an empty parent path and means the current folder.
  fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  if (!fs::is_directory(folder, ec)) {
    error = "cannot write the journal " + path + ": the folder " + folder.string() + " does not exist";
    return false;
  }
  // Creating a file in a folder takes both write and search permission on it.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write the journal " + path + ": " + Reason();
    return false;
  }
  return true;
}

bool ReadablePath(const std::string& path, std::string& error) {
  std::error_code ec;
  // A readable folder passes access() with R_OK, so folders are ruled out by a test of their own.
  if (std::filesystem::is_directory(path, ec) || access(path.c_str(), R_OK) != 0) {
    error = "cannot read the journal " + path + ": " +
            (std::filesystem::is_directory(path, ec) ? std::string("it is a folder") : Reason());
    return false;
  }
  return true;
}

// Converts and checks every given text into `o`; false with `error` set.
bool Convert(const Declared& d, RunOptions& o, std::string& error) {
  // Fields of `o` are written as their texts pass, so after a false return it can hold part of the
  // line and must not be used for a run.
  const Texts& t = d.texts;
  o.headless = d.headless;
  o.stats = d.stats;
  int64_t v = 0;
  if (Given(t, "--frames")) {
    if (!WholeNumber("--frames", t.at("--frames"), 1, INT64_MAX, v, error)) return false;
    o.frames = v;
  }
  if (Given(t, "--seconds")) {
    const std::string& s = t.at("--seconds");
    double seconds = 0;
    // ReadDecimal lets "1e400" through as infinity; isfinite turns it away here.
    if (!ReadDecimal(s, seconds) || !std::isfinite(seconds) || seconds <= 0) {
      error = "--seconds takes a number of seconds above 0, not \"" + s + "\"";
      return false;
    }
    o.seconds = seconds;
  }
  if (Given(t, "--seed")) {
    const std::string& s = t.at("--seed");
    uint64_t seed = 0;
    // Not done by WholeNumber, because a seed may use all 64 unsigned bits, beyond int64_t. For an
    // unsigned type from_chars takes no minus sign, so "-1" is refused.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
    if (ec != std::errc{} || end != s.data() + s.size()) {
      error = "--seed takes a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not \"" + s + "\"";
      return false;
    }
    o.seed = seed;
  }
  if (Given(t, "--data-dir")) o.dataDir = t.at("--data-dir");
  if (Given(t, "--scene")) {
    if (!WholeNumber("--scene", t.at("--scene"), 0, 1000, v, error)) return false;
    o.startScene = static_cast<int>(v);
    o.sceneFromCommandLine = true;
  }
  if (Given(t, "--dev-crash")) {
    const std::string& text = t.at("--dev-crash");
    size_t colon = text.find(':');
    std::string kind = text.substr(0, colon);
    // "segv:120" splits into the kind "segv" and the frame text "120". Without a colon, substr(0,
    // npos) is the whole text, so a plain "segv" has to be caught by the npos test, before colon +
    // 1 below could wrap to 0.
    if (colon == std::string::npos || (kind != "segv" && kind != "abort" && kind != "exception")) {
      error = "--dev-crash takes segv, abort or exception, a colon and a frame number, not \"" + text + "\"";
      return false;
    }
    if (!WholeNumber("--dev-crash", text.substr(colon + 1), 1, INT64_MAX, v, error)) return false;
    o.devCrash = kind;
    o.devCrashFrame = v;
  }
  if (Given(t, "--width")) {
    if (!WholeNumber("--width", t.at("--width"), 320, 7680, v, error)) return false;
    o.width = static_cast<int>(v);
    // Either size flag alone sets this, so the other dimension may still hold what the caller put
    // there.
    o.sizeFromCommandLine = true;
  }
  if (Given(t, "--height")) {
    if (!WholeNumber("--height", t.at("--height"), 240, 4320, v, error)) return false;
    o.height = static_cast<int>(v);
    o.sizeFromCommandLine = true;
  }
  if (Given(t, "--ad-reward") &&
      !Choice("--ad-reward", t.at("--ad-reward"), {{"now", "now"}, {"countdown", "countdown"}, {"never", "never"}},
              "now, countdown or never", o.adReward, error))
    return false;
  if (Given(t, "--publisher-entries") &&
      !Choice("--publisher-entries", t.at("--publisher-entries"), {{"hide", "hide"}, {"show", "show"}}, "hide or show",
              o.publisherEntries, error))
    return false;
  if (Given(t, "--language") &&
      !Choice("--language", t.at("--language"), {{"en", "en"}, {"zh", "zh"}, {"English", "en"}, {"Chinese", "zh"}},
              "en or zh", o.language, error))
    return false;
  // Copied without asking Given: an absent flag yields an empty path, which the checks below read
  // as not requested. Whatever the caller had in these three fields is overwritten.
  o.record = t.at("--record");
  o.replay = t.at("--replay");
  o.screenshot = t.at("--screenshot");

  if (!o.record.empty() && !o.replay.empty()) {
    error = "--record and --replay cannot be used together: a replay plays a journal, it does not write one";
    return false;
  }
  if (!o.screenshot.empty() && o.headless) {
    error = "--screenshot needs a window, so it cannot be used with --headless";
    return false;
  }
  if (!o.screenshot.empty() && !o.replay.empty()) {
    error = "--screenshot needs a window, and --replay runs without one";
    return false;
  }
  // The disk is consulted only once the flags are known to fit together.
  if (!o.record.empty() && !WritablePath(o.record, error)) return false;
  if (!o.replay.empty() && !ReadablePath(o.replay, error)) return false;
  return true;
}

// The value option at the end of the line or followed by another flag.
std::string MissingValue(int argc, const char* const* argv, const Texts& texts) {
  // Matches only a flag that stands alone; "--frames=10" is a single argument and is skipped. The
  // next argument counts as a flag only with two dashes, so "--seconds -1" passes here and is
  // refused by Convert for its range.
  for (int i = 1; i < argc; ++i) {
    if (!texts.count(argv[i])) continue;
    if (i + 1 == argc || std::strncmp(argv[i + 1], "--", 2) == 0) return argv[i];
  }
  return {};
}

CommandLineOutcome Refuse(const std::string& sentence) {
  return {false, 2, "citygame: " + sentence + kSeeHelp};
}

}  // namespace

std::string VersionLine() {
  return std::string("citygame ") + platform::core::BuildInfo::version() + " (built from " +
         platform::core::BuildInfo::commit() + ")";
}

CommandLineOutcome ParseCommandLine(int argc, const char* const* argv, RunOptions& options) {
  CLI::App cli{"citygame - a first-person open-world city action game"};
  // Unknown arguments are collected instead of thrown, so the check of the extras below can name
  // the first one in its own sentence.
  cli.allow_extras();
  Declared declared;
  DeclareOptions(cli, declared);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {false, 0, cli.help()};
  } catch (const CLI::ParseError& e) {
    // A flag without its value gets the plain sentence; other parse errors fall back on the
    // exception's text.
    std::string flag = MissingValue(argc, argv, declared.texts);
    if (!flag.empty()) return Refuse(flag + " needs a value");
    return Refuse(std::string("the command line cannot be read: ") + e.what());
  }
  // Comes before the extras and the values, so once the line has parsed, --version answers even if
  // the rest would be refused.
  if (declared.version) return {false, 0, VersionLine()};
  std::vector<std::string> extras = cli.remaining();
  if (!extras.empty()) {
    const std::string& first = extras.front();
    if (first.rfind("-", 0) == 0) return Refuse(first + " is not an option of citygame");
    return Refuse("\"" + first + "\" is not an option of citygame; options start with --");
  }
  // Needed after a successful parse too: in "--record --headless" the second flag must not pass as
  // the journal's path, even if the parser accepted it as the value.
  std::string flag = MissingValue(argc, argv, declared.texts);
  if (!flag.empty()) return Refuse(flag + " needs a value");
  std::string error;
  if (!Convert(declared, options, error)) return Refuse(error);
  // The default outcome has run = true, which tells the caller to go on with `options`.
  return {};
}

}  // namespace app
