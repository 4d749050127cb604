// The JNI host against a real VM and the Java host class in java/: calls
// reach the activity by exact name and arguments, failures are swallowed,
// and answers reach the named object on the main thread. A process can make
// only one VM, so it is made once here and kept until the process ends.
#include "platform/host/JniHost.h"

#include "platform/host/Host.h"
#include "tests/platform/host/AnswerRecorder.h"
#include "tests/support/TestWorld.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdlib>
#include <string>

namespace {

using host_tests::AnswerRecorder;
using platform::host::Host;
using platform::host::JniHost;

// When vm is null, problem holds the reason, which the fixture shows as its skip message.
struct Vm {
  JavaVM* vm = nullptr;
  std::string problem;
};

Vm MakeVm() {
  std::string library = CITYGAME_TEST_JVM_LIBRARY;
  // The environment variable replaces the library path built into the test.
  if (const char* path = std::getenv("CITYGAME_TEST_JVM")) library = path;
  // The handle is not closed, because the VM's code must stay loaded for as long as the process
  // runs.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) return {nullptr, "no Java VM library at " + library};
  using CreateFn = jint (*)(JavaVM**, void**, void*);
  // The function is looked up at run time, so a machine without the library gets a skip message
  // instead of a test program that cannot start.
  auto create = reinterpret_cast<CreateFn>(dlsym(handle, "JNI_CreateJavaVM"));
  if (!create) return {nullptr, "JNI_CreateJavaVM not found in " + library};

  // The option below only points into this string, so it must live until the VM has been created.
  std::string classPath = std::string("-Djava.class.path=") + CITYGAME_TEST_JAVA_CLASSES;
  // With -Xrs the VM uses fewer operating system signals and leaves them to the process.
  JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = 2;
  args.options = options;
  // An option the VM does not know makes creation fail instead of being passed over.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return {nullptr, "the Java VM did not start"};
  return {vm, {}};
}

const Vm& SharedVm() {
  // A failed start is kept as well, so later tests skip with the same reason and do not try again.
  static const Vm vm = MakeVm();
  return vm;
}

class JniHostTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    const Vm& shared = SharedVm();
    // Skipping returns from here with env still null, which TearDown uses to tell that there is
    // nothing to undo.
    if (!shared.vm) GTEST_SKIP() << shared.problem;
    vm = shared.vm;
    // GetEnv works only on a thread attached to the VM. The thread that created the VM is
    // attached, so the tests must run on that one.
    ASSERT_EQ(vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
    activityClass = env->FindClass("com/citygame/host/GameActivity");
    ASSERT_NE(activityClass, nullptr) << "GameActivity.class is not on the class path";
    SetActivity(true);
    // The VM and its static Java state outlive each test, so whatever an earlier test left there
    // has to be cleared.
    CallStatic("clear");
    Host::Current().Install(std::make_unique<JniHost>(engine(), vm));
    ASSERT_TRUE(Host::Current().activityAs<JniHost>()->receivesAnswers());
  }
  void TearDown() override {
    if (env) {
      // The host is removed while the engine still exists, before the base class tears the world
      // down.
      Host::Current().Install(nullptr);
      env->DeleteLocalRef(activityClass);
    }
    TestWorld::TearDown();
  }

  // Puts a new activity, or null, into the static Java field. The field keeps its own reference,
  // so the local one is released at once; on this thread no return to Java would free it.
  void SetActivity(bool present) {
    jfieldID field = env->GetStaticFieldID(activityClass, "currentActivity", "Lcom/citygame/host/GameActivity;");
    jobject activity = nullptr;
    if (present) {
      jmethodID make = env->GetMethodID(activityClass, "<init>", "()V");
      activity = env->NewObject(activityClass, make);
    }
    env->SetStaticObjectField(activityClass, field, activity);
    if (activity) env->DeleteLocalRef(activity);
  }
  void CallStatic(const char* method) {
    jmethodID id = env->GetStaticMethodID(activityClass, method, "()V");
    env->CallStaticVoidMethod(activityClass, id);
    ASSERT_FALSE(env->ExceptionCheck());
  }
  // The text is copied before its buffer is released, since the pointer is not valid after that.
  std::string CallLog() {
    jmethodID id = env->GetStaticMethodID(activityClass, "callLog", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(activityClass, id));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars;
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    return out;
  }

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  jclass activityClass = nullptr;
};

TEST_F(JniHostTest, CallsReachTheActivityWithTheExactNameAndArguments) {
  Host::Current().Call("MapAD");
  Host::Current().Call("SetEmail", "EmailLine", "setEmail", "-1");
  Host::Current().Call("SetEmail", "客服", "setEmail", "a|b");
  // Calls are separated by line breaks and arguments by bars. The bar inside "a|b" is not escaped,
  // so the log is only good for comparing whole texts.
  EXPECT_EQ(CallLog(), "MapAD\nSetEmail|EmailLine|setEmail|-1\nSetEmail|客服|setEmail|a|b");
  EXPECT_FALSE(log.Contains("failed"));
  // SetEmail is answered from a Java thread, so the test waits for those answers before the host
  // is taken away.
  CallStatic("awaitAnswers");
}

TEST_F(JniHostTest, MissingMethodsAndJavaExceptionsAreSwallowed) {
  struct Case {
    const char* method;
    bool threeStrings;
    const char* line;
  };
  const Case cases[] = {
      {"GetGunVideo", false, "Host call GetGunVideo failed: no such method"},
      {"Policy", false, "Host call Policy failed: no such method"},  // exists, but takes a string
      {"SetMoreGame", true, "Host call SetMoreGame failed: no such method"},
      {"CleanPackageData", false, "Host call CleanPackageData failed: the method raised an error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    if (c.threeStrings)
      Host::Current().Call(c.method, "MoreGame", "setMoreGame", "-1");
    else
      Host::Current().Call(c.method);
    EXPECT_EQ(log.Count(c.line), 1);
    // A pending Java exception would make most later JNI calls invalid, so the host must clear it
    // after each failure.
    EXPECT_FALSE(env->ExceptionCheck());
  }
  Host::Current().Call("MapAD");  // the bridge still works
  // The missing methods never reached Java and left no entry. CleanPackageData did run, and was
  // logged before it raised its error.
  EXPECT_EQ(CallLog(), "CleanPackageData\nMapAD");
}

TEST_F(JniHostTest, NoRunningActivityIsSwallowed) {
  // The class is still there but its activity field is null, so the host must notice this before
  // it calls a method.
  SetActivity(false);
  Host::Current().Call("MapAD");
  Host::Current().Call("SetPolicy", "Policy", "setPolicy", "-1");
  // Each of the two methods adds one line of this kind, and the Java log stays empty.
  EXPECT_EQ(log.Count("failed: no host activity"), 2);
  EXPECT_EQ(CallLog(), "");
  EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniHostTest, AnAnswerReachesTheNamedObjectOnTheMainThread) {
  AnswerRecorder& manager = engine().CreateObject("ADManager").AddComponent<AnswerRecorder>();
  AnswerRecorder& email = engine().CreateObject("EmailLine").AddComponent<AnswerRecorder>();

  Host::Current().Call("GetCarVideo");                              // answered inside the Java call
  Host::Current().Call("SetEmail", "EmailLine", "setEmail", "-1");  // answered from a Java thread
  // Waiting here makes sure the answer from the Java thread is already queued, so the empty lists
  // below cannot be explained by a late answer.
  CallStatic("awaitAnswers");
  EXPECT_TRUE(manager.answers.empty());  // queued, not delivered inside the call or off the main thread
  EXPECT_TRUE(email.answers.empty());

  Step();
  ASSERT_EQ(manager.answers.size(), 1u);
  EXPECT_EQ(manager.answers[0].method, "Video_CallBack");
  EXPECT_EQ(manager.answers[0].thread, std::this_thread::get_id());
  ASSERT_EQ(email.answers.size(), 1u);
  // The last four bytes are standard UTF-8 for one character. JNI's own UTF-8 form would write it
  // as two surrogates in six bytes, so the host has to convert the text.
  EXPECT_EQ(email.answers[0].value, "客服-1\xF0\x9F\x93\xA7");  // U+1F4E7 survives the trip
  EXPECT_EQ(email.answers[0].thread, std::this_thread::get_id());
}

TEST_F(JniHostTest, AnswersAfterTheHostIsGoneAreDropped) {
  AnswerRecorder& manager = engine().CreateObject("ADManager").AddComponent<AnswerRecorder>();
  // The recorder object stays in place, so the missing host is the only reason for the answer not
  // to arrive.
  Host::Current().Install(nullptr);
  jmethodID send = env->GetStaticMethodID(activityClass, "nativeSendMessage",
                                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  jstring object = env->NewStringUTF("ADManager");
  jstring method = env->NewStringUTF("Video_CallBack");
  jstring value = env->NewStringUTF("");
  // This goes through the same Java entry point that answers use, and with no host it must return
  // without raising an exception.
  env->CallStaticVoidMethod(activityClass, send, object, method, value);
  EXPECT_FALSE(env->ExceptionCheck());
  env->DeleteLocalRef(object);
  env->DeleteLocalRef(method);
  env->DeleteLocalRef(value);
  // A queued answer would be delivered in this step, so an empty list afterwards shows that it was
  // dropped and not just delayed.
  Step();
  EXPECT_TRUE(manager.answers.empty());
}

}  // namespace
