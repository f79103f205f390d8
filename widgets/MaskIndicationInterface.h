// The spotlight: four dark panels (left, right, bottom, top) that slide in
// from the screen edges over 0.55 s and leave a hole over one UI rectangle.
// When asked, it blocks input everywhere but through the hole: a
// full-screen blocker during the slide, then the panels themselves, on a
// canvas whose event caller blocks the canvases below. Without blocking no
// part of it is a hit target and every tap passes. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/widget_bases/BaseInterface.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class CanvasEventCaller;

class MaskIndicationInterface : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::MaskIndicationInterface>();
  // Seconds of the slide-in.
  static constexpr float lerpTime = 0.55f;

  // Authored by the template.
  Platform::UI::RectTransform* leftMask = nullptr;
  Platform::UI::RectTransform* rightMask = nullptr;
  Platform::UI::RectTransform* topMask = nullptr;
  Platform::UI::RectTransform* botMask = nullptr;
  Platform::UI::RectTransform* raycastBlocker = nullptr;

  std::string ClassName() const override { return className; }

  static void DestroyAll();
  static const std::vector<Platform::Engine::Handle<MaskIndicationInterface>>& ObjectList();

  // Shows the spotlight around the rectangle and starts the slide-in.
  void Set(Platform::UI::RectTransform& rectTransform, bool blockInput);

  bool DestroyInterface() override;
  void OnEnterEffect(float time, bool toggleInteractable, Utility::ActionDelegate onFinishedEffect,
                     std::shared_ptr<UXData> uxData) override;
  void OnLeaveEffect(float time, bool toggleInteractable, Utility::ActionDelegate onFinishedEffect,
                     std::shared_ptr<UXData> uxData) override;

  CanvasEventCaller* EventCaller() const { return canvasEventCaller.Get(); }

protected:
  void OnInit() override;

private:
  Platform::Engine::Routine LerpMasks();

  Platform::Engine::Handle<CanvasEventCaller> canvasEventCaller;
  Platform::UI::Vector2 leftWantedAnchorMax;
  Platform::UI::Vector2 rightWantedAnchorMin;
  Platform::UI::Vector2 topWantedAnchorMin;
  Platform::UI::Vector2 botWantedAnchorMax;
  Platform::Engine::RoutineHandle lerpRoutine;
};

}  // namespace TambleEngine::GraphicalInterface
