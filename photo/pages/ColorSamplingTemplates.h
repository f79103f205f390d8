// The colour-sampling page's layout in the game's look, made in code: the
// photo with its work area, the eyedropper, the shelf of layer cards with its
// drop hint, the confirm and cancel buttons, the catcher behind everything
// and the sample box with its trash can. The page gets a canvas page of its
// own name.
#pragma once

#include <string>

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface::Editor {

class ColorSamplingNew;

class ColorSamplingTemplates {
public:
  static constexpr const char* pageName = "ColorSamplingNew";

  // The page under pageParent (the wizard's page object, or a page root)
  // and its canvas page under canvasParent.
  static ColorSamplingNew& Build(Platform::Engine::SceneObject& pageParent, Platform::Engine::SceneObject& canvasParent,
                                 const std::string& name = pageName);
  // The layout of a page already made (its canvas page takes the page's name).
  static void BuildLayout(ColorSamplingNew& page, Platform::Engine::SceneObject& canvasParent);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
