// A row of marker graphics sent along a path of rectangles one after
// another, looping: each marker starts at the first point, glides along
// and starts again near the beginning once it is 99 % of the way. The
// story map shows the way between chapters with it. Main thread only.
#pragma once

#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/effects/BaseUIVisualEffect.h"

namespace TambleEngine::GraphicalInterface {

class UIInterpolatePath : public BaseUIVisualEffect {
public:
  // Progress past which a marker starts again.
  static constexpr float restartValue = 0.99f;

  // One marker and its progress along the path (0 towards 1).
  class InterpolateObject {
  public:
    InterpolateObject() = default;
    explicit InterpolateObject(Platform::UI::RectTransform* initialTransform) : transform(initialTransform) {}

    Platform::UI::Vector3 Position() const;
    void SetPosition(Platform::UI::Vector3 position);
    bool Active() const;
    void SetActive(bool active);
    void SetName(const std::string& name);
    float GetInterpolateValue() const { return interpolateValue; }
    // One movement step's rule: a value of restartValue or more keeps only
    // the step taken (value less the old value); below 0 becomes 0.
    // passedOver tells that the step reached restartValue.
    void SetInterpolateValue(float newValue, bool& passedOver);
    // Straight to a value (the start of a marker).
    void ResetInterpolateValue() { interpolateValue = 0.0f; }

    Platform::Engine::Handle<Platform::UI::RectTransform> transform;

  private:
    float interpolateValue = 0.0f;
  };

  // Authored.
  std::vector<InterpolateObject> interpolateObjects;
  float activationTimeInterval = 0.4f;
  float moveSpeedMult = 1.0f;
  bool linearSpeed = false;

  // Stores the path; restarts the markers at once when the object is
  // active, else switches it on (which starts them).
  void Set(std::vector<Platform::UI::RectTransform*> path);
  // The world position at a fraction of the path.
  Platform::UI::Vector3 GetPathPosition(float normalizedValue) const;
  const std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>>& PathObjects() const { return pathObjects; }

protected:
  void HandleOnEnable() override;

private:
  Platform::Engine::Routine ActivationRoutine();
  Platform::Engine::Routine MovementRoutine();
  void MoveMarkers(float deltaTime);

  std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>> pathObjects;
};

}  // namespace TambleEngine::GraphicalInterface
