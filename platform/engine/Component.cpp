/*
 * Turns changes of the enabled flag and of the owner's activity into lifecycle hooks. Refresh
 * compares the wanted state with the one last notified and calls a hook only when they differ.
 */
#include "platform/engine/Component.h"

#include "platform/engine/World.h"

namespace Platform::Engine {

Component::~Component() {
  Routines::StopAll(*this);
  World::Unregister(*this);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Refresh();
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }

void Component::Refresh() {
  if (destroying_) return;
  // A hook may destroy this component, so the handle is tested before members are used again.
  const Handle<Component> self(this);
  if (owner_->ActiveInHierarchy() && !awoken_) {
    awoken_ = true;
    World::Invoke(*this, &Component::Awake);
    if (!self || destroying_) return;
  }
  const bool notify = awoken_ && enabled_ && owner_->ActiveInHierarchy();
  if (notify && !enableNotified_) {
    // Set before the hook runs, so a nested Refresh from inside OnEnable does not notify twice.
    enableNotified_ = true;
    World::Invoke(*this, &Component::OnEnable);
  } else if (!notify && enableNotified_) {
    enableNotified_ = false;
    World::Invoke(*this, &Component::OnDisable);
  }
  // Disabling the component alone leaves its routines running; only an inactive object stops them.
  if (self && !owner_->ActiveInHierarchy()) Routines::StopAll(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) { return Routines::Start(std::move(routine), *this); }

void Component::StopRoutine(const RoutineHandle& handle) { Routines::Stop(handle); }

void Component::StopAllRoutines() { Routines::StopAll(*this); }

}  // namespace Platform::Engine
