#pragma once
// The engine's access point to the host activity: one per engine, created on
// first use (`Host::Current()` or `engine.System<Host>()`). The app installs
// the host it runs under (desktop or JNI); game code calls the host through
// this point without knowing which one it is.
//
// Both call forms swallow every failure: no host installed, no such method,
// an error raised by the method (a C++ exception from a host included). The
// first failure of each method and kind is logged as one plain line; repeats
// are not logged again. The game always carries on as if the call had worked.
//
// Frame: BeginFrame forwards the unscaled step to the host's Update.
#include "platform/core/EngineSystem.h"
#include "platform/host/HostActivity.h"

#include <memory>
#include <set>
#include <string>
#include <utility>

namespace platform::core {
class Engine;
}

namespace platform::host {

class Host : public core::EngineSystem {
 public:
  explicit Host(core::Engine& engine);
  ~Host() override;

  // The current engine's host point (created on first use).
  static Host& Current();

  // Replaces the host activity; null removes it (calls then fail quietly).
  void Install(std::unique_ptr<HostActivity> activity);
  HostActivity* activity() const { return activity_.get(); }
  template <class T>
  T* activityAs() const {
    return dynamic_cast<T*>(activity_.get());
  }

  // Form 1: a method with no arguments.
  void Call(const std::string& method);
  // Form 2: a method with (objectName, answerMethod, value).
  void Call(const std::string& method, const std::string& objectName, const std::string& answerMethod,
            const std::string& value);

  // The advert the host shows right now (inactive when none or no host).
  AdvertCountdown countdown() const;

  void BeginFrame(float unscaledDeltaTime) override;

 private:
  template <class Fn>
  void Guarded(const std::string& method, Fn&& fn);
  void Report(const std::string& method, CallResult result, const std::string& detail = {});

  std::unique_ptr<HostActivity> activity_;
  std::set<std::pair<std::string, int>> reported_;  // (method, CallResult) already logged
};

}  // namespace platform::host
