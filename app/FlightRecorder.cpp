/*
 * Names the journal of a new run and clears out old ones. NewRunJournal lists the run journals in
 * the folder, deletes the oldest together with their reports, and builds a path from the UTC time
 * and the process id; it creates the folder but not the journal itself. The deletion relies on the
 * fixed-width time stamp, which makes sorting by name the same as sorting by time.
 */
#include "app/FlightRecorder.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

namespace app {

namespace fs = std::filesystem;

std::string FlightRecorder::ReportFor(const std::string& journalPath) {
  std::string base = journalPath;
  const std::string ext = kJournalExtension;
  if (base.size() > ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0)
    base.resize(base.size() - ext.size());
  return base + kReportExtension;
}

std::string FlightRecorder::NewRunJournal(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return {};
  std::vector<fs::path> journals;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const fs::path& p = entry.path();
    if (p.extension() == kJournalExtension && p.filename().string().rfind("run-", 0) == 0) journals.push_back(p);
  }
  std::sort(journals.begin(), journals.end());
  // Leaves one place for the new run: with 7 journals, keep is 4, so i takes 0, 1 and 2 and the 4
  // newest stay.
  const size_t keep = kKeptRuns - 1;
  for (size_t i = 0; i + keep < journals.size(); ++i) {
    fs::remove(journals[i], ec);
    fs::remove(ReportFor(journals[i].string()), ec);
  }
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  int millis =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, "%03d", millis);
  return folder + "/run-" + stamp + fraction + "-" + std::to_string(getpid()) + kJournalExtension;
}

}  // namespace app
