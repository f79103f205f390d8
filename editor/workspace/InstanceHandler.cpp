/*
 * Keeps at most one instance selected by adding a touch or desktop handler component to its engine
 * object and pointing the class-wide singleton at that component. Attach drops the old selection,
 * fills the new component from the instance, draws the outline and then runs the selected
 * callbacks; UnAttach runs the deselect callbacks while the selection can still be read, then
 * stops the action and destroys the component. The static queries go through the singleton and
 * give null or a default without one. An action passes through StartAction, which refuses while
 * another routine runs, and ends in StopCurrentAction, which clears the per-action values.
 * Callbacks may change the selection, so the singleton is read again after a dispatch.
 */
#include "editor/workspace/InstanceHandler.h"

#include <algorithm>
#include <cmath>

#include "editing/Behavior.h"
#include "editing/Project.h"
#include "editing/ScriptData.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "editor/workspace/InstanceHandlerDesktop.h"
#include "editor/workspace/InstanceHandlerTouch.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/InstanceWorldSpaceFollow.h"
#include "editor/workspace/SheetRenderer.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/Debug.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/Scripting/VariableInstance.h"
#include "level/Scripting/VariableTypes.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "play_screen/UICameraManager.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/input/InputHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

namespace Variables = DataType::Scripting::VariableType;
using TagItem = Play::TagItem;

float Now() { return static_cast<float>(Platform::Engine::Clock::Time()); }

// The outline's tint, so the selection reads against any drawing.
constexpr Platform::Render::Color outlineColor{0.01415092f, 1.0f, 0.9584171f, 1.0f};

// Only number, text and bool variables qualify. A variable that holds nothing fails all three
// casts and is left out as well.
bool Editable(const DataType::Scripting::VariableInstance& variable) {
  const auto* held = variable.GetVariable();
  return dynamic_cast<const Variables::NumberVariable*>(held) || dynamic_cast<const Variables::TextVariable*>(held) ||
         dynamic_cast<const Variables::BoolVariable*>(held);
}

// Null for a null instance and for a game object that is not a native one, so callers need a
// single check.
DataType::Native::GameObject* NativeOf(Play::Instance* instance) {
  return instance ? dynamic_cast<DataType::Native::GameObject*>(instance->GetGameObject()) : nullptr;
}

}  // namespace

// --- Blocks ---

void InstanceHandler::BlockAction::Block::IndicateLocked() {
  // The feedback runs before the time is noted, so during it the block still carries the time of
  // the previous indication.
  if (blockedFeedback) blockedFeedback();
  lastTimePointIndication = Now();
}

// Blocks are tried in the order they were added, so with several matches the earliest one gives
// the feedback. The pointer goes into the vector: a later Add or Clear can leave it dangling, so
// use it at once.
InstanceHandler::BlockAction::Block* InstanceHandler::BlockAction::FirstMatch(TAG tags) {
  for (Block& block : blocks) {
    if (TagItem::Contains(tags, block.tag)) return &block;
  }
  return nullptr;
}

// --- Behaviour data ---

InstanceHandler::BehaviorData::BehaviorData(Play::Instance* selected, Edit::Behavior* selectedBehavior)
    : instance(selected), behavior(selectedBehavior) {
  // Without an instance or a variable list the data stays empty, but the behaviour pointer is
  // kept.
  auto* list = selected ? selected->GetVariableList() : nullptr;
  if (!list) return;
  for (DataType::Scripting::VariableInstance* variable : list->GetList()) {
    if (!variable || !Editable(*variable)) continue;
    // A variable the behaviour does not declare has nothing to edit it by.
    if (!behavior) continue;
    // The declaration is found in three steps: the variable's layer picks a list of scripts, its
    // index picks a script in that list, and its name picks the declaration in that script. A miss
    // at any step leaves the variable out.
    const auto scripts = behavior->GetEditScriptDataList(variable->Layer());
    // The negative test has to come before the cast, because -1 turned into a size would become a
    // huge number.
    if (variable->Index() < 0 || static_cast<std::size_t>(variable->Index()) >= scripts.size()) continue;
    const auto* script = scripts[static_cast<std::size_t>(variable->Index())];
    auto* declaration = script ? script->GetVariable(variable->GetName()) : nullptr;
    if (!declaration) continue;
    // Both pointers are borrowed. The entry owns neither the variable nor its declaration.
    variableDataList.emplace_back(variable, declaration);
  }
}

// --- The selection ---

Play::Instance* InstanceHandler::CurrentInstance() {
  // Null has two causes: no handler exists, or the handler is still there but its instance
  // reference no longer resolves. Attach deals with the second case separately.
  InstanceHandler* self = singleton.Get();
  return self ? self->currentInstance.Get() : nullptr;
}

Platform::Engine::Transform* InstanceHandler::CurrentTransform() {
  InstanceHandler* self = singleton.Get();
  return self ? self->currentTransform.Get() : nullptr;
}

Platform::Render::MeshRenderer* InstanceHandler::CurrentRenderer() {
  InstanceHandler* self = singleton.Get();
  return self ? self->currentRenderer.Get() : nullptr;
}

const InstanceHandler::BehaviorData* InstanceHandler::CurrentBehaviorData() {
  // A current instance implies a live singleton, so it can be dereferenced here. The result points
  // into the component and must not be kept beyond the selection.
  return CurrentInstance() ? &singleton->currentBehaviorData : nullptr;
}

Edit::Behavior* InstanceHandler::CurrentBehavior() {
  return CurrentInstance() ? singleton->currentBehaviorData.Behavior() : nullptr;
}

InstanceHandler::ScreenRect InstanceHandler::InputRect() {
  InstanceHandler* self = singleton.Get();
  return self ? self->inputRect : ScreenRect{};
}

std::optional<InstanceHandler::ScreenRect> InstanceHandler::InputUnchangedRect() {
  InstanceHandler* self = singleton.Get();
  return self ? self->inputUnchangedRect : std::nullopt;
}

InstanceHandler::ActionType InstanceHandler::CurrentActionType() {
  InstanceHandler* self = singleton.Get();
  return self ? self->currentActionType : ActionType::None;
}

bool InstanceHandler::IsPerformingAction() { return CurrentActionType() != ActionType::None; }

void InstanceHandler::Locked(bool value) {
  // Set before the selection is dropped, so a deselect callback that tries to attach another
  // instance is refused.
  locked = value;
  if (!value) return;
  // UnAttach(false) does nothing while the deselect lock is on, so the lock is lifted for this one
  // call and then put back.
  const bool keptDeselect = lockedDeselect;
  lockedDeselect = false;
  UnAttach(false);
  lockedDeselect = keptDeselect;
}

// Only references are dropped: no component is destroyed, no outline is removed and no deselect
// callback runs. Locks and tag blocks keep their values.
void InstanceHandler::Init() {
  singleton = nullptr;
  ClearRegisteredEvents();
  duplicateIndex = 0;
  animCo = {};
}

void InstanceHandler::Clear() {
  UnAttach(false);
  // Only the callback lists are emptied here. The tag blocks stay until ClearBlockTags.
  ClearRegisteredEvents();
  locked = false;
  lockedDeselect = false;
  lockedScaleAndRotation = false;
  lockedTranslation = false;
}

void InstanceHandler::Attach(Play::Instance* instance) {
  DataType::Native::GameObject* native = NativeOf(instance);
  // The handler is a component, so the instance needs an engine object to carry it as well as a
  // native wrapper.
  if (!native || !native->GetGameObject()) {
    Debug::LogError("Tried attaching an Instance Handler on an invalid Instance");
    return;
  }
  const TAG tags = instance->GetTag();
  // These refusals are silent. The instance must carry the Transformable tag, and DevExclusive
  // rules it out even then.
  if (TagItem::Contains(tags, TAG::DevExclusive) || !TagItem::Contains(tags, TAG::Transformable)) return;
  if (locked) return;
  // The deselect lock protects an existing selection from being replaced. With nothing selected,
  // attaching still works.
  if (lockedDeselect && singleton) return;
  // Done while the old handler is still the singleton, so its deselect callbacks run before
  // anything of the new selection is set up.
  if (CurrentInstance()) UnAttach(false);
  // A handler whose instance is gone is not seen by CurrentInstance and so skips the UnAttach
  // above. It is removed here, or two handlers would exist side by side.
  if (InstanceHandler* stale = singleton.Get()) {
    stale->currentInstance.Reset();
    Platform::Engine::World::Destroy(stale);
    singleton = nullptr;
  }

  Platform::Engine::SceneObject& engineObject = *native->GetGameObject();
  InstanceHandler* made = nullptr;
  // The kind is chosen once per selection. A change of controller takes effect at the next Attach,
  // and without an input handler the desktop kind is used.
  const bool touch =
      InputHandler::Instance() && InputHandler::CurrentControllerType() == InputHandler::ControllerType::Touch;
  if (touch) {
    made = &engineObject.AddComponent<InstanceHandlerTouch>();
  } else {
    made = &engineObject.AddComponent<InstanceHandlerDesktop>();
  }
  // Set before the fields are filled, because the static helpers used further down find the
  // selection through it.
  singleton = made;
  made->currentInstance = InstanceReference(instance);
  made->currentTransform = Platform::Engine::Transform::Of(engineObject);
  Platform::Engine::SceneObject* drawing = native->GetTambleObject();
  made->currentTambleObject = drawing;
  // The renderer belongs to the drawing, while the transform above belongs to the engine object
  // that carries the handler. An instance without a drawing has no renderer.
  made->currentRenderer = drawing ? drawing->GetComponent<Platform::Render::MeshRenderer>() : nullptr;
  Play::Blueprint* blueprint = instance->GetBlueprint();
  // The resource is looked up under the play type but is used only when it really is an editing
  // behaviour. Otherwise the behaviour is null and no variables are listed.
  auto* behavior = blueprint ? dynamic_cast<Edit::Behavior*>(blueprint->GetResource(typeid(Play::Behavior))) : nullptr;
  made->currentBehaviorData = BehaviorData(instance, behavior);

  made->OutlineOn();
  DataType::GameObject& object = *instance->GetGameObject();
  // The wanted values start at the object's current ones. Left at their defaults, they would make
  // the per-frame easing pull the instance to the origin at scale one.
  object.GetPosition(made->wantedPosition.x, made->wantedPosition.y, made->wantedPosition.z);
  object.GetRotation(made->wantedRotation.x, made->wantedRotation.y, made->wantedRotation.z);
  object.GetScale(made->wantedScale.x, made->wantedScale.y, made->wantedScale.z);
  made->actionReadyTime = 0;

  InstanceInfoBar::SetNormalBorderColor();
  InstanceInfoBar::SetRotationAngle(0, true);
  InstanceWorldSpaceFollow::ClearTrail();
  InitScaleThresholds();
  InstanceEffectManager::PlaySelectInstanceEffect(instance, 0.0495f);

  // These counters belong to the class, not the component, so without the reset the new selection
  // would inherit the movement of the last one and could set off callbacks early.
  duplicateIndex = 0;
  accumEventDistance = 0;
  accumEventAngle = 0;
  accumEventSize = 0;
  made->inputUnchangedRect.reset();
  Dispatch(onSelectedCallbackList, *instance, false);
  // A callback may have dropped or replaced the selection.
  if (InstanceHandler* self = singleton.Get()) self->DisableActionsFor(onAttachDisableActionTime, true);
}

void InstanceHandler::UnAttach(bool wasDestroyed) {
  InstanceHandler* self = singleton.Get();
  if (!wasDestroyed && (lockedDeselect || !self)) return;
  if (!self) return;
  if (Platform::Engine::SceneObject* drawing = self->currentTambleObject.Get()) {
    // Only the drawing goes back to scale one. The engine object's transform, which is the one in
    // currentTransform, is not touched.
    if (auto* transform = Platform::Engine::Transform::Of(*drawing)) transform->SetLocalScale({1, 1, 1});
  }
  self->OutlineOff();
  SetInstanceVisible(true);
  // The singleton still points at this handler, so the callbacks can query the selection that is
  // ending.
  if (Play::Instance* instance = CurrentInstance()) Dispatch(onDeselectCallbackList, *instance, false);
  // A callback may itself have unattached or attached something. Then the singleton has changed,
  // this handler has already been dealt with, and the new selection must be left alone.
  if (InstanceHandler* still = singleton.Get(); still == self) {
    self->StopCurrentAction();
    singleton = nullptr;
    // At the end of the frame: the selection may be dropped from inside one
    // of its own routines or callbacks.
    Platform::Engine::World::Destroy(self);
  }
}

// --- Blocks and permissions ---

InstanceHandler::Action InstanceHandler::Feedback(const std::string& messageFeedback, Action indicationCallback,
                                                  void (*indicate)(const std::string&)) {
  // The message is copied and the callback moved in, since the block outlives the call that adds
  // it. Either may be empty; a block with neither still refuses the action but adds no feedback of
  // its own.
  return [messageFeedback, callback = std::move(indicationCallback), indicate] {
    if (!messageFeedback.empty()) indicate(messageFeedback);
    if (callback) callback();
  };
}

void InstanceHandler::AddTranslationBlock(TAG tag, const std::string& messageFeedback, Action indicationCallback) {
  translateBlock.Add(
      {tag, Feedback(messageFeedback, std::move(indicationCallback), &InstanceInfoBar::IndicateLockedTranslate)});
}

void InstanceHandler::AddRotationBlock(TAG tag, const std::string& messageFeedback, Action indicationCallback) {
  rotationBlock.Add(
      {tag, Feedback(messageFeedback, std::move(indicationCallback), &InstanceInfoBar::IndicateLockedRotation)});
}

void InstanceHandler::AddScalingBlock(TAG tag, const std::string& messageFeedback, Action indicationCallback) {
  scaleBlock.Add(
      {tag, Feedback(messageFeedback, std::move(indicationCallback), &InstanceInfoBar::IndicateLockedScale)});
}

void InstanceHandler::ClearBlockTags() {
  translateBlock.Clear();
  rotationBlock.Clear();
  scaleBlock.Clear();
}

bool InstanceHandler::IsBlockTag(TAG tags) { return translateBlock.FirstMatch(tags) != nullptr; }

bool InstanceHandler::CanPositionCurrent() {
  Play::Instance* instance = CurrentInstance();
  if (!instance) return false;
  // The distance of the current move action, which ResetActionValues sets back to zero, so each
  // new drag has to pass the thresholds again.
  const float distance = singleton->accumDistanceMoveAction;
  const TAG tags = instance->GetTag();
  // The thresholds let a small drag on a locked instance pass without feedback.
  if (BlockAction::Block* block = translateBlock.FirstMatch(tags)) {
    // For example, after a drag of 1 the lock indicator shows but the block's own feedback waits;
    // after 3.5 both run. The answer is false at any distance.
    if (distance > 0.6f) InstanceInfoBar::IndicateLockedTranslate("");
    if (distance > 3.0f) block->IndicateLocked();
    return false;
  }
  // A general lock or the instance's own lock tag has no feedback of its own, so only the
  // indicator is shown.
  if (lockedTranslation || TagItem::Contains(tags, TAG::LockTranslation)) {
    if (distance > 0.6f) InstanceInfoBar::IndicateLockedTranslate("");
    return false;
  }
  return true;
}

bool InstanceHandler::CanRotateCurrent() {
  Play::Instance* instance = CurrentInstance();
  if (!instance) return false;
  const TAG tags = instance->GetTag();
  // Unlike moving, rotating has no distance threshold, so the first refused attempt already gives
  // feedback.
  if (BlockAction::Block* block = rotationBlock.FirstMatch(tags)) {
    InstanceInfoBar::IndicateLockedRotation("");
    block->IndicateLocked();
    return false;
  }
  if (lockedScaleAndRotation || TagItem::Contains(tags, TAG::LockRotation)) {
    InstanceInfoBar::IndicateLockedRotation("");
    return false;
  }
  return true;
}

bool InstanceHandler::CanScaleCurrent(bool ignoreAnimation) {
  Play::Instance* instance = CurrentInstance();
  if (!instance) return false;
  const TAG tags = instance->GetTag();
  // A running scale animation silences the feedback of a refusal. It does not turn a refusal into
  // a permission.
  const bool animating = IsAnimating();
  if (BlockAction::Block* block = scaleBlock.FirstMatch(tags)) {
    if (!animating) {
      InstanceInfoBar::IndicateLockedScale("");
      block->IndicateLocked();
    }
    return false;
  }
  InstanceHandler& self = *singleton;
  // A scale range narrower than 0.1 counts as locked, since there is hardly anything to change:
  // limits of 1.0 and 1.05 are refused, while the defaults of 0.1 and 200 pass.
  if (lockedScaleAndRotation || TagItem::Contains(tags, TAG::LockScale) ||
      std::abs(self.minScaleValue - self.maxScaleValue) < 0.1f) {
    if (!animating) InstanceInfoBar::IndicateLockedScale("");
    return false;
  }
  // ignoreAnimation matters only here, after the blocks and locks have had their say.
  return ignoreAnimation || !animating;
}

// --- Callbacks ---

template <class Function>
InstanceHandler::CallbackHandle InstanceHandler::Append(std::vector<CallbackHandle>& list, Function action,
                                                        const std::string& name, bool oneshot) {
  // The list and the caller share the entry. The returned handle is its identity, and the caller
  // needs it to unregister.
  auto entry = std::make_shared<InstanceCallback>(std::move(action), name, oneshot);
  list.push_back(entry);
  return entry;
}

void InstanceHandler::Remove(std::vector<CallbackHandle>& list, const CallbackHandle& handle) {
  // Compares pointers, not names, so two registrations with the same name stay apart. A null
  // handle, or one that was already removed, matches nothing.
  std::erase(list, handle);
}

void InstanceHandler::Dispatch(std::vector<CallbackHandle>& list, Play::Instance& instance, bool forceOneshot) {
  // Callbacks may register or unregister during the loop without disturbing it. An entry added
  // meanwhile waits for the next dispatch, and one removed meanwhile is still invoked in this one,
  // kept alive by the copy.
  const std::vector<CallbackHandle> copy = list;
  for (const CallbackHandle& entry : copy) {
    const bool oneshot = forceOneshot || entry->oneshot;
    // The removal is handed to Invoke instead of being done here, so the entry decides whether it
    // is reached. The captured references stay valid because the copy outlives the call.
    entry->Invoke(instance, [&list, &entry, oneshot] {
      if (oneshot) Remove(list, entry);
    });
  }
}

InstanceHandler::CallbackHandle InstanceHandler::RegisterOnSelected(InstanceAction action,
                                                                    const std::string& instanceName, bool oneshot) {
  return Append(onSelectedCallbackList, std::move(action), instanceName, oneshot);
}

InstanceHandler::CallbackHandle InstanceHandler::RegisterOnSelected(Action action, const std::string& instanceName,
                                                                    bool oneshot) {
  return Append(onSelectedCallbackList, std::move(action), instanceName, oneshot);
}

void InstanceHandler::UnRegisterOnSelected(const CallbackHandle& handle) { Remove(onSelectedCallbackList, handle); }

InstanceHandler::CallbackHandle InstanceHandler::RegisterOnDeselect(Action action, const std::string& instanceName,
                                                                    bool oneshot) {
  return Append(onDeselectCallbackList, std::move(action), instanceName, oneshot);
}

void InstanceHandler::UnRegisterOnDeselect(const CallbackHandle& handle) { Remove(onDeselectCallbackList, handle); }

InstanceHandler::CallbackHandle InstanceHandler::RegisterOnTransformed(InstanceAction action,
                                                                       const std::string& instanceName) {
  return Append(onTransformedCallbackList, std::move(action), instanceName, true);
}

void InstanceHandler::UnRegisterOnTransformed(const CallbackHandle& handle) {
  Remove(onTransformedCallbackList, handle);
}

InstanceHandler::CallbackHandle InstanceHandler::RegisterOnStartedTranslating(InstanceAction action,
                                                                              const std::string& instanceName,
                                                                              float distanceToTravel) {
  InstanceHandler* self = singleton.Get();
  if (!self) {
    Debug::LogError(std::string(className) + ": Tried registering a started-translating callback without a selection.");
    return nullptr;
  }
  // The handler has one threshold, so the latest registration sets it for all waiting callbacks.
  // After registering with 5 and then with 1, both run once the distance passes 1.
  self->startTranslateCallbackThreshold = distanceToTravel;
  return Append(onStartedTranslatingCallbackList, std::move(action), instanceName, true);
}

void InstanceHandler::UnRegisterOnStartedTranslating(const CallbackHandle& handle) {
  Remove(onStartedTranslatingCallbackList, handle);
}

void InstanceHandler::ClearRegisteredEvents() {
  onSelectedCallbackList.clear();
  onTransformedCallbackList.clear();
  onStartedTranslatingCallbackList.clear();
  onDeselectCallbackList.clear();
}

// Started-translating callbacks are checked first, then the transformed ones. Both dispatches
// force one-shot, so an entry that has run is not run again by the next check.
void InstanceHandler::RunTransformedChecks() {
  InstanceHandler* self = singleton.Get();
  Play::Instance* instance = CurrentInstance();
  if (!self || !instance) return;
  if (accumEventDistance > self->startTranslateCallbackThreshold) {
    Dispatch(onStartedTranslatingCallbackList, *instance, true);
  }
  // Combines the three totals into one score. A distance of 50, an angle of 200 and a size change
  // of 0.5 give 150 + 20 + 6 = 176, which passes 175. Distance alone has to exceed about 58.3.
  if (0.1f * accumEventAngle + 3.0f * accumEventDistance + 12.0f * accumEventSize > 175.0f) {
    // A started-translating callback may have dropped the selection.
    if (Play::Instance* still = CurrentInstance()) Dispatch(onTransformedCallbackList, *still, true);
  }
}

// --- The action ---

bool InstanceHandler::StartAction(Routine newAction, ActionType startedActionType) {
  // A handler that has been replaced but not yet destroyed is refused here, so it cannot act on
  // the new selection's behalf.
  if (singleton.Get() != this || !currentInstance) return false;
  // Only a running routine blocks a new start. An action begun without one leaves currentAction
  // empty and can be followed by another action directly.
  if (currentAction && currentAction.IsRunning()) return false;
  if (actionReadyTime > Now()) return false;
  duplicateIndex = 0;
  // Has to come before the outline values are set below, because it zeroes them.
  ResetActionValues();
  currentActionType = startedActionType;
  if (startedActionType == ActionType::Rotating || startedActionType == ActionType::Scaling) {
    editorInstanceOutlineScaleMult = 1;
    editorInstanceOutlineScaleAdd = OutlineGrowth();
    if (startedActionType == ActionType::Rotating) UICameraManager::ShakeCamera(0.09f, 0.11f);
  }
  // The action type is already set, so the routine sees it from its first step. An invalid routine
  // is skipped and the action then lasts until it is stopped.
  if (newAction.Valid()) currentAction = StartRoutine(std::move(newAction));
  return true;
}

void InstanceHandler::StopCurrentAction() {
  if (currentAction) currentAction.Stop();
  // The type is kept aside because it is cleared before the closing effects, which depend on it.
  const ActionType stopped = currentActionType;
  currentAction = {};
  currentActionType = ActionType::None;
  InstanceInfoBar::SetNormalBorderColor();
  InstanceInfoBar::SetRotationAngle(0, true);
  if (stopped == ActionType::Rotating) {
    UICameraManager::ShakeCamera(0.09f, 0.17f);
  } else if (stopped == ActionType::Moving && hasPlayedMoveEffect) {
    // hasPlayedMoveEffect is read here, so ResetActionValues, which clears it, has to stay last.
    MoveEffectActive(false);
  }
  ResetActionValues();
}

void InstanceHandler::DisableActionsFor(float disableTime, bool stopCurrent) {
  // Replaces the ready time instead of extending it, so a later call with a shorter time can end
  // the wait sooner.
  actionReadyTime = Now() + disableTime;
  // A time of zero or less sets no wait and leaves the running action alone, even when stopCurrent
  // is true.
  if (actionReadyTime > Now() && stopCurrent) StopCurrentAction();
}

void InstanceHandler::ResetActionValues() {
  editorInstanceOutlineScaleMult = 0;
  editorInstanceOutlineScaleAdd = {0, 0};
  // The next move measures from the wanted position, which the drawn instance may still be easing
  // towards.
  lastMoveActionPosition = wantedPosition;
  accumDistanceMoveAction = 0;
  hasPlayedMoveEffect = false;
  if (InstanceWorldSpaceFollow* follow = InstanceWorldSpaceFollow::Instance()) {
    follow->HandleActionTypeGraphics(ActionType::None, true);
  }
}

void InstanceHandler::OnDestroy() {
  // After an ordinary UnAttach there is nothing left to stop. This covers a handler that is
  // destroyed together with its engine object.
  if (currentAction || currentActionType != ActionType::None) StopCurrentAction();
  StopAllRoutines();
  // Destruction comes at the end of the frame, when another instance may already be selected.
  // Clearing the singleton unconditionally would drop that new selection.
  if (singleton.Get() == this) singleton = nullptr;
}

void InstanceHandler::TryGoIdle() {
  // StartAction refuses while a routine runs, so the old action has to end first. The idle start
  // can still be refused by the ready time, and then no action follows.
  StopCurrentAction();
  if (InputHandler::Instance() && InputHandler::TouchCount() > 0) StartAction(IdleAction(), ActionType::IDLE);
}

InstanceHandler::Routine InstanceHandler::IdleAction() {
  // Holds the fingers that stay down, so the camera does not take them.
  while (true) {
    // Checked once per frame. The routine stops the action it is itself running as, so it has to
    // return right after and touch nothing more.
    if (!CurrentInstance() || !InputHandler::Instance() || InputHandler::TouchCount() == 0) {
      StopCurrentAction();
      co_return;
    }
    co_await Platform::Engine::NextFrame();
  }
}

bool InstanceHandler::IsInputHitting() {
  InstanceHandler* self = singleton.Get();
  if (!self || !CurrentInstance() || !InputHandler::Instance() || CanvasEventCaller::IsOverUI()) return false;
  const int touches = InputHandler::TouchCount();
  // One finger is tested against the stored rectangle; with two or more, the rectangles are worked
  // out afresh from the current bounds.
  if (touches == 1) {
    const auto& touch = InputHandler::Touches()->front();
    return self->inputRect.Contains(touch.position.x, touch.position.y);
  }
  if (touches >= 2) {
    const auto& list = *InputHandler::Touches();
    const auto anyIn = [&list](const ScreenRect& rect) {
      return std::any_of(list.begin(), list.end(),
                         [&rect](const auto& touch) { return rect.Contains(touch.position.x, touch.position.y); });
    };
    // Any finger inside the narrow rectangle is enough. Otherwise the midpoint of the first two
    // must lie inside it and at least one finger inside the wider one, so a pinch far around the
    // instance does not count.
    const ScreenRect near = InstanceManager::GetInputRect(CurrentBounds(), 0.1f);
    if (anyIn(near)) return true;
    const float midX = (list[0].position.x + list[1].position.x) * 0.5f;
    const float midY = (list[0].position.y + list[1].position.y) * 0.5f;
    // Two fingers around a small instance: their midpoint counts, within a wider reach.
    if (near.Contains(midX, midY)) return anyIn(InstanceManager::GetInputRect(CurrentBounds(), 0.27f));
    return false;
  }
  // Without touches only a turning mouse wheel counts as input. A pointer that merely rests on the
  // selection gives false.
  if (InputHandler::CurrentControllerType() == InputHandler::ControllerType::Desktop &&
      std::abs(InputHandler::GetDeltaScroll()) > 0.01f) {
    const auto pointer = InputHandler::CurrentPosition();
    return self->inputRect.Contains(pointer.x, pointer.y);
  }
  return false;
}

// --- Outline ---

std::pair<float, float> InstanceHandler::OutlineGrowth() const {
  // A mirrored instance has a negative scale, so the size is taken without its sign.
  const float scaleX = currentTransform ? std::abs(currentTransform->LocalScale().x) : 1.0f;
  // Runs from 0 at a scale of 2 or less to 1 at 6 or more; a scale of 4 gives 0.5. The factor
  // below falls with it from 0.099 to 0.06, so large instances get a relatively thinner border.
  const float k = std::clamp((scaleX - 2.0f) * 0.25f, 0.0f, 1.0f);
  const auto [nx, ny] = NormalizedBoundsSize();
  std::pair<float, float> v{1.0f, 1.0f};
  // The check also prevents a division by zero for an empty drawing. With sizes 2 and 1 the pair
  // is 1 and 2: at factor 0.099 the growth is 0.099 and 0.198, which times the sizes gives 0.198
  // on both axes.
  if (nx > 0 && ny > 0) v = nx > ny ? std::pair{1.0f, nx / ny} : std::pair{ny / nx, 1.0f};
  // The short side gets the larger growth, so the border is about equally wide.
  const float factor = 0.06f * (1.0f + (1.0f - k) * 0.65f);
  return {v.first * factor, v.second * factor};
}

void InstanceHandler::OutlineOn() {
  Play::Instance* instance = currentInstance.Get();
  if (!instance) return;
  if (editorInstanceOutlineObject) {
    Debug::LogError(std::string(className) +
                    ": Editor instance outline objects wasn't null, which it should be. Destroying it.");
    instance->RemoveEditorObject(editorInstanceOutlineObjectName, true);
    editorInstanceOutlineObject = nullptr;
  }
  // An outline already registered on the instance under this name is taken over, so a second one
  // is not stacked on it.
  if (auto* existing =
          dynamic_cast<DataType::Native::GameObject*>(instance->GetEditorObject(editorInstanceOutlineObjectName))) {
    editorInstanceOutlineObject = existing->GetGameObject();
  } else if (Platform::Engine::SceneObject* drawing = currentTambleObject.Get()) {
    Edit::Project* project = EditorManager::EditingProject();
    // The outline needs an ID from the project, so without one the selection goes on without an
    // outline.
    if (!project) return;
    // A copy of the drawing: the same mesh and material, tinted.
    Platform::Engine::SceneObject* outline = Platform::Engine::SceneObject::Create(editorInstanceOutlineObjectName);
    outline->AddComponent<Platform::Engine::Transform>();
    auto& filter = outline->AddComponent<Platform::Render::MeshFilter>();
    if (const auto* drawingFilter = drawing->GetComponent<Platform::Render::MeshFilter>()) {
      filter.SetSharedMesh(drawingFilter->SharedMesh());
    }
    auto& renderer = outline->AddComponent<Platform::Render::MeshRenderer>();
    Platform::Render::MaterialPropertyBlock block;
    if (auto* drawingRenderer = currentRenderer.Get()) {
      renderer.GetRenderer().SetSharedMaterial(drawingRenderer->GetRenderer().SharedMaterial());
      // The drawing's own properties are read first, so the outline keeps them and the two tints
      // set afterwards win.
      drawingRenderer->GetRenderer().GetPropertyBlock(block);
    }
    block.SetColor("_AddColor", outlineColor);
    block.SetColor("_Color", outlineColor);
    renderer.GetRenderer().SetPropertyBlock(block);
    instance->AddEditorObject(editorInstanceOutlineObjectName,
                              DataType::Creator::GameObject(project->GenerateGameObjectID(), *outline));
    if (auto* transform = Platform::Engine::Transform::Of(*outline)) {
      // The outline has the drawing's mesh, so a small step in z keeps the two from lying at the
      // same depth.
      transform->SetLocalPosition({0, 0, 0.005f});
      transform->SetLocalEulerAngles({0, 0, 0});
      transform->SetLocalScale({1, 1, 1});
    }
    editorInstanceOutlineObject = outline;
  }
  editorInstanceOutlineScaleMult = 0;
  editorInstanceOutlineScaleAdd = {0, 0};
}

void InstanceHandler::OutlineOff() {
  if (editorInstanceOutlineObject) {
    // The outline is removed through the instance that holds it. If the instance is gone, only the
    // handle is dropped.
    if (Play::Instance* instance = currentInstance.Get()) {
      instance->RemoveEditorObject(editorInstanceOutlineObjectName, true);
    }
    editorInstanceOutlineObject = nullptr;
  }
  editorInstanceOutlineScaleMult = 0;
  editorInstanceOutlineScaleAdd = {0, 0};
}

void InstanceHandler::ResetForTests() {
  if (InstanceHandler* self = singleton.Get()) {
    // Cleared before the destruction, so OnDestroy already finds no selection. The destruction is
    // immediate, so nothing lingers into the next test, and the deselect callbacks do not run.
    singleton = nullptr;
    Platform::Engine::World::DestroyImmediate(self);
  }
  Init();
  locked = false;
  lockedTranslation = false;
  lockedScaleAndRotation = false;
  lockedDeselect = false;
  lockedGestures = false;
  ClearBlockTags();
  // Init leaves the accumulators, locks and blocks as they are, so they are reset here one by one.
  accumEventDistance = 0;
  accumEventAngle = 0;
  accumEventSize = 0;
  lastAnimTransform = nullptr;
  soundHook = {};
}

}  // namespace TambleEngine::GraphicalInterface::Editor
