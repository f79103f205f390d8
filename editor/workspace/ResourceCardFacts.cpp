/*
 * Answers two questions about a resource for its card, giving an empty result instead of an error
 * when a link is missing: a null resource, another class, no texture or no scene object. Both
 * functions compare the exact dynamic type, so a class derived from Edit::Blueprint is turned away
 * as well.
 */
#include "editor/workspace/ResourceCardFacts.h"

#include <typeinfo>

#include "editing/Blueprint.h"
#include "editing/Tamble.h"
#include "editor/workspace/SheetPicture.h"
#include "engine_objects/GameObject.h"
#include "engine_objects/Native/Texture2D.h"
#include "level/Resource.h"

namespace TambleEngine::GraphicalInterface::Editor::ResourceCardFacts {

std::shared_ptr<Platform::Render::Texture> Picture(const Play::Resource* resource) {
  if (!resource) return nullptr;
  // Exactly the edit-time classes: a play-time resource has no card picture.
  const std::type_info& kind = typeid(*resource);
  if (kind != typeid(Edit::Tamble) && kind != typeid(Edit::Blueprint)) return nullptr;
  const auto* native = dynamic_cast<const DataType::Native::Texture2D*>(SheetPicture::ColourTextureOf(resource));
  return native ? native->GetTexture() : nullptr;
}

std::optional<float> PointsCost(const Play::Resource* resource) {
  if (!resource || typeid(*resource) != typeid(Edit::Blueprint)) return std::nullopt;
  // The exact type is already established above, so the static_cast needs no check.
  const DataType::GameObject* object = static_cast<const Edit::Blueprint*>(resource)->GetGameObject();
  if (!object) return std::nullopt;
  return object->GetAssetValue();
}

}  // namespace TambleEngine::GraphicalInterface::Editor::ResourceCardFacts
