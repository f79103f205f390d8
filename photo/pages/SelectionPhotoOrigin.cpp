/*
 * Turns a press on either button into a stored origin and a success report; the choice is then
 * read through CurrentOriginType.
 */
#include "photo/pages/SelectionPhotoOrigin.h"

#include "photo/pages/CreateBlueprintSteps.h"

namespace TambleEngine::GraphicalInterface::Editor {

void SelectionPhotoOrigin::OnInitPage() {
  UIObject::OnInitPage();
  const Platform::Engine::Handle<SelectionPhotoOrigin> self(this);
  if (takePhotoButton) {
    takePhotoButton->SetOnClick([self] {
      if (self) self->Choose(OriginType::TAKEPHOTO);
    });
  }
  if (galleryButton) {
    galleryButton->SetOnClick([self] {
      if (self) self->Choose(OriginType::GALLERY);
    });
  }
}

void SelectionPhotoOrigin::BackCreateBlueprint() { CreateBlueprintSteps::BackFrom(*this, className); }

void SelectionPhotoOrigin::Choose(OriginType origin) {
  // Stored before the report, so that code reacting to the success already reads the new choice.
  currentOriginType = origin;
  ReportBack(true);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
