// The layouts of the new-blueprint wizard in the game's look, made in code:
// the wizard page with its progress page (the stepper, shown over every
// step), the photo pages, the gallery page and the crop page
// with its corner and edge templates. The colour-sampling page is built by
// its own templates under the wizard page.
#pragma once

#include "photo/pages/PhotoPageTemplates.h"
#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface {
class ProgressBase;
class UIObject;
}  // namespace TambleEngine::GraphicalInterface

namespace TambleEngine::GraphicalInterface::Editor {

class CreateBlueprint;
class CropTab;
class ImportPhotoTab;
class ColorSamplingNew;

class CreateBlueprintTemplates {
public:
  static constexpr const char* cornerTemplate = "Editor/CropCorner";
  static constexpr const char* edgeTemplate = "Editor/CropEdge";

  struct Pages {
    CreateBlueprint* wizard = nullptr;
    ProgressBase* progress = nullptr;
    PhotoPageTemplates::Pages photo;
    ImportPhotoTab* import = nullptr;
    CropTab* crop = nullptr;
    ColorSamplingNew* sampling = nullptr;
  };

  // The wizard under pageParent and its canvas pages under canvasParent;
  // without the sampling page a caller supplies its own sampling step.
  static Pages Build(Platform::Engine::SceneObject& pageParent, Platform::Engine::SceneObject& canvasParent,
                     bool withSamplingPage = true);
  // The corner handle and edge bar templates (Build registers them too).
  static void RegisterTemplates();
  // Keeps the progress page shown over a step page of the wizard.
  static void ShowProgressWith(UIObject& stepPage, ProgressBase& progress);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
