#pragma once
// The engine: owns the objects of the loaded scenes, the clock, the
// generator, device values, resources, the scene registry, the scheduler and
// the systems, and runs one frame per Step(). Exactly one engine is current
// at a time (tests make their own; the app makes one).
#include "platform/core/Device.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <string>
#include <typeindex>
#include <unordered_map>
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

// An asynchronous scene load; done at the end of the frame after the request.
class AsyncLoad {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  bool failed() const { return failed_; }

 private:
  friend class Engine;
  bool done_ = false;
  bool failed_ = false;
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
  PrefsStore& prefs();
  // Commits the store now (also done when the engine shuts down cleanly).
  void FlushPrefs();

  // ---- systems ----
  template <class T>
  T& System() {
    auto it = systems_.find(std::type_index(typeid(T)));
    if (it != systems_.end()) return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    AddSystem(std::type_index(typeid(T)), std::move(sys));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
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
    for (auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (auto* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      for (auto* c : o->GetComponents<T>()) out.push_back(c);
    }
    return out;
  }
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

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
  int activeSceneIndex() const { return activeScene_; }
  const std::string& activeSceneName() const;
  // Number of scene loads completed (tests wait on it).
  int sceneLoadCount() const { return sceneLoadCount_; }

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
  struct HookEntry {
    Component* component;
    int order;
    uint64_t sequence;
  };
  struct HookList {
    std::vector<HookEntry> entries;
    bool unsorted = false;
    size_t dead = 0;
    void Add(Component* c);
    void Compact();  // drops destroyed components
    void Prepare();
  };
  struct ScheduledCall {
    Component* component;  // valid while the entry exists (removed on destroy)
    std::string method;
    double due;
    double period;  // <= 0: once
  };
  struct RoutineEntry {
    RoutineId id;
    Component* component;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  struct PendingLoad {
    int buildIndex;
    std::shared_ptr<AsyncLoad> op;
    int64_t readyFrame;
  };
  struct SceneEntry {
    std::string name;
    std::function<void()> builder;
  };
  struct DelayedDestroy {
    double due;
    uint64_t sequence;
    std::weak_ptr<GameObject> object;
  };

  void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> sys);
  void RunPosted();
  void RunFirstFrameSteps();
  void RunPhysicsSteps();
  void RunHook(HookList& list, void (Component::*hook)());
  void RunScheduledCalls();
  void RunRoutines();
  void ResumeRoutine(RoutineEntry& r);
  bool RoutineReady(const RoutineEntry& r) const;
  void RunDestruction();
  void RunPendingLoads();
  void PerformLoad(int buildIndex);
  void CreateHooks(const std::vector<GameObject*>& batch);
  void AwakenObject(GameObject& o);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void DestroyNow(GameObject& o);
  void DestroyComponentNow(Component& c);
  void CompactAfterDestruction();
  void StopRoutinesOf(const GameObject& o);
  void ForgetComponent(Component& c);
  void ForEachSystem(const std::function<void(EngineSystem&)>& fn);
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
  std::unique_ptr<PrefsStore> prefs_;

  std::map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;

  std::vector<std::shared_ptr<GameObject>> objects_;
  uint64_t nextSequence_ = 1;
  int constructionDepth_ = 0;
  std::vector<GameObject*> pendingCreation_;
  std::vector<Ref<Component>> startQueue_;
  HookList frameHooks_, physicsHooks_, afterFrameHooks_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  bool objectsDirty_ = false;
  bool inFrame_ = false;

  // scheduled calls: min-heap on (due, id) with lazy removal
  std::unordered_map<uint64_t, ScheduledCall> calls_;
  std::priority_queue<std::pair<double, uint64_t>, std::vector<std::pair<double, uint64_t>>, std::greater<>> callHeap_;
  std::unordered_map<const Component*, std::vector<uint64_t>> callsByComponent_;
  uint64_t nextCallId_ = 1;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  RoutineId nextRoutineId_ = 1;
  bool routinesDirty_ = false;

  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;

  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<int, SceneEntry> scenes_;
  int activeScene_ = -1;
  int loadingScene_ = -1;
  int sceneLoadCount_ = 0;
  std::optional<int> pendingSyncLoad_;
  std::vector<PendingLoad> pendingLoads_;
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
