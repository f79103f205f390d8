// The origin choice of the wizard's photo step: take a photo or pick one
// from the gallery. Either button notes the choice and reports success;
// its Cancel leaves the wizard with nothing made.
#pragma once

#include "platform/engine/Object.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

class SelectionPhotoOrigin : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.SelectionPhotoOrigin";
  enum class OriginType { TAKEPHOTO = 0, GALLERY = 1 };

  Platform::Engine::Handle<ButtonInterface> takePhotoButton;
  Platform::Engine::Handle<ButtonInterface> galleryButton;
  Platform::Engine::Handle<ButtonInterface> cancelButton;

  OriginType CurrentOriginType() const { return currentOriginType; }
  // Leaves the wizard from its first step, with nothing made.
  void BackCreateBlueprint();

protected:
  void OnInitPage() override;

private:
  void Choose(OriginType origin);

  OriginType currentOriginType = OriginType::TAKEPHOTO;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
