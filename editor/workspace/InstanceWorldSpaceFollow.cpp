#include "editor/workspace/InstanceWorldSpaceFollow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/workspace/SceneLookup.h"
#include "engine_objects/GameObject.h"
#include "foundation/Debug.h"
#include "level/Instance.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

using Platform::Engine::Vec3;

Vec3 Lerp(Vec3 from, Vec3 to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

}  // namespace

void InstanceWorldSpaceFollow::Init() {
  if (!instance) {
    instance = SceneLookup::FindFirst<InstanceWorldSpaceFollow>(
        "Found too many instances in the scene, remove one. Found: ",
        "Couldn't find the instance, there needs to be one in the scene for the editor to work. Drag it out!");
  }
  InstanceWorldSpaceFollow* follower = instance.Get();
  if (!follower || follower->isInit) return;
  if (auto* transform = Platform::Engine::Transform::Of(follower->GetSceneObject())) {
    transform->SetLocalScale({1, 1, 1});
  }
  follower->graphicsShown = false;
  follower->isInit = true;
}

InstanceWorldSpaceFollow* InstanceWorldSpaceFollow::Instance() {
  if (!instance) Debug::LogError(std::string(className) + ": Tried getting instance, but it wasn't in scene.");
  return instance.Get();
}

void InstanceWorldSpaceFollow::ClearTrail() {
  if (callHook) callHook("ClearTrail");
  if (InstanceWorldSpaceFollow* follower = instance.Get()) ++follower->trailClears;
}

void InstanceWorldSpaceFollow::HandleActionTypeGraphics(InstanceHandler::ActionType type, bool refresh) {
  if (callHook) {
    callHook("HandleActionTypeGraphics " + std::to_string(static_cast<int>(type)) + (refresh ? " refresh" : ""));
  }
  if (refresh) {
    for (auto& entry : actionTypeGraphicDict) entry.second.active = false;
  }
  if (auto found = actionTypeGraphicDict.find(type); found != actionTypeGraphicDict.end()) found->second.active = true;
}

void InstanceWorldSpaceFollow::UpdateCall() {
  Play::Instance* selected = InstanceHandler::CurrentInstance();
  DataType::GameObject* gameObject = selected ? selected->GetGameObject() : nullptr;
  if (!gameObject) {
    graphicsScale = {0, 0, 0};
    graphicsShown = false;
    SetTrailActive(false);
    return;
  }
  graphicsShown = true;
  const float dt = static_cast<float>(Platform::Engine::Clock::DeltaTime());
  if (auto* transform = Platform::Engine::Transform::Of(GetSceneObject())) {
    const float z = gameObject->Position().z + 0.1f;
    const Vec3 own = transform->Position();
    const Vec3 centre = InstanceHandler::CurrentBounds().center;
    transform->SetPosition(Lerp({own.x, own.y, z}, {centre.x, centre.y, z}, std::min(dt * 150.0f, 1.0f)));
  }
  // No bigger than maxSize, in the instance's proportions.
  Vec3 target = gameObject->Scale();
  const float length = std::sqrt(target.x * target.x + target.y * target.y + target.z * target.z);
  if (length > maxSize) {
    const float shorten = maxSize / length;
    target = {target.x * shorten, target.y * shorten, target.z * shorten};
  }
  targetScale = target;
  graphicsScale = Lerp(graphicsScale, target, std::min(dt * 50.0f, 1.0f));
  SetTrailActive(!Play::TagItem::Contains(selected->GetTag(), Play::TagItem::TAG::Player));
  SetTrailEmitting(InstanceHandler::CurrentActionType() == InstanceHandler::ActionType::Moving);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
