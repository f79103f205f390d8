/*
 * Keeps a marker over the selected instance and lays a fading trail behind it while it is moved.
 * Once Init has found the component, Update runs UpdateCall each frame: it reads the selection
 * from InstanceHandler, eases position and size in world space, feeds the trail and ends in Draw.
 * Draw projects that state onto the screen overlay and changes none of it, so it must come after
 * the updates. Losing the selection resets the size and the trail.
 */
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
#include "platform/render/CameraComponent.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "play_screen/UICameraManager.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

using Platform::Engine::Vec3;

// Does not limit t, so callers cap it at 1 to keep from overshooting.
Vec3 Lerp(Vec3 from, Vec3 to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Draw calls this every frame for the holder and the dots, so the active state is only written
// when it changes.
void Show(Platform::Engine::SceneObject& object, bool shown) {
  if (object.ActiveSelf() != shown) object.SetActive(shown);
}

}  // namespace

void InstanceWorldSpaceFollow::Init() {
  if (!instance) {
    instance = SceneLookup::FindFirst<InstanceWorldSpaceFollow>(
        "Found too many instances in the scene, remove one. Found: ",
        "Couldn't find the instance, there needs to be one in the scene for the editor to work. Drag it out!");
  }
  // A second call for the same component stops here, so its scale and shown state are not reset.
  InstanceWorldSpaceFollow* follower = instance.Get();
  if (!follower || follower->isInit) return;
  if (auto* transform = Platform::Engine::Transform::Of(follower->GetSceneObject())) {
    transform->SetLocalScale({1, 1, 1});
  }
  follower->graphicsShown = false;
  follower->isInit = true;
  // Drawing with graphicsShown false hides the holder and the dots until a selection is followed.
  follower->Draw();
}

// Still returns null after logging, so callers must check the result.
InstanceWorldSpaceFollow* InstanceWorldSpaceFollow::Instance() {
  if (!instance) Debug::LogError(std::string(className) + ": Tried getting instance, but it wasn't in scene.");
  return instance.Get();
}

void InstanceWorldSpaceFollow::ClearTrail() {
  if (callHook) callHook("ClearTrail");
  if (InstanceWorldSpaceFollow* follower = instance.Get()) {
    ++follower->trailClears;
    follower->trailPoints.clear();
  }
}

// Without refresh, graphics switched on earlier stay on beside the new ones. With refresh, a type
// that has no entry leaves every graphic off.
void InstanceWorldSpaceFollow::HandleActionTypeGraphics(InstanceHandler::ActionType type, bool refresh) {
  if (callHook) {
    callHook("HandleActionTypeGraphics " + std::to_string(static_cast<int>(type)) + (refresh ? " refresh" : ""));
  }
  if (refresh) {
    for (auto& entry : actionTypeGraphicDict) entry.second.active = false;
  }
  if (auto found = actionTypeGraphicDict.find(type); found != actionTypeGraphicDict.end()) found->second.active = true;
  for (auto& entry : actionTypeGraphicDict) {
    for (Platform::Engine::SceneObject* graphic : entry.second.graphics) {
      if (graphic) Show(*graphic, entry.second.active);
    }
  }
}

// Points run from newest at the front to oldest at the back, so both the age limit and the length
// limit remove from the back.
void InstanceWorldSpaceFollow::UpdateTrail(Vec3 position) {
  const float now = static_cast<float>(Platform::Engine::Clock::Time());
  while (!trailPoints.empty() && now - trailPoints.back().time > trailTime) trailPoints.pop_back();
  if (!trailDrawn) {
    trailPoints.clear();
    return;
  }
  // Points already laid stay and age out, so the trail fades after a move instead of vanishing at
  // once.
  if (!trailEmitting) return;
  // A new point only once the follower has moved on, so a still piece leaves none.
  if (!trailPoints.empty() &&
      Length({position.x - trailPoints.front().position.x, position.y - trailPoints.front().position.y, 0}) < 0.05f) {
    return;
  }
  trailPoints.push_front({position, now});
  while (trailPoints.size() > trailLength) trailPoints.pop_back();
}

void InstanceWorldSpaceFollow::Draw() {
  UICameraManager::Camera* camera = UICameraManager::WorldCamera();
  const auto* transform = Platform::Engine::Transform::Of(GetSceneObject());
  const bool shown = graphicsShown && camera && transform;
  if (graphicsHolder) {
    Show(graphicsHolder->GetSceneObject(), shown);
    if (shown) {
      const Vec3 own = transform->Position();
      const auto screen = camera->View().WorldToScreenPoint({own.x, own.y, own.z});
      // The instance's bounds on the screen, grown as far as the graphics have grown.
      const InstanceHandler::ScreenRect bounds = InstanceHandler::InputRect();
      // The two lengths give the share of growth: a target of {3, 4, 0} is 5 long, so a scale of
      // {1.5, 2, 0} gives 0.5 and half the screen bounds. A zero target gives 0 and avoids the
      // division.
      const float target = Length(targetScale);
      const float grown = target > 0 ? std::clamp(Length(graphicsScale) / target, 0.0f, 1.0f) : 0.0f;
      // With both anchors on one corner, the position is an offset from that corner and the size
      // delta is the full size.
      graphicsHolder->SetAnchors({0, 0}, {0, 0});
      graphicsHolder->SetAnchoredPosition({screen.x, screen.y});
      graphicsHolder->SetSizeDelta({bounds.width * grown, bounds.height * grown});
    }
  }
  const float now = static_cast<float>(Platform::Engine::Clock::Time());
  // Dot i shows point i, so dots beyond the number of points are hidden.
  for (std::size_t i = 0; i < trailDots.size(); ++i) {
    Platform::UI::Image* dot = trailDots[i];
    if (!dot) continue;
    const bool dotShown = shown && trailDrawn && i < trailPoints.size();
    Show(dot->GetSceneObject(), dotShown);
    if (!dotShown) continue;
    const TrailPoint& point = trailPoints[i];
    const auto screen = camera->View().WorldToScreenPoint({point.position.x, point.position.y, point.position.z});
    // Runs from 1 for a new point to 0 at trailTime. At an age of 0.175 s it is 0.5, which gives a
    // side of 15 and an alpha of 0.35.
    const float life = std::clamp(1.0f - (now - point.time) / trailTime, 0.0f, 1.0f);
    auto& rect = dot->GetRectTransform();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetAnchoredPosition({screen.x, screen.y});
    const float side = 6.0f + 18.0f * life;
    rect.SetSizeDelta({side, side});
    // Only the alpha is replaced, so the dot keeps its own tint.
    Platform::UI::Color colour = dot->GetColor();
    colour.a = 0.7f * life;
    dot->SetColor(colour);
  }
}

void InstanceWorldSpaceFollow::UpdateCall() {
  Play::Instance* selected = InstanceHandler::CurrentInstance();
  DataType::GameObject* gameObject = selected ? selected->GetGameObject() : nullptr;
  // Off the editing pages (the handler switched off) the selection is not followed either.
  const InstanceHandler* handler = InstanceHandler::Singleton();
  if (!gameObject || !handler || !handler->GetSceneObject().ActiveInHierarchy()) {
    // Starting from zero makes the graphics grow in again at the next selection.
    graphicsScale = {0, 0, 0};
    graphicsShown = false;
    SetTrailActive(false);
    trailPoints.clear();
    Draw();
    return;
  }
  graphicsShown = true;
  const float dt = static_cast<float>(Platform::Engine::Clock::DeltaTime());
  if (auto* transform = Platform::Engine::Transform::Of(GetSceneObject())) {
    const float z = gameObject->Position().z + 0.1f;
    const Vec3 own = transform->Position();
    const Vec3 centre = InstanceHandler::CurrentBounds().center;
    // Both ends share the same z, so depth is taken over at once and only x and y glide. At 60
    // frames per second the factor is 2.5, capped to 1, so the follower lands on the centre; it
    // lags only when a frame is shorter than 1/150 s.
    transform->SetPosition(Lerp({own.x, own.y, z}, {centre.x, centre.y, z}, std::min(dt * 150.0f, 1.0f)));
  }
  // No bigger than maxSize, in the instance's proportions.
  Vec3 target = gameObject->Scale();
  const float length = std::sqrt(target.x * target.x + target.y * target.y + target.z * target.z);
  if (length > maxSize) {
    // With maxSize 16, a scale of {16, 12, 0} is 20 long and is multiplied by 0.8 to {12.8, 9.6,
    // 0}.
    const float shorten = maxSize / length;
    target = {target.x * shorten, target.y * shorten, target.z * shorten};
  }
  targetScale = target;
  // Growth is slower than the movement: a frame of 0.01 s covers half of the remaining way, and
  // one of 0.02 s or more all of it.
  graphicsScale = Lerp(graphicsScale, target, std::min(dt * 50.0f, 1.0f));
  // Both trail flags must be set before UpdateTrail reads them; for an instance tagged Player it
  // then empties the trail.
  SetTrailActive(!Play::TagItem::Contains(selected->GetTag(), Play::TagItem::TAG::Player));
  SetTrailEmitting(InstanceHandler::CurrentActionType() == InstanceHandler::ActionType::Moving);
  // Comes after the glide, so the trail records where the follower now is.
  if (auto* transform = Platform::Engine::Transform::Of(GetSceneObject())) UpdateTrail(transform->Position());
  Draw();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
