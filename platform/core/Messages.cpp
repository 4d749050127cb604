/*
 * Calls component methods by name at once, and holds work from other threads until RunPosted runs
 * it. Both loops run over a list taken beforehand, so the code they call may change the originals.
 */
#include "platform/core/Messages.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"

namespace platform::core {

bool Messages::Send(const ObjectRegistry& objects, std::string_view objectName, std::string_view method,
                    const std::string& arg) {
  GameObject* target = objects.Find(objectName);
  if (!target) {
    Log::Line("SendMessage: no active object named " + std::string(objectName));
    return false;
  }
  bool called = false;
  // The copied shared_ptrs keep each component alive even if a method destroys it.
  auto comps = target->components();
  for (auto& c : comps) {
    if (c->IsDestroyed() || !c->HasMethod(method)) continue;
    c->CallMethod(method, MethodArg(arg));
    called = true;
  }
  if (!called) Log::Line("SendMessage: " + std::string(objectName) + " has no method " + std::string(method));
  return called;
}

void Messages::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(work));
}

void Messages::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(mutex_);
    // Work posted by a running item lands in the emptied posted_ and waits for the next RunPosted.
    work.swap(posted_);
  }
  for (auto& w : work) w();
}

}  // namespace platform::core
