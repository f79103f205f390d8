// The layouts of the wizard's photo pages in the game's look, made in code:
// the photo page with the origin choice it passes on to, and the take-photo
// page with its live preview, shutter and back button. Each page gets a
// canvas page of its own name.
#pragma once

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Vector.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

class CreatePhotoTab;
class SelectionPhotoOrigin;
class TakePhotoTab;

class PhotoPageTemplates {
public:
  struct Pages {
    CreatePhotoTab* photo = nullptr;
    SelectionPhotoOrigin* origin = nullptr;
    TakePhotoTab* takePhoto = nullptr;
  };

  // The pages under pageParent (the wizard's page object, or a page root)
  // and their canvas pages under canvasParent.
  static Pages Build(Platform::Engine::SceneObject& pageParent, Platform::Engine::SceneObject& canvasParent);

  // The parts the wizard's pages share. A full-screen canvas page on the
  // desk colour, named after its page; gives its root.
  static Platform::Engine::SceneObject& BuildCanvasPage(Platform::Engine::SceneObject& canvasParent,
                                                        const std::string& name);
  static Platform::UI::Label& BuildTitle(Platform::Engine::SceneObject& parent, std::string text);
  static ButtonInterface& BuildBigButton(Platform::Engine::SceneObject& parent, std::string name, std::string text,
                                         Platform::UI::Color color, Platform::UI::Vector2 anchor,
                                         Platform::UI::Vector2 position);
  // The smaller grey button in the bottom left corner that leaves a page.
  static ButtonInterface& BuildBackButton(Platform::Engine::SceneObject& canvas, std::string text,
                                          ButtonInterface::Action onClick);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
