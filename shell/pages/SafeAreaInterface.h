// A UI element that keeps its rectangle inside the device's safe area: its
// anchors are set to the safe area's corners once the safe area is known,
// and, when adaptive, follow the border switch (whole screen while the
// borders are off). Main thread only.
#pragma once

#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "shell/utility/Delegate.h"
#include "shell/pages/UIElement.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class SafeAreaInterface final : public UIElement {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::SafeAreaInterface>();

  // The rectangle fitted to the safe area; set in the template.
  Platform::Engine::Handle<Platform::UI::RectTransform> myRectTransform;
  // Follow the border switch.
  bool adaptiveSafeArea = true;

  // True fits the rectangle to the safe area, false to the whole screen.
  void OnUseBordersChanged(bool useBorders);

protected:
  void OnInit() override;
  void OnDestroyElement() override;

private:
  void FitTo(bool safeArea);

  Delegate<bool> borderListener;
};

}  // namespace TambleEngine::GraphicalInterface
