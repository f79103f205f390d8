// The one per-frame snapshot of touch and mouse input that every screen reads
// instead of asking the platform: the active touches (or one touch made up
// from the mouse on a desktop, finger -1), the kind of input of the frame,
// the pointer position, a pinch measure, a pan step in world units and a
// movement accumulator, with the previous frame's snapshot beside it. It
// also drives the gesture detectors (InputAction): press, release, quick and
// normal tap, double click and drag.
//
// The UI handler initialises it with the scene's UI, takes the snapshot once
// per frame before the canvas dispatch and uninitialises it when the UI is
// torn down; the accessors are read only in between. Screen positions are
// pixels from the bottom-left corner. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Input.h"
#include "platform/ui/Vector.h"
#include "shell/input/InputAction.h"
#include "foundation/TypeName.h"

namespace Platform::Render {
class Camera;
}

namespace TambleEngine::GraphicalInterface {

class InputHandler final : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::InputHandler>();
  static constexpr const char* objectName = "InputHandler";
  // The finger id of the touch made up from the mouse.
  static constexpr int desktopDefaultFingerID = -1;

  enum class ControllerType { Desktop = 0, Touch = 1 };
  // Invalid is never produced; it completes the set.
  enum class FrameInputType { One = 0, Two = 1, Scroll = 2, RightMouse = 3, Invalid = 4, None = 5 };

  using Touch = Platform::UI::Touch;
  using TouchList = std::vector<Touch>;

  // One frame's input; rewritten in place every frame.
  struct FrameInput {
    FrameInputType inputType = FrameInputType::None;
    // This frame's touches, or none. Not carried into copies.
    const TouchList* touches = nullptr;
    int touchCount = 0;
    // Between the two touches, in the world camera's viewport; Two frames only.
    float touchDistance = 0.0f;
    // Change of touchDistance since the previous frame (the pinch step).
    float doubleTouchDelta = 0.0f;
    Platform::UI::Vector2 currentPosition;
    // Pan step of a One frame, world units.
    Platform::UI::Vector2 deltaMousePos;
    std::vector<int> fingerIDList;
    bool inputInsideScreen = false;

    static FrameInput DeepCopy(const FrameInput& toCopy);
  };

  // A touch injected by code (see SubscribeCustomTouch).
  struct TouchWrapper {
    explicit TouchWrapper(Touch initialTouch) : touch(initialTouch) {}
    Touch touch;
  };

  // The camera pointer positions are converted with: the world camera of
  // the scene, installed by the layer that owns it. Without one (or when it
  // gives none) the viewport is the screen and world units are pixels.
  using WorldCameraSource = std::function<const Platform::Render::Camera*()>;
  static void SetWorldCameraSource(WorldCameraSource source);
  // The camera the source gives now, or none.
  static const Platform::Render::Camera* CurrentWorldCamera();

  // --- Life cycle (the UI handler's) ---
  static void Initialize();
  static void UnInitialize();
  // Takes this frame's snapshot and runs the detectors.
  static void UpdateCall();

  // --- The snapshot ---
  static InputHandler* Instance();
  static const FrameInput& CurrentInput();
  static const FrameInput& LastInput();
  static FrameInputType CurrentFrameInputType() { return CurrentInput().inputType; }
  static FrameInputType LastFrameInputType() { return LastInput().inputType; }
  static ControllerType CurrentControllerType();
  static const TouchList* Touches() { return CurrentInput().touches; }
  static int TouchCount() { return Touches() ? static_cast<int>(Touches()->size()) : 0; }
  static bool IsClickedDown() { return TouchCount() > 0; }
  static bool InputInsideScreen() { return CurrentInput().inputInsideScreen; }
  static float TouchDistance() { return CurrentInput().touchDistance; }
  static Platform::UI::Vector3 CurrentPosition();
  static float AccumulatedMoveDistance();
  static void SetAccumulatedMoveDistance(float distance);
  static bool GetTouchByFingerID(int fingerID, Touch& touch, bool throwError);
  // The lowest float in every component when the finger is not down.
  static Platform::UI::Vector3 GetTouchPositionByFingerID(int fingerID);
  static bool IsInputting();
  static bool IsInsideScreen(Platform::UI::Vector2 screenPos);
  // Zoom step: the pinch step on a phone, minus the wheel on a desktop.
  static float GetDeltaScroll();
  static Platform::UI::Vector2 GetDeltaMousePosClamped();

  // --- Detectors; subscribers add to their actions and remove again ---
  static InputAction::ClickDown& ClickDown();
  static InputAction::ClickUp& ClickUp();
  static InputAction::DoubleClick& DoubleClick();
  static InputAction::FastClick& QuickTap();
  static InputAction::FastClick& NormalTap();
  static InputAction::Drag& Drag();

  static void SubscribeCustomTouch(std::shared_ptr<TouchWrapper> touchWrapper);
  static void UnsubscribeCustomTouch(const std::shared_ptr<TouchWrapper>& touchWrapper);

  // --- Conversions through the world camera ---
  static Platform::UI::Vector2 ScreenToViewport(Platform::UI::Vector2 screen);
  static Platform::UI::Vector2 ScreenToWorld(Platform::UI::Vector2 screen);

  // The frame clock the detectors and the dispatch time things with: real
  // seconds at the start of the frame, which long frames do not shorten.
  static float FrameClock();

private:
  const TouchList* GetTouches();
  void TakeSnapshot();
  void AddDetectors();

  float lastScrollTime = 0.0f;
  InputAction::DoubleClick* doubleClick = nullptr;
  InputAction::ClickDown* clickDown = nullptr;
  InputAction::FastClick* quickTap = nullptr;
  InputAction::FastClick* normalTap = nullptr;
  InputAction::ClickUp* clickUp = nullptr;
  InputAction::Drag* drag = nullptr;
  ControllerType currControllerType = ControllerType::Desktop;
  FrameInput currentInput;
  FrameInput lastInput;
  float accumulatedDistance = 0.0f;
};

}  // namespace TambleEngine::GraphicalInterface
