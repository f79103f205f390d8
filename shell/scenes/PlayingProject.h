// The level being played, as the play tick sees it: its game session's
// flags and the advance of its session timer and play systems. The level
// model implements it for its playing project and puts in place the lookup
// of that project (Play::Project::GetPlayingProject).
#pragma once

#include <functional>

namespace TambleEngine::GraphicalInterface {

class PlayingProject {
public:
  virtual ~PlayingProject() = default;

  // The game session's running, paused and victory flags.
  virtual bool SessionRunning() const = 0;
  virtual bool SessionPaused() const = 0;
  virtual bool SessionVictoryGameOver() const = 0;

  // GameSession::UpdateTimer, ControllerSystem::Update, ScriptSystem::Update,
  // PhysicsSystem::Simulate and ScriptSystem::EarlyResolveWork.
  virtual void UpdateTimer(float step) = 0;
  virtual void UpdateControllerSystem(float step) = 0;
  virtual void UpdateScriptSystem(float step) = 0;
  virtual void SimulatePhysicsSystem(float step) = 0;
  virtual void EarlyResolveScriptWork() = 0;

  // The project being played, or none.
  static PlayingProject* Get();
  // How Get finds it; none: no level is ever played.
  static void SetLookup(std::function<PlayingProject*()> lookup);
};

}  // namespace TambleEngine::GraphicalInterface
