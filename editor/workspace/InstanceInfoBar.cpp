#include "editor/workspace/InstanceInfoBar.h"

#include "editor/workspace/SceneLookup.h"

namespace TambleEngine::GraphicalInterface::Editor {

void InstanceInfoBar::Init() { instance = SceneLookup::FindTheOne<InstanceInfoBar>(className, "info bar"); }

void InstanceInfoBar::UpdateCall() {
  if (InstanceInfoBar* bar = instance.Get()) ++bar->frameUpdates;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
