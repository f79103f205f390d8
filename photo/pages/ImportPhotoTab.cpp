/*
 * Carries a gallery picture into the wizard's photo page. Entering starts the chain: permission,
 * pick, conversion where the format needs it, handover to CreatePhotoTab and last the success
 * report. A failed pick or conversion goes through OnPickFailed instead, which steps back.
 */
#include "photo/pages/ImportPhotoTab.h"

#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Debug.h"
#include "photo/pages/CreateBlueprintSteps.h"
#include "photo/pages/CreatePhotoTab.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

using Self = Platform::Engine::Handle<ImportPhotoTab>;
using Utility = DataType::Native::Texture2D::Utility;
using Format = Platform::Render::TextureFormat;

}  // namespace

void ImportPhotoTab::OnEnter() {
  GalleryPickingPage::OnEnter();
  const Self self(this);
  AskForGallery([self] {
    if (!self) return;
    // Asks for a readable texture (the final true), as Picked may have to encode its pixels.
    self->PickImage(
        [self](Texture texture) {
          if (self) self->Picked(std::move(texture));
        },
        kMaxPhotoSize, true);
  });
}

void ImportPhotoTab::Picked(Texture texture) {
  // The wizard's pipeline takes 8-bit RGBA or ARGB: anything else goes
  // through PNG once, which decodes as RGBA.
  if (texture->Format() != Format::RGBA32 && texture->Format() != Format::ARGB32) {
    const auto png = Utility::Encode(texture, DataType::Texture2D::Encode::PNG);
    Texture decoded = png ? Utility::DecodeImage(*png, false, true) : nullptr;
    // Released whether or not the decoding worked, since neither way on uses it again.
    texture->Destroy();
    if (!decoded) {
      Debug::LogError(std::string(className) + ": The picked picture could not be converted.");
      OnPickFailed();
      return;
    }
    texture = std::move(decoded);
  }
  texture->SetName(kPickedName);
  // The photo is set before the report, so it is in place when the wizard moves on.
  UIHandler::TryGetUIObject<CreatePhotoTab>(GetParent(), true)->Set(std::move(texture));
  ReportBack(true);
}

void ImportPhotoTab::BackCreateBlueprint() { CreateBlueprintSteps::BackFrom(*this, className); }

}  // namespace TambleEngine::GraphicalInterface::Editor
