// The wizard's gallery step: on entry the storage permission conversation
// runs, the player picks a picture (at most 1024 pixels a side), and the
// picture, in an 8-bit RGBA or ARGB format, becomes the photo page's photo
// before the page reports success. An empty pick steps the wizard back.
#pragma once

#include "photo/pages/GalleryPickingPage.h"

namespace TambleEngine::GraphicalInterface::Editor {

class ImportPhotoTab : public GalleryPickingPage {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.ImportPhotoTab";
  static constexpr int kMaxPhotoSize = 1024;

  void BackCreateBlueprint();

protected:
  void OnEnter() override;
  void OnPickFailed() override { BackCreateBlueprint(); }

private:
  void Picked(Texture texture);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
