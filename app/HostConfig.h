#pragma once
// The desktop host's settings file: what the desktop stands in with for the
// publisher's services. A small INI file, "desktop-host.ini" in the data
// folder, read once at start:
//
//   mail_domain    = @citygame.example     # after the mailbox on the e-mail line
//   microblog_page = https://...           # the menu's three social pages
//   video_page     = https://...
//   photos_page    = https://...
//   mailbox        = support               # the e-mail answer when entries show
//   more_game_page = https://...           # opened by "MoreGame" / "Policy"
//   policy_page    = https://...
//
// Every key is optional; an unset one keeps its default (the placeholders
// the game ships with). A file that cannot be read, a line that does not
// parse, an unknown key or a bad value (an address that is not http or
// https, a domain without "@", a value with blanks or over 200 characters)
// gives one log line naming the file and the fault, and every value stays
// at its default: nothing of a half-read file is used.
//
// Whether the desktop host shows the publisher entries (the e-mail line, more
// games, the privacy policy) is the run's choice (`--publisher-entries`):
// "hide" answers "-1" as a device without them would; "show" answers the
// mailbox and "1", so the entries can be tried on the desktop.
#include <string>
#include <string_view>

#include "platform/host/DesktopHostSettings.h"

namespace app {

struct HostConfig {
  static constexpr const char* kFileName = "desktop-host.ini";
  static constexpr size_t kMaxValueLength = 200;

  // Empty: the game's own default.
  std::string mailDomain;
  std::string microblogPage;
  std::string videoPage;
  std::string photosPage;
  std::string mailbox = "support";
  std::string moreGamePage;
  std::string policyPage;
};

// Reads `path` into `config`. A missing file is no fault (true, nothing
// changed); any fault is logged and leaves `config` as it was (false).
bool LoadHostConfig(const std::string& path, HostConfig& config);

// The pages and publisher answers of `config` in the desktop host's settings;
// `showEntries` chooses the answers to "SetEmail", "SetMoreGame", "SetPolicy".
void ApplyHostConfig(const HostConfig& config, bool showEntries, platform::host::DesktopHostSettings& settings);

// "show" / "hide" (the option's two values); anything else is "hide".
bool ShowsPublisherEntries(std::string_view mode);

}  // namespace app
