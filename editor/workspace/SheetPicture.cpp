/*
 * Resolves a resource to the colour texture of its sheet and feeds that texture to a raw image.
 * Show relies on ColourTextureOf for the lookup and treats every missing link as "no picture".
 */
#include "editor/workspace/SheetPicture.h"

#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Texture2D.h"
#include "level/Blueprint.h"
#include "level/Tamble.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"

namespace TambleEngine::GraphicalInterface::Editor::SheetPicture {

const DataType::Texture2D* ColourTextureOf(const Play::Resource* resource) {
  const Play::Tamble* sheet = dynamic_cast<const Play::Tamble*>(resource);
  // A blueprint overrides the first cast with its own sheet. Both casts give null for a null
  // resource, so callers may pass null.
  if (const auto* blueprint = dynamic_cast<const Play::Blueprint*>(resource))
    sheet = blueprint->GetResource<Play::Tamble>();
  return sheet ? dynamic_cast<const DataType::Texture2D*>(sheet->GetColorTexture()) : nullptr;
}

bool Show(Platform::UI::RawImage* image, const Play::Resource* resource) {
  if (!image) return false;
  const DataType::Texture2D* colour = ColourTextureOf(resource);
  const auto* native = dynamic_cast<const DataType::Native::Texture2D*>(colour);
  // Both sizes must be above zero because the ratio below divides by the height: 512 by 256 gives
  // 2.0.
  const bool shown = native && native->GetTexture() && colour->GetWidth() > 0 && colour->GetHeight() > 0;
  // Setting null when nothing is shown drops the picture of the previous resource.
  image->SetTexture(shown ? native->GetTexture() : nullptr);
  if (shown) {
    if (auto* fitter = image->GetSceneObject().GetComponent<Platform::UI::AspectRatioFitter>())
      fitter->SetAspectRatio(static_cast<float>(colour->GetWidth()) / static_cast<float>(colour->GetHeight()));
  }
  image->GetSceneObject().SetActive(shown);
  return shown;
}

}  // namespace TambleEngine::GraphicalInterface::Editor::SheetPicture
