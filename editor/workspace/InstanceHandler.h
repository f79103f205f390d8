// The editor's selection: at most one placed instance of the project being
// edited, held by a handler component added to the instance's engine
// object. The class keeps what outlives one selection (which component is
// the selection, the locks, the per-tag blocks, the callbacks, the event
// accumulators and the scale animation); each component keeps its one
// selection (the instance and its engine parts, the wanted position,
// rotation and scale, the action in progress and the outline). The two
// kinds that turn touch and mouse input into actions derive from it.
// Class-wide state, main thread only.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/workspace/EditorBounds.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/InstanceReference.h"
#include "level/ScriptDataContent.h"
#include "level/TagItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vec.h"
#include "shell/utility/UtilityInstanceCallback.h"

namespace Platform::Engine {
class SceneObject;
class Transform;
}  // namespace Platform::Engine
namespace Platform::Render {
class MeshRenderer;
}  // namespace Platform::Render
namespace TambleEngine::Edit {
class Behavior;
}  // namespace TambleEngine::Edit
namespace TambleEngine::DataType::Scripting {
class VariableInstance;
}  // namespace TambleEngine::DataType::Scripting
namespace TambleEngine::Play {
class Instance;
}  // namespace TambleEngine::Play
namespace TambleEngine::GraphicalInterface::Editor {

class InstanceHandler : public Platform::Engine::Component {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.InstanceHandler";

  // The mouse-wheel scale factor.
  static constexpr float scaleSpeed = 3.0f;
  // Actions are refused this long after a selection, so the tap that
  // selects does not also drag.
  static constexpr float onAttachDisableActionTime = 0.055f;

  // Any value but None means the selection is busy.
  enum class ActionType { None = 0, Moving = 1, Rotating = 2, Scaling = 3, ScalingAndRotating = 4, IDLE = 5 };
  using TAG = Play::TagItem::TAG;
  using Action = std::function<void()>;
  using InstanceAction = std::function<void(Play::Instance&)>;
  using Vec3 = Platform::Engine::Vec3;
  using Routine = Platform::Engine::Routine;
  using InstanceCallback = Utility::InstanceCallback<Play::Instance>;
  using CallbackHandle = std::shared_ptr<InstanceCallback>;
  using ScreenRect = InstanceManager::ScreenRect;

  // An ordered list of blocks; blocks are never removed one by one.
  class BlockAction {
  public:
    class Block {
    public:
      Block(TAG initialTag, Action initialBlockedFeedback)
          : tag(initialTag), blockedFeedback(std::move(initialBlockedFeedback)) {}
      // Runs the feedback when set and notes the time.
      void IndicateLocked();

      TAG tag;
      Action blockedFeedback;
      float lastTimePointIndication = 0;
    };

    int Count() const { return static_cast<int>(blocks.size()); }
    const Block& Item(int index) const { return blocks.at(static_cast<std::size_t>(index)); }
    Block& Item(int index) { return blocks.at(static_cast<std::size_t>(index)); }
    void Add(Block block) { blocks.push_back(std::move(block)); }
    void Clear() { blocks.clear(); }
    // The first block whose tag the set contains, or none.
    Block* FirstMatch(TAG tags);

  private:
    std::vector<Block> blocks;
  };

  // The editable script variables of the selection with their declarations.
  class BehaviorData {
  public:
    using Entry = std::pair<DataType::Scripting::VariableInstance*, Play::ScriptDataContent::VariableData*>;
    BehaviorData() = default;
    BehaviorData(Play::Instance* instance, Edit::Behavior* behavior);
    const std::vector<Entry>& VariableList() const { return variableDataList; }
    Edit::Behavior* Behavior() const { return behavior; }

    Play::Instance* Instance() const { return instance.Get(); }

  private:
    InstanceReference instance;
    Edit::Behavior* behavior = nullptr;
    std::vector<Entry> variableDataList;
  };

  // --- The selection ---
  static InstanceHandler* Singleton() { return singleton.Get(); }
  // None also for a removed or cleared instance.
  static Play::Instance* CurrentInstance();
  static Platform::Engine::Transform* CurrentTransform();
  static Platform::Render::MeshRenderer* CurrentRenderer();
  static const BehaviorData* CurrentBehaviorData();
  static Edit::Behavior* CurrentBehavior();
  static ScreenRect InputRect();
  static std::optional<ScreenRect> InputUnchangedRect();
  static ActionType CurrentActionType();
  // A selection exists and performs an action (IDLE counts as performing).
  static bool IsPerformingAction();

  // --- Locks ---
  static bool Locked() { return locked; }
  // Locking always drops the selection, whatever the deselect lock says.
  static void Locked(bool value);
  static bool LockedTranslation() { return lockedTranslation; }
  static void LockedTranslation(bool value) { lockedTranslation = value; }
  static bool LockedScaledAndRotation() { return lockedScaleAndRotation; }
  static void LockedScaledAndRotation(bool value) { lockedScaleAndRotation = value; }
  static bool LockedDeselect() { return lockedDeselect; }
  static void LockedDeselect(bool value) { lockedDeselect = value; }
  static bool LockedGestures() { return lockedGestures; }
  static void LockedGestures(bool value) { lockedGestures = value; }

  // Reset when a project is run in the editor (its objects are gone already).
  static void Init();
  // The editing page's end: drops the selection, the callbacks and every
  // lock but the gesture lock.
  static void Clear();
  static void Attach(Play::Instance* instance);
  // wasDestroyed (the instance is being deleted) overrides the deselect lock.
  static void UnAttach(bool wasDestroyed);

  // --- Blocks and permissions ---
  static void AddTranslationBlock(TAG tag, const std::string& messageFeedback, Action indicationCallback);
  static void AddRotationBlock(TAG tag, const std::string& messageFeedback, Action indicationCallback);
  static void AddScalingBlock(TAG tag, const std::string& messageFeedback, Action indicationCallback);
  static void ClearBlockTags();
  // Whether the tag set contains the tag of any translation block.
  static bool IsBlockTag(TAG tags);
  static const BlockAction& TranslateBlock() { return translateBlock; }
  static const BlockAction& RotationBlock() { return rotationBlock; }
  static const BlockAction& ScaleBlock() { return scaleBlock; }
  // Asked on every attempt; a refusal shows its indicator and feedback.
  static bool CanPositionCurrent();
  static bool CanRotateCurrent();
  static bool CanScaleCurrent(bool ignoreAnimation);

  // --- Callbacks ---
  static CallbackHandle RegisterOnSelected(InstanceAction action, const std::string& instanceName, bool oneshot);
  static CallbackHandle RegisterOnSelected(Action action, const std::string& instanceName, bool oneshot);
  static void UnRegisterOnSelected(const CallbackHandle& handle);
  static CallbackHandle RegisterOnDeselect(Action action, const std::string& instanceName, bool oneshot);
  static void UnRegisterOnDeselect(const CallbackHandle& handle);
  // One-shot: runs once the selection has been changed enough.
  static CallbackHandle RegisterOnTransformed(InstanceAction action, const std::string& instanceName);
  static void UnRegisterOnTransformed(const CallbackHandle& handle);
  // One-shot: runs once the selection has moved past the distance. Needs a
  // selection, which holds the distance; without one it is logged and
  // nothing is registered.
  static CallbackHandle RegisterOnStartedTranslating(InstanceAction action, const std::string& instanceName,
                                                     float distanceToTravel);
  static void UnRegisterOnStartedTranslating(const CallbackHandle& handle);
  static void ClearRegisteredEvents();

  // --- The action of the selection ---
  // Refused without a selection, while a routine runs and before the ready
  // time. A Scaling action may come without a routine and then lasts until
  // StopCurrentAction.
  virtual bool StartAction(Routine newAction, ActionType startedActionType);
  virtual void StopCurrentAction();
  // Refuses new actions until now + disableTime.
  void DisableActionsFor(float disableTime, bool stopCurrent);
  // The per-frame input dispatch of the input kinds.
  virtual void UpdateCall() {}
  virtual Routine MoveInput() = 0;
  virtual Routine RotateInput() = 0;
  virtual Routine ScaleInput() = 0;
  virtual Routine TransformInput() = 0;
  // Whether this frame's input lies on the selection.
  static bool IsInputHitting();

  // --- Transforms ---
  // The world box of the selection's drawing; empty without one.
  static EditorBounds CurrentBounds();
  static std::pair<float, float> NormalizedBoundsSize();
  static bool IsAnimating();
  static void InitScaleThresholds();
  std::pair<float, float> GetMinMaxScale() const { return {minScaleValue, maxScaleValue}; }
  static float GetScaleNormalized();
  void SetPosition(Vec3 position);
  void SetRotation(Vec3 euler);
  // Each axis stays on the side of its current sign; z is always 1.
  void SetScale(Vec3 scale, bool keepSign);
  // The per-frame easing of the selection towards its wanted values.
  static void UpdateCallPersistent();
  void MoveEffectActive(bool active);
  static void DuplicateInstance();
  static void FlipInstance();
  static void FlipInstanceVertical();
  static void DestroyInstance();
  static void SetInstanceVisible(bool visible);
  // The curve's value at a time and the time of its last key.
  struct ScaleCurve {
    std::function<float(float)> evaluate;
    float duration = 0;
  };
  static void AnimateInstance(ScaleCurve curve, Play::Instance* instance, bool scaleX, bool scaleY);
  static void FinishAnimation();

  // The component's values, for the info bar, the follower and tests.
  Vec3 WantedPosition() const { return wantedPosition; }
  Vec3 WantedRotation() const { return wantedRotation; }
  Vec3 WantedScale() const { return wantedScale; }
  float AccumDistanceMoveAction() const { return accumDistanceMoveAction; }
  bool HasPlayedMoveEffect() const { return hasPlayedMoveEffect; }
  float ActionReadyTime() const { return actionReadyTime; }
  Platform::Engine::SceneObject* OutlineObject() const { return editorInstanceOutlineObject.Get(); }
  float OutlineScaleMult() const { return editorInstanceOutlineScaleMult; }
  std::pair<float, float> OutlineScaleAdd() const { return editorInstanceOutlineScaleAdd; }

  // Tests: the sounds the selection plays, and everything back to its start.
  static inline std::function<void(const std::string&)> soundHook;
  static void ResetForTests();

protected:
  void OnDestroy() override;
  bool ActionRoutineRunning() const { return currentAction.IsRunning(); }
  // Stops the current action and, while fingers stay down, holds.
  void TryGoIdle();
  Routine IdleAction();

  InstanceReference currentInstance;
  Platform::Engine::Handle<Platform::Engine::Transform> currentTransform;
  Platform::Engine::Handle<Platform::Render::MeshRenderer> currentRenderer;
  Platform::Engine::Handle<Platform::Engine::SceneObject> currentTambleObject;

private:
  template <class Function>
  static CallbackHandle Append(std::vector<CallbackHandle>& list, Function action, const std::string& name,
                               bool oneshot);
  static void Remove(std::vector<CallbackHandle>& list, const CallbackHandle& handle);
  // A copy of the list is dispatched; one-shot entries leave the live list
  // before their own actions run.
  static void Dispatch(std::vector<CallbackHandle>& list, Play::Instance& instance, bool forceOneshot);
  static void RunTransformedChecks();
  static Action Feedback(const std::string& messageFeedback, Action indicationCallback,
                         void (*indicate)(const std::string&));
  void ResetActionValues();
  void OutlineOn();
  void OutlineOff();
  std::pair<float, float> OutlineGrowth() const;
  static Routine AnimationRoutine(ScaleCurve curve, bool scaleX, bool scaleY);
  Vec3 CurrentScale() const;

  static inline Platform::Engine::Handle<InstanceHandler> singleton;
  static inline bool locked = false;
  static inline bool lockedTranslation = false;
  static inline bool lockedScaleAndRotation = false;
  static inline bool lockedDeselect = false;
  static inline bool lockedGestures = false;
  static inline BlockAction translateBlock;
  static inline BlockAction rotationBlock;
  static inline BlockAction scaleBlock;
  static inline std::vector<CallbackHandle> onSelectedCallbackList;
  static inline std::vector<CallbackHandle> onTransformedCallbackList;
  static inline std::vector<CallbackHandle> onStartedTranslatingCallbackList;
  static inline std::vector<CallbackHandle> onDeselectCallbackList;
  static inline float accumEventDistance = 0;
  static inline float accumEventAngle = 0;
  static inline float accumEventSize = 0;
  static inline Platform::Engine::RoutineHandle animCo;
  static inline Platform::Engine::Handle<Platform::Engine::Transform> lastAnimTransform;
  static inline Vec3 startAnimationScale{1, 1, 1};
  static inline int duplicateIndex = 0;

  Platform::Engine::RoutineHandle currentAction;
  float maxScaleValue = 200.0f;
  float minScaleValue = 0.1f;
  ScreenRect inputRect;
  std::optional<ScreenRect> inputUnchangedRect;
  BehaviorData currentBehaviorData;
  ActionType currentActionType = ActionType::None;
  ActionType lastFrameActionType = ActionType::None;
  Vec3 wantedPosition;
  Vec3 wantedRotation;
  Vec3 wantedScale{1, 1, 1};
  float startTranslateCallbackThreshold = 0;
  float actionReadyTime = 0;
  Vec3 lastMoveActionPosition;
  float accumDistanceMoveAction = 0;
  bool hasPlayedMoveEffect = false;
  Platform::Engine::Handle<Platform::Engine::SceneObject> editorInstanceOutlineObject;
  std::string editorInstanceOutlineObjectName = "OUTLINE_OBJECT";
  float editorInstanceOutlineScaleMult = 0;
  std::pair<float, float> editorInstanceOutlineScaleAdd{0, 0};
};

}  // namespace TambleEngine::GraphicalInterface::Editor
