// The widgets that show one account on the account-choice screen: its name,
// creation date, latest login and avatar. Filled and read by the screen
// that uses it; it holds no behaviour of its own.
#pragma once

#include "platform/engine/Object.h"
#include "shell/pages/UIElement.h"

namespace Platform::UI {
class Image;
class Label;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface {

class UserSelectionChoiceData : public UIElement {
public:
  Platform::Engine::Handle<Platform::UI::Label> username;
  Platform::Engine::Handle<Platform::UI::Label> creationDate;
  Platform::Engine::Handle<Platform::UI::Label> recentLogin;
  Platform::Engine::Handle<Platform::UI::Image> avatar;
};

}  // namespace TambleEngine::GraphicalInterface
