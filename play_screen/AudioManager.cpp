/*
 * Turns a clip list name into sound on one of three players. Play looks up the list, chooses a
 * clip and works out the volume, then either plays a one-shot or schedules a change of music. Two
 * small adapters pass on requests from the menus and the levels. Init needs the three players that
 * Build assigns; it loads the clip table and applies the stored switches, which are written back
 * when they change.
 */
#include "play_screen/AudioManager.h"

#include <algorithm>

#include "foundation/Debug.h"
#include "foundation/PlayerPrefs.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "play_screen/AudioClipTable.h"
#include "play_screen/AudioSourceHandle.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/UtilityCoroutine.h"
#include "simulation/Systems/GameplaySoundPlayer.h"

namespace TambleEngine::GraphicalInterface {
namespace {

constexpr int musicDelayFrames = 1;
constexpr int audioInvokeOrder = 2;

float GameTime() { return static_cast<float>(Platform::Engine::Clock::Time()); }

// Sounds asked for before the persistent host exists (the start-up scene)
// are not played, and not reported either.
AudioManager* FindQuietly() { return ScenePersistent::Exists() ? AudioManager::Instance() : nullptr; }

class ManagerMenuSounds final : public MenuSoundPlayer {
public:
  void PlayMenuSound(const std::string& clipListName) override {
    // The -1 asks for the full volume. With unpause false, a paused menu player stays paused and
    // its handle drops the sound.
    if (AudioManager* manager = FindQuietly()) manager->Play(clipListName, AudioManager::AudioType::Menu, -1, false);
  }
};

class ManagerGameplaySounds final : public Play::Systems::GameplaySoundPlayer {
public:
  void PlayGameplaySound(const std::string& clipListName, float volumeMultiplier) override {
    if (AudioManager* manager = FindQuietly()) {
      manager->Play(clipListName, AudioManager::AudioType::Gameplay, volumeMultiplier, false);
    }
  }
};

// The handle and its source sit on one new object. The link must be set before the handle is used,
// because without a source its volume, loop and playback methods do nothing.
AudioSourceHandle& AddPlayer(Platform::Engine::SceneObject& parent, const char* name) {
  Platform::Engine::SceneObject* object = Platform::Engine::SceneObject::Create(name, &parent);
  auto& handle = object->AddComponent<AudioSourceHandle>();
  handle.audioSource = &object->AddComponent<Platform::Audio::AudioSource>();
  return handle;
}

}  // namespace

// The instant flag matters for pausing alone; resuming goes back to the player's volume with a
// fade.
void AudioManager::SetPaused(AudioSourceHandle* player, bool pause, bool instant) {
  if (!player) return;
  if (pause) {
    player->Pause(instant);
  } else {
    player->UnPause();
  }
}

AudioManager* AudioManager::Instance() {
  auto* manager = ScenePersistent::GetSingletonComponent<AudioManager>();
  if (!manager) {
    Debug::LogError(std::string(className) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return manager;
}

void AudioManager::Init() {
  ScenePersistentObject::Init();
  if (!menuPlayer || !gameplayPlayer || !musicPlayer) {
    Debug::LogError(std::string(className) + ": Audio players weren't assigned. Please assign.");
    return;
  }
  // Lists filled in before Init are kept; the shipped table is loaded just for an empty
  // dictionary.
  if (audioClips.empty()) audioClips = AudioClipTable::Load();
  // Must come before the switches below: it silences the source and sets the volume that switching
  // on then fades up to.
  for (AudioSourceHandle* player : {menuPlayer, gameplayPlayer, musicPlayer}) player->Initialise();
  musicPlayer->SetLoop(true);
  musicPlayer->SetIgnoreListenerPause(false);
  menuPlayer->SetIgnoreListenerPause(true);
  // A setting that was never stored counts as on. Players start switched off, so a stored 0
  // changes nothing here, while a 1 starts the player.
  SetMusicActive(PlayerPrefs::GetLocalValue(MUSICKEY, 1) == 1);
  SetSFXActive(PlayerPrefs::GetLocalValue(SFXKEY, 1) == 1);
}

// The list must not be empty: Play checks this first, since a count of 0 would break both the
// random range and the modulo. The random branch draws again until the clip differs from
// lastIndex; a list with one clip is exempt, or the loop would not end.
int AudioManager::ChooseIndex(ClipListHolder& list, std::mt19937& random) {
  const int count = static_cast<int>(list.clips.size());
  if (list.randomOrder) {
    std::uniform_int_distribution<int> pick(0, count - 1);
    int index = pick(random);
    while (index == list.lastIndex && count > 1) index = pick(random);
    return index;
  }
  int index = list.index;
  // After a pause longer than timeToReset the sequence starts over. The lowest float as the
  // initial lastTimePlayed makes the first request count as such a pause.
  if (GameTime() - list.lastTimePlayed > list.timeToReset) index = -1;
  // With three clips, index 2 is followed by 3 % 3 = 0 when wrapping, and otherwise by min(3, 2) =
  // 2, so the last clip is held. A reset index of -1 gives clip 0.
  return list.wrap ? (index + 1) % count : std::min(index + 1, count - 1);
}

void AudioManager::Play(const std::string& clipName, AudioType type, float volumeMult, bool unpause) {
  const float multiplier = volumeMult < 0.0f ? 1.0f : std::min(volumeMult, 1.0f);
  auto found = audioClips.find(clipName);
  if (found == audioClips.end() || found->second.clips.empty()) {
    Debug::LogError("Couldn't find Audio clip with name " + clipName + ".");
    return;
  }
  ClipListHolder& list = found->second;
  // Stored before the player is checked, so a sequence moves on even if the sound is then dropped.
  // PlayOneShot sets lastIndex separately, when it hands the clip to the player.
  list.index = ChooseIndex(list, random_);
  // The list's volume counts once, in every kind of request.
  const float volume = multiplier * list.volume;
  switch (type) {
    case AudioType::Menu:
      if (!menuPlayer) return;
      if (unpause) menuPlayer->UnPause();
      PlayOneShot(*menuPlayer, list, volume);
      break;
    case AudioType::Gameplay:
      if (!gameplayPlayer) return;
      if (unpause) gameplayPlayer->UnPause();
      PlayOneShot(*gameplayPlayer, list, volume);
      break;
    case AudioType::Music: {
      auto clip = list.clips[static_cast<std::size_t>(list.index)];
      // The callback owns its clip and holds no reference to the list. It looks the manager up
      // again, because the manager or its host may be gone by the next frame.
      Utility::Coroutine::Invoke(
          [clip = std::move(clip), volume, unpause] {
            AudioManager* manager = FindQuietly();
            if (manager && manager->musicPlayer) manager->musicPlayer->PlayClip(clip, volume, unpause);
          },
          musicDelayFrames);
      break;
    }
  }
}

void AudioManager::PlayOneShot(AudioSourceHandle& player, ClipListHolder& list, float volume) {
  if (!player.Enabled() || !player.Active()) return;
  const float now = GameTime();
  // A clip played at 10.0 s is dropped at 10.15 s but plays at 10.25 s, since a dropped request
  // does not move lastTimePlayed. Random lists with several clips already avoid lastIndex, so this
  // concerns single clips and sequences.
  if (list.index == list.lastIndex && now - list.lastTimePlayed <= repeatSuppression) return;
  player.PlayOneShot(list.clips[static_cast<std::size_t>(list.index)], volume);
  list.lastTimePlayed = now;
  list.lastIndex = list.index;
}

bool AudioManager::MusicActive() const { return musicPlayer && musicPlayer->Active(); }

void AudioManager::SetMusicActive(bool active) {
  // Returning when nothing changes also avoids restarting the player and writing the setting
  // again.
  if (!musicPlayer || active == musicPlayer->Active()) return;
  musicPlayer->SetActive(active);
  PlayerPrefs::SetLocalValue(MUSICKEY, active ? 1 : 0);
}

bool AudioManager::SFXActive() const { return menuPlayer && menuPlayer->Active(); }

void AudioManager::SetSFXActive(bool active) {
  if (!menuPlayer || !gameplayPlayer) return;
  // Both players must already match before the call is skipped; if they differ, both are brought
  // to the requested state.
  if (active == menuPlayer->Active() && active == gameplayPlayer->Active()) return;
  menuPlayer->SetActive(active);
  gameplayPlayer->SetActive(active);
  PlayerPrefs::SetLocalValue(SFXKEY, active ? 1 : 0);
}

void AudioManager::SetMusicPaused(bool pause, bool instant) { SetPaused(musicPlayer, pause, instant); }
bool AudioManager::GetMusicPaused() const { return musicPlayer && musicPlayer->IsPaused(); }
void AudioManager::SetGameplayPaused(bool pause) { SetPaused(gameplayPlayer, pause, false); }
bool AudioManager::GetGameplayPaused() const { return gameplayPlayer && gameplayPlayer->IsPaused(); }
void AudioManager::SetMenuPaused(bool pause) { SetPaused(menuPlayer, pause, false); }
bool AudioManager::GetMenuPaused() const { return menuPlayer && menuPlayer->IsPaused(); }

AudioManager& AudioManager::Build(Platform::Engine::SceneObject& parent) {
  Platform::Engine::SceneObject* object = Platform::Engine::SceneObject::Create(className, &parent);
  auto& manager = object->AddComponent<AudioManager>();
  manager.invokeOrder = audioInvokeOrder;
  manager.menuPlayer = &AddPlayer(*object, "MenuPlayer");
  manager.gameplayPlayer = &AddPlayer(*object, "GameplayPlayer");
  manager.musicPlayer = &AddPlayer(*object, "MusicPlayer");
  return manager;
}

// The adapters hold no manager pointer and look it up for each sound, so they can be installed
// before the manager exists.
void AudioManager::InstallSoundSeams() {
  MenuSoundPlayer::Install(std::make_unique<ManagerMenuSounds>());
  Play::Systems::GameplaySoundPlayer::Install(std::make_unique<ManagerGameplaySounds>());
}

}  // namespace TambleEngine::GraphicalInterface
