#pragma once
// The activity that hosts the game on a device and shows adverts and
// publisher pages for it. The game reaches it in two call forms:
//   1. a method name with no arguments ("GetCarVideo", "CleanPackageData"),
//   2. a method name with three strings: the name of a game object, the name
//      of one of that object's methods, and a value. The host answers later
//      by sending that method, with one string, to that object.
// A host answers only through the engine's main thread: it posts its answer
// (Engine::Post) and the answer is delivered with Engine::SendMessage at the
// start of a later frame, never inside the call that asked for it.
//
// Implementations report how a call went; Host turns every failure into one
// log line and never lets it reach the game.
#include <string>

namespace platform::host {

enum class CallResult {
  Done,
  NoActivity,    // no running activity to call
  NoSuchMethod,  // the activity has no method of that name and form
  Threw,         // the method raised an error
};

// What a host that plays adverts itself shows right now (the desktop host's
// countdown); the interface draws its "advert" overlay from it.
struct AdvertCountdown {
  bool active = false;
  float secondsLeft = 0.0f;
  std::string advertName;  // the method name that asked for the advert
};

class HostActivity {
 public:
  virtual ~HostActivity() = default;

  // Form 1: a method with no arguments.
  virtual CallResult Call(const std::string& method) = 0;
  // Form 2: a method with (objectName, answerMethod, value).
  virtual CallResult Call(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                          const std::string& value) = 0;

  // Once a frame, before the first-frame steps, with unscaled time (adverts
  // run in real time: slow motion and pause do not stretch them).
  virtual void Update(float unscaledDeltaTime) {}
  // The advert on screen, for hosts that draw one; inactive otherwise.
  virtual AdvertCountdown countdown() const { return {}; }
  // Short name for log lines ("desktop", "jni", …).
  virtual std::string name() const = 0;
};

}  // namespace platform::host
