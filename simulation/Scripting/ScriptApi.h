// The nine objects that every script of a level sees as globals ("Input",
// "Time", "Game", "SpeechBubble", "Effect", "Debug", "Tag", "Manipulate",
// "Cast"), one of each per script system, shared by all its scripts.
//
// Scripts read them on the worker threads while a step runs; the script
// system writes the fields below on the main thread only between steps.
// What a script asks of the world through them is queued with
// Lua::ScriptSystem::RegisterAsyncAction and runs when the step is resolved.
#pragma once

#include "engine_objects/Scripting/ObjectStateData.h"
#include "level/Systems/PlaySystems.h"

namespace TambleEngine::Play::Systems {

class ScriptSystem::ScriptClass {
public:
  explicit ScriptClass(Project& initialProject) : project(initialProject) {}
  virtual ~ScriptClass() = default;
  ScriptClass(const ScriptClass&) = delete;
  ScriptClass& operator=(const ScriptClass&) = delete;

protected:
  Project& project;
};

class ScriptSystem::Time : public ScriptSystem::ScriptClass {
public:
  using ScriptClass::ScriptClass;
  // The length of a script step, and the level clock at its start.
  float delta = 0;
  float time = 0;
};

class ScriptSystem::Game : public ScriptSystem::ScriptClass {
public:
  using ScriptClass::ScriptClass;
  int collectableCount = 0;
  int maxCollectableCount = 0;
  // The player's record, set while a step is prepared or runs; else none.
  DataType::Scripting::ObjectStateData* playerData = nullptr;
};

class ScriptSystem::Manipulate : public ScriptSystem::ScriptClass {
public:
  using ScriptClass::ScriptClass;
};

class ScriptSystem::Effect : public ScriptSystem::ScriptClass {
public:
  using ScriptClass::ScriptClass;
};

class ScriptSystem::SpeechBubble : public ScriptSystem::ScriptClass {
public:
  using ScriptClass::ScriptClass;
};

class ScriptSystem::ScriptDebug : public ScriptSystem::ScriptClass {
public:
  using ScriptClass::ScriptClass;
};

class ScriptSystem::Tag : public ScriptSystem::ScriptClass {
public:
  using ScriptClass::ScriptClass;
};

class ScriptSystem::Cast : public ScriptSystem::ScriptClass {
public:
  using ScriptClass::ScriptClass;
};

}  // namespace TambleEngine::Play::Systems
