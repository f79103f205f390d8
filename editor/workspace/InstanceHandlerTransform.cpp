// The operations of the selection that change the instance: its wanted
// position, rotation and scale within their limits, the per-frame easing
// that applies them inside the editor bounds, duplicating, mirroring,
// deleting, hiding, and the short scale animation that effects play.
#include <algorithm>
#include <cmath>
#include <limits>

#include "editing/ProjectHandler.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/GameObjectValues.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceWorldSpaceFollow.h"
#include "editor/workspace/SheetRenderer.h"
#include "foundation/Debug.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/Scripting/VariableInstance.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "play_screen/AudioManager.h"
#include "play_screen/UICameraManager.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Vec3 = Platform::Engine::Vec3;
using TagItem = Play::TagItem;

float Now() { return static_cast<float>(Platform::Engine::Clock::Time()); }

float Length(Vec3 v) { return std::sqrt(v.LengthSquared()); }

// The clamp on t stops at the target instead of shooting past it. From 0 to 10, a t of 0.25 gives
// 2.5, and a t of 1.6 gives 10.
Vec3 Towards(Vec3 from, Vec3 to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

// Zero counts as positive, so each axis has a side for the limits and the animation to work on.
float SignOf(float value) { return value < 0 ? -1.0f : 1.0f; }

Vec3 RotationOf(const DataType::GameObject& object) {
  Vec3 rotation;
  object.GetRotation(rotation.x, rotation.y, rotation.z);
  return rotation;
}

// Keeps (x, y) inside the editor bounds; z is the caller's.
Vec3 InsideEditorBounds(Vec3 point) {
  if (EditorManager::IsInsideEditorBounds({point.x, point.y})) return point;
  const auto closest = EditorManager::GetClosestPointEditorBounds({point.x, point.y});
  return {closest.x, closest.y, point.z};
}

}  // namespace

// Reads the scale stored in the game object, which can still differ from wantedScale until the
// next UpdateCallPersistent. Without a selection it is 1 on each axis.
Vec3 InstanceHandler::CurrentScale() const {
  Play::Instance* instance = currentInstance.Get();
  return instance ? GameObjectValues::ScaleOf(*instance->GetGameObject()) : Vec3{1, 1, 1};
}

// Measures what is drawn now, not the wanted transform. Without a renderer or world bounds the
// result is a default EditorBounds.
EditorBounds InstanceHandler::CurrentBounds() {
  Platform::Render::MeshRenderer* renderer = CurrentRenderer();
  if (!renderer) return {};
  return SheetRenderer::WorldBounds(*renderer).value_or(EditorBounds{});
}

std::pair<float, float> InstanceHandler::NormalizedBoundsSize() {
  const Vec3 size = CurrentBounds().Size();
  const float larger = std::max(size.x, size.y);
  // Without a size there is nothing to divide by, so the shape counts as square. Otherwise the
  // larger side becomes 1: a size of 4 by 2 gives 1 and 0.5.
  if (larger <= 0) return {1, 1};
  return {size.x / larger, size.y / larger};
}

bool InstanceHandler::IsAnimating() { return singleton.Get() != nullptr && animCo.IsRunning(); }

void InstanceHandler::InitScaleThresholds() {
  InstanceHandler* self = singleton.Get();
  Play::Instance* instance = CurrentInstance();
  if (!self || !instance) {
    Debug::LogError("InstanceHandler: You tried setting the scale when the InstanceHandler doesn't exist.");
    return;
  }
  // SetScale clamps against these two values, so they must belong to the selected instance before
  // its scale is changed.
  std::tie(self->minScaleValue, self->maxScaleValue) = InstanceManager::GetScaleRange(*instance);
}

float InstanceHandler::GetScaleNormalized() {
  InstanceHandler* self = singleton.Get();
  if (!self || !CurrentInstance()) return 0;
  const auto [a, b] = self->GetMinMaxScale();
  // The absolute value lets a mirrored instance read the same as an unmirrored one. With limits
  // 0.5 and 4.5, a scale of -2.5 gives 2 / 4 = 0.5. The divisor is at least 1, so equal limits do
  // not divide by zero.
  return std::clamp((std::abs(self->CurrentScale().x) - a) / std::max(1.0f, std::abs(b) - a), 0.0f, 1.0f);
}

// Stores a wanted position only; UpdateCallPersistent moves the object towards it and applies the
// editor bounds there. Outside the editor section the position is first shifted into the camera
// view.
void InstanceHandler::SetPosition(Vec3 position) {
  // Counted before the check, so a refused drag still reaches the feedback thresholds.
  accumDistanceMoveAction += Length(lastMoveActionPosition - position);
  lastMoveActionPosition = position;
  if (!CanPositionCurrent()) return;
  if (GraphicalInterfaceManager::CurrentSectionType() != GraphicalInterfaceManager::SectionType::EDITOR) {
    if (UICameraManager::Camera* camera = UICameraManager::WorldCamera()) {
      // The whole drawing stays inside the camera's view.
      const Vec3 size = CurrentBounds().Size();
      const auto view = UICameraManager::GetOrthographicCameraBounds(*camera);
      // The box has the size of the current drawing but is centred on the requested position, so
      // the test is about where the drawing would end up.
      const Utility::Bounds drawn{{position.x - size.x * 0.5f, position.y - size.y * 0.5f, position.z - size.z * 0.5f},
                                  {position.x + size.x * 0.5f, position.y + size.y * 0.5f, position.z + size.z * 0.5f}};
      const Utility::Bounds seen{
          {view.center.x - view.size.x * 0.5f, view.center.y - view.size.y * 0.5f, view.center.z - view.size.z * 0.5f},
          {view.center.x + view.size.x * 0.5f, view.center.y + view.size.y * 0.5f, view.center.z + view.size.z * 0.5f}};
      const auto shift = Utility::CalculateClampDistanceToBound(drawn, seen);
      // Only x and y take the shift, so the view never changes the requested depth.
      position = {position.x + shift.x, position.y + shift.y, position.z};
    }
  }
  // Measured after the shift, so pushing on against the edge of the view adds no distance once the
  // wanted position stays put.
  accumEventDistance += Length(wantedPosition - position);
  wantedPosition = position;
  RunTransformedChecks();
}

void InstanceHandler::SetRotation(Vec3 euler) {
  if (!CanRotateCurrent()) return;
  // The length of the difference of the angles: going from z 10 to z 25 adds 15. The total only
  // grows, so turning back adds to it as well.
  accumEventAngle += Length(wantedRotation - euler);
  wantedRotation = euler;
  RunTransformedChecks();
}

// Limits the scale on each axis and stores it as wanted; the object itself changes in
// UpdateCallPersistent. The side of zero comes from the object's current scale, which is why the
// flips do not go through here.
void InstanceHandler::SetScale(Vec3 scale, bool keepSign) {
  if (!CanScaleCurrent(false)) return;
  const Vec3 current = CurrentScale();
  const float signX = SignOf(current.x);
  const float signY = SignOf(current.y);
  if (keepSign) {
    if (SignOf(scale.x) != signX) scale.x = signX * scale.x;
    if (SignOf(scale.y) != signY) scale.y = signY * scale.y;
  }
  const float a = minScaleValue;
  const float b = maxScaleValue;
  // The clamp keeps each axis on the side of its current sign.
  const float x = signX > 0 ? std::clamp(scale.x, a, b) : std::clamp(scale.x, -b, -a);
  const float y = signY > 0 ? std::clamp(scale.y, a, b) : std::clamp(scale.y, -b, -a);
  const Vec3 result{x, y, 1};
  accumEventSize += Length(wantedScale - result);
  wantedScale = result;
  // Taken from the bounds as drawn before this new scale reaches the object.
  inputUnchangedRect = InstanceManager::GetInputRect(CurrentBounds(), 0.1f);
  RunTransformedChecks();
}

// The per-frame step that brings the object to the wanted values. The setters only store what is
// wanted, so without this call their changes would not show. It does nothing without a selection.
void InstanceHandler::UpdateCallPersistent() {
  InstanceHandler* self = singleton.Get();
  Play::Instance* instance = CurrentInstance();
  if (!self || !instance) return;
  const float dt = static_cast<float>(Platform::Engine::Clock::DeltaTime());
  // The move effect waits for more than 0.13 of dragged distance, so a plain tap does not set it
  // off, and hasPlayedMoveEffect keeps it to once until it is switched off again.
  if (self->accumDistanceMoveAction > 0.13f && self->currentActionType == ActionType::Moving &&
      !self->hasPlayedMoveEffect) {
    self->MoveEffectActive(true);
  }
  self->inputRect = InstanceManager::GetInputRect(CurrentBounds(), 0.1f);
  // Fills the rectangle only while it is empty; afterwards SetScale is what renews it here, so it
  // does not follow moves and turns as inputRect does.
  if (!self->inputUnchangedRect) self->inputUnchangedRect = self->inputRect;

  DataType::GameObject& object = *instance->GetGameObject();
  const Vec3 position = GameObjectValues::PositionOf(object);
  // The step is clamped in Towards, so at 1200 per second a frame of 0.016 seconds gives 19.2 and
  // lands on the target at once. The bounds act on the result, and wantedPosition itself keeps the
  // value that was asked for.
  const Vec3 eased = InsideEditorBounds(Towards(position, self->wantedPosition, dt * 1200.0f));
  // The depth belongs to the depth order, never to the handler.
  object.SetPosition(eased.x, eased.y, position.z);
  const Vec3 rotation = Towards(RotationOf(object), self->wantedRotation, dt * 2400.0f);
  object.SetRotation(rotation.x, rotation.y, rotation.z);
  // A running animation has the scale to itself; easing towards wantedScale at the same time would
  // pull against it each frame.
  if (!animCo.IsRunning()) {
    const Vec3 scale = Towards(GameObjectValues::ScaleOf(object), self->wantedScale, dt * 1200.0f);
    object.SetScale(scale.x, scale.y, scale.z);
    if (Platform::Engine::SceneObject* drawing = self->currentTambleObject.Get()) {
      if (auto* transform = Platform::Engine::Transform::Of(*drawing)) {
        // The drawing's own transform goes back to 1 on each axis, separately from the scale
        // stored in the object.
        transform->SetLocalScale(Towards(transform->LocalScale(), {1, 1, 1}, dt * 120.0f));
      }
    }
  }
  if (Platform::Engine::SceneObject* outline = self->editorInstanceOutlineObject.Get()) {
    if (auto* transform = Platform::Engine::Transform::Of(*outline)) {
      const float m = self->editorInstanceOutlineScaleMult;
      const auto [gx, gy] = self->editorInstanceOutlineScaleAdd;
      // The outline is slow enough to be seen easing: a frame of 0.02 seconds covers half of the
      // gap that is left, the next one half of the rest.
      transform->SetLocalScale(Towards(transform->LocalScale(), {m + gx, m + gy, m}, dt * 25.0f));
    }
  }
  // Stored last, so that MoveEffectActive above still compares with the action of the frame
  // before.
  self->lastFrameActionType = self->currentActionType;
}

// Switching on plays the pick-up effect and updates the following graphics; switching off plays
// the drop effect and sound. Switching off also clears the flag, so the next move can play its
// effect again.
void InstanceHandler::MoveEffectActive(bool active) {
  Play::Instance* instance = currentInstance.Get();
  if (active) {
    InstanceEffectManager::PlayMoveInstanceEffect(instance);
    if (InstanceWorldSpaceFollow* follow = InstanceWorldSpaceFollow::Instance()) {
      follow->HandleActionTypeGraphics(ActionType::Moving, !singleton || lastFrameActionType != currentActionType);
    }
  } else {
    InstanceEffectManager::PlayDropInstanceEffect(instance);
    const std::string drop = "UI_ColorSample_Drop";
    // The hook hears the sound name even when there is no AudioManager to play it.
    if (soundHook) soundHook(drop);
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(drop, AudioManager::AudioType::Menu, -1, false);
  }
  hasPlayedMoveEffect = active;
}

// Copies the selected instance with its transform and variable values, places the copy a little to
// the lower right, and selects it. It is refused during other actions than a move and for
// instances without the Instantiable tag.
void InstanceHandler::DuplicateInstance() {
  InstanceHandler* self = singleton.Get();
  Play::Instance* instance = CurrentInstance();
  if (!self || !instance) return;
  if (self->currentActionType != ActionType::None && self->currentActionType != ActionType::Moving) return;
  if (!TagItem::Contains(instance->GetTag(), TAG::Instantiable)) return;
  Play::Blueprint* blueprint = instance->GetBlueprint();
  Edit::Scene* scene = ProjectHandler::GetMainScene(EditorManager::EditingProject());
  if (!blueprint || !scene) return;
  // The move ends before the copy takes the selection.
  if (self->currentActionType == ActionType::Moving) self->StopCurrentAction();
  // The animation is ended while the original is still selected, so its drawing gets its start
  // scale back before the selection changes.
  FinishAnimation();
  const DataType::GameObject& object = *instance->GetGameObject();
  const Vec3 rotation = RotationOf(object);
  const Vec3 scale = GameObjectValues::ScaleOf(object);
  const Vec3 position = GameObjectValues::PositionOf(object);
  // The offset grows with the size and with duplicateIndex: at scale 2 it is 0.15 for index 0 and
  // 0.3 for index 1. This keeps copies from lying exactly on each other.
  const float d = std::abs(scale.x) * 0.075f * static_cast<float>(duplicateIndex + 1);
  // The bounds change x and y only, so the step of -0.1 in depth is kept even when the copy is
  // pushed back inside.
  const Vec3 target = InsideEditorBounds(position + Vec3{d, -d, -0.1f});
  Play::Instance* copy = InstanceManager::CreateInstance(*blueprint, 0, 0, *scene, true, target.z,
                                                         InstanceEffectManager::EffectType::SMALL);
  // On failure the original stays selected and duplicateIndex does not advance.
  if (!copy || !copy->GetGameObject()) return;
  DataType::GameObject& made = *copy->GetGameObject();
  made.SetPosition(target.x, target.y, target.z);
  made.SetRotation(rotation.x, rotation.y, rotation.z);
  made.SetScale(scale.x, scale.y, scale.z);
  auto* from = instance->GetVariableList();
  auto* to = copy->GetVariableList();
  if (from && to) {
    const auto targets = to->GetList();
    for (const auto* variable : from->GetList()) {
      // Two scripts may declare one name: the value goes to the variable of
      // the same script, not to the first of that name.
      for (auto* other : targets) {
        // Layer, index and name must all agree. A variable without such a partner is skipped, and
        // the copy keeps the value it was created with.
        if (other->Layer() != variable->Layer() || other->Index() != variable->Index() ||
            other->GetName() != variable->GetName()) {
          continue;
        }
        other->SetValue(variable->GetValue());
        other->SetSharedWithScript(false);
        break;
      }
    }
  }
  ++duplicateIndex;
  // Last, because the new selection should find the copy with its transform and variables already
  // set.
  Attach(copy);
}

// Mirrors left to right by negating x: a scale of 2, 3 becomes -2, 3. A running move is ended
// first, while other actions refuse the flip.
void InstanceHandler::FlipInstance() {
  InstanceHandler* self = singleton.Get();
  Play::Instance* instance = CurrentInstance();
  if (!self || !instance) return;
  if (self->currentActionType != ActionType::None && self->currentActionType != ActionType::Moving) return;
  const TAG tags = instance->GetTag();
  if (!TagItem::Contains(tags, TAG::Transformable) || !TagItem::Contains(tags, TAG::Instantiable)) return;
  self->StopCurrentAction();
  FinishAnimation();
  const Vec3 scale = self->CurrentScale();
  // Set directly: a fixed-size instance still mirrors.
  const Vec3 flipped{-scale.x, scale.y, 1};
  instance->GetGameObject()->SetScale(flipped.x, flipped.y, flipped.z);
  // The wanted scale must change together with the object; otherwise the next UpdateCallPersistent
  // would ease the instance back to its old side.
  self->wantedScale = flipped;
  InstanceEffectManager::PlayFlipInstanceEffect(
      instance, flipped.x > 0 ? InstanceEffectManager::FlipType::RIGHT : InstanceEffectManager::FlipType::LEFT);
}

// Mirrors top to bottom by negating y. It is stricter than FlipInstance, since even a running move
// refuses it, and it plays no effect.
void InstanceHandler::FlipInstanceVertical() {
  InstanceHandler* self = singleton.Get();
  Play::Instance* instance = CurrentInstance();
  if (!self || !instance || self->currentActionType != ActionType::None) return;
  const TAG tags = instance->GetTag();
  if (!TagItem::Contains(tags, TAG::Transformable) || !TagItem::Contains(tags, TAG::Instantiable)) return;
  self->StopCurrentAction();
  FinishAnimation();
  const Vec3 scale = self->CurrentScale();
  const Vec3 flipped{scale.x, -scale.y, 1};
  instance->GetGameObject()->SetScale(flipped.x, flipped.y, flipped.z);
  // As in FlipInstance, the wanted value is set as well so that the per-frame easing does not undo
  // the flip.
  self->wantedScale = flipped;
}

void InstanceHandler::DestroyInstance() {
  Play::Instance* instance = CurrentInstance();
  if (!instance) return;
  // The selection is released before the instance is destroyed, so the handler does not work on a
  // dead one. The pointer is read before that, as the last line still needs it.
  UnAttach(true);
  InstanceManager::DestroyInstance(instance);
}

// Switches the renderer only; the instance stays selected and its data is unchanged.
void InstanceHandler::SetInstanceVisible(bool visible) {
  if (!CurrentInstance()) return;
  if (Platform::Render::MeshRenderer* renderer = CurrentRenderer()) renderer->SetEnabled(visible);
}

// Plays a scale curve on the selected instance; a call for another instance does nothing. Only one
// animation runs at a time, and scaleX and scaleY choose the axes that take part.
void InstanceHandler::AnimateInstance(ScaleCurve curve, Play::Instance* instance, bool scaleX, bool scaleY) {
  if (!instance || instance != CurrentInstance()) return;
  // Must come before the scale is read: it puts back the resting scale, so a new animation does
  // not take a half-played size as its start.
  FinishAnimation();
  Platform::Engine::Transform* transform = CurrentTransform();
  if (!transform) return;
  lastAnimTransform = transform;
  startAnimationScale = transform->LocalScale();
  // Keeps the resting scale as the target, so easing has nothing to catch up with once the
  // animation is over.
  singleton->wantedScale = startAnimationScale;
  // Not owned by the component: it puts the scale back even after a deselection.
  animCo = Platform::Engine::Routines::Start(AnimationRoutine(std::move(curve), scaleX, scaleY));
}

Platform::Engine::Routine InstanceHandler::AnimationRoutine(ScaleCurve curve, bool scaleX, bool scaleY) {
  const float start = Now();
  // The strength follows the size up to a cap: a start scale of 2 gives 1.8, and anything from
  // about 7.8 upwards gives 7.
  const float k = std::min(7.0f, std::abs(startAnimationScale.x) * 0.9f);
  // The sign makes a positive curve value enlarge a mirrored instance too. An axis that is
  // switched off gets 0 and keeps its start scale.
  const Vec3 u{scaleX ? SignOf(startAnimationScale.x) : 0.0f, scaleY ? SignOf(startAnimationScale.y) : 0.0f, 0};
  while (true) {
    co_await Platform::Engine::EndOfFrame();
    const float elapsed = Now() - start;
    // Looked up anew each frame, as the transform can be gone by then; the writes are skipped in
    // that case and the routine still runs to its end.
    Platform::Engine::Transform* transform = lastAnimTransform.Get();
    if (elapsed >= curve.duration || !singleton) {
      if (transform) transform->SetLocalScale(startAnimationScale);
      // Ended: a later finish must not put this start scale back over what
      // the player has done to the instance since.
      lastAnimTransform = nullptr;
      animCo = {};
      co_return;
    }
    const float v = curve.evaluate ? curve.evaluate(elapsed) : 0.0f;
    // Computed from the start scale each time, so nothing adds up. With start 2, strength 1.8 and
    // curve value 0.5 the axis is at 2.9; a mirrored -2 is at -2.9.
    if (transform) transform->SetLocalScale(startAnimationScale + u * (k * v));
  }
}

// Cuts an animation short and restores the scale it began with. With none running both handles are
// empty and nothing happens, so callers need not ask first.
void InstanceHandler::FinishAnimation() {
  // Stopped before the scale is restored, so the routine cannot write over it afterwards.
  if (animCo) animCo.Stop();
  if (Platform::Engine::Transform* transform = lastAnimTransform.Get()) transform->SetLocalScale(startAnimationScale);
  lastAnimTransform = nullptr;
  animCo = {};
}

}  // namespace TambleEngine::GraphicalInterface::Editor
