#include "platform/input/InputSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputJournalWriter.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInputBackend.h"

#include <cmath>

namespace platform::input {

InputSystem::InputSystem(core::Engine& engine) : engine_(engine), backend_(std::make_unique<ScriptedInput>()) {
  state_.EnsureStandardAxes();
}

InputSystem::~InputSystem() = default;

ScriptedInput& InputSystem::UseScripted() {
  if (auto* s = dynamic_cast<ScriptedInput*>(backend_.get())) return *s;
  auto s = std::make_unique<ScriptedInput>();
  ScriptedInput& ref = *s;
  backend_ = std::move(s);
  return ref;
}

SdlInputBackend& InputSystem::UseSdl() {
  if (auto* s = dynamic_cast<SdlInputBackend*>(backend_.get())) return *s;
  auto s = std::make_unique<SdlInputBackend>();
  SdlInputBackend& ref = *s;
  ref.SetGyroEnabled(gyroEnabled_);
  backend_ = std::move(s);
  return ref;
}

void InputSystem::SetBackend(std::unique_ptr<InputBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<ScriptedInput>();
}

void InputSystem::InjectNextFrame(InputState state) {
  injected_ = std::move(state);
}

void InputSystem::StartRecording(std::shared_ptr<InputJournalWriter> writer) {
  writer_ = std::move(writer);
}
void InputSystem::StopRecording() {
  writer_.reset();
}

void InputSystem::SetGyroEnabled(bool enabled) {
  gyroEnabled_ = enabled;
  if (auto* s = dynamic_cast<SdlInputBackend*>(backend_.get())) s->SetGyroEnabled(enabled);
}

void InputSystem::BeginFrame(float dt) {
  if (injected_) {
    state_ = std::move(*injected_);
    injected_.reset();
  } else {
    backend_->Poll(dt, engine_.device(), state_);
  }
  state_.gyroEnabled = gyroEnabled_;
  state_.EnsureStandardAxes();
  if (writer_ && !writer_->WriteFrame(dt, state_)) {
    core::Log::Line("Input recording stopped: " + writer_->error());
    writer_.reset();
  }
  SmoothAxes(dt);
}

void InputSystem::SmoothAxes(float dt) {
  for (const auto& [name, raw] : state_.axes) {
    float& v = smoothed_[name];
    if (name == kAxisMouseX || name == kAxisMouseY || name == kAxisMouseWheel) {
      v = raw;
      continue;
    }
    if (raw == 0.0f) {
      float step = kAxisGravity * dt;
      v = std::fabs(v) <= step ? 0.0f : v - std::copysign(step, v);
      continue;
    }
    if (v != 0.0f && (raw > 0.0f) != (v > 0.0f)) v = 0.0f;  // reversal
    float step = kAxisSensitivity * dt;
    v = std::fabs(raw - v) <= step ? raw : v + std::copysign(step, raw - v);
  }
}

bool InputSystem::KnownAxis(std::string_view name) const {
  if (state_.axes.find(name) != state_.axes.end()) return true;
  if (warned_.insert(std::string(name)).second) core::Log::Line("Input axis " + std::string(name) + " is not defined");
  return false;
}

float InputSystem::GetAxis(std::string_view name) const {
  if (!KnownAxis(name)) return 0.0f;
  auto it = smoothed_.find(name);
  return it == smoothed_.end() ? 0.0f : it->second;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
  if (!KnownAxis(name)) return 0.0f;
  return state_.axes.find(name)->second;
}

}  // namespace platform::input
