#pragma once
// The host on a device with a Java activity: each call looks up the activity
// in the static field of the configured class and calls an instance method
// of that name on it (form 1 "()V", form 2 with three java.lang.String
// arguments, both returning void), releasing every Java reference it made.
// A missing class, field, activity or method, and any Java exception thrown
// by the method, are cleared and reported as the call's result; the Java
// side never sees a pending exception from the game.
//
// Answers: the constructor registers the configured static native method;
// the Java side may call it from any thread. Each answer is queued with
// Engine::Post and delivered with Engine::SendMessage on the main thread at
// the start of the next frame. One JNI host receives answers at a time (the
// newest); answers that arrive with none alive are dropped.
//
// Threads: calls are made from the main thread; it is attached to the VM if
// it is not yet (and detached again when the host goes, if it attached it).
#include "platform/host/HostActivity.h"
#include "platform/host/JniHostSettings.h"

#include <memory>
#include <string>

struct JavaVM_;  // the VM type of <jni.h>; kept out of this header

namespace platform::core {
class Engine;
}

namespace platform::host {

class JniHost : public HostActivity {
 public:
  // `vm` is the running VM (on a device, the one given to JNI_OnLoad).
  JniHost(core::Engine& engine, JavaVM_* vm, JniHostSettings settings = {});
  ~JniHost() override;
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;

  CallResult Call(const std::string& method) override;
  CallResult Call(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                  const std::string& value) override;
  std::string name() const override { return "jni"; }

  // True when the native answer method could be registered.
  bool receivesAnswers() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::host
