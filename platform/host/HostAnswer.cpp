#include "platform/host/HostAnswer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace platform::host {

namespace {

// A name quoted in a log line, cut short if a faulty host sent a long one.
std::string Quoted(const std::string& name) {
  constexpr size_t kShown = 64;
  return name.size() <= kShown ? name : name.substr(0, kShown) + "...";
}

}  // namespace

bool PostHostAnswer(core::Engine& engine, const std::string& objectName, const std::string& method,
                    const std::string& value) {
  const size_t longest = std::max({objectName.size(), method.size(), value.size()});
  if (longest > kMaxHostAnswerBytes) {
    core::Log::Line("Host answer " + Quoted(method) + " to " + Quoted(objectName) +
                    " refused: " + std::to_string(longest) + " bytes, at most " + std::to_string(kMaxHostAnswerBytes));
    return false;
  }
  core::Engine* target = &engine;
  engine.Post([target, objectName, method, value] { target->SendMessage(objectName, method, value); });
  return true;
}

}  // namespace platform::host
