#pragma once
// What a crash leaves behind. Install() (once, in main) catches the fatal
// signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) and uncaught exceptions.
// On a crash the open input journal is synced and closed, a short report is
// written beside it (<journal>.crash.txt: the build, the time, the signal or
// the exception, a backtrace with the symbols the program exports), the
// report's path is noted in the journals folder, and the signal then takes
// its usual course. Only async-signal-safe calls run in the handler; every
// text it writes is prepared when the journal opens (Arm).
//
// The next start in the same data folder calls TakeNotice() to say where the
// report and the journal are, once.
#include <optional>
#include <string>

namespace app {

class CrashReport {
 public:
  static void Install();
  // The journal of this run and the folder of the "last crash" note.
  static void Arm(const std::string& journalPath, const std::string& journalsFolder);
  // The line naming the previous crash's report and journal, if a run in
  // this folder crashed since the last start; the note is then removed.
  static std::optional<std::string> TakeNotice(const std::string& journalsFolder);
  static constexpr const char* kNoteName = "last-crash";
};

}  // namespace app
