// "Game": spawning, checkpoints, the end of the run, collectables, signals,
// broadcasts and what scripts do to the player and the camera, beside the
// read-only counts and player record of the step. Every operation queues an action that runs on the main thread when the step is
// resolved, with the calling script's instance as the caller.
#pragma once

#include <cstdint>
#include <string>

#include "simulation/Scripting/Lua/Api/ScriptApiContext.h"
#include "simulation/Scripting/Lua/Api/SpawnLimit.h"
#include "simulation/Scripting/ScriptApi.h"

namespace TambleEngine::Play::Systems::Api {

class Game {
public:
  static constexpr const char* className = "TambleEngine.Play.Systems.ScriptSystem+Game";
  // Instances scripts may spawn in one step, and instances a scene may hold
  // before spawns into it are refused (a restart brings the scene back to
  // its stored instances, so this caps a run, not a number of restarts).
  static constexpr std::uint32_t maxSpawnsPerStep = 16;
  static constexpr std::size_t maxInstancesPerScene = 2000;

  // shared holds the counts and the player's record that the script system
  // writes before every step; scripts read them through this object.
  explicit Game(ScriptApiContext& context, const ScriptSystem::Game* shared = nullptr);

  const ScriptSystem::Game* Shared() const { return shared; }

  // callerGuid is not used: the caller is the calling script's instance.
  void Instantiate(std::uint32_t callerGuid, std::uint32_t blueprintNumber, float xPos, float yPos, float xScale,
                   float yScale, float xVel, float yVel, float rotation);
  void CheckPoint(std::uint32_t callerGuid, std::uint32_t contactGuid);
  void GameOver(bool victory);
  void Collect(int value);
  void Signal(std::string signal);
  void SignalPlayer(std::string signal);
  void Broadcast(std::string message, int channel);
  void BroadcastWithValue(std::string message, float value, int channel);
  void DamagePlayer(int damage);
  void SetPlayerVelocity(float x, float y, float z);
  void CameraShake(float duration, float magnitude);

private:
  void Spawn(Instance& caller, std::uint32_t blueprintNumber, float xPos, float yPos, float xScale, float yScale,
             float xVel, float yVel, float rotation);

  ScriptApiContext& context;
  const ScriptSystem::Game* shared;
  SpawnLimit spawns;
  // Main thread only.
  bool sceneFullLogged = false;
};

}  // namespace TambleEngine::Play::Systems::Api
