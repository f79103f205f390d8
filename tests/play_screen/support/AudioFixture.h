// A running main-menu scene whose persistent host carries the audio
// manager, a recording mixer behind the sources, and clip lists of silent
// one-second clips made for the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/RecordingMixer.h"
#include "play_screen/AudioManager.h"
#include "play_screen/AudioSourceHandle.h"
#include "shell/scenes/Scenes.h"
#include "shell/pages/UIHandler.h"
#include "shell/support/ShellFixture.h"

// Lets tests play sounds through the audio manager and read what reached the mixer. A test adds
// lists with AddList, triggers playback, advances the clock with Seconds and inspects the recorded
// events, for instance through OneShots.
class AudioFixture : public ShellTest::ShellFixture {
protected:
  using AudioManager = TambleEngine::GraphicalInterface::AudioManager;
  using Kind = Platform::Audio::RecordingMixer::Kind;
  static constexpr double frame = 1.0 / 60.0;

  void SetUp() override {
    ShellFixture::SetUp();
    auto recording = std::make_unique<Platform::Audio::RecordingMixer>();
    // Ownership passes to Mixer in the next statement, so this pointer is valid only until
    // TearDown installs null.
    mixer = recording.get();
    Platform::Audio::Mixer::Install(std::move(recording));
    RegisterGameScenes();
    TambleEngine::GraphicalInterface::Scenes::RegisterPersistentHost(
        [](Platform::Engine::SceneObject& host) { AudioManager::Build(host); });
    ASSERT_TRUE(StartUpToMainMenu());
    // Fades rise only once the UI is ready.
    TambleEngine::GraphicalInterface::UIHandler::Initialize();
    ASSERT_TRUE(FramesUntil([] { return TambleEngine::GraphicalInterface::UIHandler::IsInit(); }));
    manager = AudioManager::Instance();
    ASSERT_NE(manager, nullptr);
    // Drops the manager's own lists and the events of start-up, so tests see only what they cause.
    manager->audioClips.clear();
    mixer->ClearEvents();
  }

  void TearDown() override {
    TambleEngine::GraphicalInterface::UIHandler::ResetForTests();
    ShellFixture::TearDown();
    // Comes after the shell's teardown, so the recording mixer is still installed while that runs.
    Platform::Audio::Mixer::Install(nullptr);
  }

  static std::shared_ptr<Platform::Audio::AudioClip> Clip(const std::string& name) {
    // 22050 samples at 22050 a second make one second, on one channel.
    auto clip = Platform::Audio::AudioClip::Create(name, 22050, 1, 22050, false);
    return clip;
  }

  // A second call with the same name appends to the existing list, but replaces its order and
  // volume.
  AudioManager::ClipListHolder& AddList(const std::string& name, const std::vector<std::string>& clips,
                                        bool randomOrder = true, float volume = 1.0f) {
    AudioManager::ClipListHolder& list = manager->audioClips[name];
    list.randomOrder = randomOrder;
    list.volume = volume;
    for (const std::string& clip : clips) list.clips.push_back(Clip(clip));
    return list;
  }

  // The clips of the one-shots played so far on a player.
  std::vector<std::string> OneShots(const std::string& player = "MenuPlayer") const {
    std::vector<std::string> clips;
    for (const auto& event : mixer->EventsOf(Kind::OneShot, player)) clips.push_back(event.clip);
    return clips;
  }

  // Rounds to the nearest whole frame, so 0.5 s is 30 frames.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / frame + 0.5), frame); }

  Platform::Audio::RecordingMixer* mixer = nullptr;
  AudioManager* manager = nullptr;
};
