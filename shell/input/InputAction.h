// The input handler's gesture detectors, one component each on the
// handler's object: press, release, quick and normal tap, double click and
// drag with its three axis checkers. They read the handler's snapshot and
// the platform's mouse buttons (on a phone the first finger is button 0),
// and fire their subscribers' actions. A click detector without subscribers
// does nothing and keeps its state. Destroying a detector drops its
// subscribers. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Vector.h"
#include "shell/utility/Delegate.h"

namespace TambleEngine::GraphicalInterface {

class InputAction : public Platform::Engine::Component {
public:
  // A multicast list of no-argument handlers.
  using Action = CombinedAction<>;

  class BaseInputAction : public Platform::Engine::Component {
  public:
    virtual void OnClear() = 0;
    // Tests this frame's input and fires; the input handler calls it.
    virtual void UpdateCall() = 0;

  protected:
    void OnDestroy() override { OnClear(); }
  };

  class BaseClickAction : public BaseInputAction {
  public:
    Action action;
    // The pointer position when the action last fired.
    Platform::UI::Vector3 lastInputPosition;

    bool ShouldRunUpdate() const { return !action.Empty(); }
    void OnClear() override { action.Clear(); }
    void UpdateCall() override;
    // Whether this frame fires.
    virtual bool Get() = 0;
    void Invoke();
  };

  class ClickDown final : public BaseClickAction {
  public:
    bool Get() override;
  };

  class ClickUp final : public BaseClickAction {
  public:
    bool Get() override;
  };

  class DoubleClick final : public BaseClickAction {
  public:
    static constexpr float doubleClickTimeWindow = 0.35f;
    // Of the larger screen side.
    static constexpr float distanceThreshold = 0.08f;

    bool hasClickedFirst = false;
    float firstClickTime = 0.0f;
    Platform::UI::Vector2 firstClickPos;

    bool Get() override { return Get(doubleClickTimeWindow); }
    bool Get(float timeWindow);
  };

  class FastClick final : public BaseClickAction {
  public:
    float timeThreshold = 0.3f;
    // Of the screen height.
    float distanceThreshold = 0.1f;
    float lastMouseTime = 0.0f;
    Platform::UI::Vector2 lastMouseDownPos;

    void Set(float time, float distance) {
      timeThreshold = time;
      distanceThreshold = distance;
    }
    bool Get() override;
  };

  class Drag final : public BaseInputAction {
  public:
    // Of the world camera's view.
    static constexpr float dragThreshold = 0.02f;

    enum class DragState { NONE = 0, BEGAN = 1, DURING = 2, ENDED = 3 };

    class DragChecker {
    public:
      static constexpr const char* className = "TambleEngine.GraphicalInterface.InputAction+Drag+DragChecker";
      enum class Axis { X = 0, Y = 1, ALL = 2 };

      DragChecker(Axis initialAxisIndex, float thresholdDistance)
          : axisIndex(initialAxisIndex), thresholdDist(thresholdDistance) {}

      Action dragAction;
      Action beginDragAction;
      Action idleAction;
      DragState currState = DragState::NONE;
      DragState lastState = DragState::NONE;
      Axis axisIndex;
      float thresholdDist;
      // Viewport units.
      Platform::UI::Vector2 startInputPosition;

      // Advances the state by this frame's input, fires, returns the new state.
      DragState Get();
      void Clear() {
        dragAction.Clear();
        beginDragAction.Clear();
        idleAction.Clear();
      }

    private:
      float MovedDistance(Platform::UI::Vector2 position) const;
    };

    DragChecker& DragCheckerHorizontal() { return dragCheckerHor; }
    DragChecker& DragCheckerVertical() { return dragCheckerVer; }
    DragChecker& DragCheckerAll() { return dragCheckerAll; }

    void OnClear() override {
      dragCheckerHor.Clear();
      dragCheckerVer.Clear();
      dragCheckerAll.Clear();
    }
    void UpdateCall() override {
      dragCheckerHor.Get();
      dragCheckerVer.Get();
      dragCheckerAll.Get();
    }

  private:
    DragChecker dragCheckerHor{DragChecker::Axis::X, dragThreshold};
    DragChecker dragCheckerVer{DragChecker::Axis::Y, dragThreshold};
    DragChecker dragCheckerAll{DragChecker::Axis::ALL, dragThreshold};
  };
};

}  // namespace TambleEngine::GraphicalInterface
