/*
 * Turns a fatal signal or an uncaught exception into a report on disk and tells a later start
 * about it. Install sets up the handlers and Arm the paths; both handlers go through WriteReport,
 * which takes its texts from the fixed buffers below. It also leaves a note naming the report and
 * the journal, which TakeNotice reads and removes. Until Arm has run, a crash is described on
 * standard error only.
 */
#include "app/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>

#include "platform/core/BuildInfo.h"
#include "platform/input/InputJournalWriter.h"

namespace app {

namespace {

constexpr size_t kPathSize = 4096;
char reportPath[kPathSize];
char journalPath[kPathSize];
char notePath[kPathSize];
char buildId[512];
char exceptionText[1024];
// Guards the path buffers: WriteReport uses them only while this is nonzero.
volatile sig_atomic_t armed = 0;
// Set by whichever handler comes first and not cleared again, so a fault inside WriteReport does
// not start a second report.
volatile sig_atomic_t crashing = 0;
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
alignas(16) char alternateStack[64 * 1024];

// `size` must be at least 1, or size - 1 wraps. Longer text is cut to leave room for the
// terminator.
void Copy(char* to, size_t size, const std::string& from) {
  size_t n = std::min(size - 1, from.size());
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

// write() may accept only part of the text, so the loop carries on from there; an error or a count
// of 0 drops the rest.
void Put(int fd, const char* s) {
  size_t left = std::strlen(s);
  while (left > 0) {
    ssize_t n = ::write(fd, s, left);
    if (n <= 0) return;
    s += n;
    left -= static_cast<size_t>(n);
  }
}

// Digits of v, at least `width` of them.
void PutNumber(int fd, long long v, int width = 1) {
  char digits[24];
  int n = 0;
  bool negative = v < 0;
  // Negated as unsigned, so the smallest long long does not overflow. Digits are stored lowest
  // first and reversed below: 7 with width 2 is stored as 7, 0 and written as 07.
  unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u > 0 && n < 23);
  while (n < width && n < 23) digits[n++] = '0';
  if (negative) Put(fd, "-");
  char out[24];
  for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  out[n] = '\0';
  Put(fd, out);
}

// UTC from the epoch by the civil calendar, without the C library's locale.
void PutUtc(int fd, long long seconds) {
  long long days = seconds / 86400, rest = seconds % 86400;
  // Moves day 0 to 1 March of year 0, so a leap day falls at the end of a year and months count
  // from March. For second 0: days 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306
  // and mp 10, giving day 1, month 1 and year 369 + 1600 + 1 = 1970.
  days += 719468;
  long long era = days / 146097, dayOfEra = days - era * 146097;
  long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long long mp = (5 * dayOfYear + 2) / 153;
  long long day = dayOfYear - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
  long long year = yearOfEra + era * 400 + (month <= 2);
  PutNumber(fd, year, 4), Put(fd, "-"), PutNumber(fd, month, 2), Put(fd, "-"), PutNumber(fd, day, 2);
  Put(fd, " "), PutNumber(fd, rest / 3600, 2), Put(fd, ":"), PutNumber(fd, rest / 60 % 60, 2), Put(fd, ":");
  PutNumber(fd, rest % 60, 2), Put(fd, " UTC");
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "signal SIGSEGV (invalid memory access)";
    case SIGBUS:
      return "signal SIGBUS (bus error)";
    case SIGFPE:
      return "signal SIGFPE (arithmetic fault)";
    case SIGILL:
      return "signal SIGILL (illegal instruction)";
    case SIGABRT:
      return "signal SIGABRT (abort)";
    default:
      return "a fatal signal";
  }
}

void WriteReport(const char* cause) {
  // Comes first, so the journal is dealt with even if a later step here faults.
  platform::input::InputJournalWriter::CloseAfterCrash();
  void* frames[64];
  int depth = backtrace(frames, 64);
  if (!armed) {
    Put(2, "citygame: crashed ("), Put(2, cause), Put(2, ")\n");
    backtrace_symbols_fd(frames, depth, 2);
    return;
  }
  int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    Put(fd, "citygame crash report\nbuild: "), Put(fd, buildId), Put(fd, "\ntime: ");
    PutUtc(fd, static_cast<long long>(std::time(nullptr)));
    Put(fd, "\ncause: "), Put(fd, cause), Put(fd, "\njournal: "), Put(fd, journalPath);
    Put(fd, "\nreplay: citygame --replay "), Put(fd, journalPath), Put(fd, "\nbacktrace:\n");
    backtrace_symbols_fd(frames, depth, fd);
    ::fsync(fd);
    ::close(fd);
  }
  int note = ::open(notePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (note >= 0) {
    // Report on the first line, journal on the second: TakeNotice reads them in this order.
    Put(note, reportPath), Put(note, "\n"), Put(note, journalPath), Put(note, "\n");
    ::close(note);
  }
  Put(2, "citygame: crashed ("), Put(2, cause), Put(2, "); the report is "), Put(2, reportPath);
  Put(2, " and the journal "), Put(2, journalPath), Put(2, "\n");
}

void OnFatalSignal(int sig) {
  if (!crashing) {
    crashing = 1;
    WriteReport(SignalName(sig));
  }
  // The signal is blocked while its handler runs, so the raised one arrives on return, now with
  // the default action, and ends the process with the original signal.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void OnTerminate() {
  std::string what = "uncaught exception";
  // With no current exception, or one not derived from std::exception, the text stays "uncaught
  // exception".
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      what += std::string(": ") + x.what();
    } catch (...) {
    }
  }
  Copy(exceptionText, sizeof exceptionText, what);
  if (!crashing) {
    crashing = 1;
    WriteReport(exceptionText);
  }
  // Restored first, so abort() ends the process without entering OnFatalSignal.
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace

void CrashReport::Install() {
  Copy(buildId, sizeof buildId, platform::core::BuildInfo::id());
  // The first backtrace loads the unwinder; done now, not in the handler.
  void* probe[2];
  backtrace(probe, 2);
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);  // so a stack overflow is reported too
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int sig : kFatalSignals) sigaction(sig, &action, nullptr);
  std::set_terminate(OnTerminate);
}

void CrashReport::Arm(const std::string& journal, const std::string& journalsFolder) {
  // Disarmed while the buffers change, so a crash in between does not use a half-copied path.
  armed = 0;
  Copy(journalPath, sizeof journalPath, journal);
  std::string report = journal;
  // "run-1.cgij" leads to "run-1.crash.txt"; a name without that ending just gets the suffix
  // added.
  if (report.size() > 5 && report.compare(report.size() - 5, 5, ".cgij") == 0) report.resize(report.size() - 5);
  Copy(reportPath, sizeof reportPath, report + ".crash.txt");
  Copy(notePath, sizeof notePath, journalsFolder + "/" + kNoteName);
  armed = 1;
}

std::optional<std::string> CrashReport::TakeNotice(const std::string& journalsFolder) {
  std::string note = journalsFolder + "/" + kNoteName;
  std::ifstream in(note);
  if (!in) return std::nullopt;
  std::string report, journal;
  std::getline(in, report);
  std::getline(in, journal);
  in.close();
  // Removed before the report is looked for, so a note whose report is gone disappears too.
  std::remove(note.c_str());
  if (report.empty() || !std::ifstream(report)) return std::nullopt;
  std::string line = "citygame: the last run crashed; its report is " + report;
  if (!journal.empty() && std::ifstream(journal))
    line += " and its journal " + journal + " (citygame --replay " + journal + " plays it back)";
  return line;
}

}  // namespace app
