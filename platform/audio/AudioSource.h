// A sound emitter on a scene object: one current clip that plays (looping
// or once), pauses and resumes, at the source's volume, and one-shot sounds
// that play on top of each other and of the clip, each ending when its clip
// has played through. The installed mixer (Mixer) makes the sound; the
// source keeps its state and the one-shots still sounding, so that callers
// and tests can see it. Sources that do not ignore the listener's pause fall
// silent while the listener is paused.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace Platform::Audio {

class AudioClip;

class AudioSource final : public Engine::Component {
public:
  AudioSource();
  ~AudioSource() override;

  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    double startedAt = 0;  // game time
  };

  // Refused (false) while the component is disabled or its object inactive.
  bool PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  // The one-shots still sounding at the current game time.
  const std::vector<OneShot>& Sounding();

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  // Stops the current clip when it changes.
  void SetClip(std::shared_ptr<AudioClip> clip);
  // Starts the current clip from its beginning (and un-pauses).
  void Play();
  void Stop();
  void Pause();
  void UnPause();

  float Volume() const { return volume_; }
  // Clamped to 0..1.
  void SetVolume(float volume);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool IgnoreListenerPause() const { return ignoreListenerPause_; }
  void SetIgnoreListenerPause(bool ignore);

  // Started, not paused, and (unless looping) not yet through its clip.
  // Time spent paused does not count.
  bool IsPlaying() const;
  bool IsPaused() const { return playing_ && paused_; }
  // Whether the mixer should make the current clip heard now.
  bool IsAudible() const;
  // Counts the Play calls: the mixer restarts the clip when it changes.
  std::uint64_t PlayCount() const { return playCount_; }

  // Tells the mixer about every live source again (the listener's pause changed).
  static void RefreshAll();

private:
  void Changed() const;

  std::vector<OneShot> sounding_;
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool ignoreListenerPause_ = false;
  bool playing_ = false;
  bool paused_ = false;
  // Game time the clip has played before the current stretch, and when that stretch began.
  double playedBefore_ = 0;
  double stretchStart_ = 0;
  std::uint64_t playCount_ = 0;
};

// Where the world is heard from; only an enabled listener hears. Its pause
// silences every source that does not ignore it.
class AudioListener final : public Engine::Component {
public:
  static bool Paused();
  static void SetPaused(bool paused);
};

}  // namespace Platform::Audio
