/*
 * Creates clips from given sizes or from WAV files, and copies samples in and out of them. Both
 * ways of making a clip go through the same limits check, which Create answers with an exception
 * and LoadWav with null. Offsets count frames (one sample per channel), while the stored vector
 * counts single floats, so the copies multiply by the channel count.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Platform::Audio {
namespace {

bool WithinLimits(int lengthSamples, int channels, int frequency) {
  return lengthSamples >= 1 && lengthSamples <= AudioClip::kMaxLengthSamples && channels >= 1 &&
         channels <= AudioClip::kMaxChannels && frequency >= 1 && frequency <= AudioClip::kMaxFrequency;
}

// Frees the WAV data on every way out of LoadWav, including the early returns.
struct WavBuffer {
  Uint8* data = nullptr;
  ~WavBuffer() { SDL_FreeWAV(data); }
};

}  // namespace

AudioClip::AudioClip(std::string name, int lengthSamples, int channels, int frequency, bool stream)
    : name_(std::move(name)),
      lengthSamples_(lengthSamples),
      channels_(channels),
      frequency_(frequency),
      stream_(stream),
      data_(static_cast<std::size_t>(lengthSamples) * channels, 0.0f) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                                             bool stream) {
  if (!WithinLimits(lengthSamples, channels, frequency)) {
    throw std::invalid_argument("Platform.Audio.AudioClip.Create: invalid clip of " + std::to_string(lengthSamples) +
                                " samples, " + std::to_string(channels) + " channels at " + std::to_string(frequency) +
                                " Hz.");
  }
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), lengthSamples, channels, frequency, stream));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
  SDL_AudioSpec spec{};
  WavBuffer buffer;
  Uint32 length = 0;
  SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
  // The argument 1 makes SDL close the file itself, even when loading fails.
  if (!file || !SDL_LoadWAV_RW(file, 1, &spec, &buffer.data, &length)) return nullptr;
  SDL_AudioCVT convert{};
  // Channels and rate are the same on both sides, so only the sample format changes.
  if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) < 0) {
    return nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
  // times the input.
  std::vector<Uint8> work(static_cast<std::size_t>(length) * std::max(convert.len_mult, 1));
  std::memcpy(work.data(), buffer.data, length);
  convert.buf = work.data();
  convert.len = static_cast<int>(length);
  if (convert.needed && SDL_ConvertAudio(&convert) < 0) return nullptr;
  const std::size_t bytes = convert.needed ? static_cast<std::size_t>(convert.len_cvt) : length;
  // Rounds down, dropping an incomplete last frame. For example, 1000 bytes of 16-bit stereo
  // become 2000 bytes of float, which is 250 frames.
  const int frames = static_cast<int>(bytes / sizeof(float) / std::max<int>(spec.channels, 1));
  // Checked here so that an empty or oversized file gives null instead of the exception from
  // Create.
  if (!WithinLimits(frames, spec.channels, spec.freq)) return nullptr;
  auto clip = Create(path.stem().string(), frames, spec.channels, spec.freq, false);
  std::memcpy(clip->data_.data(), work.data(), clip->data_.size() * sizeof(float));
  return clip;
}

bool AudioClip::SetData(std::span<const float> samples, int offsetSamples) {
  if (offsetSamples < 0 || offsetSamples >= lengthSamples_) return false;
  const std::size_t start = static_cast<std::size_t>(offsetSamples) * channels_;
  // In a stereo clip of 100 frames, offset 90 starts at float 180, so at most 20 floats are
  // copied.
  const std::size_t count = std::min(samples.size(), data_.size() - start);
  std::copy_n(samples.begin(), count, data_.begin() + static_cast<std::ptrdiff_t>(start));
  return true;
}

bool AudioClip::GetData(std::span<float> samples, int offsetSamples) const {
  if (offsetSamples < 0 || offsetSamples >= lengthSamples_) return false;
  const std::size_t start = static_cast<std::size_t>(offsetSamples) * channels_;
  // Near the clip's end fewer floats may be copied than asked for; the rest of samples stays
  // untouched and the result is still true.
  const std::size_t count = std::min(samples.size(), data_.size() - start);
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(start), count, samples.begin());
  return true;
}

}  // namespace Platform::Audio
