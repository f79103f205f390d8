/*
 * Owns at most one photo, destroying it explicitly when it is replaced or left over.
 */
#include "photo/pages/CreatePhotoTab.h"

namespace TambleEngine::GraphicalInterface::Editor {

CreatePhotoTab::~CreatePhotoTab() {
  if (lastPhoto) lastPhoto->Destroy();
}

void CreatePhotoTab::Set(Texture newPhoto) {
  // Setting the held photo again must not destroy it.
  if (lastPhoto && lastPhoto != newPhoto) lastPhoto->Destroy();
  lastPhoto = std::move(newPhoto);
}

void CreatePhotoTab::Get(Texture& frame) {
  frame = std::move(lastPhoto);
  lastPhoto.reset();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
