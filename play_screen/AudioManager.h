// The one way sound and music are played: callers name an authored clip
// list and a player (menu, gameplay or music); the manager picks a clip of
// the list (at random without immediate repeats, or in sequence with an
// idle reset), plays menu and gameplay sounds as overlapping one-shots that
// suppress rapid repeats, and makes music the looping music player's current
// clip with a cross-fade. The music and sound-effect switches are stored in
// the settings as "MusicEnabled" and "SFXEnabled". A persistent manager;
// main thread only.
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "shell/scenes/ScenePersistentObject.h"

namespace Platform::Audio {
class AudioClip;
}
namespace Platform::Engine {
class SceneObject;
}

namespace TambleEngine::GraphicalInterface {

class AudioSourceHandle;

class AudioManager final : public ScenePersistentObject {
public:
  static constexpr const char* className = "AudioManager";
  static constexpr const char* MUSICKEY = "MusicEnabled";
  static constexpr const char* SFXKEY = "SFXEnabled";
  // A repeat of the same clip within this much game time is not played.
  static constexpr float repeatSuppression = 0.2f;

  enum class AudioType { Menu = 0, Gameplay = 1, Music = 2 };

  struct ClipListHolder {
    float volume = 1.0f;
    std::vector<std::shared_ptr<Platform::Audio::AudioClip>> clips;
    bool randomOrder = true;
    bool wrap = true;
    float timeToReset = 0.0f;
    float lastTimePlayed = std::numeric_limits<float>::lowest();
    int index = -1;
    int lastIndex = -1;
  };
  using ClipDict = std::map<std::string, ClipListHolder>;

  // The manager under the persistent host, or none with a logged error.
  static AudioManager* Instance();

  AudioSourceHandle* menuPlayer = nullptr;
  AudioSourceHandle* gameplayPlayer = nullptr;
  AudioSourceHandle* musicPlayer = nullptr;
  ClipDict audioClips;

  void Init() override;

  // volumeMult: negative for the full volume, at most 1. Music requests
  // start one frame later.
  void Play(const std::string& clipName, AudioType type, float volumeMult, bool unpause);

  bool MusicActive() const;
  void SetMusicActive(bool active);
  bool SFXActive() const;
  void SetSFXActive(bool active);
  static float MusicVolume() { return 1.0f; }
  void SetMusicPaused(bool pause, bool instant);
  bool GetMusicPaused() const;
  void SetGameplayPaused(bool pause);
  bool GetGameplayPaused() const;
  void SetMenuPaused(bool pause);
  bool GetMenuPaused() const;

  // The three players as objects under `parent`, with the shipped clip
  // table; the manager's own object is made there too.
  static AudioManager& Build(Platform::Engine::SceneObject& parent);
  // Puts the manager behind the UI's and the levels' sound seams.
  static void InstallSoundSeams();

private:
  void PlayOneShot(AudioSourceHandle& player, ClipListHolder& list, float volume);
  static int ChooseIndex(ClipListHolder& list, std::mt19937& random);
  static void SetPaused(AudioSourceHandle* player, bool pause, bool instant);

  std::mt19937 random_{std::random_device{}()};
};

}  // namespace TambleEngine::GraphicalInterface
