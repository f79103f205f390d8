/*
 * Formats a resource's value for its badge and switches the picture well between a texture and the
 * placeholder.
 */
#include "widgets/ResourceInterface.h"

#include <charconv>
#include <utility>

#include "platform/ui/RawImage.h"

namespace TambleEngine::GraphicalInterface {

std::string ResourceInterface::FormatValue(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating zero, so the returned end pointer sets the string's length.
  return std::string(text, result.ptr);
}

void ResourceInterface::SetAssetValue(float value) {
  if (assetValueHolder) assetValueHolder->GetSceneObject().SetActive(value > 0);
  if (assetValueText) assetValueText->SetText(FormatValue(value));
}

void ResourceInterface::ShowPicture(std::shared_ptr<Platform::Render::Texture> texture) {
  if (placeholderIcon) placeholderIcon->SetActive(!texture);
  if (texture) {
    SetTexture(std::move(texture));
  } else if (Platform::UI::RawImage* picture = displayRawImage.Get()) {
    // Both the texture and the tint are reset, so nothing of the previous resource's picture shows
    // beside the placeholder.
    picture->SetTexture(nullptr);
    picture->SetColor(Platform::UI::Color::Clear());
  }
}

}  // namespace TambleEngine::GraphicalInterface
