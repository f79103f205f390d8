/*
 * Runs the particle templates' own install, then registers a maker that adds the flip-book to the
 * object it is given.
 */
#include "widgets/SmallWidgetsInstall.h"

#include "platform/engine/SceneObject.h"
#include "shell/loading/LoadingScreenTemplates.h"
#include "widgets/SpriteVideoPlayer.h"
#include "widgets/UIParticleTemplates.h"

namespace TambleEngine::GraphicalInterface::SmallWidgets {

void Install() {
  UIParticleTemplates::Install();
  // The player is returned as its base type.
  LoadingScreenTemplates::SetVideoPlayerMaker(
      [](Platform::Engine::SceneObject& object) -> Platform::UI::SpriteSequencePlayer& {
        return object.AddComponent<SpriteVideoPlayer>();
      });
}

}  // namespace TambleEngine::GraphicalInterface::SmallWidgets
