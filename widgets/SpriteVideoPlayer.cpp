#include "widgets/SpriteVideoPlayer.h"

#include <utility>

#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

Platform::Engine::RoutineHandle SpriteVideoPlayer::StartPlayback(Platform::Engine::Routine routine) {
  return Utility::Coroutine::SafeStartCoroutine(*this, std::move(routine), false);
}

Platform::Engine::Routine SpriteVideoPlayer::Play() {
  const Platform::Engine::Handle<SpriteVideoPlayer> self(this);
  int laps = 0;
  while (self && (loop || laps == 0)) {
    // A copy: the list may change while the pass waits.
    const auto sprites = spriteList;
    for (const auto& sprite : sprites) {
      if (displayImage) displayImage->SetSprite(sprite);
      co_await Platform::Engine::Seconds(interval);
      if (!self) co_return;
    }
    if (auto finished = std::exchange(onFinishedPlaying_, {})) finished();
    if (!self) co_return;
    // The lap count shows in the index; none without sprites.
    currentIndex = sprites.empty() ? 0 : (currentIndex + 1) % static_cast<int>(sprites.size());
    ++laps;
    // Without sprites a lap takes no time: looping would never yield.
    if (sprites.empty()) break;
  }
  playing_ = {};
}

}  // namespace TambleEngine::GraphicalInterface
