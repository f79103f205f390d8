#include "editor/workspace/InstanceEffectManager.h"

namespace TambleEngine::GraphicalInterface::Editor {

void InstanceEffectManager::PlayCreateInstanceEffect(Play::Instance*, EffectType) {}

void InstanceEffectManager::StopAnimatePromptSelectInstance() {}

namespace {

void Heard(const std::string& call) {
  if (InstanceEffectManager::callHook) InstanceEffectManager::callHook(call);
}

}  // namespace

void InstanceEffectManager::PlaySelectInstanceEffect(Play::Instance*, float) { Heard("PlaySelectInstanceEffect"); }

void InstanceEffectManager::PlayMoveInstanceEffect(Play::Instance*) { Heard("PlayMoveInstanceEffect"); }

void InstanceEffectManager::PlayDropInstanceEffect(Play::Instance*) { Heard("PlayDropInstanceEffect"); }

void InstanceEffectManager::PlayFlipInstanceEffect(Play::Instance*, FlipType type) {
  Heard(type == FlipType::RIGHT ? "PlayFlipInstanceEffect RIGHT" : "PlayFlipInstanceEffect LEFT");
}

}  // namespace TambleEngine::GraphicalInterface::Editor
