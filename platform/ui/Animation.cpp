/*
 * Keeps named clips in a list, with the default clip and the running clip held apart from it. Play
 * copies the default into playing_, and Update adds frame time until Stop clears both.
 */
#include "platform/ui/Animation.h"

#include <algorithm>

#include "platform/engine/Clock.h"

namespace Platform::UI {

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
  const auto same = std::find_if(clips_.begin(), clips_.end(), [&](const auto& entry) { return entry.first == name; });
  if (same != clips_.end()) {
    same->second = std::move(clip);
  } else {
    clips_.emplace_back(std::move(name), std::move(clip));
  }
}

void Animation::RemoveClip(const std::shared_ptr<const AnimationClip>& clip) {
  std::erase_if(clips_, [&](const auto& entry) { return entry.second == clip; });
  // The default clip is left alone, so a later Play can start the removed clip again.
  if (playing_ == clip) Stop();
}

std::shared_ptr<const AnimationClip> Animation::GetClip(std::string_view name) const {
  for (const auto& [filed, clip] : clips_) {
    if (filed == name) return clip;
  }
  return nullptr;
}

bool Animation::Play() {
  if (!clip_) return false;
  playing_ = clip_;
  time_ = 0;
  return true;
}

void Animation::Stop() {
  playing_.reset();
  time_ = 0;
}

void Animation::Update() {
  if (!playing_) return;
  time_ += static_cast<float>(Engine::Clock::DeltaTime());
  // A looping clip's time is not wrapped back; it keeps growing past the length.
  if (!playing_->loop && time_ >= playing_->length) Stop();
}

}  // namespace Platform::UI
