// The dialog in which the player chooses a user name: a single-line text
// dialog beside the player's equipped avatar. Made only through its own
// create function. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "widgets/InputScreen.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class InputUserNameScreen : public InputScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::InputUserNameScreen>();
  static constexpr const char* userNameTemplate = "UserNameInputScreen";

  std::string ClassName() const override { return className; }

  static InputUserNameScreen* CreateUserNameInputScreen(std::shared_ptr<UXData> uxData = nullptr);
  // Refused: the user-name dialog has its own template.
  static InputUserNameScreen* CreateInputScreen(std::string_view name, std::shared_ptr<UXData> uxData = nullptr);

  // Always one line; shows the equipped avatar, or keeps the authored picture.
  void Set(const std::string& info, int minLength, int maxLength, bool allowCancel, TextAction onConfirm,
           KeyboardType keyboardType, const std::string& start, InputType type, LineType lineType) override;

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::Image> avatarDisplay;
};

}  // namespace TambleEngine::GraphicalInterface
