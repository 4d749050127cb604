#pragma once
// What this build is: the game's version and the commit it was built from
// (`git describe`, "-dirty" when the tree had changes, "unknown" outside a
// checkout). Written into every input journal and crash report so a file
// can be matched to the build that made it.
#include <string>

namespace platform::core {

class BuildInfo {
 public:
  static const char* version();
  static const char* commit();
  // "<version> (<commit>)", the build's name in journals and reports.
  static std::string id() { return std::string(version()) + " (" + commit() + ")"; }
};

}  // namespace platform::core
