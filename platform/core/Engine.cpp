// Engine: construction, the frame, and the entry points, each handed to the
// part that does the job (see Engine.h).
#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/PrefsStore.h"

namespace platform::core {

Engine* Engine::current_ = nullptr;

namespace {
// The first variable that is set and not empty wins. With only HOME=/home/a the result is
// /home/a/.local/share/citygame; with none of them it is a folder relative to the working
// directory.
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

// The seed is read from options_, since the parameter has been moved from by then. The engine that
// was current is remembered, so engines can be nested and the destructor can give the place back.
Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
  previous_ = current_;
  current_ = this;
  dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  // Passes the option and not dataDir_, which is never left empty here and would make a default
  // data folder look like a chosen one.
  cacheDir_ = DefaultCacheDir(options_.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir_, ec);
  // A folder that cannot be created is only logged; construction goes on.
  if (ec) Log::Line("Cannot create the data folder " + dataDir_ + ": " + ec.message());
}

Engine::~Engine() {
  // Destroy hooks may call Engine::Current(), so this engine becomes the current one during its
  // teardown, even if another was current before.
  Engine* outer = current_;
  current_ = this;
  // Tear the scene down with its hooks, children before nobody: roots in reverse creation order.
  objects_.DestroyAll();
  routines_.DestroyAll();
  objects_.Clear();
  systems_.Clear();
  // Flushed after the objects are gone, so that values set by their destroy hooks are written too.
  // If prefs() was never called there is no store, and none is opened now.
  if (prefs_) prefs_->Flush();
  prefs_.reset();
  // If this engine was current, the one before it takes over; otherwise the engine that was
  // current stays so.
  current_ = (outer == this) ? previous_ : outer;
}

// Ends the process if there is no engine, so code that may run without one has to ask HasCurrent()
// first.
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

// The store is opened at first use. The callback may capture this because the engine owns the
// store and resets it in its destructor; it looks up onDataWritten at each flush, so the back end
// can set that later.
PrefsStore& Engine::prefs() {
  if (!prefs_) {
    prefs_ = std::make_unique<PrefsStore>(dataDir_ + "/prefs.sqlite");
    prefs_->SetAfterFlush([this] {
      if (device_.onDataWritten) device_.onDataWritten();
    });
  }
  return *prefs_;
}

void Engine::FlushPrefs() {
  // Goes through prefs(), so this opens the store if nothing has used it yet.
  prefs().Flush();
}

// ---------------------------------------------------------------- the frame

void Engine::Step(float unscaledDeltaTime) {
  // Hooks reach the engine through free functions such as Destroy and Instantiate, so
  // Engine::Current() has to be this engine for the whole step.
  CurrentScope scope(*this);
  // From here to the end of the frame, Destroy queues its work instead of doing it at once.
  inFrame_ = true;

  float dt = std::max(unscaledDeltaTime, 0.0f);
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  // The cap applies before the scale, and only to game time. With a maximum of 0.1 and a scale of
  // 0.5, a frame of 0.3 s advances game time by 0.05 but unscaled time by the full 0.3. A negative
  // input was already raised to 0, so unscaled time never runs backwards.
  time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  // The clock has already moved on, so posted work sees this frame's time, and the hooks that
  // follow see its results.
  messages_.RunPosted();
  systems_.ForEach([&](EngineSystem& s) { s.BeginFrame(dt); });
  hooks_.RunFirstFrameSteps();
  RunPhysicsSteps();
  hooks_.RunFrame();
  systems_.ForEach([&](EngineSystem& s) { s.AfterFrameSteps(time_.deltaTime); });
  // Due calls and then routines run between OnFrame and OnAfterFrame, so OnAfterFrame sees what
  // they changed.
  calls_.RunDue();
  routines_.RunReady();
  hooks_.RunAfterFrame();
  systems_.ForEach([](EngineSystem& s) { s.UpdateVisibility(); });
  systems_.ForEach([](EngineSystem& s) { s.Draw(); });
  // Queued destruction waits until after drawing, so an object given to Destroy during the frame
  // still exists for the remaining hooks and the draw.
  destruction_.Run();
  if (options_.checkPoses) CheckPoses();
  systems_.ForEach([](EngineSystem& s) { s.EndFrame(); });

  // Cleared before pending scenes are handled, so a Destroy call made while a scene loads takes
  // effect at once and does not wait for the next frame.
  inFrame_ = false;
  scenes_.RunPending();
}

void Engine::StepFrames(int frames, float unscaledDeltaTime) {
  for (int i = 0; i < frames; ++i) Step(unscaledDeltaTime);
}

void Engine::StepSeconds(double seconds, float unscaledDeltaTime) {
  // Without progress in unscaled time the loop below would never end.
  if (unscaledDeltaTime <= 0.0f) return;
  // The small margin keeps rounding from adding a frame. The last step may overshoot: 1 s in steps
  // of 0.25 takes 4 frames, in steps of 0.3 also 4, ending at about 1.2.
  double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end) Step(unscaledDeltaTime);
}

void Engine::RunPhysicsSteps() {
  // Carries the unused part of game time over to the next frame. With a fixed step of 0.02 and
  // 0.05 accumulated, two steps run and 0.01 remains. A frame may therefore run no physics step or
  // several.
  time_.accumulator += time_.deltaTime;
  int steps = 0;
  // The tolerance lets a step run when rounding has left the sum a hair below a full step.
  while (time_.accumulator + 1e-9 >= time_.fixedDeltaTime) {
    // Reached only when one more step is due after the limit. With a limit of 5 and 0.13
    // accumulated, five steps of 0.02 run and the remaining 0.03 is discarded.
    if (steps == time_.maxPhysicsStepsPerFrame) {
      time_.accumulator = 0;  // too far behind: drop the rest rather than spiral
      break;
    }
    // Copied before the hooks run, so the systems, the accumulator and fixedTime all use the same
    // length even if a hook changes the setting.
    float fixed = time_.fixedDeltaTime;
    time_.inPhysicsStep = true;
    hooks_.RunPhysicsStep();
    systems_.ForEach([&](EngineSystem& s) { s.PhysicsStep(fixed); });
    time_.inPhysicsStep = false;
    time_.accumulator -= fixed;
    time_.fixedTime += fixed;
    ++steps;
  }
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  return objects_.Create(*this, std::move(name), parent, scenes_.sceneForNewObjects());
}

void Engine::BeginConstruction() {
  objects_.BeginConstruction();
}

void Engine::EndConstruction() {
  objects_.EndConstruction();
}

// Parent and pose are set between BeginConstruction and EndConstruction, so the new object has its
// place before construction is closed. The object keeps a pointer to the template, which must
// therefore outlive it if it is to be copied later.
GameObject* Engine::Instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
  BeginConstruction();
  GameObject& root = t.Build();
  root.sourceTemplate_ = &t;
  if (parent) {
    // The root joins its parent's scene; without a parent it keeps the scene it was given when
    // built.
    root.sceneIndex_ = parent->gameObject().sceneIndex_;
    root.transform_.SetParent(parent, false);
  }
  // Comes after SetParent, so the requested pose is applied to the object in its final hierarchy.
  root.transform_.SetPositionAndRotation(position, rotation);
  EndConstruction();
  return &root;
}

// As above, but without a pose: the one the template built is left to SetParent.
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

// Builds afresh from the template, so changes made to the original since then are not copied. Only
// the root of an instance is given its template here, hence the check and the null result.
GameObject* Engine::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
  if (!original.sourceTemplate_) {
    Log::Line("Cannot copy " + original.name() + ": it was not built from a template");
    return nullptr;
  }
  return Instantiate(*original.sourceTemplate_, position, rotation, parent);
}

void Engine::Destroy(GameObject& object, float delay) {
  destruction_.Destroy(object, delay, inFrame_);
}

void Engine::Destroy(Component& component) {
  destruction_.Destroy(component, inFrame_);
}

// Bypasses the queue even during a frame, so the object's destruction does not wait for the end of
// the frame as with Destroy.
void Engine::DestroyImmediate(GameObject& object) {
  if (object.destroyed_) return;
  objects_.DestroyNow(object);
  objects_.CompactAfterDestruction();
}

void Engine::KeepAcrossLoads(GameObject& object) {
  objects_.KeepAcrossLoads(object);
}

GameObject* Engine::Find(std::string_view name) const {
  return objects_.Find(name);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  return objects_.FindWithTag(tag);
}

std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
  return objects_.FindObjectsWithTag(tag);
}

void Engine::OnComponentAttached(Component& c) {
  objects_.OnComponentAttached(c);
}

void Engine::OnActiveChanged(GameObject& object) {
  objects_.OnActiveChanged(object);
}

void Engine::OnComponentEnabledChanged(Component& c) {
  objects_.OnComponentEnabledChanged(c);
}

// ---------------------------------------------------------------- messages, calls, routines

bool Engine::SendMessage(std::string_view objectName, std::string_view method, const std::string& arg) {
  return Messages::Send(objects_, objectName, method, arg);
}

void Engine::Post(std::function<void()> work) {
  messages_.Post(std::move(work));
}

void Engine::ScheduleCall(Component& c, std::string_view method, double delay, double period) {
  calls_.Schedule(c, method, delay, period);
}

bool Engine::IsScheduled(const Component& c, std::string_view method) const {
  return calls_.IsScheduled(c, method);
}

bool Engine::IsScheduled(const Component& c) const {
  return calls_.IsScheduled(c);
}

void Engine::CancelCalls(const Component& c, std::string_view method) {
  calls_.Cancel(c, method);
}

void Engine::CancelCalls(const Component& c) {
  calls_.Cancel(c);
}

RoutineId Engine::StartRoutine(Component& c, Routine routine) {
  return routines_.Start(c, std::move(routine));
}

void Engine::StopRoutine(const Component& c, RoutineId id) {
  routines_.Stop(c, id);
}

void Engine::StopRoutines(const Component& c) {
  routines_.StopAll(c);
}

// ---------------------------------------------------------------- resources and scenes

const Template& Engine::AddTemplate(std::string name, Template::Builder builder) {
  return resources_.AddTemplate(std::move(name), std::move(builder));
}

const Template* Engine::FindTemplate(std::string_view name) const {
  return resources_.FindTemplate(name);
}

void Engine::AddText(std::string name, std::string text) {
  resources_.AddText(std::move(name), std::move(text));
}

std::optional<std::string> Engine::LoadText(std::string_view name) const {
  return resources_.LoadText(name);
}

void Engine::RegisterScene(int buildIndex, std::string name, std::function<void()> builder) {
  scenes_.Register(buildIndex, std::move(name), std::move(builder));
}

bool Engine::HasScene(int buildIndex) const {
  return scenes_.Has(buildIndex);
}

int Engine::SceneIndexByName(std::string_view name) const {
  return scenes_.IndexByName(name);
}

void Engine::LoadScene(int buildIndex) {
  CurrentScope scope(*this);
  // inFrame_ tells the scene part whether a frame is under way; Step handles pending loads once
  // the frame is over.
  scenes_.Load(buildIndex, inFrame_);
}

void Engine::LoadScene(std::string_view name) {
  CurrentScope scope(*this);
  scenes_.Load(name, inFrame_);
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(int buildIndex) {
  return scenes_.LoadAsync(buildIndex);
}

const std::string& Engine::activeSceneName() const {
  return scenes_.activeName();
}

// ---------------------------------------------------------------- free functions

GameObject* Instantiate(const Template* t, const Vec3& position, const Quat& rotation, Transform* parent) {
  // A missing template is logged and gives null, so callers have to check the result. This test
  // comes before Engine::Current(), which would abort without an engine.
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
  // A null pointer is ignored without a log line, and then no engine is needed either.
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
