// The header the behaviour editor puts beside each behaviour layer's shelf:
// the layer's name in a text field and its opaque and geometry switches.
// Every reference is authored; a missing one reads as empty or off and
// ignores writes. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ShelfInterface : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ShelfInterface>();

  std::string Name() const;
  void SetName(const std::string& value);
  bool Opaque() const { return IsOn(opaqueToggle); }
  void SetOpaque(bool value) { SetOn(opaqueToggle, value); }
  bool Geometry() const { return IsOn(geometryToggle); }
  void SetGeometry(bool value) { SetOn(geometryToggle, value); }

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::TextField> nameInputField;
  Platform::Engine::Handle<Platform::UI::Toggle> opaqueToggle;
  Platform::Engine::Handle<Platform::UI::Toggle> geometryToggle;

private:
  static bool IsOn(const Platform::Engine::Handle<Platform::UI::Toggle>& toggle) { return toggle && toggle->IsOn(); }
  static void SetOn(const Platform::Engine::Handle<Platform::UI::Toggle>& toggle, bool value) {
    if (toggle) toggle->SetIsOn(value);
  }
};

}  // namespace TambleEngine::GraphicalInterface
