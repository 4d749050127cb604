// Engine: construction, objects, lookups, resources. The frame loop is in
// EngineFrame.cpp, scheduled calls and routines in EngineScheduler.cpp,
// scene loading in EngineScenes.cpp.
#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/PrefsStore.h"

namespace platform::core {

Engine* Engine::current_ = nullptr;

namespace {
std::string DefaultDataDir() {
  if (const char* env = std::getenv("CITYGAME_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/citygame";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/citygame";
  return "citygame-data";
}

// Caches follow a data folder that was chosen (--data-dir, CITYGAME_DATA_DIR),
// so tests and tools keep everything in one place; otherwise they live in the
// per-user cache folder.
std::string DefaultCacheDir(const std::string& chosenDataDir) {
  if (!chosenDataDir.empty()) return chosenDataDir;
  if (const char* env = std::getenv("CITYGAME_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/citygame";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/citygame";
  return "citygame-cache";
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
  previous_ = current_;
  current_ = this;
  dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  cacheDir_ = DefaultCacheDir(options_.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  if (ec) Log::Line("Cannot create the data folder " + dataDir_ + ": " + ec.message());
}

Engine::~Engine() {
  Engine* outer = current_;
  current_ = this;
  // Tear the scene down with its hooks, children before nobody: roots in reverse creation order.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->transform_.parent()) roots.push_back(o.get());
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(**it);
  CompactAfterDestruction();
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  objects_.clear();
  systemOrder_.clear();
  systems_.clear();
  if (prefs_) prefs_->Flush();
  prefs_.reset();
  current_ = (outer == this) ? previous_ : outer;
}

Engine& Engine::Current() {
  if (!current_) {
    Log::Line("No engine is running");
    std::abort();
  }
  return *current_;
}

bool Engine::HasCurrent() {
  return current_ != nullptr;
}

PrefsStore& Engine::prefs() {
  if (!prefs_) prefs_ = std::make_unique<PrefsStore>(dataDir_ + "/prefs.sqlite");
  return *prefs_;
}

void Engine::FlushPrefs() {
  prefs().Flush();
}

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> sys) {
  EngineSystem* raw = sys.get();
  systems_.emplace(type, std::move(sys));
  systemOrder_.push_back(raw);
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->priority() < b->priority(); });
}

void Engine::ForEachSystem(const std::function<void(EngineSystem&)>& fn) {
  auto order = systemOrder_;  // a system may create another while running
  for (EngineSystem* s : order) fn(*s);
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  auto obj = std::shared_ptr<GameObject>(new GameObject(*this, std::move(name)));
  obj->sequence_ = nextSequence_++;
  obj->sceneIndex_ = loadingScene_ >= 0 ? loadingScene_ : activeScene_;
  objects_.push_back(obj);
  if (parent) {
    obj->sceneIndex_ = parent->gameObject().sceneIndex_;
    obj->transform_.SetParent(parent, false);
  }
  if (constructionDepth_ > 0)
    pendingCreation_.push_back(obj.get());
  else
    obj->live_ = true;
  return *obj;
}

void Engine::BeginConstruction() {
  ++constructionDepth_;
}

void Engine::EndConstruction() {
  if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
  while (!pendingCreation_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(pendingCreation_);
    CreateHooks(batch);
  }
}

void Engine::CreateHooks(const std::vector<GameObject*>& batch) {
  for (GameObject* o : batch) o->live_ = true;
  for (GameObject* o : batch)
    if (!o->destroyed_ && o->activeInHierarchy_) AwakenObject(*o);
}

void Engine::OnComponentAttached(Component& c) {
  c.sequence_ = nextSequence_++;
  GameObject& o = c.gameObject();
  if (o.live_ && o.activeInHierarchy_ && !o.destroyed_) AwakenObject(o);
}

void Engine::AwakenObject(GameObject& o) {
  auto comps = o.components_;  // OnCreate may add components
  for (auto& c : comps) {
    if (c->created_ || c->destroyed_) continue;
    c->created_ = true;
    uint32_t hooks = c->type_->hooks;
    if (hooks & kHookFrame) frameHooks_.Add(c.get());
    if (hooks & kHookPhysicsStep) physicsHooks_.Add(c.get());
    if (hooks & kHookAfterFrame) afterFrameHooks_.Add(c.get());
    c->OnCreate();
    if (c->enabled_ && !c->destroyed_ && o.activeInHierarchy_) EnableComponent(*c);
  }
}

void Engine::EnableComponent(Component& c) {
  if (c.enabledCalled_) return;
  c.enabledCalled_ = true;
  if (!c.started_ && !c.queuedForStart_) {
    c.queuedForStart_ = true;
    startQueue_.push_back(c.MakeRef<Component>());
  }
  c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

void Engine::OnActiveChanged(GameObject& o) {
  if (o.activeInHierarchy_) {
    AwakenObject(o);  // components never created yet
    auto comps = o.components_;
    for (auto& c : comps)
      if (c->created_ && c->enabled_ && !c->destroyed_ && o.activeInHierarchy_) EnableComponent(*c);
  } else {
    auto comps = o.components_;
    for (auto& c : comps)
      if (c->created_) DisableComponent(*c);
    StopRoutinesOf(o);
  }
}

void Engine::OnComponentEnabledChanged(Component& c) {
  GameObject& o = c.gameObject();
  if (!o.live_ || !c.created_ || c.destroyed_) return;
  if (c.enabled_ && o.activeInHierarchy_)
    EnableComponent(c);
  else
    DisableComponent(c);
}

GameObject* Engine::Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
  BeginConstruction();
  GameObject& root = t.Build();
  root.sourceTemplate_ = &t;
  if (parent) {
    root.sceneIndex_ = parent->gameObject().sceneIndex_;
    root.transform_.SetParent(parent, false);
  }
  root.transform_.SetPositionAndRotation(position, rotation);
  EndConstruction();
  return &root;
}

GameObject* Engine::Instantiate(const Template& t, Transform* parent) {
  BeginConstruction();
  GameObject& root = t.Build();
  root.sourceTemplate_ = &t;
  if (parent) {
    root.sceneIndex_ = parent->gameObject().sceneIndex_;
    root.transform_.SetParent(parent, false);
  }
  EndConstruction();
  return &root;
}

GameObject* Engine::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  if (!original.sourceTemplate_) {
    Log::Line("Cannot copy " + original.name() + ": it was not built from a template");
    return nullptr;
  }
  return Instantiate(*original.sourceTemplate_, position, rotation, parent);
}

void Engine::Destroy(GameObject& object, float delay) {
  if (object.destroyed_) return;
  if (delay > 0.0f) {
    delayedDestroys_.push_back({time_.time + delay, object.sequence_, object.weak_from_this()});
    return;
  }
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  if (inFrame_)
    destroyQueue_.push_back(&object);
  else {
    DestroyNow(object);
    CompactAfterDestruction();
  }
}

void Engine::Destroy(Component& component) {
  if (component.destroyed_) return;
  if (inFrame_) {
    componentDestroyQueue_.push_back(component.MakeRef<Component>());
  } else {
    DestroyComponentNow(component);
    CompactAfterDestruction();
  }
}

void Engine::DestroyImmediate(GameObject& object) {
  if (object.destroyed_) return;
  DestroyNow(object);
  CompactAfterDestruction();
}

void Engine::KeepAcrossLoads(GameObject& object) {
  std::vector<Transform*> stack{&object.transform_.root()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject().sceneIndex_ = -1;
    for (Transform* c : t->children()) stack.push_back(c);
  }
}

void Engine::DestroyNow(GameObject& root) {
  // Parents before children, as the hierarchy is walked.
  std::vector<GameObject*> all;
  std::vector<Transform*> stack{&root.transform_};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (t->gameObject().destroyed_) continue;
    all.push_back(&t->gameObject());
    const auto& kids = t->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  for (GameObject* o : all) {
    o->destroyPending_ = true;
    auto comps = o->components_;
    for (auto& c : comps)
      if (c->created_ && !c->destroyed_) DisableComponent(*c);
  }
  for (GameObject* o : all) {
    auto comps = o->components_;
    for (auto& c : comps)
      if (c->created_ && !c->destroyed_) c->OnDestroyed();
  }
  for (GameObject* o : all) {
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      ForgetComponent(*c);
    }
    o->destroyed_ = true;
  }
  root.transform_.DetachFromParent();
  objectsDirty_ = true;
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (c.created_) {
    DisableComponent(c);
    c.OnDestroyed();
  }
  c.destroyed_ = true;
  ForgetComponent(c);
  objectsDirty_ = true;
}

void Engine::ForgetComponent(Component& c) {
  CancelCalls(c);
  StopRoutines(c);
  callsByComponent_.erase(&c);
}

void Engine::CompactAfterDestruction() {
  if (!objectsDirty_) return;
  objectsDirty_ = false;
  frameHooks_.Compact();
  physicsHooks_.Compact();
  afterFrameHooks_.Compact();
  for (auto& o : objects_) {
    if (o->destroyed_) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }), cs.end());
  }
  // Destroyed objects are released here; their components go with them.
  std::vector<std::shared_ptr<GameObject>> dead;
  auto keep = std::stable_partition(objects_.begin(), objects_.end(), [](auto& o) { return !o->destroyed_; });
  dead.assign(std::make_move_iterator(keep), std::make_move_iterator(objects_.end()));
  objects_.erase(keep, objects_.end());
  std::erase_if(pendingCreation_, [](GameObject* o) { return o->destroyed_; });
  dead.clear();
}

GameObject* Engine::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

bool Engine::SendMessage(std::string_view objectName, std::string_view method, const std::string& arg) {
  GameObject* target = Find(objectName);
  if (!target) {
    Log::Line("SendMessage: no active object named " + std::string(objectName));
    return false;
  }
  bool called = false;
  auto comps = target->components_;
  for (auto& c : comps) {
    if (c->destroyed_ || !c->HasMethod(method)) continue;
    c->CallMethod(method, MethodArg(arg));
    called = true;
  }
  if (!called) Log::Line("SendMessage: " + std::string(objectName) + " has no method " + std::string(method));
  return called;
}

void Engine::Post(std::function<void()> work) {
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(work));
}

void Engine::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postMutex_);
    work.swap(posted_);
  }
  for (auto& w : work) w();
}

// ---------------------------------------------------------------- resources

const Template& Engine::AddTemplate(std::string name, Template::Builder builder) {
  auto it = templates_.find(name);
  if (it != templates_.end()) {
    *it->second = Template(name, std::move(builder));  // same address: fields that hold it stay valid
    return *it->second;
  }
  auto t = std::make_unique<Template>(name, std::move(builder));
  auto& ref = *t;
  templates_.emplace(std::move(name), std::move(t));
  return ref;
}

const Template* Engine::FindTemplate(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

void Engine::AddText(std::string name, std::string text) {
  texts_[std::move(name)] = std::move(text);
}

std::optional<std::string> Engine::LoadText(std::string_view name) const {
  auto it = texts_.find(name);
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}

// ---------------------------------------------------------------- free functions

GameObject* Instantiate(const Template* t, const Vec3& position, const Quat& rotation, Transform* parent) {
  if (!t) {
    Log::Line("Instantiate: no template");
    return nullptr;
  }
  return Engine::Current().Instantiate(*t, position, rotation, parent);
}

GameObject* Instantiate(const Template* t, Transform* parent) {
  if (!t) {
    Log::Line("Instantiate: no template");
    return nullptr;
  }
  return Engine::Current().Instantiate(*t, parent);
}

void Destroy(GameObject* object, float delay) {
  if (object) Engine::Current().Destroy(*object, delay);
}

void Destroy(Component* component) {
  if (component) Engine::Current().Destroy(*component);
}

void KeepAcrossLoads(GameObject& object) {
  Engine::Current().KeepAcrossLoads(object);
}

bool SendMessage(std::string_view objectName, std::string_view method, const std::string& arg) {
  return Engine::Current().SendMessage(objectName, method, arg);
}

}  // namespace platform::core
