#include "editing/Tamble.h"

#include "foundation/Debug.h"
#include "level/LevelDocument.h"
#include "level/media/MediaFactory.h"

namespace TambleEngine::Edit {

Tamble::~Tamble() {
  if (maskTexture) {
    Debug::LogError(Where("~Finalizer") + "Mask was not destroyed.");
    maskTexture->Destroy();
  }
}

Json Tamble::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Play::Tamble::Serialize(collection, flag);
  if (SerializeAttribute::Contains(flag, Flag::Edit) && maskTexture) object["maskTexture"] = maskTexture->Serialize(collection);
  return object;
}

void Tamble::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Play::Tamble::Deserialize(token, collection, flag);
  if (!SerializeAttribute::Contains(flag, Flag::Edit)) return;
  const Json* stored = Play::LevelDocument::OptionalObject(token, "maskTexture", Context("Deserialize"));
  if (stored == nullptr) return;
  auto mask = Play::MediaFactory::Make(Play::MediaFactory::Kind::Texture2D);
  mask->Deserialize(*stored, collection);
  SetMaskTexture(std::move(mask));
}

void Tamble::SetMaskTexture(std::unique_ptr<DataType::SuperDataType> mask) {
  if (maskTexture) maskTexture->Destroy();
  maskTexture = std::move(mask);
}

void Tamble::Clear() {
  SetMaskTexture(nullptr);
  Play::Tamble::Clear();
}

}  // namespace TambleEngine::Edit
