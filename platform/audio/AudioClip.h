// A sound held in memory as 32-bit float samples, interleaved by channel:
// made from samples (a level's stored sounds) or loaded from a shipped WAV
// file. Sources play it; the clip itself only keeps the data.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform::Audio {

class AudioClip {
public:
  static constexpr int kMaxChannels = 8;
  static constexpr int kMaxFrequency = 384000;
  // Samples per channel: ten minutes at the highest rate.
  static constexpr int kMaxLengthSamples = kMaxFrequency * 600;

  // lengthSamples per channel; sizes outside 1..the limits above throw
  // std::invalid_argument. All samples start at 0.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency,
                                           bool stream);
  // A 16-bit, 8-bit or float WAV file as float samples; none when the file
  // is missing, not a WAV, or beyond the limits.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Samples per channel.
  int Samples() const { return lengthSamples_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  bool Streamed() const { return stream_; }
  float Length() const { return static_cast<float>(lengthSamples_) / static_cast<float>(frequency_); }

  // Interleaved samples from sample frame offsetSamples on; what does not
  // fit is left out. False (nothing written) for an offset outside the clip.
  bool SetData(std::span<const float> samples, int offsetSamples);
  // Fills samples from frame offsetSamples on; false for an offset outside.
  bool GetData(std::span<float> samples, int offsetSamples) const;
  // All lengthSamples x channels samples.
  const std::vector<float>& Data() const { return data_; }

private:
  AudioClip(std::string name, int lengthSamples, int channels, int frequency, bool stream);

  std::string name_;
  int lengthSamples_;
  int channels_;
  int frequency_;
  bool stream_;
  std::vector<float> data_;
};

}  // namespace Platform::Audio
