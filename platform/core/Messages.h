#pragma once
// Messages to objects: a call of a method by name on every component of a
// named active object that has it, now; and work posted from any thread
// (host answers, for one), run on the main thread at the start of the next
// frame in the order it was posted.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

class ObjectRegistry;

class Messages {
 public:
  // False (and a log line) when there is no such active object or none of its components has the method.
  static bool Send(const ObjectRegistry& objects, std::string_view objectName, std::string_view method,
                   const std::string& arg);
  // Safe from any thread.
  void Post(std::function<void()> work);
  // Runs the work posted so far (main thread).
  void RunPosted();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace platform::core
