/*
 * Plays clips on SDL_mixer channels and remembers which channel and chunk belong to which source.
 * A clip is first converted to a chunk in the device's format and cached under the clip's address;
 * UpdateSource and PlayOneShot then start that chunk and note the channel. SDL_mixer reuses a
 * channel once its sound ends, so a noted channel is checked with Owns before it is touched.
 */
#include "platform/audio/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"

namespace Platform::Audio {

std::unique_ptr<SdlMixer> SdlMixer::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Engine::Log::Write(Engine::Log::Type::Warning, std::string("SdlMixer: no sound device: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Engine::Log::Write(Engine::Log::Type::Warning,
                       std::string("SdlMixer: the sound device did not open: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // The device may have opened with other values than those asked for; clips are converted to what
  // it really uses.
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlMixer>(new SdlMixer(frequency, format, channels));
}

SdlMixer::SdlMixer(int frequency, unsigned short format, int channels)
    : frequency_(frequency), format_(format), channels_(channels) {}

SdlMixer::~SdlMixer() {
  // Channels must fall silent before the chunks go, since they play straight from the byte buffers
  // that chunks_ owns.
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixer::ToMixVolume(float volume) {
  // 0.3 gives 38.4 and so 38 of 128; a product above 1 is cut to 128.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool SdlMixer::Owns(int channel, Mix_Chunk* chunk) {
  // A negative channel is ruled out first because Mix_Playing(-1) counts all playing channels.
  // Mix_Playing also holds for a paused channel, so a paused voice keeps its ownership.
  return channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

void SdlMixer::DropExpiredChunks() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (!it->second.clip.expired()) {
      ++it;
      continue;
    }
    // A clip may be gone while its sound still runs, so channels on this chunk are halted before
    // its memory is released.
    for (int channel = 0; channel < kChannels; ++channel) {
      if (Mix_GetChunk(channel) == it->second.chunk) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(it->second.chunk);
    it = chunks_.erase(it);
  }
}

Mix_Chunk* SdlMixer::ChunkOf(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return nullptr;
  // A new clip can land at the address of a dead one; the expired check keeps it from getting the
  // old sound.
  if (auto found = chunks_.find(clip.get()); found != chunks_.end() && !found->second.clip.expired()) {
    return found->second.chunk;
  }
  DropExpiredChunks();
  SDL_AudioCVT convert;
  if (SDL_BuildAudioCVT(&convert, AUDIO_F32SYS, static_cast<Uint8>(clip->Channels()), clip->Frequency(), format_,
                        static_cast<Uint8>(channels_), frequency_) < 0) {
    Engine::Log::Write(Engine::Log::Type::Warning,
                       "SdlMixer: cannot convert the clip " + clip->Name() + ": " + SDL_GetError());
    return nullptr;
  }
  Chunk entry;
  entry.clip = clip;
  const std::vector<float>& samples = clip->Data();
  const int inBytes = static_cast<int>(samples.size() * sizeof(float));
  // SDL converts in place and may need len_mult times the input on the way: 1000 floats are 4000
  // bytes, so a len_mult of 2 asks for 8000.
  entry.bytes.resize(static_cast<std::size_t>(inBytes) * static_cast<std::size_t>(std::max(1, convert.len_mult)));
  std::memcpy(entry.bytes.data(), samples.data(), static_cast<std::size_t>(inBytes));
  convert.buf = entry.bytes.data();
  convert.len = inBytes;
  if (convert.needed && SDL_ConvertAudio(&convert) < 0) {
    Engine::Log::Write(Engine::Log::Type::Warning,
                       "SdlMixer: cannot convert the clip " + clip->Name() + ": " + SDL_GetError());
    return nullptr;
  }
  const int outBytes = convert.needed ? convert.len_cvt : inBytes;
  entry.bytes.resize(static_cast<std::size_t>(outBytes));
  // The chunk points into bytes without copying, so the final resize comes first. Moving the entry
  // into the map keeps the vector's buffer, and so this pointer, valid.
  entry.chunk = Mix_QuickLoad_RAW(entry.bytes.data(), static_cast<Uint32>(outBytes));
  if (!entry.chunk) return nullptr;
  Mix_Chunk* chunk = entry.chunk;
  chunks_[clip.get()] = std::move(entry);
  return chunk;
}

void SdlMixer::PlayOneShot(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  Mix_Chunk* chunk = ChunkOf(clip);
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) return;  // every channel is busy: the sound is dropped
  Mix_Volume(channel, ToMixVolume(volumeScale * source.Volume()));
  Voice& voice = voices_[&source];
  std::erase_if(voice.oneShots, [](const OneShotChannel& shot) { return !Owns(shot.channel, shot.chunk); });
  voice.oneShots.push_back({channel, chunk, volumeScale});
}

void SdlMixer::UpdateSource(const AudioSource& source) {
  Voice& voice = voices_[&source];
  // A paused source still wants its chunk, so its channel is held and can resume where it was.
  Mix_Chunk* wanted = source.IsPlaying() || source.IsPaused() ? ChunkOf(source.Clip()) : nullptr;
  // Checked after ChunkOf, which may have halted channels and freed chunks.
  const bool owned = Owns(voice.channel, voice.chunk);
  if (owned && (wanted != voice.chunk || source.PlayCount() != voice.playCount)) {
    Mix_HaltChannel(voice.channel);
    voice.channel = -1;
  }
  if (wanted && (!Owns(voice.channel, voice.chunk) || source.PlayCount() != voice.playCount)) {
    voice.chunk = wanted;
    voice.channel = Mix_PlayChannel(-1, wanted, source.Loop() ? -1 : 0);
  }
  voice.playCount = source.PlayCount();
  if (Owns(voice.channel, voice.chunk)) {
    Mix_Volume(voice.channel, ToMixVolume(source.Volume()));
    // Applied after a start too, so a clip started while its source is not audible is paused at
    // once.
    if (source.IsAudible()) {
      Mix_Resume(voice.channel);
    } else {
      Mix_Pause(voice.channel);
    }
  }
  std::erase_if(voice.oneShots, [](const OneShotChannel& shot) { return !Owns(shot.channel, shot.chunk); });
  for (const OneShotChannel& shot : voice.oneShots) Mix_Volume(shot.channel, ToMixVolume(shot.scale * source.Volume()));
}

void SdlMixer::RemoveSource(const AudioSource& source) {
  auto found = voices_.find(&source);
  if (found == voices_.end()) return;
  if (Owns(found->second.channel, found->second.chunk)) Mix_HaltChannel(found->second.channel);
  voices_.erase(found);
}

}  // namespace Platform::Audio
