/*
 * Reads the desktop host's INI file through CLI11 and hands its values on. LoadHostConfig() parses
 * into a copy, with a validator on each key, and replaces the caller's settings only if the whole
 * file passes. ApplyHostConfig() then carries over the publisher pages and answers; the mail
 * domain and social pages are left for the caller to pass to the content.
 */
#include "app/HostConfig.h"

#include <CLI/CLI.hpp>

#include <filesystem>

#include "platform/core/Log.h"

namespace app {

using platform::core::Log;

namespace {

// A single word of printable characters, not too long.
std::string PlainValue(const std::string& value) {
  // Returns the fault as text, or an empty string for a good value, which is the form CLI11
  // expects from a validator.
  if (value.size() > HostConfig::kMaxValueLength)
    return "longer than " + std::to_string(HostConfig::kMaxValueLength) + " characters";
  // Read as unsigned so that UTF-8 bytes above 127 pass; as negative chars they would count as
  // below a blank.
  for (unsigned char c : value)
    if (c <= ' ' || c == 0x7f) return "blanks or control characters in \"" + value + "\"";
  return {};
}

const CLI::Validator kPage(
    [](std::string& value) {
      if (std::string fault = PlainValue(value); !fault.empty()) return fault;
      if (value.rfind("https://", 0) != 0 && value.rfind("http://", 0) != 0)
        return "\"" + value + "\" is not an http or https address";
      return std::string{};
    },
    "PAGE");

const CLI::Validator kDomain(
    [](std::string& value) {
      if (std::string fault = PlainValue(value); !fault.empty()) return fault;
      // The length test also refuses a lone "@".
      if (value.size() < 2 || value.front() != '@') return "\"" + value + "\" does not start with @";
      return std::string{};
    },
    "DOMAIN");

const CLI::Validator kWord([](std::string& value) { return PlainValue(value); }, "WORD");

}  // namespace

bool LoadHostConfig(const std::string& path, HostConfig& config) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return true;
  // Starting from the current values lets keys absent from the file keep them.
  HostConfig read = config;
  CLI::App file;
  file.allow_config_extras(CLI::config_extras_mode::error);
  // The last argument makes the file required, so one that exists but cannot be opened throws and
  // is reported below.
  file.set_config("--config", path, "", true);
  file.add_option("--mail_domain", read.mailDomain)->check(kDomain);
  file.add_option("--microblog_page", read.microblogPage)->check(kPage);
  file.add_option("--video_page", read.videoPage)->check(kPage);
  file.add_option("--photos_page", read.photosPage)->check(kPage);
  file.add_option("--mailbox", read.mailbox)->check(kWord);
  file.add_option("--more_game_page", read.moreGamePage)->check(kPage);
  file.add_option("--policy_page", read.policyPage)->check(kPage);
  try {
    // The command line is empty, so values come from the file alone.
    file.parse(std::string{});
  } catch (const CLI::Error& e) {
    Log::Line("Desktop host settings " + path + " not used (" + e.what() + "); the defaults stand");
    return false;
  }
  config = std::move(read);
  Log::Line("Desktop host settings read from " + path);
  return true;
}

void ApplyHostConfig(const HostConfig& config, bool showEntries, platform::host::DesktopHostSettings& settings) {
  // An empty page keeps the address already in `settings`; this does not depend on showEntries.
  if (!config.moreGamePage.empty()) settings.moreGameUrl = config.moreGamePage;
  if (!config.policyPage.empty()) settings.policyUrl = config.policyPage;
  settings.emailAnswer = showEntries ? config.mailbox : "-1";
  settings.moreGameAnswer = showEntries ? "1" : "-1";
  settings.policyAnswer = showEntries ? "1" : "-1";
}

bool ShowsPublisherEntries(std::string_view mode) {
  return mode == "show";
}

}  // namespace app
