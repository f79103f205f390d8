#include "editor/workspace/InstanceEffectManager.h"

namespace TambleEngine::GraphicalInterface::Editor {

void InstanceEffectManager::PlayCreateInstanceEffect(Play::Instance*, EffectType) {}

void InstanceEffectManager::StopAnimatePromptSelectInstance() {}

}  // namespace TambleEngine::GraphicalInterface::Editor
