/*
 * Specialises the text dialog for user names by fixing its template and its line type and by
 * adding the avatar picture, while the base dialog does the rest.
 */
#include "widgets/InputUserNameScreen.h"

#include <utility>

#include "foundation/Debug.h"
#include "widgets/DialogCreation.h"
#include "widgets/EquippedAvatarSource.h"

namespace TambleEngine::GraphicalInterface {

InputUserNameScreen* InputUserNameScreen::CreateUserNameInputScreen(std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<InputUserNameScreen>(userNameTemplate, std::move(uxData));
}

// Hides the base class's static function of the same name, so a call through this class cannot
// open another template; it logs an error and callers get null.
InputUserNameScreen* InputUserNameScreen::CreateInputScreen(std::string_view, std::shared_ptr<UXData>) {
  Debug::LogError(std::string(className) + ": Invalid screen type.");
  return nullptr;
}

void InputUserNameScreen::Set(const std::string& info, int minLength, int maxLength, bool allowCancel,
                              TextAction onConfirm, KeyboardType keyboardType, const std::string& start, InputType type,
                              LineType) {
  // The caller's line type is ignored: the base always receives SingleLine.
  InputScreen::Set(info, minLength, maxLength, allowCancel, std::move(onConfirm), keyboardType, start, type,
                   LineType::SingleLine);
  std::shared_ptr<const Platform::UI::Sprite> avatar = EquippedAvatarSource::Current().EquippedAvatarSprite();
  // Without a sprite nothing is set, so the picture already in the image stays.
  if (avatar && avatarDisplay) avatarDisplay->SetSprite(std::move(avatar));
}

}  // namespace TambleEngine::GraphicalInterface
