// The mixer on SDL2_mixer: opens the sound device and plays every source's
// current clip on a channel of its own and each one-shot on a free channel,
// converting the clips' float samples to the device's format once per clip.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"

struct Mix_Chunk;

namespace Platform::Audio {

class SdlMixer final : public Mixer {
public:
  static constexpr int kChannels = 32;

  // None (with the reason logged as a warning) when the device cannot be opened.
  static std::unique_ptr<SdlMixer> Open();
  ~SdlMixer() override;
  SdlMixer(const SdlMixer&) = delete;
  SdlMixer& operator=(const SdlMixer&) = delete;

  void PlayOneShot(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale) override;
  void UpdateSource(const AudioSource& source) override;
  void RemoveSource(const AudioSource& source) override;

private:
  struct Chunk {
    std::weak_ptr<AudioClip> clip;
    std::vector<unsigned char> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  struct OneShotChannel {
    int channel;
    Mix_Chunk* chunk;
    float scale;
  };
  struct Voice {
    int channel = -1;
    Mix_Chunk* chunk = nullptr;
    unsigned long long playCount = 0;
    std::vector<OneShotChannel> oneShots;
  };

  SdlMixer(int frequency, unsigned short format, int channels);
  Mix_Chunk* ChunkOf(const std::shared_ptr<AudioClip>& clip);
  void DropExpiredChunks();
  static bool Owns(int channel, Mix_Chunk* chunk);
  static int ToMixVolume(float volume);

  int frequency_;
  unsigned short format_;
  int channels_;
  std::map<const AudioClip*, Chunk> chunks_;
  std::map<const AudioSource*, Voice> voices_;
};

}  // namespace Platform::Audio
