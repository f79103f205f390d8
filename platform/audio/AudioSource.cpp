/*
 * Keeps each source's playback state and works out from the game clock whether its clip is still
 * playing, so the answers hold without a mixer. Setters that change something end in Changed,
 * which passes the source to the installed mixer. A list of live sources lets a change of the
 * listener's pause reach them all.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Clock.h"

namespace Platform::Audio {
namespace {

std::vector<AudioSource*>& LiveSources() {
  static std::vector<AudioSource*> sources;
  return sources;
}

bool& ListenerPaused() {
  static bool paused = false;
  return paused;
}

}  // namespace

AudioSource::AudioSource() { LiveSources().push_back(this); }

AudioSource::~AudioSource() {
  std::erase(LiveSources(), this);
  // The mixer is handed sources by reference, so it must be told before this one is gone.
  if (Mixer* mixer = Mixer::Current()) mixer->RemoveSource(*this);
}

bool AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || !IsActiveAndEnabled()) return false;
  // Drops finished one-shots first, so the list does not grow with every sound played.
  Sounding();
  // Must come before the next line, which moves clip away.
  if (Mixer* mixer = Mixer::Current()) mixer->PlayOneShot(*this, clip, std::max(0.0f, volumeScale));
  sounding_.push_back({std::move(clip), Engine::Clock::Time()});
  return true;
}

const std::vector<AudioSource::OneShot>& AudioSource::Sounding() {
  const double now = Engine::Clock::Time();
  std::erase_if(sounding_, [now](const OneShot& shot) { return now >= shot.startedAt + shot.clip->Length(); });
  return sounding_;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  // Play has to be called again after a change of clip, even if it was called while there was
  // none.
  playing_ = false;
  paused_ = false;
  Changed();
}

void AudioSource::Play() {
  playing_ = true;
  paused_ = false;
  playedBefore_ = 0;
  stretchStart_ = Engine::Clock::Time();
  // Goes up even when already playing, so the mixer can tell a restart.
  ++playCount_;
  Changed();
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  paused_ = false;
  Changed();
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  // Banks the time played so far: started at 10 and paused at 12 banks 2; resumed at 20, the clip
  // has played 3 by 21.
  playedBefore_ += Engine::Clock::Time() - stretchStart_;
  Changed();
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  stretchStart_ = Engine::Clock::Time();
  Changed();
}

void AudioSource::SetVolume(float volume) {
  const float clamped = std::clamp(volume, 0.0f, 1.0f);
  if (clamped == volume_) return;
  volume_ = clamped;
  Changed();
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  Changed();
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
  if (ignore == ignoreListenerPause_) return;
  ignoreListenerPause_ = ignore;
  Changed();
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || paused_ || !clip_) return false;
  if (loop_) return true;
  // Time is not wrapped while looping, so turning the loop off after more than one clip length
  // ends playback at once.
  return playedBefore_ + (Engine::Clock::Time() - stretchStart_) < clip_->Length();
}

bool AudioSource::IsAudible() const { return IsPlaying() && (ignoreListenerPause_ || !ListenerPaused()); }

void AudioSource::RefreshAll() {
  // UpdateSource must not create or destroy sources, as that would change the list during this
  // loop.
  for (AudioSource* source : LiveSources()) source->Changed();
}

void AudioSource::Changed() const {
  if (Mixer* mixer = Mixer::Current()) mixer->UpdateSource(*this);
}

bool AudioListener::Paused() { return ListenerPaused(); }

void AudioListener::SetPaused(bool paused) {
  if (paused == ListenerPaused()) return;
  // Set before the refresh, so that IsAudible already gives the new answer when the mixer is
  // called.
  ListenerPaused() = paused;
  AudioSource::RefreshAll();
}

}  // namespace Platform::Audio
