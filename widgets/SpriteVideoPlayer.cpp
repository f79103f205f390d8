#include "widgets/SpriteVideoPlayer.h"

#include <utility>

#include "platform/engine/Object.h"
#include "shell/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {

void SpriteVideoPlayer::StopPlayback() {
  if (playIE) playIE.Stop();
  playIE = {};
}

void SpriteVideoPlayer::TogglePlay(bool play, Utility::ActionDelegate finished) {
  StopPlayback();
  if (!play) return;
  onFinishedPlaying = std::move(finished);
  // A disabled player cannot host a routine; it starts when asked again.
  if (IsActiveAndEnabled()) playIE = Utility::Coroutine::SafeStartCoroutine(*this, PlayIE(), false);
}

void SpriteVideoPlayer::Clear() {
  StopPlayback();
  currentIndex = 0;
}

void SpriteVideoPlayer::AdvanceIndex() {
  const int count = static_cast<int>(spriteList.size());
  currentIndex = count == 0 ? 0 : (currentIndex + 1) % count;
}

void SpriteVideoPlayer::ShowNext() {
  if (spriteList.empty()) return;
  if (currentIndex < 0 || currentIndex >= static_cast<int>(spriteList.size())) currentIndex = 0;
  if (displayImage) displayImage->SetSprite(spriteList[static_cast<std::size_t>(currentIndex)]);
  AdvanceIndex();
}

float SpriteVideoPlayer::Progress() const {
  if (spriteList.empty()) return 0.0f;
  return static_cast<float>(currentIndex) / static_cast<float>(spriteList.size());
}

Platform::Engine::Routine SpriteVideoPlayer::PlayIE() {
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
    if (auto finished = std::exchange(onFinishedPlaying, {})) finished();
    if (!self) co_return;
    AdvanceIndex();
    ++laps;
    // Without sprites a lap takes no time: looping would never yield.
    if (sprites.empty()) break;
  }
  playIE = {};
}

}  // namespace TambleEngine::GraphicalInterface
