// The hand hint: an animated hand above the whole UI that shows the player
// what to touch. It glides to a UI rectangle, a point of the canvas or a
// scene object and then runs an action (a tap or a point, usually), follows
// a moving target, or demonstrates a drag from one end to the other again
// and again with an arrow along the drag. One motion runs at a time: each
// new one stops the running one and clears the hand first. The hand never
// takes input. Gestures are animator triggers of the template. Main thread
// only.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/widget_bases/BaseInterface.h"
#include "foundation/TypeName.h"

namespace Platform::UI {
class Animator;
}

namespace TambleEngine::GraphicalInterface {

class TouchIndicationInterface : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::TouchIndicationInterface>();
  // Seconds of every move.
  static constexpr float standardLerpTime = 0.45f;
  // Seconds the drag demonstration rests at either end.
  static constexpr float dragHoldTime = 0.6f;
  // View units within which the two drag ends count as arrived.
  static constexpr float arrivedDistance = 0.08f;

  // Animator parameters of the template.
  static constexpr const char* clickTrigger = "Click";
  static constexpr const char* pointTrigger = "Point";
  static constexpr const char* pinchTrigger = "Pinch";
  static constexpr const char* rotateTrigger = "Rotate";
  static constexpr const char* idleTrigger = "Idle";
  static constexpr const char* transformationSequenceTrigger = "TransformationSequence";
  static constexpr const char* dragTrigger = "Drag";
  static constexpr const char* dragHoldBool = "DragHold";

  using RectHandle = Platform::Engine::Handle<Platform::UI::RectTransform>;
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  // Authored by the template.
  Platform::UI::RectTransform* rootObj = nullptr;
  Platform::UI::RectTransform* indicationArrow = nullptr;
  Platform::UI::Image* indicationPopUp = nullptr;

  std::string ClassName() const override { return className; }

  static void DestroyAll();
  static const std::vector<Platform::Engine::Handle<TouchIndicationInterface>>& ObjectList();

  // Moves to the rectangle's place (its depth dropped), then runs onFinished.
  void ToRectTransformAndDoAction(Platform::UI::RectTransform* toObject, Utility::ActionDelegate onFinished);
  // Moves to a point of the canvas's world space, then runs onFinished.
  void ToPositionAndDoAction(Platform::UI::Vector2 toPosition, Utility::ActionDelegate onFinished);
  // Moves to the scene object's place on screen, then runs onFinished.
  void ToTransformAndDoAction(Platform::Engine::SceneObject* toTransform, Utility::ActionDelegate onFinished);
  // Runs the action at once, then follows the rectangle until it is destroyed.
  void FollowRectTransformAndDoAction(Platform::UI::RectTransform* toObject, Utility::ActionDelegate action);
  // Runs the action at once, then follows the scene object's place on screen.
  void FollowTransformAndDoAction(Platform::Engine::SceneObject* followTransform, Utility::ActionDelegate action);

  // Demonstrates dragging from one end to the other until destroyed or
  // given another motion. An end is a UI rectangle's object, a scene
  // object, or a screen position in pixels. onArrivedCallback runs once,
  // when the two ends come within arrivedDistance of each other.
  void IndicateDrag(Platform::Engine::SceneObject* from, Platform::Engine::SceneObject* to,
                    Utility::ActionDelegate onArrivedCallback);
  void IndicateDrag(Platform::Engine::SceneObject* from, Platform::UI::Vector2 to,
                    Utility::ActionDelegate onArrivedCallback);
  void IndicateDrag(Platform::UI::Vector2 from, Platform::Engine::SceneObject* to,
                    Utility::ActionDelegate onArrivedCallback);
  void IndicateDrag(Platform::UI::Vector2 from, Platform::UI::Vector2 to, Utility::ActionDelegate onArrivedCallback);

  void PlayClick();
  void PlayPoint();
  void PlayPinch();
  void PlayRotation();
  void PlayIdle();
  void PlayTransformationSequence();
  // No gesture of its own: the hand stays as it is.
  void PlayTranslate() {}
  // Pops the mark up at a random spot near the hand; it fades out.
  void PlayPopUpObject();

  bool DestroyInterface() override;

  // The running motion (tests).
  const Platform::Engine::RoutineHandle& CurrentMotion() const { return currentCoroutine; }
  Platform::UI::Animator* AnimationHandler() const { return animationHandler; }

protected:
  void OnInit() override;
  void OnClear() override;

private:
  // One end of a drag demonstration. The last place it was seen at stays
  // when its object is destroyed, so the hand does not jump away.
  struct DragEnd {
    ObjectHandle object;
    bool hasObject = false;
    RectHandle rect;
    Platform::UI::Vector2 lastViewPos;
  };

  // Stops the running motion, clears the hand and starts the next one.
  void StartCoroutineAction(Platform::Engine::Routine routine);
  void SetTrigger(const char* name);
  static DragEnd MakeEnd(Platform::Engine::SceneObject* object, Platform::UI::Vector2 screenPos);
  static Platform::UI::Vector2 Evaluate(DragEnd& end);
  void PointArrow(Platform::UI::Vector2 direction);

  Platform::Engine::Routine ToPositionAndDoActionCo(Platform::UI::Vector2 toPosition, Utility::ActionDelegate action);
  Platform::Engine::Routine ToScreenPositionAndDoActionCo(Platform::UI::Vector2 screenPos,
                                                          Utility::ActionDelegate action);
  Platform::Engine::Routine FollowTransformAndDoActionCo(RectHandle followRect, Utility::ActionDelegate action);
  Platform::Engine::Routine FollowTransformAndDoActionCo(ObjectHandle followObject, Utility::ActionDelegate action);
  Platform::Engine::Routine IndicateDragBaseCo(DragEnd from, DragEnd to, Utility::ActionDelegate onArrivedCallback);

  static std::vector<Platform::Engine::Handle<TouchIndicationInterface>>& List();

  Platform::Engine::RoutineHandle currentCoroutine;
  Platform::UI::Animator* animationHandler = nullptr;
};

}  // namespace TambleEngine::GraphicalInterface
