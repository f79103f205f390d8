// The wizard's photo page: holds the photo most recently taken or imported
// until the wizard takes it. Setting a new photo destroys the one held.
#pragma once

#include <memory>

#include "platform/render/Texture2D.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::Editor {

class CreatePhotoTab : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.CreatePhotoTab";
  using Texture = std::shared_ptr<Platform::Render::Texture2D>;

  ~CreatePhotoTab() override;

  // Takes ownership of the photo; the one held before is destroyed at once.
  void Set(Texture newPhoto);
  // Hands the photo out and forgets it.
  void Get(Texture& frame);
  const Texture& LastPhoto() const { return lastPhoto; }

private:
  Texture lastPhoto;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
