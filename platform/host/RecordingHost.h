#pragma once
// A scripted host for tests and bots: it records every call in order and
// answers only when told to (Answer), through the same main-thread path as
// a real host. Methods listed in `missingMethods` fail as missing; those in
// `throwingMethods` fail as if they raised an error.
#include "platform/host/HostActivity.h"

#include <set>
#include <string>
#include <vector>

namespace platform::core {
class Engine;
}

namespace platform::host {

class RecordingHost : public HostActivity {
 public:
  struct Record {
    std::string method;
    std::vector<std::string> args;  // empty for form 1
    bool operator==(const Record&) const = default;
  };

  explicit RecordingHost(core::Engine& engine) : engine_(engine) {}

  CallResult Call(const std::string& method) override;
  CallResult Call(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                  const std::string& value) override;
  std::string name() const override { return "recording"; }

  // Queues `method(value)` for the object `objectName`; delivered at the
  // start of the next frame.
  void Answer(const std::string& objectName, const std::string& method, const std::string& value = {});
  // How many calls of `method` were recorded.
  int CountOf(const std::string& method) const;

  std::vector<Record> calls;
  std::set<std::string> missingMethods;
  std::set<std::string> throwingMethods;

 private:
  CallResult Outcome(const std::string& method) const;
  core::Engine& engine_;
};

}  // namespace platform::host
