// A screen poke: a hint graphic (a character with a line, say) that slides
// or scales in from its docked place with a sound, stays for its lifetime
// and slides out again; a click on it dismisses it. Docking out switches
// the poke off 0.1 s after the dock has ended. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/widget_bases/UpdateInstanceObject.h"
#include "widgets/Shelf.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ScreenPokeGraphic : public UpdateInstanceObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ScreenPokeGraphic>();
  // Seconds after a dock out's end at which the poke switches off.
  static constexpr float disableDelay = 0.1f;

  float lifetime = 5.0f;
  std::string audioEnterClipName = "UI_Next_Page";
  // Authored by the template.
  Platform::UI::Button* clickDownButton = nullptr;
  Platform::UI::RectTransform* dockingPart = nullptr;
  Shelf::DockingStyle dockingStyle = Shelf::DockingStyle::RIGHT;
  float dockTime = 0.5f;
  bool doAnchors = true;
  bool doScale = false;
  // (x, y) the lower anchor, (width, height) the upper one.
  Platform::UI::Rect dockingPartOpenAnchors{};
  Platform::UI::Rect dockingPartClosedAnchors{};
  Platform::UI::Vector2 openScale{1.0f, 1.0f};
  Platform::UI::Vector2 closedScale{1.0f, 1.0f};

  void Show();
  void Hide(bool instant);
  // Once: binds the click and hides at once.
  void TryInit();

  bool IsInit() const { return isInit; }

private:
  void Dock(bool dock, bool instant);
  void CancelLifetime();

  Platform::Engine::RoutineHandle lifetimeCo;
  Platform::Engine::RoutineHandle disableDelayCo;
  bool isInit = false;
};

}  // namespace TambleEngine::GraphicalInterface
