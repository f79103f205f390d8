/*
 * Moves a sound between its stored form in a level and a clip of the audio layer, held through one
 * shared pointer. Serialize writes sizes, name and samples; Deserialize goes the other way,
 * matches the sizes against the blob before it builds a clip, and throws when they disagree. An
 * empty pointer means no sound and is stored as the null token. Owners call Destroy or Clear
 * before letting go, since the destructor logs an error while a clip is still held.
 */
#include "engine_objects/Native/AudioClip.h"

#include <stdexcept>

#include "engine_objects/Native/AssetCatalogue.h"
#include "engine_objects/Native/StoredMedia.h"
#include "foundation/BUtility.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "platform/audio/AudioClip.h"

namespace TambleEngine::DataType::Native {
namespace {

using JUtility = TambleEngine::Utility::JUtility;
using EngineClip = Platform::Audio::AudioClip;

// The zero sizes lie below the smallest that Check accepts, so a size that was never filled in is
// refused.
struct StoredClip {
  int clipLength = 0;
  int channels = 0;
  int frequency = 0;
  std::string name;
};

// Throws std::invalid_argument unless the samples fit the stored sizes.
void Check(const StoredClip& stored, std::size_t byteCount) {
  // Ranges are tested first so that the casts below never see a negative number.
  if (stored.clipLength < 1 || stored.clipLength > EngineClip::kMaxLengthSamples || stored.channels < 1 ||
      stored.channels > EngineClip::kMaxChannels || stored.frequency < 1 ||
      stored.frequency > EngineClip::kMaxFrequency) {
    throw std::invalid_argument("sizes out of range: " + std::to_string(stored.clipLength) + " samples, " +
                                std::to_string(stored.channels) + " channels, " + std::to_string(stored.frequency) +
                                " Hz");
  }
  const std::size_t frames = static_cast<std::size_t>(stored.clipLength);
  // Two lengths pass: 1000 samples of 2 channels take 8000 bytes in full, or 4000 when the blob
  // holds only clipLength floats.
  const std::size_t full = frames * static_cast<std::size_t>(stored.channels) * sizeof(float);
  if (byteCount != full && byteCount != frames * sizeof(float)) {
    throw std::invalid_argument(std::to_string(byteCount) + " bytes of samples do not fit " +
                                std::to_string(stored.clipLength) + " samples of " + std::to_string(stored.channels) +
                                " channels");
  }
}

}  // namespace

AudioClip::AudioClip(std::shared_ptr<EngineClip> clip) : audioClip(std::move(clip)) {}

AudioClip::~AudioClip() {
  if (audioClip) Debug::LogError(std::string(FullClassName()) + ".~Finalizer: Audio Clip was not destroyed.");
}

void AudioClip::LoadDefault(const std::string& path) {
  // The old clip goes first, so a path without a file leaves no clip rather than the earlier
  // sound.
  Destroy();
  if (const auto file = AssetCatalogue::FindFile(AssetCatalogue::Kind::AudioClip, path,
                                                 std::string(FullClassName()) + ".LoadDefault")) {
    audioClip = EngineClip::LoadWav(*file);
  }
}

Json AudioClip::Serialize(BinaryCollection& collection) {
  if (!audioClip) return StoredMedia::NullToken();
  Json object = Json::object();
  object["clipLength"] = audioClip->Samples();
  object["clipData"] = JUtility::BinaryToJson(Utility::BUtility::StructArrayToBinary(audioClip->Data()), collection);
  object["clipName"] = audioClip->Name();
  object["channels"] = audioClip->Channels();
  object["frequency"] = audioClip->Frequency();
  return object;
}

void AudioClip::Deserialize(const Json& token, BinaryCollection& collection) {
  Clear();
  if (StoredMedia::ReadNull(token, FullClassName())) return;
  // A clip that cannot be read as stored throws: a level read without its
  // sound would lose it when saved again.
  StoredClip stored;
  JUtility::Get(token, "clipLength", stored.clipLength);
  JUtility::Get(token, "channels", stored.channels);
  JUtility::Get(token, "frequency", stored.frequency);
  JUtility::Get(token, "clipName", stored.name);
  std::vector<std::uint8_t> bytes;
  JUtility::RequireBinary(JUtility::Member(token, "clipData"), collection, bytes);
  try {
    // Both accepted lengths are whole multiples of sizeof(float), so the conversion below gets no
    // partial sample.
    Check(stored, bytes.size());
  } catch (const std::invalid_argument& failure) {
    throw std::invalid_argument(std::string(FullClassName()) +
                                ".Deserialize: Unable to read audio clip: " + failure.what() + ".");
  }
  const auto samples = Utility::BUtility::BinaryToStructArray<float>(bytes);
  auto clip = EngineClip::Create(stored.name, stored.clipLength, stored.channels, stored.frequency, false);
  // In the short form there are fewer floats than the clip has room for; they go in from offset 0.
  clip->SetData(samples, 0);
  // Taken over last, so an exception on the way leaves audioClip empty.
  audioClip = std::move(clip);
}

}  // namespace TambleEngine::DataType::Native
