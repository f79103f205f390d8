/*
 * Moves the source's volume a step toward lerpVolume_ each frame and runs the stored end actions
 * on arrival. Pausing, resuming, switching on and changing music all work by setting a new target.
 * realVolume_ is the level to come back to, while lerpVolume_ is the current goal and is 0 during
 * a fade-out. AudioCrossfadeHandler hangs its clip switch on the end action, so ClearCallbacks has
 * to come before a new pause or clip to complete a half-done change.
 */
#include "play_screen/AudioSourceHandle.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Clock.h"
#include "play_screen/AudioCrossfadeHandler.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface {

void AudioSourceHandle::Initialise() {
  SetVolume(0.0f);
  realVolume_ = 1.0f;
  lerpVolume_ = 1.0f;
}

void AudioSourceHandle::SetActive(bool active) {
  if (!audioSource) return;
  if (!active) {
    active_ = false;
    audioSource->Pause();
    return;
  }
  // Coming from off, the sound rises from silence; a repeated call on an active player leaves its
  // volume alone.
  if (!active_) SetVolume(0.0f);
  active_ = true;
  // A paused player is marked as on but not started; UnPause does that later.
  if (isPaused_) return;
  audioSource->Play();
  SetLerpVolume(realVolume_, {}, {});
}

float AudioSourceHandle::Volume() const { return audioSource ? audioSource->Volume() : 0.0f; }
void AudioSourceHandle::SetVolume(float volume) {
  if (audioSource) audioSource->SetVolume(volume);
}
bool AudioSourceHandle::Loop() const { return audioSource && audioSource->Loop(); }
void AudioSourceHandle::SetLoop(bool loop) {
  if (audioSource) audioSource->SetLoop(loop);
}
bool AudioSourceHandle::IgnoreListenerPause() const { return audioSource && audioSource->IgnoreListenerPause(); }
void AudioSourceHandle::SetIgnoreListenerPause(bool ignore) {
  if (audioSource) audioSource->SetIgnoreListenerPause(ignore);
}
bool AudioSourceHandle::IsPlaying() const { return audioSource && audioSource->IsPlaying(); }
AudioSourceHandle::Clip AudioSourceHandle::GetClip() const { return audioSource ? audioSource->Clip() : nullptr; }

void AudioSourceHandle::PlayOneShot(const Clip& clip, float volume) {
  if (!audioSource || !active_ || isPaused_) return;
  audioSource->PlayOneShot(clip, volume);
}

void AudioSourceHandle::PlayClip(const Clip& clip, float volume, bool unpause) {
  // Must come before GetClip: aborting a running change puts its new clip in place, and that is
  // the clip to fade out from.
  ClearCallbacks();
  const bool wasPaused = isPaused_;
  const Clip previous = GetClip();
  realVolume_ = volume;
  if (unpause) UnPause();
  // There is nothing to hear on a player that is off or stays paused, so the clip is switched
  // without a fade. realVolume_ keeps the requested volume for when it sounds again.
  if (!active_ || (wasPaused && !unpause)) {
    SetClip(clip);
  } else {
    AudioCrossfadeHandler::CrossfadeToClip(*this, clip, previous, volume);
  }
}

void AudioSourceHandle::SetClip(const Clip& clip) {
  if (!audioSource || clip == audioSource->Clip()) return;
  audioSource->SetClip(clip);
  audioSource->Play();
  if (isPaused_ || !active_) audioSource->Pause();
}

void AudioSourceHandle::Pause(bool instant) {
  if (isPaused_) return;
  ClearCallbacks();
  isPaused_ = true;
  if (instant) {
    SetVolume(0.0f);
    lerpVolume_ = 0.0f;
    realVolume_ = 0.0f;
    if (audioSource) audioSource->Pause();
    return;
  }
  // The source is paused in the consistent action, so a later SetLerpVolume during the fade-out
  // still carries it out, while ClearCallbacks cancels it.
  SetLerpVolume(0.0f, {}, [this] {
    if (audioSource) audioSource->Pause();
  });
}

void AudioSourceHandle::UnPause() {
  isPaused_ = false;
  if (!active_ || !audioSource) return;
  // Drops the pause still waiting at the end of a fade-out; otherwise SetLerpVolume below would
  // run it and stop the source again.
  ClearCallbacks();
  const bool wasPaused = audioSource->IsPaused();
  audioSource->UnPause();
  // A source that had really paused rises from silence. If the fade-out was still running, say at
  // 0.4, the volume climbs from there without a jump.
  if (wasPaused) SetVolume(0.0f);
  SetLerpVolume(realVolume_, {}, {});
}

void AudioSourceHandle::SetLerpVolume(float volume, Action onFinished, Action onFinishedConsistent) {
  if (Action pending = std::exchange(onReachingWantedVolumeConsistent_, {})) pending();
  onReachingWantedVolume_ = std::move(onFinished);
  lerpVolume_ = volume;
  onReachingWantedVolumeConsistent_ = std::move(onFinishedConsistent);
}

void AudioSourceHandle::ClearCallbacks() {
  onReachingWantedVolume_ = {};
  onReachingWantedVolumeConsistent_ = {};
  AudioCrossfadeHandler::AbortPrevious(*this);
}

void AudioSourceHandle::Fade(float frameTime, bool mayRise) {
  if (!audioSource) return;
  const float volume = Volume();
  if (std::fabs(volume - lerpVolume_) > arrivedDistance) {
    if (lerpVolume_ > volume && !mayRise) return;
    // A step covers a share of the remaining distance: 0.1 s gives 0.055, so a fade from 0 to 1
    // goes to 0.055, then about 0.107. It slows near the target, hence arrivedDistance; the cap at
    // 1 keeps a long frame from overshooting.
    SetVolume(std::lerp(volume, lerpVolume_, std::min(1.0f, fadeSpeed * frameTime)));
    return;
  }
  // Both are taken out before either runs, because an arrived action may call SetLerpVolume, which
  // would store new actions and run a consistent one still in its slot.
  Action arrived = std::exchange(onReachingWantedVolume_, {});
  Action consistent = std::exchange(onReachingWantedVolumeConsistent_, {});
  if (arrived) arrived();
  if (consistent) consistent();
}

void AudioSourceHandle::Update() {
  Fade(static_cast<float>(Platform::Engine::Clock::DeltaTime()),
       !LoadingScreenManager::IsShowingLoadingScreen() && UIHandler::IsInit());
}

// The cross-fade map is keyed by this address and its action refers to this handle, so the entry
// must not outlive it.
void AudioSourceHandle::OnDestroy() { AudioCrossfadeHandler::Forget(*this); }

}  // namespace TambleEngine::GraphicalInterface
