/*
 * Adds to the base screen's begin a restart of the flip-book, which is left out when no player is
 * set.
 */
#include "shell/loading/LoadingScreenVideo.h"

#include "platform/ui/SpriteSequencePlayer.h"

namespace TambleEngine::GraphicalInterface {

void LoadingScreenVideo::BeginLoading(float minimumLoadingTime, Utility::ActionDelegate began,
                                      Utility::ActionDelegate finished, std::optional<std::string> key) {
  LoadingScreenBase::BeginLoading(minimumLoadingTime, std::move(began), std::move(finished), std::move(key));
  if (spriteVideoPlayer) {
    // Clearing comes before playing, so the frames of an earlier showing are not carried on.
    spriteVideoPlayer->Clear();
    spriteVideoPlayer->TogglePlay(true);
  }
}

}  // namespace TambleEngine::GraphicalInterface
