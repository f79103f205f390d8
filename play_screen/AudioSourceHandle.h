// One of the audio manager's three players, around the engine audio source
// on the same object: a gentle per-frame fade toward a target volume with
// two end actions, pausing with a fade-out (or at once), and the on/off
// switch of music or sound effects. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Component.h"

namespace Platform::Audio {
class AudioClip;
class AudioSource;
}  // namespace Platform::Audio

namespace TambleEngine::GraphicalInterface {

class AudioSourceHandle final : public Platform::Engine::Component {
public:
  using Action = std::function<void()>;
  using Clip = std::shared_ptr<Platform::Audio::AudioClip>;

  // The fade rate per second of frame time, and how close counts as arrived.
  static constexpr float fadeSpeed = 0.55f;
  static constexpr float arrivedDistance = 0.005f;

  Platform::Audio::AudioSource* audioSource = nullptr;

  // Silent at once, heading for full volume.
  void Initialise();

  bool Active() const { return active_; }
  void SetActive(bool active);
  bool IsPaused() const { return isPaused_; }
  float Volume() const;
  void SetVolume(float volume);
  bool Loop() const;
  void SetLoop(bool loop);
  bool IgnoreListenerPause() const;
  void SetIgnoreListenerPause(bool ignore);
  bool IsPlaying() const;
  Clip GetClip() const;
  float RealVolume() const { return realVolume_; }
  void SetRealVolume(float volume) { realVolume_ = volume; }
  float LerpVolume() const { return lerpVolume_; }

  // An overlapping sound at that volume, only while on and not paused.
  void PlayOneShot(const Clip& clip, float volume);
  // Makes the clip the current one at that volume, cross-fading from the
  // previous one when the player is on and sounding.
  void PlayClip(const Clip& clip, float volume, bool unpause);
  // Switches the current clip at once (and keeps it silent while paused or off).
  void SetClip(const Clip& clip);
  void Pause(bool instant);
  void UnPause();
  // A pending consistent action runs first; the other one is dropped.
  void SetLerpVolume(float volume, Action onFinished, Action onFinishedConsistent);
  // Drops both end actions unrun and aborts the player's cross-fade.
  void ClearCallbacks();

  // One step of the fade over frameTime seconds; rises only when mayRise.
  void Fade(float frameTime, bool mayRise);

protected:
  void Update() override;
  void OnDestroy() override;

private:
  bool active_ = false;
  bool isPaused_ = false;
  float realVolume_ = 1.0f;
  float lerpVolume_ = 1.0f;
  Action onReachingWantedVolume_;
  Action onReachingWantedVolumeConsistent_;
};

}  // namespace TambleEngine::GraphicalInterface
