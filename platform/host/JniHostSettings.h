#pragma once
// Where the JNI host finds the device's host activity and its answer path.
// Class names are in JNI form (slashes). Defaults match the Java side the
// game ships with: com.citygame.host.GameActivity, whose static field
// `currentActivity` holds the running activity and which declares
//     static native void nativeSendMessage(String objectName, String method, String value);
// for its answers.
#include <string>

namespace platform::host {

struct JniHostSettings {
  std::string activityClass = "com/citygame/host/GameActivity";
  std::string activityField = "currentActivity";
  // JNI type signature of that field; empty: "L" + activityClass + ";".
  std::string activityFieldSignature;
  // Class that declares the native answer method; empty: activityClass.
  std::string answerClass;
  std::string answerMethod = "nativeSendMessage";
};

}  // namespace platform::host
