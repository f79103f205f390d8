// The screen blocker: one overlay, kept by the UI helper, whose panel grows
// from the screen centre to the whole screen (0.25 s) to hold off input and
// shrinks back to the centre before it switches off. Its graphics can be
// hidden while it still blocks. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/widget_bases/BaseInterface.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class CanvasEventCaller;

class ScreenBlockerInterface : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ScreenBlockerInterface>();
  // Seconds of a grow or shrink.
  static constexpr float resizeTime = 0.25f;

  // Authored by the template.
  Platform::UI::RectTransform* rootObj = nullptr;
  Platform::UI::RectTransform* raycastBlocker = nullptr;

  std::string ClassName() const override { return className; }

  void Expand(Utility::ActionDelegate onFinished);
  // Runs onFinished at once when inactive; otherwise shrinks, runs it, then switches off.
  void ContractAndDeactivate(Utility::ActionDelegate onFinished);

  // On also expands.
  void SetActive(bool active) override;
  // Graphics at their base colour, or at alpha 0 when hidden.
  void ToggleVisibility(bool active) override;
  void OnEnterEffect(float time, bool toggleInteractable, Utility::ActionDelegate onFinishedEffect,
                     std::shared_ptr<UXData> uxData) override;
  void OnLeaveEffect(float time, bool toggleInteractable, Utility::ActionDelegate onFinishedEffect,
                     std::shared_ptr<UXData> uxData) override;

  bool IsVisible() const { return isVisible; }
  CanvasEventCaller* EventCaller() const { return canvasEventCaller.Get(); }

protected:
  void OnInit() override;

private:
  // Stops the running resize and clears the blocker, then starts the next.
  void StartCoroutineAction(Platform::Engine::Routine routine);
  Platform::Engine::Routine ResizeGraphicsCo(Platform::UI::Vector2 wantedMaxAnchor,
                                             Platform::UI::Vector2 wantedMinAnchor,
                                             Utility::ActionDelegate onFinishedCallback);

  Platform::Engine::Handle<CanvasEventCaller> canvasEventCaller;
  Platform::Engine::RoutineHandle currentCoroutine;
  bool isVisible = false;
};

}  // namespace TambleEngine::GraphicalInterface
