/*
 * Playback is a routine that shows a sprite, waits the interval and repeats, while its position
 * lives in currentIndex, so a playback stopped midway carries on from there.
 */
#include "platform/ui/SpriteSequencePlayer.h"

#include <utility>

#include "platform/ui/Image.h"

namespace Platform::UI {

void SpriteSequencePlayer::TogglePlay(bool play, FinishedAction onFinishedPlaying) {
  if (playing_) {
    StopRoutine(playing_);
    playing_ = {};
  }
  if (!play) return;
  onFinishedPlaying_ = std::move(onFinishedPlaying);
  if (IsActiveAndEnabled()) playing_ = StartPlayback(Play());
}

void SpriteSequencePlayer::Clear() {
  TogglePlay(false);
  currentIndex = 0;
}

void SpriteSequencePlayer::ShowNext() {
  if (spriteList.empty()) return;
  // The list is open to change between calls, so an index past its end goes back to 0 instead of
  // reading outside it.
  if (currentIndex < 0 || currentIndex >= static_cast<int>(spriteList.size())) currentIndex = 0;
  if (displayImage) displayImage->SetSprite(spriteList[static_cast<std::size_t>(currentIndex)]);
  currentIndex = (currentIndex + 1) % static_cast<int>(spriteList.size());
}

float SpriteSequencePlayer::Progress() const {
  return spriteList.empty() ? 0.0f : static_cast<float>(currentIndex) / static_cast<float>(spriteList.size());
}

Engine::Routine SpriteSequencePlayer::Play() {
  int laps = 0;
  while (loop || laps == 0) {
    for (std::size_t i = 0; i < spriteList.size(); ++i) {
      ShowNext();
      co_await Engine::Seconds(interval);
    }
    // Emptied before the call, so later laps of a loop find nothing to run.
    if (auto finished = std::exchange(onFinishedPlaying_, {})) finished();
    ++laps;
    if (spriteList.empty()) break;
  }
}

}  // namespace Platform::UI
