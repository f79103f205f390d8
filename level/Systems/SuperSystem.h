// Base of the seven play systems a level owns. The project makes them once,
// keeps them in creation order and drives every one through these hooks;
// each system's own stepping operation is called directly by the tick or
// the frame.
#pragma once

namespace TambleEngine::Play {
class Instance;
class Project;
}  // namespace TambleEngine::Play

namespace TambleEngine::Play::Systems {

class SuperSystem {
public:
  explicit SuperSystem(Project& initialProject) : project(initialProject) {}
  virtual ~SuperSystem() = default;
  SuperSystem(const SuperSystem&) = delete;
  SuperSystem& operator=(const SuperSystem&) = delete;

  // An instance of an active scene became active / stopped being active.
  virtual void OnRegisterInstance(Instance&) {}
  virtual void OnUnregisterInstance(Instance&) {}
  // Before saved states are loaded, and around a system reboot.
  virtual void Clear() {}
  // When the project goes.
  virtual void Destroy() { Clear(); }
  // When a run starts or restarts.
  virtual void Start() {}

  Project& GetProject() const { return project; }

protected:
  Project& project;
};

}  // namespace TambleEngine::Play::Systems
