// The eyedropper of the colour-sampling page: it rests at its start place,
// follows the finger while a press shows the colour under it, draws a picked
// colour in, flies to the layer card it is dropped on and plays its drop
// there. Its two animators are state machines the layout's pictures follow.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "photo/pages/ColorSamplingNew.h"
#include "platform/engine/Object.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface::Editor {

class ColorSamplingNew::Eyedropper {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.ColorSamplingNew+Eyedropper";
  enum class HighlightState { FILL = 0, TOGGLE = 1, INVALID = 2 };

  static constexpr const char* idleState = "Idle";
  static constexpr const char* fillHoldState = "FillHold";
  static constexpr const char* fillReleaseState = "FillRelease";
  static constexpr const char* dropState = "Drop";
  static constexpr const char* animSpeedParameter = "anim_speed";
  static constexpr const char* wavingTrigger = "waving_on";
  static constexpr const char* suckInSound = "UI_ColorSample_SuckIn";
  static constexpr float animSpeed = 3.0f;
  // Seconds over which a move's interpolation factor grows to 1.
  static constexpr float moveTime = 0.7f;
  // Rates of the colour circle's scale: shrinking, and growing.
  static constexpr float shrinkRate = 10.0f;
  static constexpr float growRate = 15.0f;
  // Arrived within this fraction of the screen width.
  static constexpr float arrivalFraction = 0.01f;

  Eyedropper();

  void Init();
  void Reset(bool resetAnimationOnly);
  void Highlight(Platform::UI::Color color, Platform::UI::Vector3 position, HighlightState state);
  void MoveTo(Platform::UI::Vector3 position, bool newMoveAction);
  void UpdateCall(float deltaTime);
  bool HasReachedWantedPos();
  void PlayDropAnimation();
  // The four state booleans false, then the named one true.
  void SetAnimState(std::string_view name);
  void OnLeave();
  bool IsIdle() const { return doIdle; }
  // The state boolean that is on, for a look from outside.
  std::string AnimState() const;
  HighlightState LastHighlightState() const { return lastHighlightState; }
  Platform::UI::Vector3 WantedPos() const { return wantedPos; }
  Platform::UI::Vector3 WantedColorCircleScale() const { return wantedColorCircleScale; }

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::RectTransform> rootObj;
  Platform::Engine::Handle<Platform::UI::Image> filledColorImage;
  Platform::Engine::Handle<Platform::UI::Image> colorCircle;
  std::unique_ptr<Platform::UI::Animator> rootAnimator;
  std::unique_ptr<Platform::UI::Animator> graphicsAnimator;

private:
  void ShowFilling(bool shown);

  Platform::Engine::Handle<Platform::UI::RectTransform> eyeDropperStartObject;
  Platform::UI::Vector3 startColorCircleScale{1.0f, 1.0f, 1.0f};
  Platform::UI::Vector3 wantedColorCircleScale{};
  HighlightState lastHighlightState = HighlightState::INVALID;
  bool doIdle = true;
  Platform::UI::Vector3 wantedPos{};
  float lastBeganMoveTime = 0.0f;
  float lastIdleTime = 0.0f;
  bool hasReachedWantedPos = false;
  // The drop animation goes back to idle at the next frame's update.
  bool idleAfterDrop = false;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
