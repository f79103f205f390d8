// A page that offers to leave the editor or to retake the map's photo;
// retaking returns to the classic editing page whatever the creation page
// reports.
#pragma once

#include "platform/engine/Object.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

class LeaveEditorOptionTab : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.Classic.LeaveEditorOptionTab";

  Platform::Engine::Handle<ButtonInterface> leaveEditorButton;
  Platform::Engine::Handle<ButtonInterface> retakePhotoButton;
  Platform::Engine::Handle<ButtonInterface> backButton;

  void TakeNewPhoto();

protected:
  void OnInit() override;
};

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
