#include "editor/workspace/InstanceWorldSpaceFollow.h"

#include <string>

#include "foundation/Debug.h"
#include "editor/workspace/SceneLookup.h"

namespace TambleEngine::GraphicalInterface::Editor {

void InstanceWorldSpaceFollow::Init() {
  instance = SceneLookup::FindTheOne<InstanceWorldSpaceFollow>(className, "follower");
}

InstanceWorldSpaceFollow* InstanceWorldSpaceFollow::Instance() {
  if (!instance) Debug::LogError(std::string(className) + ": Tried getting instance, but it wasn't in scene.");
  return instance.Get();
}

void InstanceWorldSpaceFollow::ClearTrail() {
  if (callHook) callHook("ClearTrail");
}

void InstanceWorldSpaceFollow::HandleActionTypeGraphics(InstanceHandler::ActionType type, bool refresh) {
  if (callHook) {
    callHook("HandleActionTypeGraphics " + std::to_string(static_cast<int>(type)) + (refresh ? " refresh" : ""));
  }
}

}  // namespace TambleEngine::GraphicalInterface::Editor
