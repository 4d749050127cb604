// The browser build's CrashReport: a crash there is a trap of the program's
// module, which no signal handler sees. The page catches it (Module.onAbort
// in web/page.js shows "The game stopped" with the cause) and the browser's
// console keeps the trace, so no report file is written and no notice is
// left for the next visit. The input journal itself is kept as on the
// desktop (FlightRecorder), in the persisted data folder.
#include "app/CrashReport.h"

namespace app {

void CrashReport::Install() {}

void CrashReport::Arm(const std::string&, const std::string&) {}

std::optional<std::string> CrashReport::TakeNotice(const std::string&) {
  return std::nullopt;
}

}  // namespace app
