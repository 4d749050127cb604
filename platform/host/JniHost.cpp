/*
 * Carries calls from the game to a Java activity over JNI, and answers from Java back to the
 * engine. Going out, WithActivity finds the activity inside a local reference frame and Invoke
 * runs the method, turning failures into a CallResult. Coming back, Java calls NativeSendMessage,
 * which converts the strings and posts them to the engine held in one process-wide route. The
 * constructor fills that route only after the native method is registered, and the destructor
 * clears it under the same mutex before its other cleanup. Most JNI functions must not run with an
 * exception pending, so failed lookups clear theirs before going on.
 */
#include "platform/host/JniHost.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/HostAnswer.h"

#include <jni.h>

#include <mutex>
#include <thread>
#include <vector>

namespace platform::host {

using platform::core::Engine;
using platform::core::Log;

namespace {

// ---- text: UTF-8 in the game, UTF-16 in Java (not JNI's modified UTF-8, so
// characters outside the basic plane and embedded NULs survive) ----

std::u16string ToUtf16(const std::string& s) {
  std::u16string out;
  // Room for the worst case: no input gives more UTF-16 units than it has bytes (1 to 3 bytes give
  // one unit, 4 bytes give two), so `out` does not have to grow again.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
      len = 4;
      cp = c & 0x07;
    } else {
      len = 0;  // stray continuation or invalid lead byte
    }
    // A sequence cut off by the end of the string fails here, before the loop could read past it.
    bool ok = len > 0 && i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, values past U+10FFFF and encoded surrogates. For example C0 80
    // decodes to 0, below the two-byte minimum 0x80.
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(u'\uFFFD');
      // Only one byte is skipped, so a good character after a broken lead byte is kept: E2 41
      // becomes U+FFFD and 'A'.
      i += 1;
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here: its high ten bits, 0x3D, give D83D and its low ten, 0x200,
      // give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// A null string gives an empty one. GetStringRegion copies the units into a buffer of our own, so
// nothing has to be released to the VM.
std::string ToUtf8(JNIEnv* env, jstring s) {
  if (!s) return {};
  jsize n = env->GetStringLength(s);
  std::vector<jchar> units(static_cast<size_t>(n));
  env->GetStringRegion(s, 0, n, units.data());
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;  // unpaired surrogate
    }
    AppendUtf8(out, u);
  }
  return out;
}

jstring NewJavaString(JNIEnv* env, const std::string& s) {
  std::u16string u = ToUtf16(s);
  // The length is passed explicitly, so a NUL inside the text does not end the Java string.
  return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

bool ClearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// ---- the answer route: the native method posts to the engine of the newest
// live JNI host ----

struct AnswerRoute {
  std::mutex mutex;
  Engine* engine = nullptr;
  // Tells hosts apart, so that an older host going away does not clear the route of a newer one.
  const void* owner = nullptr;
};

AnswerRoute& Route() {
  static AnswerRoute route;
  return route;
}

void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring objectName, jstring method, jstring value) {
  std::string object = ToUtf8(env, objectName);
  std::string name = ToUtf8(env, method);
  std::string arg = ToUtf8(env, value);
  AnswerRoute& route = Route();
  // Held through the post, so ~JniHost has to wait for it and the engine pointer cannot be cleared
  // in between. The strings are converted before, which keeps the lock short.
  std::lock_guard lock(route.mutex);
  if (!route.engine) return;
  PostHostAnswer(*route.engine, object, name, arg);
}

}  // namespace

struct JniHost::Impl {
  Engine& engine;
  JavaVM* vm;
  JniHostSettings settings;
  jclass activityClass = nullptr;  // global reference, when found at start
  bool receivesAnswers = false;
  std::thread::id attachedThread;  // set when this host attached that thread

  Impl(Engine& e, JavaVM* v, JniHostSettings s) : engine(e), vm(v), settings(std::move(s)) {}

  // Null when there is no VM or attaching fails. A thread that was already attached is left as it
  // was; only an attach made here is noted in attachedThread, by which the destructor decides
  // whether to detach.
  JNIEnv* Env() {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    attachedThread = std::this_thread::get_id();
    return env;
  }

  std::string FieldSignature() const {
    return settings.activityFieldSignature.empty() ? "L" + settings.activityClass + ";"
                                                   : settings.activityFieldSignature;
  }

  // Local reference to the activity class (the cached one, or looked up now).
  jclass ActivityClass(JNIEnv* env) {
    // A new local reference in both cases, so the caller's frame can release it while the cached
    // global one stays.
    if (activityClass) return static_cast<jclass>(env->NewLocalRef(activityClass));
    jclass cls = env->FindClass(settings.activityClass.c_str());
    ClearException(env);
    return cls;
  }

  // Runs `call(env, activity, activityClass)` inside a local frame that is
  // popped afterwards, so every Java reference made here is released.
  template <class Fn>
  CallResult WithActivity(Fn&& call) {
    JNIEnv* env = Env();
    if (!env) return CallResult::NoActivity;
    if (env->PushLocalFrame(16) != JNI_OK) {
      ClearException(env);
      return CallResult::NoActivity;
    }
    // Remains the result when the class or field is missing or the field holds null.
    CallResult result = CallResult::NoActivity;
    if (jclass cls = ActivityClass(env)) {
      jfieldID field = env->GetStaticFieldID(cls, settings.activityField.c_str(), FieldSignature().c_str());
      if (ClearException(env)) field = nullptr;
      if (jobject activity = field ? env->GetStaticObjectField(cls, field) : nullptr) {
        result = call(env, activity);
      }
    }
    ClearException(env);
    env->PopLocalFrame(nullptr);
    return result;
  }

  CallResult Invoke(JNIEnv* env, jobject activity, const std::string& method, const char* signature,
                    const jvalue* args) {
    jclass cls = env->GetObjectClass(activity);
    // Looked up on the object's own class, so methods added by a subclass of the configured class
    // are found too. A method of that name with another signature also counts as NoSuchMethod.
    jmethodID id = env->GetMethodID(cls, method.c_str(), signature);
    if (ClearException(env) || !id) return CallResult::NoSuchMethod;
    env->CallVoidMethodA(activity, id, args);
    return ClearException(env) ? CallResult::Threw : CallResult::Done;
  }
};

JniHost::JniHost(Engine& engine, JavaVM_* vm, JniHostSettings settings)
    : impl_(std::make_unique<Impl>(engine, vm, std::move(settings))) {
  JNIEnv* env = impl_->Env();
  if (!env) {
    Log::Line("JNI host: no Java VM to attach to");
    return;
  }
  // Not finding the class here is not final: ActivityClass looks again on each call.
  if (jclass cls = env->FindClass(impl_->settings.activityClass.c_str())) {
    impl_->activityClass = static_cast<jclass>(env->NewGlobalRef(cls));
    env->DeleteLocalRef(cls);
  }
  ClearException(env);

  const std::string& answerClass =
      impl_->settings.answerClass.empty() ? impl_->settings.activityClass : impl_->settings.answerClass;
  jclass cls = env->FindClass(answerClass.c_str());
  if (ClearException(env) || !cls) {
    Log::Line("JNI host: class " + answerClass + " not found; host answers will not arrive");
    return;
  }
  JNINativeMethod native{const_cast<char*>(impl_->settings.answerMethod.c_str()),
                         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                         reinterpret_cast<void*>(&NativeSendMessage)};
  bool registered = env->RegisterNatives(cls, &native, 1) == JNI_OK;
  if (ClearException(env)) registered = false;
  env->DeleteLocalRef(cls);
  if (!registered) {
    Log::Line("JNI host: no native method " + impl_->settings.answerMethod + " on " + answerClass +
              "; host answers will not arrive");
    return;
  }
  impl_->receivesAnswers = true;
  AnswerRoute& route = Route();
  std::lock_guard lock(route.mutex);
  route.engine = &engine;
  route.owner = this;
}

JniHost::~JniHost() {
  {
    AnswerRoute& route = Route();
    std::lock_guard lock(route.mutex);
    if (route.owner == this) {
      route.engine = nullptr;
      route.owner = nullptr;
    }
  }
  if (!impl_->vm) return;
  // GetEnv rather than Env(), so cleanup never attaches a thread. Detaching comes last, since
  // deleting the global reference needs an attached thread.
  JNIEnv* env = nullptr;
  if (impl_->vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK && impl_->activityClass)
    env->DeleteGlobalRef(impl_->activityClass);
  if (impl_->attachedThread == std::this_thread::get_id()) impl_->vm->DetachCurrentThread();
}

CallResult JniHost::Call(const std::string& method) {
  return impl_->WithActivity(
      [&](JNIEnv* env, jobject activity) { return impl_->Invoke(env, activity, method, "()V", nullptr); });
}

CallResult JniHost::Call(const std::string& method, const std::string& objectName, const std::string& answerMethod,
                         const std::string& value) {
  return impl_->WithActivity([&](JNIEnv* env, jobject activity) {
    jvalue args[3];
    args[0].l = NewJavaString(env, objectName);
    args[1].l = NewJavaString(env, answerMethod);
    args[2].l = NewJavaString(env, value);
    // NewString can fail with a Java exception; the method must not be called while that is
    // pending, so it is not run at all.
    if (ClearException(env)) return CallResult::Threw;
    return impl_->Invoke(env, activity, method, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", args);
  });
}

bool JniHost::receivesAnswers() const {
  return impl_->receivesAnswers;
}

}  // namespace platform::host
