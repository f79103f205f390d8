/*
 * Runs one visit to the picture choice, from entry to report. OnEnter shows the choice and starts
 * the stopwatch; the template path or the gallery path then puts its picture in selectedTemplate
 * through SetSelected, and ReportBack(State) sends the usage event, passes the result on and lets
 * go of the picture. Callbacks that can arrive late hold a handle to the page and do nothing once
 * it is gone.
 */
#include "photo/pages/TemplateSelectionTab.h"

#include <utility>

#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Diagnostics.h"
#include "foundation/FUtility.h"
#include "foundation/OnlineServices.h"
#include "platform/engine/Application.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

namespace {

using Self = Platform::Engine::Handle<TemplateSelectionTab>;

void SetShown(Platform::Engine::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

TemplateSelectionTab::~TemplateSelectionTab() {
  if (selectedTemplate) selectedTemplate->Destroy();
}

void TemplateSelectionTab::OnInit() {
  GalleryPickingPage::OnInit();
  const Self self(this);
  for (auto& close : closeButtons) {
    if (!close) continue;
    close->SetOnClick([self] {
      if (self) self->ReportBack(false);
    });
  }
  if (templateSelectionButton) {
    templateSelectionButton->SetOnClick([self] {
      if (self) self->DisplayTemplateSelection();
    });
  }
  if (gallerySelectionButton) {
    gallerySelectionButton->SetOnClick([self] {
      if (self) self->DisplayGallerySelection();
    });
  }
}

void TemplateSelectionTab::OnEnter() {
  GalleryPickingPage::OnEnter();
  SetShown(templateOrGallerySelectionHolder.Get(), true);
  SetShown(templateSelectionHolder.Get(), false);
  Diagnostics::StartStopwatch(stopwatchName);
  // The exchange clears the flag as it reads it, so one OpenGalleryOnEnter call affects one entry.
  // It runs last because DisplayGallerySelection hides the choice holder that was shown above.
  if (std::exchange(galleryOnEnter, false)) DisplayGallerySelection();
}

void TemplateSelectionTab::DisplayTemplateSelection() {
  currImageType = ImageType::Template;
  SetShown(templateOrGallerySelectionHolder.Get(), false);
  SetShown(templateSelectionHolder.Get(), true);
  if (templates.empty() || !templateSelectionShelf) return;
  std::vector<std::shared_ptr<Shelf::SimpleContent>> items;
  // Cleared together with the rebuild of the shelf, since the entries point at the items of the
  // previous build.
  itemSprites.clear();
  for (const TemplateData& data : templates) {
    auto item = std::make_shared<Shelf::SimpleContent>(data.name, data.thumbnail ? data.thumbnail->texture : nullptr);
    if (!cardTemplate.empty()) item->SetOverrideInterfacePrefab(cardTemplate);
    // The file name comes from the thumbnail sprite, not from the label on the card: a template
    // labelled "Green hills" with a sprite named "Hills" loads /Templates/Hills.jpg. Without a
    // thumbnail the label serves for both.
    itemSprites.emplace_back(item.get(), data.thumbnail ? data.thumbnail->name : data.name);
    items.push_back(std::move(item));
  }
  templateSelectionShelf->SetBaseContents(items, "");
  const Self self(this);
  templateSelectionShelf->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& content) {
    if (!self) return;
    for (const auto& [item, sprite] : self->itemSprites) {
      // The stored pointer serves only as an identity to compare with; it is not dereferenced
      // here.
      if (item == content.get()) {
        self->ChooseTemplate(sprite);
        return;
      }
    }
  });
}

std::string TemplateSelectionTab::TemplatePath(const std::string& spriteName) {
  std::string path =
      Platform::Engine::Application::StreamingAssetsPath().string() + "/Templates/" + spriteName + ".jpg";
  TambleEngine::Utility::FUtility::ConvertStreamingAssetsPath(path);
  return path;
}

void TemplateSelectionTab::ChooseTemplate(const std::string& spriteName) {
  // SetSelected runs even when loading gives nothing, so an earlier picture is dropped and the
  // empty selectedTemplate turns into FAILED below.
  SetSelected(DataType::Native::Texture2D::Utility::LoadImage(TemplatePath(spriteName), true));
  currImageType = ImageType::Template;
  ReportBack(selectedTemplate ? State::SUCCESS : State::FAILED);
}

void TemplateSelectionTab::SetSelected(Texture texture) {
  // The comparison keeps a picture that is set a second time from being destroyed while it is
  // still in use.
  if (selectedTemplate && selectedTemplate != texture) selectedTemplate->Destroy();
  selectedTemplate = std::move(texture);
}

void TemplateSelectionTab::DisplayGallerySelection() {
  currImageType = ImageType::Gallery;
  SetShown(templateOrGallerySelectionHolder.Get(), false);
  const Self self(this);
  AskForGallery([self] {
    if (!self) return;
    self->PickImage(
        [self](Texture texture) {
          if (!self) return;
          texture->SetName(kPickedName);
          self->SetSelected(std::move(texture));
          // Set again because the pick arrives later, and DisplayTemplateSelection may have
          // changed the mode in between.
          self->currImageType = ImageType::Gallery;
          self->ReportBack(true);
        },
        kMaxGallerySize, true);
  });
}

void TemplateSelectionTab::ReportBack(State state) {
  // Only a picture the page still holds is its to destroy: after a SUCCESS
  // the map-object page took it, and it may be a built map's picture by now.
  if (state != State::SUCCESS && selectedTemplate) {
    selectedTemplate->Destroy();
    selectedTemplate.reset();
  }
  OnlineServices::Current().CustomEvent("menu_change",
                                        {{"changed_from", "TemplateSelection"},
                                         {"successful", state == State::SUCCESS},
                                         {"duration", Diagnostics::GetStopwatchTime(stopwatchName, true)},
                                         {"mode_used", Name(currImageType)}});
  GalleryPickingPage::ReportBack(state);
  // The reset has to follow the base call, because the caller reads SelectedTemplate while the
  // report runs. It only drops the reference and does not destroy the picture.
  if (state == State::SUCCESS) selectedTemplate.reset();
}

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
