// The classic map-object page's picture choice: the built-in template
// drawings or a picture from the gallery (at most 2048 pixels a side). The
// chosen picture is reported as SelectedTemplate; the page gives it up
// with its SUCCESS (the caller takes it) and destroys only a picture it
// still holds when a visit fails.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Stopwatch.h"
#include "photo/pages/GalleryPickingPage.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Sprite.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

class TemplateSelectionTab : public Editor::GalleryPickingPage {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.Classic.TemplateSelectionTab";
  static constexpr const char* stopwatchName = "TemplateSelectionTab";
  static constexpr int kMaxGallerySize = 2048;

  enum class ImageType { Template = 0, Gallery = 1 };
  static const char* Name(ImageType type) { return type == ImageType::Template ? "Template" : "Gallery"; }

  struct TemplateData {
    std::shared_ptr<const Platform::UI::Sprite> thumbnail;
    std::string name;
  };

  // --- Authored data ---
  Platform::Engine::Handle<Platform::Engine::SceneObject> templateOrGallerySelectionHolder;
  Platform::Engine::Handle<ButtonInterface> templateSelectionButton;
  Platform::Engine::Handle<ButtonInterface> gallerySelectionButton;
  // Template path of the card of every template; none takes the shelf's own.
  std::string cardTemplate;
  Platform::Engine::Handle<Platform::Engine::SceneObject> templateSelectionHolder;
  std::vector<TemplateData> templates;
  Platform::Engine::Handle<ClickShelf> templateSelectionShelf;
  std::vector<Platform::Engine::Handle<ButtonInterface>> closeButtons;

  ~TemplateSelectionTab() override;

  // The picture chosen; the caller's report callback takes it on SUCCESS,
  // after which the page no longer holds it.
  const Texture& SelectedTemplate() const { return selectedTemplate; }
  ImageType CurrentImageType() const { return currImageType; }

  void DisplayTemplateSelection();
  void DisplayGallerySelection();
  // The next entry goes straight to the gallery, past the choice.
  void OpenGalleryOnEnter() { galleryOnEnter = true; }
  // A template's card released: its picture, named after its sprite.
  void ChooseTemplate(const std::string& spriteName);
  // The template drawings shipped under "/Templates/", by sprite name.
  static std::vector<std::string> ShippedTemplateNames() { return {"Hills", "Islands", "Tower"}; }
  // The picture file of a template: the shipped "/Templates/" + sprite name + ".jpg".
  static std::string TemplatePath(const std::string& spriteName);

  using UIObject::ReportBack;
  void ReportBack(State state) override;

protected:
  void OnInit() override;
  void OnEnter() override;
  void OnPickFailed() override { ReportBack(false); }

private:
  void SetSelected(Texture texture);

  ImageType currImageType = ImageType::Template;
  bool galleryOnEnter = false;
  Texture selectedTemplate;
  // The sprite name of each shelf item, in item order.
  std::vector<std::pair<const Shelf::BaseContent*, std::string>> itemSprites;
};

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
