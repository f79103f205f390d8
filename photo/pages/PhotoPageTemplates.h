// The layouts of the wizard's photo pages in the game's look, made in code:
// the photo page with the origin choice it passes on to, and the take-photo
// page with its live preview, shutter and back button. Each page gets a
// canvas page of its own name.
#pragma once

#include "platform/engine/SceneObject.h"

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
};

}  // namespace TambleEngine::GraphicalInterface::Editor
