#include "widgets/ResourceInterface.h"

#include <charconv>

namespace TambleEngine::GraphicalInterface {

std::string ResourceInterface::FormatValue(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void ResourceInterface::SetAssetValue(float value) {
  if (assetValueHolder) assetValueHolder->GetSceneObject().SetActive(value > 0);
  if (assetValueText) assetValueText->SetText(FormatValue(value));
}

}  // namespace TambleEngine::GraphicalInterface
