// The engine-backed audio clip. A level stores its sounds with their
// samples: "clipLength" sample frames of "channels" interleaved channels.
#pragma once

#include <memory>
#include <string>

#include "engine_objects/AudioClip.h"

namespace Platform::Audio {
class AudioClip;
}

namespace TambleEngine::DataType::Native {

class AudioClip : public DataType::AudioClip {
public:
  using DataType::EngineMedia::Deserialize;
  using DataType::EngineMedia::Serialize;

  explicit AudioClip(std::shared_ptr<Platform::Audio::AudioClip> audioClip);
  ~AudioClip() override;
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::shared_ptr<Platform::Audio::AudioClip>& GetAudioClip() const { return audioClip; }

  // The shipped sound of that catalogue name; none when there is none.
  void LoadDefault(const std::string& path) override;

  // {"clipLength", "clipData" (every sample of every channel, 32-bit floats),
  // "clipName", "channels", "frequency"}, or {"none": ""} without a clip.
  Json Serialize(BinaryCollection& collection) override;
  // Reads the full form and the older one whose blob holds only
  // "clipLength" samples (the start of the interleaved data). A blob of
  // another length, a missing blob or sizes beyond the audio layer's
  // limits are logged and leave no clip.
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  // Loaded clips stay with the engine.
  void Destroy() override { Clear(); }
  void Clear() override { audioClip.reset(); }

  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.AudioClip"; }

private:
  std::shared_ptr<Platform::Audio::AudioClip> audioClip;
};

}  // namespace TambleEngine::DataType::Native
