// The chooser between the story levels and the online level browser; its
// cancel button returns to the tab the player came from.
#pragma once

#include "foundation/TypeName.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class PlayHub : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::PlayHub>();

  ButtonInterface* storyModeButton = nullptr;
  ButtonInterface* levelbrowserButton = nullptr;
  ButtonInterface* cancelButton = nullptr;

  void Cancel();

protected:
  void OnInitPage() override;
};

}  // namespace TambleEngine::GraphicalInterface
