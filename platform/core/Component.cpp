/*
 * Gives each component its link to the engine: enabling, calls by name, scheduled calls and step
 * routines. CallMethod looks the method up in the component's type and runs it at once, while the
 * other entry points pass the component itself to the engine reached through its owner, so the
 * component must be attached to an object before they are used. The engine holds scheduled calls
 * and routines apart, so CancelInvoke leaves routines running and StopAllRoutines leaves scheduled
 * calls in place.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <cmath>

namespace platform::core {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  // The engine hears only of real changes, and hears of them after the flag holds its new value.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  owner_->engine_->OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

// True means that a method was found and run, not that it succeeded. The invoker converts the
// argument: 2.7f reaches an int method as 2, a string reaches it as 0.
bool Component::CallMethod(std::string_view method, const MethodArg& arg) {
  const auto* invoker = type_->FindMethod(method);
  if (!invoker) {
    Log::Line(type_->name + " has no method named " + std::string(method));
    return false;
  }
  (*invoker)(*this, arg);
  return true;
}

void Component::Invoke(std::string_view method, float delay) {
  owner_->engine_->ScheduleCall(*this, method, delay, 0.0);
}

void Component::InvokeRepeating(std::string_view method, float firstDelay, float period) {
  // The scheduler takes a period of 0 or less to mean "once", so such a period is refused here
  // instead of quietly becoming a single call.
  if (period <= 0.0f) {
    Log::Line("InvokeRepeating needs a period above 0: " + std::string(method));
    return;
  }
  owner_->engine_->ScheduleCall(*this, method, firstDelay, period);
}

float Component::SpreadPhase(float period) const {
  // Multiples of the golden ratio's fraction spread evenly over [0, 1) for any
  // stride between the sequences of similar objects.
  constexpr double kGolden = 0.6180339887498949;
  // For period 2, sequence 1 gives 0.618 * 2 = 1.236, and sequence 2 gives 1.236, whose fraction
  // 0.236 yields 0.472. The sequence number is the only input besides the period, so a component
  // gets the same phase each time it asks.
  const double f = static_cast<double>(sequence_) * kGolden;
  return static_cast<float>((f - std::floor(f)) * static_cast<double>(period));
}

void Component::InvokeRepeatingSpread(std::string_view method, float firstDelay, float period) {
  // A period of 0 or less adds no phase and goes on to InvokeRepeating, which logs and refuses it.
  InvokeRepeating(method, firstDelay + (period > 0.0f ? SpreadPhase(period) : 0.0f), period);
}

bool Component::IsInvoking(std::string_view method) const { return owner_->engine_->IsScheduled(*this, method); }
bool Component::IsInvoking() const { return owner_->engine_->IsScheduled(*this); }
void Component::CancelInvoke(std::string_view method) { owner_->engine_->CancelCalls(*this, method); }
void Component::CancelInvoke() { owner_->engine_->CancelCalls(*this); }

RoutineId Component::StartRoutine(Routine routine) {
  return owner_->engine_->StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { owner_->engine_->StopRoutine(*this, id); }
void Component::StopAllRoutines() { owner_->engine_->StopRoutines(*this); }

}  // namespace platform::core
