// Particle effects, animation clips and audio clips: their stored forms,
// the names they load by, and sounds carried as samples.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/AnimationClip.h"
#include "engine_objects/Native/AssetCatalogue.h"
#include "engine_objects/Native/AudioClip.h"
#include "engine_objects/Native/ParticleEffect.h"
#include "foundation/BUtility.h"
#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"
#include "platform/audio/AudioClip.h"
#include "support/Fakes.h"
#include "support/MediaSupport.h"

using namespace TambleEngine;
using namespace TambleEngine::DataType;
using Catalogue = Native::AssetCatalogue;

namespace {

// Pooled effect copies that remember where they were attached.
class FakeParticleSystem : public Native::EngineParticleSystem {
public:
  // Keeps only the address, so the test can compare it with the owner it passed; nothing is owned
  // here.
  void SetParent(GameObject& newParent) override { parent = &newParent; }
  GameObject* parent = nullptr;
};

// Stands in for the effect pool while it is in scope. The catalogue entry lets the path be found,
// and the two callbacks note each path taken and each path given back, so a test can check that
// the two lists match.
class FakeEffectPool {
public:
  FakeEffectPool() {
    Catalogue::Register(Catalogue::Kind::ParticleEffect, "Effects/Sparks");
    // Both callbacks capture this, so the object has to stay where it is and outlive every effect
    // that still has a copy to give back.
    Native::ParticleEffectPool::Register({
        [this](const std::string& path) -> std::shared_ptr<Native::EngineParticleSystem> {
          taken.push_back(path);
          return std::make_shared<FakeParticleSystem>();
        },
        [this](std::shared_ptr<Native::EngineParticleSystem>, const std::string& path) { recycled.push_back(path); },
    });
  }
  ~FakeEffectPool() {
    // Empty callbacks replace the capturing ones before the two vectors are destroyed; otherwise
    // the static pool would keep lambdas that point at a dead object.
    Native::ParticleEffectPool::Register({});
    Catalogue::Unregister(Catalogue::Kind::ParticleEffect, "Effects/Sparks");
  }
  std::vector<std::string> taken;
  std::vector<std::string> recycled;
};

// The start of the message logged when a stored "none" is read; each test appends the full type
// name it expects.
constexpr const char* kLoadingNull = "TambleEngine.DataType.Native.GameObject.Deserialize: Loading null ";

TEST(ParticleEffectTest, EffectWithoutPathStoresNoneAndReadsBackEmpty) {
  BinaryCollectionArray collection;
  auto effect = Creator::ParticleEffect("");
  EXPECT_EQ(effect->Serialize(collection).dump(), R"({"none":""})");
  TestSupport::LogCapture log;
  auto read = Creator::ParticleEffect("");
  read->Deserialize(Json::parse(R"({"none":""})"), collection);
  EXPECT_TRUE(log.Contains(std::string(kLoadingNull) + "TambleEngine.DataType.Native.ParticleEffect",
                           Debug::LogType::Log));
  EXPECT_EQ(dynamic_cast<Native::ParticleEffect&>(*read).GetParticleEffect(), nullptr);
}

// Follows one copy through its life twice: taken on creation by path, attached to an owner, stored
// as its path alone, and recycled by Destroy. The second round starts from an empty effect and
// takes its copy while deserializing.
TEST(ParticleEffectTest, TemplateCopyComesFromAndGoesBackToItsPool) {
  FakeEffectPool pool;
  TestSupport::FakeGameObject owner(1);
  BinaryCollectionArray collection;
  auto effect = Creator::ParticleEffect("Effects/Sparks");
  auto& native = dynamic_cast<Native::ParticleEffect&>(*effect);
  ASSERT_NE(native.GetParticleEffect(), nullptr);
  effect->SetParent(owner);
  EXPECT_EQ(dynamic_cast<FakeParticleSystem&>(*native.GetParticleEffect()).parent, &owner);
  const std::string text = effect->Serialize(collection).dump();
  EXPECT_EQ(text, R"({"path":"Effects/Sparks"})");
  effect->Destroy();
  // Destroy also lets go of the copy, so the effect cannot go on using one that the pool may hand
  // out again.
  EXPECT_EQ(native.GetParticleEffect(), nullptr);

  auto read = Creator::ParticleEffect("");
  read->Deserialize(Json::parse(text), collection);
  EXPECT_EQ(read->Serialize(collection).dump(), text);
  read->Destroy();
  // One entry comes from creating by path and one from Deserialize. Creating the empty effect adds
  // none, and each copy is recycled exactly once.
  EXPECT_EQ(pool.taken, (std::vector<std::string>{"Effects/Sparks", "Effects/Sparks"}));
  EXPECT_EQ(pool.recycled, (std::vector<std::string>{"Effects/Sparks", "Effects/Sparks"}));
}

// Names from a level are looked up in the catalogue only; the pool is never
// asked for anything else.
TEST(ParticleEffectTest, UnknownOrMalformedPathsAreRefused) {
  FakeEffectPool pool;
  BinaryCollectionArray collection;
  // The first path is well formed but not registered. The others are variants of the registered
  // name "Effects/Sparks", so they would show up in the pool's list if the path were tidied up
  // instead of refused.
  const std::string paths[] = {"Effects/Unknown", "../Effects/Sparks", "/Effects/Sparks", "Effects\\Sparks",
                               "Effects/./Sparks"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    TestSupport::LogCapture log;
    auto effect = Creator::ParticleEffect("");
    // Reading a bad path does not throw: the effect stays empty, and the failure shows in the log
    // as one error from the effect and one warning from the catalogue.
    effect->Deserialize(Json{{"path", path}}, collection);
    EXPECT_EQ(dynamic_cast<Native::ParticleEffect&>(*effect).GetParticleEffect(), nullptr);
    EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.ParticleEffect.LoadDefault: Unable to find path (" + path +
                                 ").",
                             Debug::LogType::Error));
    EXPECT_EQ(log.Count(Debug::LogType::Warning), 1u);  // the refusal
  }
  // Checked after the loop, so it covers all five paths at once.
  EXPECT_TRUE(pool.taken.empty());
}

TEST(ParticleEffectTest, FinalizerReportsACopyThatWasNotDestroyed) {
  FakeEffectPool pool;
  // The capture has to start before the inner scope, because the message is logged when the effect
  // leaves that scope without a call to Destroy.
  TestSupport::LogCapture log;
  { Native::ParticleEffect effect("Effects/Sparks"); }
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.ParticleEffect.~Finalizer: Particle system was not destroyed.",
                           Debug::LogType::Log));
}

TEST(AnimationClipTest, BuiltInClipIsStoredByItsPathAndLoadedAgain) {
  // The clip is registered under a path, and only that path is stored; its settings, such as the
  // loop flag checked below, come from the registration and not from the stored text.
  Native::AnimationClip::RegisterBuiltIn("Animations/Bounce", {"Bounce", 0.5f, true, {}});
  BinaryCollectionArray collection;
  auto clip = Creator::AnimationClip("Animations/Bounce");
  const auto& engine = dynamic_cast<Native::AnimationClip&>(*clip).GetAnimationClip();
  ASSERT_NE(engine, nullptr);
  EXPECT_TRUE(engine->loop);
  const std::string text = clip->Serialize(collection).dump();
  EXPECT_EQ(text, R"({"path":"Animations/Bounce"})");

  auto read = Creator::AnimationClip("");
  EXPECT_EQ(read->Serialize(collection).dump(), R"({"none":""})");
  read->Deserialize(Json::parse(text), collection);
  // Compares pointers, so both objects must share the one registered clip rather than hold equal
  // copies. It has to come before Destroy, while both still hold it.
  EXPECT_EQ(dynamic_cast<Native::AnimationClip&>(*read).GetAnimationClip(), engine);
  clip->Destroy();
  read->Destroy();

  TestSupport::LogCapture log;
  Native::AnimationClip missing("Animations/Missing");
  EXPECT_EQ(missing.GetAnimationClip(), nullptr);
  EXPECT_TRUE(log.Contains(
      "TambleEngine.DataType.Native.AnimationClip.LoadDefault: Unable to find path (Animations/Missing).",
      Debug::LogType::Error));
}

// Helpers for audio clips whose samples are stored outside the JSON. The token carries only an
// index and a length into the collection, so a clip must be read with the same collection it was
// written to; each test gets a fresh one.
class NativeAudioClipTest : public ::testing::Test {
protected:
  // The length is counted in frames, so samples must hold frames times channels floats, with the
  // channels interleaved: 3 frames of stereo take 6 floats.
  static std::unique_ptr<DataType::AudioClip> Clip(const std::string& name, int frames, int channels, int frequency,
                                                   const std::vector<float>& samples) {
    auto engine = Platform::Audio::AudioClip::Create(name, frames, channels, frequency, false);
    engine->SetData(samples, 0);
    return std::make_unique<Native::AudioClip>(engine);
  }
  static const Platform::Audio::AudioClip* Engine(const DataType::AudioClip& clip) {
    return dynamic_cast<const Native::AudioClip&>(clip).GetAudioClip().get();
  }
  std::unique_ptr<DataType::AudioClip> Read(const Json& token) {
    auto clip = Creator::AudioClip();
    clip->Deserialize(token, collection);
    return clip;
  }

  BinaryCollectionArray collection;
};

TEST_F(NativeAudioClipTest, MonoClipRoundTripsWithAFourFloatBlob) {
  // Four mono frames of 4-byte floats give the blob length of 16 expected below.
  auto clip = Clip("Jump", 4, 1, 22050, {0.25f, -0.5f, 1.0f, -0.0f});
  const Json stored = clip->Serialize(collection);
  EXPECT_EQ(stored.dump(),
            R"({"clipLength":4,"clipData":{"index":0,"length":16},"clipName":"Jump","channels":1,"frequency":22050})");
  auto read = Read(stored);
  const auto* engine = Engine(*read);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->Name(), "Jump");
  EXPECT_EQ(engine->Samples(), 4);
  EXPECT_EQ(engine->Channels(), 1);
  EXPECT_EQ(engine->Frequency(), 22050);
  EXPECT_EQ(engine->Data(), Engine(*clip)->Data());
  // Comparing the vectors cannot show this, since -0.0f equals 0.0f; the sign bit proves that the
  // floats come back bit for bit.
  EXPECT_TRUE(std::signbit(engine->Data()[3]));
  clip->Destroy();
  read->Destroy();
}

// Every channel is stored; clips stored before that (only "clipLength"
// floats) still read, their missing samples silent.
TEST_F(NativeAudioClipTest, StereoClipKeepsBothChannelsAndOldClipsStillRead) {
  const std::vector<float> samples = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f};
  auto clip = Clip("Wind", 3, 2, 44100, samples);
  const Json stored = clip->Serialize(collection);
  // The length stays at 3 frames while the blob holds 3 x 2 floats of 4 bytes, which is 24 bytes.
  EXPECT_EQ(stored["clipLength"], 3);
  EXPECT_EQ(stored["clipData"]["length"], 24);
  auto read = Read(stored);
  ASSERT_NE(Engine(*read), nullptr);
  EXPECT_EQ(Engine(*read)->Data(), samples);

  // The older form is made by swapping in a blob of only 3 floats and leaving the rest of the
  // token alone. The reader needs 3 x 2 = 6 floats, so it keeps the three it has in interleaved
  // order and fills the last three with zero.
  Json old = stored;
  old["clipData"] = Utility::JUtility::BinaryToJson(
      Utility::BUtility::StructArrayToBinary(std::vector<float>{0.1f, -0.1f, 0.2f}), collection);
  auto oldRead = Read(old);
  ASSERT_NE(Engine(*oldRead), nullptr);
  EXPECT_EQ(Engine(*oldRead)->Data(), (std::vector<float>{0.1f, -0.1f, 0.2f, 0, 0, 0}));
  clip->Destroy();
  read->Destroy();
  oldRead->Destroy();
}

TEST_F(NativeAudioClipTest, MissingNameReadsAsEmpty) {
  auto clip = Clip("Named", 2, 1, 8000, {1, 2});
  Json stored = clip->Serialize(collection);
  // The name is the one field that may be absent; the list of malformed clips below shows that a
  // missing blob is an error.
  stored.erase("clipName");
  auto read = Read(stored);
  ASSERT_NE(Engine(*read), nullptr);
  EXPECT_EQ(Engine(*read)->Name(), "");
  clip->Destroy();
  read->Destroy();
}

// Sizes that do not fit the blob or the audio layer are refused and allocate
// nothing for them.
TEST_F(NativeAudioClipTest, MalformedClipsAreRefusedAndLeaveNoClip) {
  const Json blob = Utility::JUtility::BinaryToJson(std::vector<std::uint8_t>(16, 0), collection);  // 4 floats
  // The parameters are Json rather than int so that a case can pass a value of the wrong type,
  // such as "four".
  auto entry = [&](Json length, Json channels, Json frequency, Json data) {
    return Json{{"clipLength", length}, {"clipData", data}, {"clipName", "x"}, {"channels", channels},
                {"frequency", frequency}};
  };
  // The blob holds 4 floats, and each case breaks one rule: channels of 0 or 9, a length of zero,
  // below zero or far too large, a frequency of 0, or a count that does not fit the blob. For 1
  // frame of 2 channels neither the full count of 2 nor the older count of 1 gives 4. The rest
  // have a bad blob reference, a length that is text, or no blob.
  const Json cases[] = {
      entry(4, 0, 22050, blob),
      entry(4, 9, 22050, blob),
      entry(0, 1, 22050, blob),
      entry(-4, 1, 22050, blob),
      entry(2000000000, 1, 22050, blob),
      entry(4, 1, 0, blob),
      entry(3, 1, 22050, blob),
      entry(1, 2, 22050, blob),
      entry(4, 1, 22050, Json{{"index", 4}, {"length", 16}}),
      entry(4, 1, 22050, Json::object()),
      entry("four", 1, 22050, blob),
      Json{{"clipLength", 4}, {"channels", 1}, {"frequency", 22050}},
  };
  for (const Json& token : cases) {
    SCOPED_TRACE(token.dump());
    auto read = Creator::AudioClip();
    EXPECT_THROW(read->Deserialize(token, collection), std::exception);
    // After the throw the object must still be empty, not left with a half-built clip.
    EXPECT_EQ(Engine(*read), nullptr);
  }
}

TEST_F(NativeAudioClipTest, NoneAndTheFinalizer) {
  EXPECT_EQ(Creator::AudioClip()->Serialize(collection).dump(), R"({"none":""})");
  TestSupport::LogCapture log;
  auto read = Read(Json::parse(R"({"none":""})"));
  EXPECT_EQ(Engine(*read), nullptr);
  EXPECT_TRUE(log.Contains(std::string(kLoadingNull) + "TambleEngine.DataType.Native.AudioClip", Debug::LogType::Log));
  { auto held = Clip("Left", 1, 1, 100, {0}); }
  // A clip dropped without Destroy is reported as an error here, while a particle effect reports
  // the same slip at the plain log level.
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.AudioClip.~Finalizer: Audio Clip was not destroyed.",
                           Debug::LogType::Error));
}

// A 16-bit mono WAV of four samples.
std::vector<std::uint8_t> Wav() {
  // Scaled by 1/32768, the second sample, 16384, becomes the 0.5 that the loading test checks.
  const std::int16_t samples[] = {0, 16384, -16384, 32767};
  std::vector<std::uint8_t> bytes;
  // Copies bytes in the machine's own order, which gives the little-endian fields a WAV needs on a
  // little-endian host.
  auto put = [&](const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  };
  auto u32 = [&](std::uint32_t v) { put(&v, 4); };
  auto u16 = [&](std::uint16_t v) { put(&v, 2); };
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus 8 bytes of samples.
  put("RIFF", 4), u32(36 + sizeof(samples)), put("WAVE", 4);
  // Plain PCM with one channel: 8000 frames a second at 2 bytes each give the byte rate of 16000.
  put("fmt ", 4), u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
  put("data", 4), u32(sizeof(samples)), put(samples, sizeof(samples));
  return bytes;
}

TEST_F(NativeAudioClipTest, ShippedSoundLoadsByItsName) {
  MediaTest::ShippedAssets assets({{"audio/click.wav", Wav()}});
  Native::AudioClip clip(nullptr);
  clip.LoadDefault("Audio/Click");
  ASSERT_NE(clip.GetAudioClip(), nullptr);
  EXPECT_EQ(clip.GetAudioClip()->Samples(), 4);
  EXPECT_EQ(clip.GetAudioClip()->Frequency(), 8000);
  EXPECT_FLOAT_EQ(clip.GetAudioClip()->Data()[1], 0.5f);
  // A failed load drops the clip that was loaded before, so the old sound does not play on under a
  // name that was refused.
  clip.LoadDefault("Audio/../audio/click");
  EXPECT_EQ(clip.GetAudioClip(), nullptr);
  clip.Destroy();
}

}  // namespace
