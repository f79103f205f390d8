// What actually makes the sound of the audio sources: a backend that each
// source tells its state to. The SDL2_mixer backend plays through the sound
// device; the recording one (tests) notes what plays, when and how loud.
// Without an installed mixer sources keep their state and nothing sounds.
// Main thread only.
#pragma once

#include <memory>

namespace Platform::Audio {

class AudioClip;
class AudioSource;

class Mixer {
public:
  virtual ~Mixer() = default;

  // An overlapping sound of the source, at volumeScale x the source's volume;
  // it ends by itself.
  virtual void PlayOneShot(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale) = 0;
  // The source's clip, volume, loop or pause state changed; a changed
  // PlayCount means its clip starts again from the beginning.
  virtual void UpdateSource(const AudioSource& source) = 0;
  // The source is going away: its sounds stop.
  virtual void RemoveSource(const AudioSource& source) = 0;

  // None when no mixer is installed.
  static Mixer* Current();
  // None removes the mixer (what is sounding stops with it).
  static void Install(std::unique_ptr<Mixer> mixer);
};

}  // namespace Platform::Audio
