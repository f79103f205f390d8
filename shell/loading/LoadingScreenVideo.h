// A loading screen that plays a sprite sequence while shown, from its first
// frame each time the screen is begun.
#pragma once

#include "shell/loading/LoadingScreenBase.h"

namespace Platform::UI {
class SpriteSequencePlayer;
}

namespace TambleEngine::GraphicalInterface {

class LoadingScreenVideo : public LoadingScreenBase {
public:
  void BeginLoading(float minimumLoadingTime, Utility::ActionDelegate callbackBeganLoading,
                    Utility::ActionDelegate callbackFinished, std::optional<std::string> handleKey) override;

  // Set by the template.
  Platform::UI::SpriteSequencePlayer* spriteVideoPlayer = nullptr;
};

}  // namespace TambleEngine::GraphicalInterface
