// Sources and the mixers behind them: what a source tells its mixer, the
// listener's pause, and the SDL2_mixer backend on SDL's dummy device.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/audio/SdlMixer.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

using namespace Platform::Audio;
using Kind = RecordingMixer::Kind;

// Each test gets a fresh recording mixer and one source on an object named "Source", the name
// under which the mixer's voices are looked up.
class AudioSourceTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto recording = std::make_unique<RecordingMixer>();
    // The raw pointer is taken before ownership moves to Mixer. It is for reading the recording
    // only and must not be used after another mixer has been installed.
    mixer = recording.get();
    Mixer::Install(std::move(recording));
    source = &Platform::Engine::SceneObject::Create("Source")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    // Listener pause and installed mixer are static, so they are reset here or they would carry
    // over into the next test.
    AudioListener::SetPaused(false);
    Mixer::Install(nullptr);
  }

  RecordingMixer* mixer = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AClipPlaysThroughOnceAndPausedTimeDoesNotCount) {
  source->SetClip(AudioClip::Create("one", 100, 1, 100, false));  // 1 s
  source->Play();
  // A frame lasts 0.02 s, so 25 frames are half the clip.
  Frames(25);  // 0.5 s
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  // Two seconds, longer than the whole clip: if paused time counted, the source would have ended
  // by the check after UnPause.
  Frames(100);
  source->UnPause();
  Frames(20);
  EXPECT_TRUE(source->IsPlaying()) << "0.9 s played";
  // 51 frames played make 1.02 s, just past the end.
  Frames(6);
  EXPECT_FALSE(source->IsPlaying());
  // No new Play is needed: turning looping on makes the finished source count as playing again.
  source->SetLoop(true);
  EXPECT_TRUE(source->IsPlaying()) << "a looping clip never ends";
}

TEST_F(AudioSourceTest, TheMixerHearsStartsStopsAndOneShotsWithTheirVolumes) {
  source->SetClip(AudioClip::Create("loop", 100, 1, 100, false));
  source->SetLoop(true);
  source->SetVolume(0.5f);
  source->Play();
  source->PlayOneShot(AudioClip::Create("shot", 10, 1, 100, false), 0.25f);
  source->Play();
  // Clamped to 1. The change reaches the running voice but adds no event, which is why four are
  // expected below.
  source->SetVolume(2.0f);
  EXPECT_EQ(source->Volume(), 1.0f);
  const auto& events = mixer->Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, Kind::Start);
  EXPECT_FLOAT_EQ(events[0].volume, 0.5f);
  EXPECT_EQ(events[1].kind, Kind::OneShot);
  // The one-shot carries its own volume; the source's 0.5 is not multiplied in, which would give
  // 0.125.
  EXPECT_FLOAT_EQ(events[1].volume, 0.25f);
  EXPECT_EQ(events[2].kind, Kind::Stop) << "playing again restarts the clip";
  EXPECT_EQ(events[3].kind, Kind::Start);
  EXPECT_FLOAT_EQ(mixer->VoiceOf("Source").volume, 1.0f);
}

TEST_F(AudioSourceTest, TheListenerPauseSilencesOnlySourcesThatDoNotIgnoreIt) {
  auto& menu = Platform::Engine::SceneObject::Create("Menu")->AddComponent<AudioSource>();
  menu.SetIgnoreListenerPause(true);
  // Both sources get the same setup, so the ignore flag is the only difference between them.
  for (AudioSource* s : {source, &menu}) {
    s->SetClip(AudioClip::Create("loop", 100, 1, 100, false));
    s->SetLoop(true);
    s->Play();
  }
  AudioListener::SetPaused(true);
  EXPECT_FALSE(mixer->VoiceOf("Source").audible);
  EXPECT_TRUE(mixer->VoiceOf("Menu").audible);
  AudioListener::SetPaused(false);
  // The voice comes back with the listener, without another Play.
  EXPECT_TRUE(mixer->VoiceOf("Source").audible);
}

TEST_F(AudioSourceTest, TheSdlMixerPlaysOnTheDummyDevice) {
  auto sdl = SdlMixer::Open();
  // A machine without a usable audio driver skips the test instead of failing it.
  if (!sdl) GTEST_SKIP() << "no audio driver";
  Mixer::Install(std::move(sdl));
  auto clip = AudioClip::Create("tone", 2205, 1, 22050, false);
  source->SetClip(clip);
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(clip, 0.5f);
  // Channel -1 asks for the number of playing channels: the looping clip and the one-shot.
  EXPECT_EQ(Mix_Playing(-1), 2);
  source->Pause();
  // SDL_mixer still counts a paused channel as playing, so the source is stopped as well before
  // counting.
  source->Stop();
  EXPECT_EQ(Mix_Playing(-1), 1) << "the one-shot goes on";
}

}  // namespace
