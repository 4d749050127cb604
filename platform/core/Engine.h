#pragma once
// The engine: the entry points game code uses, and the frame. It owns the
// clock, the generator, device values and the store, and one part for each
// job, each in its own file pair:
//   SystemList        the systems, in priority order
//   ObjectRegistry    the objects and their lifecycle hooks
//   FrameHooks        the per-frame hooks and the first-frame steps
//   DestructionQueue  destruction deferred to the end of the frame or delayed
//   CallScheduler     calls of methods by name at a game time
//   RoutineRunner     step routines
//   Messages          calls by object name, work posted from other threads
//   ResourceStore     templates and text resources
//   SceneLoader       scenes by build index and their loading
// Step() (Engine.cpp) runs one frame in the order README.md writes down;
// PoseCheck.cpp holds the optional check of every pose after it. Exactly one engine
// is current at a time (tests make their own; the app makes one).
#include "platform/core/CallScheduler.h"
#include "platform/core/DestructionQueue.h"
#include "platform/core/Device.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Messages.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/ResourceStore.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineRunner.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SystemList.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/TransformMoveLog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace platform::core {

class PrefsStore;

struct EngineOptions {
  uint64_t seed = 1;
  // Folder for the persistent store and caches; empty: the per-user defaults
  // ($XDG_DATA_HOME/citygame for the store, $XDG_CACHE_HOME/citygame for
  // caches, or CITYGAME_DATA_DIR for both).
  std::string dataDir;
  bool headless = true;
  // Scan every pose after each frame and log the first non-finite one (see
  // PoseCheck.h). On in debug builds; tests and tools may turn it on.
#ifdef NDEBUG
  bool checkPoses = false;
#else
  bool checkPoses = true;
#endif
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // ---- the frame ----
  void Step(float unscaledDeltaTime);
  void StepFrames(int frames, float unscaledDeltaTime = 1.0f / 60.0f);
  void StepSeconds(double seconds, float unscaledDeltaTime = 1.0f / 60.0f);
  bool inFrame() const { return inFrame_; }

  const EngineOptions& options() const { return options_; }
  // The path of the first object whose pose the check found non-finite
  // ("" while none was, or while the check is off).
  const std::string& firstNonFinitePose() const { return firstNonFinitePose_; }
  const std::string& dataDir() const { return dataDir_; }
  // Where rebuildable files (the navigation mesh) go; created on first use.
  const std::string& cacheDir() const { return cacheDir_; }
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  RandomGenerator& random() { return random_; }
  const RandomGenerator& random() const { return random_; }
  DeviceState& device() { return device_; }
  // The keys of tracked transforms that moved (the renderer's follower log).
  TransformMoveLog& transformMoves() { return transformMoves_; }
  PrefsStore& prefs();
  // Commits the store now (also done when the engine shuts down cleanly).
  void FlushPrefs();

  // ---- systems ----
  template <class T>
  T& System() {
    if (EngineSystem* found = systems_.Find(std::type_index(typeid(T)))) return static_cast<T&>(*found);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systems_.Add(std::type_index(typeid(T)), std::move(sys));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    return static_cast<T*>(systems_.Find(std::type_index(typeid(T))));
  }

  // ---- objects ----
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Objects made between Begin and End get their creation hooks at End.
  void BeginConstruction();
  void EndConstruction();
  GameObject* Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
  // Copies a live object through the template it was built from.
  GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  // Destroyed at the end of the frame (or `delay` seconds of game time later).
  void Destroy(GameObject& object, float delay = 0.0f);
  void Destroy(Component& component);
  // Immediately, outside frame phases only (tests, shutdown).
  void DestroyImmediate(GameObject& object);
  void KeepAcrossLoads(GameObject& object);

  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_.objects()) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (auto* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_.objects()) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      for (auto* c : o->GetComponents<T>()) out.push_back(c);
    }
    return out;
  }
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_.objects(); }

  // Calls `method` with `arg` on every component of the active object named
  // `objectName` that has it; false when no such object or method.
  bool SendMessage(std::string_view objectName, std::string_view method, const std::string& arg);
  // Queues work for the main thread (safe from any thread); runs at the start
  // of the next frame.
  void Post(std::function<void()> work);

  // ---- resources ----
  const Template& AddTemplate(std::string name, Template::Builder builder);
  const Template* FindTemplate(std::string_view name) const;
  void AddText(std::string name, std::string text);
  std::optional<std::string> LoadText(std::string_view name) const;

  // ---- scenes ----
  void RegisterScene(int buildIndex, std::string name, std::function<void()> builder);
  bool HasScene(int buildIndex) const;
  int SceneIndexByName(std::string_view name) const;
  // Replaces the loaded scene at the end of the current frame (at once when
  // called outside a frame).
  void LoadScene(int buildIndex);
  void LoadScene(std::string_view name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
  int activeSceneIndex() const { return scenes_.activeIndex(); }
  const std::string& activeSceneName() const;
  // Number of scene loads completed (tests wait on it).
  int sceneLoadCount() const { return scenes_.loadCount(); }

  // ---- used by Component and GameObject ----
  void ScheduleCall(Component& c, std::string_view method, double delay, double period);
  bool IsScheduled(const Component& c, std::string_view method) const;
  bool IsScheduled(const Component& c) const;
  void CancelCalls(const Component& c, std::string_view method);
  void CancelCalls(const Component& c);
  RoutineId StartRoutine(Component& c, Routine routine);
  void StopRoutine(const Component& c, RoutineId id);
  void StopRoutines(const Component& c);
  void OnComponentAttached(Component& c);
  void OnActiveChanged(GameObject& object);
  void OnComponentEnabledChanged(Component& c);

 private:
  // Makes this engine current for a scope (a frame, a load outside a frame).
  class CurrentScope {
   public:
    explicit CurrentScope(Engine& engine) : outer_(current_) { current_ = &engine; }
    ~CurrentScope() { current_ = outer_; }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    Engine* outer_;
  };

  void RunPhysicsSteps();
  void CheckPoses();  // PoseCheck.cpp

  static Engine* current_;
  Engine* previous_ = nullptr;
  EngineOptions options_;
  std::string firstNonFinitePose_;
  std::string dataDir_;
  std::string cacheDir_;
  TimeState time_;
  RandomGenerator random_;
  DeviceState device_;
  TransformMoveLog transformMoves_;
  std::unique_ptr<PrefsStore> prefs_;
  bool inFrame_ = false;

  SystemList systems_;
  FrameHooks hooks_;
  CallScheduler calls_{time_};
  RoutineRunner routines_{time_};
  ObjectRegistry objects_{hooks_, calls_, routines_};
  DestructionQueue destruction_{objects_, time_};
  Messages messages_;
  ResourceStore resources_;
  SceneLoader scenes_{systems_, objects_, time_};
};

// Free functions for game code (the current engine).
GameObject* Instantiate(const Template* t, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
GameObject* Instantiate(const Template* t, Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);
void KeepAcrossLoads(GameObject& object);
bool SendMessage(std::string_view objectName, std::string_view method, const std::string& arg);

class SceneManager {
 public:
  static void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
  static void LoadScene(std::string_view name) { Engine::Current().LoadScene(name); }
  static std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex) {
    return Engine::Current().LoadSceneAsync(buildIndex);
  }
  static int activeSceneIndex() { return Engine::Current().activeSceneIndex(); }
  static const std::string& activeSceneName() { return Engine::Current().activeSceneName(); }
};

class Resources {
 public:
  static std::optional<std::string> LoadText(std::string_view name) { return Engine::Current().LoadText(name); }
  static const Template* FindTemplate(std::string_view name) { return Engine::Current().FindTemplate(name); }
};

}  // namespace platform::core
