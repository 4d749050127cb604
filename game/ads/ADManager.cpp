#include "game/ads/ADManager.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/host/Host.h"

#include <optional>

namespace game::ads {

using platform::core::Engine;
using platform::core::Ref;

namespace {

// The manager's static state, one per engine.
class ADManagerState : public platform::core::EngineSystem {
 public:
  explicit ADManagerState(Engine&) {}
  Ref<ADManager> instance;
  ADName currentAD = None;
  std::optional<ADManager::CallBackTable> callBackDictionary;
};

ADManagerState& State() {
  return Engine::Current().System<ADManagerState>();
}

}  // namespace

void ADManager::Describe(platform::core::TypeBuilder<ADManager>& t) {
  t.Name("ADManager");
  t.Method("Video_CallBack", &ADManager::Video_CallBack);
}

void ADManager::ShowAD(ADName adName, CallBack callBack) {
  if (adName == None) return;
  if (ADNameString(adName).empty()) {
    platform::core::Log::Line("ADManager: unknown advert point " + std::to_string(static_cast<int>(adName)));
    return;
  }
  if (!State().instance) CreateInstance();
  State().currentAD = adName;
  SetCallBack(adName, std::move(callBack));
  ShowAD(std::string(ADNameString(adName)));
}

void ADManager::SetCallBack(ADName adName, CallBack callBack) {
  CallBackDictionary()[adName] = std::move(callBack);
}

void ADManager::InitCallBacks() {
  CallBackTable table;
  for (int i = 0; i < kADNameCount; ++i) table[static_cast<ADName>(i)] = nullptr;
  State().callBackDictionary = std::move(table);
}

void ADManager::CreateInstance() {
  Engine& engine = Engine::Current();
  platform::core::GameObject& object = engine.CreateObject("ADManager");
  ADManager& manager = object.AddComponent<ADManager>();
  // Inside a construction scope OnCreate comes later; the instance is needed now.
  State().instance = platform::core::RefTo(&manager);
  // Kept at once, not only from the first frame: a scene load that ends the
  // frame the manager was made in must not take it (and the next answer) away.
  engine.KeepAcrossLoads(object);
  InitCallBacks();
}

ADManager& ADManager::Instance() {
  ADManagerState& state = State();
  if (!state.instance) state.instance = platform::core::RefTo(Engine::Current().FindObjectOfType<ADManager>());
  if (!state.instance) CreateInstance();
  return *state.instance;
}

ADName ADManager::CurrentAD() {
  return State().currentAD;
}

ADManager::CallBackTable& ADManager::CallBackDictionary() {
  if (!State().callBackDictionary) InitCallBacks();
  return *State().callBackDictionary;
}

void ADManager::ShowAD(const std::string& adName) {
  platform::host::Host::Current().Call(adName);
}

void ADManager::Video_CallBack() {
  CallBackTable& table = CallBackDictionary();
  auto it = table.find(State().currentAD);
  if (it == table.end() || !it->second) return;
  CallBack callBack = it->second;  // the reward may show another point and change the table
  callBack();
}

void ADManager::OnCreate() {
  if (!State().instance) State().instance = platform::core::RefTo(this);
}

void ADManager::OnFirstFrame() {
  // The table is built here only when no ShowAD has built it yet: rebuilding
  // it would drop the reward of a point shown before this first frame.
  if (!State().callBackDictionary) InitCallBacks();
  Engine::Current().KeepAcrossLoads(gameObject());
}

}  // namespace game::ads
