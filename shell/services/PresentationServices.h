// What the shell needs of the play screen and the hub: the shadow
// renderer's one-time set-up at start-up (ShadowMaker::ShadowManager::
// Initialize) and hiding the avatar preview when a scene starts
// (CharacterPreviewRenderer::Hide). Those layers install their own; until
// then there is nothing to set up or hide.
#pragma once

#include <memory>

namespace TambleEngine::GraphicalInterface {

class PresentationServices {
public:
  virtual ~PresentationServices() = default;

  virtual void InitializeShadowRenderer() = 0;
  virtual void HideCharacterPreview() = 0;

  static PresentationServices& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<PresentationServices> services);
};

}  // namespace TambleEngine::GraphicalInterface
