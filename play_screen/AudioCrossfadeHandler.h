// The music change of a player: fade the previous clip out, switch, fade
// the new one in. Each player's latest change stays registered until the
// next one or until the player drops its callbacks; aborting a change
// completes it at once (its clip and target volume), so an interrupted
// change is never lost. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>

namespace Platform::Audio {
class AudioClip;
}

namespace TambleEngine::GraphicalInterface {

class AudioSourceHandle;

class AudioCrossfadeHandler {
public:
  using Clip = std::shared_ptr<Platform::Audio::AudioClip>;

  class AudioAction {
  public:
    AudioAction(AudioSourceHandle& player, float volume, std::function<void()> endAction = {})
        : handle(player), wantedVolume(volume), onEnd(std::move(endAction)) {}
    virtual ~AudioAction() = default;

    // Runs the end action once and heads for the wanted volume.
    virtual void Abort();
    virtual void StartFadeIn();
    void StartFadeOut(const std::shared_ptr<AudioAction>& self);

    AudioSourceHandle& handle;
    const float wantedVolume;
    std::function<void()> onEnd;
  };

  class CrossfadeClipAction final : public AudioAction {
  public:
    CrossfadeClipAction(AudioSourceHandle& player, float volume, Clip clip)
        : AudioAction(player, volume), newAudioClip(std::move(clip)) {}
    void Abort() override;
    void StartFadeIn() override;

    const Clip newAudioClip;
  };

  static void CrossfadeToClip(AudioSourceHandle& handle, const Clip& newAudioClip, const Clip& oldAudioClip,
                              float wantedVolume);
  static void AbortPrevious(AudioSourceHandle& handle);
  // The handle is going away: its entry goes without running anything.
  static void Forget(const AudioSourceHandle& handle);

private:
  static std::map<const AudioSourceHandle*, std::shared_ptr<AudioAction>>& Actions();
};

}  // namespace TambleEngine::GraphicalInterface
