#pragma once
// The journals every run keeps of itself in <data folder>/journals/: a new
// run's journal is named run-<UTC date>-<time with milliseconds>-<process>.cgij, so names sort
// by age, and only the newest kKeptRuns journals stay (an older journal goes
// with its crash report).
#include <string>

namespace app {

class FlightRecorder {
 public:
  static constexpr int kKeptRuns = 5;
  static constexpr const char* kJournalExtension = ".cgij";
  static constexpr const char* kReportExtension = ".crash.txt";

  static std::string JournalsFolder(const std::string& dataDir) { return dataDir + "/journals"; }
  // Creates the folder if needed, removes the journals (and reports) beyond
  // the newest kKeptRuns - 1 and returns the new run's path ("" when the
  // folder cannot be made).
  static std::string NewRunJournal(const std::string& folder);
  // The crash report that belongs to a journal.
  static std::string ReportFor(const std::string& journalPath);
};

}  // namespace app
