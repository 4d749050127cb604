/*
 * Appends each call to `calls` before working out its scripted outcome, so calls that fail as
 * missing or throwing are recorded and counted too. No answer follows from a call: one is sent
 * only when Answer passes it to PostHostAnswer.
 */
#include "platform/host/RecordingHost.h"

#include "platform/core/Engine.h"
#include "platform/host/HostAnswer.h"

#include <algorithm>

namespace platform::host {

CallResult RecordingHost::Call(const std::string& method) {
  calls.push_back({method, {}});
  return Outcome(method);
}

CallResult RecordingHost::Call(const std::string& method, const std::string& objectName,
                               const std::string& answerMethod, const std::string& value) {
  calls.push_back({method, {objectName, answerMethod, value}});
  return Outcome(method);
}

void RecordingHost::Answer(const std::string& objectName, const std::string& method, const std::string& value) {
  PostHostAnswer(engine_, objectName, method, value);
}

int RecordingHost::CountOf(const std::string& method) const {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const Record& r) { return r.method == method; }));
}

CallResult RecordingHost::Outcome(const std::string& method) const {
  // Checked first, so a method listed in both sets is reported as missing.
  if (missingMethods.count(method)) return CallResult::NoSuchMethod;
  if (throwingMethods.count(method)) return CallResult::Threw;
  return CallResult::Done;
}

}  // namespace platform::host
