// Behaviour attached to a scene object. Subclasses override the hooks they
// need; the frame driver calls them for components that are enabled and
// whose object is active in the hierarchy:
//   Awake       once, when the object is first active (at AddComponent, or at
//               activation, or after the whole template or scene is built);
//   OnEnable    each time the component becomes enabled and active;
//   Start       once, at the start of the first frame after it was enabled;
//   Update, FixedUpdate (fixed step), LateUpdate  per frame;
//   OnDisable   each time it stops being enabled and active;
//   OnDestroy   once when destroyed, if Awake ran;
//   OnApplicationPause(bool paused), OnApplicationFocus(bool focused),
//   OnApplicationQuit  application events.
// An exception escaping a hook is logged as an exception through the
// engine's log and the frame goes on.
#pragma once

#include <cstddef>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Platform::Engine {

class SceneObject;

class Component : public Object {
public:
  ~Component() override;

  SceneObject& GetSceneObject() const { return *owner_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Routines run on this component (see Routines::Start).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

private:
  friend class SceneObject;
  friend class World;

  // Brings the notified state in line with enabled and active-in-hierarchy.
  void Refresh();

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableNotified_ = false;
  bool started_ = false;
  bool destroyRequested_ = false;
  bool destroying_ = false;
  std::size_t registryIndex_ = 0;
};

}  // namespace Platform::Engine

#include "platform/engine/SceneObject.h"

namespace Platform::Engine {

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace Platform::Engine
