// A row of step markers for a multi-step flow: earlier steps complete, the
// current one started (punched and emphasised), later ones incomplete, and
// those past the flow's last step hidden. The stepper never goes back
// unless forced, and hides itself once the flow is done. Each marker
// colours its own widget. Main thread only.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/widget_bases/BaseInterface.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ProgressStepper : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ProgressStepper>();
  static constexpr float startedPunchTime = 0.4f;
  static constexpr float startedFontSizeMult = 1.5f;

  class Step {
  public:
    static constexpr const char* className = "TambleEngine.GraphicalInterface.ProgressStepper+Step";
    enum class State { INCOMPLETE = 0, STARTED = 1, COMPLETE = 2, INACTIVE = 3 };

    void Init(Platform::UI::Color started, Platform::UI::Color complete, Platform::UI::Color incomplete,
              float bounceAmount);
    void UpdateVisuals();
    void SetState(State state);
    // Authoring: the owning widget and the marker, the label and images
    // below the marker (hidden ones too).
    void EditorUpdate(BaseInterface* owner, Platform::UI::RectTransform* holder);

    State CurrentState() const { return currentState; }
    // The label's automatic font sizes when the step was initialised.
    Platform::UI::Vector2 TextFontSizeMinMaxStart() const { return textFontSizeMinMaxStart; }

    // --- Authored data ---
    std::string name;
    Platform::Engine::Handle<Platform::UI::RectTransform> stepHolder;
    Platform::Engine::Handle<Platform::UI::Label> stateTextDisplayer;
    std::vector<Platform::Engine::Handle<Platform::UI::Image>> stateImageDisplayerList;
    Platform::Engine::Handle<BaseInterface> ownedBaseInterface;

  private:
    Platform::UI::Color ColorOf(State state) const;

    // The stepper's defaults until Init, so a marker set early is not invisible.
    Platform::UI::Vector2 textFontSizeMinMaxStart;
    Platform::UI::Color startedColor{0.0f, 1.0f, 0.0f, 1.0f};
    Platform::UI::Color completeColor{0.0f, 1.0f, 0.0f, 1.0f};
    Platform::UI::Color incompleteColor{0.5f, 0.5f, 0.5f, 1.0f};
    float startedBounceAmount = 1.4f;
    State currentState = State::INCOMPLETE;
  };

  std::string ClassName() const override { return className; }

  int CurrentStep() const { return currentStep; }
  bool IsFinished() const { return currentStep >= static_cast<int>(steps.size()); }
  int MaxStep() const { return maxStep; }

  void SetCurrentStep(int step, bool force);
  // Steps above the last one are hidden; the others keep their state.
  void SetMaxStep(int lastStep);
  void OnFinished();

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::RectTransform> stepRoot;
  std::vector<Step> steps;
  Platform::UI::Color startedColor{0.0f, 1.0f, 0.0f, 1.0f};
  Platform::UI::Color completeColor{0.0f, 1.0f, 0.0f, 1.0f};
  Platform::UI::Color incompleteColor{0.5f, 0.5f, 0.5f, 1.0f};
  float startedBounceAmount = 1.4f;

protected:
  // Hidden from creation until its owner shows it.
  void OnStartUp() override;
  void OnInit() override;

private:
  int currentStep = 0;
  int maxStep = std::numeric_limits<int>::max();
};

}  // namespace TambleEngine::GraphicalInterface
