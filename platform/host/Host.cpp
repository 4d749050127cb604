/*
 * Passes the game's calls to the installed activity and keeps failures away from the caller. Both
 * Call forms run through Guarded, which turns a missing activity or an exception into a CallResult
 * for Report; BeginFrame does the same for exceptions from Update. Report logs each pair of method
 * and result once until Install starts a new record.
 */
#include "platform/host/Host.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <exception>

namespace platform::host {

using platform::core::Engine;
using platform::core::Log;

namespace {

const char* Describe(CallResult result) {
  switch (result) {
    case CallResult::Done:
      return "done";
    case CallResult::NoActivity:
      return "no host activity";
    case CallResult::NoSuchMethod:
      return "no such method";
    case CallResult::Threw:
      return "the method raised an error";
  }
  // Reached only by a value outside the enum.
  return "unknown";
}

}  // namespace

// Systems are built with their engine; the host needs nothing from it yet.
Host::Host(Engine& /*engine*/) {}

Host::~Host() = default;

Host& Host::Current() {
  return Engine::Current().System<Host>();
}

void Host::Install(std::unique_ptr<HostActivity> activity) {
  activity_ = std::move(activity);
  // Forgetting past reports lets the new activity's failures be logged even where the previous one
  // failed the same way.
  reported_.clear();
  if (activity_) Log::Line("Host activity: " + activity_->name());
}

// The activity is tested before fn runs, so the callbacks can use their reference without a null
// check.
template <class Fn>
void Host::Guarded(const std::string& method, Fn&& fn) {
  if (!activity_) {
    Report(method, CallResult::NoActivity);
    return;
  }
  try {
    Report(method, fn(*activity_));
  } catch (const std::exception& e) {
    // Only a std::exception carries a text to log; the catch below handles anything else thrown.
    Report(method, CallResult::Threw, e.what());
  } catch (...) {
    Report(method, CallResult::Threw);
  }
}

void Host::Call(const std::string& method) {
  Guarded(method, [&](HostActivity& a) { return a.Call(method); });
}

void Host::Call(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                const std::string& value) {
  Guarded(method, [&](HostActivity& a) { return a.Call(method, objectName, answerMethod, value); });
}

AdvertCountdown Host::countdown() const {
  return activity_ ? activity_->countdown() : AdvertCountdown{};
}

void Host::BeginFrame(float unscaledDeltaTime) {
  // Having no activity is not reported here, unlike in Call, since no game request is lost.
  if (!activity_) return;
  try {
    activity_->Update(unscaledDeltaTime);
  } catch (...) {
    Report("Update", CallResult::Threw);
  }
}

void Host::Report(const std::string& method, CallResult result, const std::string& detail) {
  if (result == CallResult::Done) return;
  // The detail is not part of the key, so a second exception from the same method stays unlogged
  // even with a different text.
  if (!reported_.insert({method, static_cast<int>(result)}).second) return;
  std::string line = "Host call " + method + " failed: " + Describe(result);
  if (!detail.empty()) line += " (" + detail + ")";
  Log::Line(line);
}

}  // namespace platform::host
