/*
 * Asks an AudioManager for sounds by list name and checks which clip the mixer recorded, on which
 * player and how loud. Play looks the name up in audioClips, chooses a clip from that list, and
 * sends it as a one-shot to the menu or gameplay player or as a faded change to the music player.
 * Seconds and Frames move time on, so a check straight after a call sees the state before a fade
 * has advanced. The later tests cover the shipped clip table, music fades and pauses, and the
 * saved switches.
 */
#include <gtest/gtest.h>

#include "foundation/PlayerPrefs.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/Preferences.h"
#include "play_screen/AudioClipTable.h"
#include "play_screen/support/AudioFixture.h"
#include "shell/services/MenuSoundPlayer.h"
#include "simulation/Systems/GameplaySoundPlayer.h"

namespace {

using TambleEngine::GraphicalInterface::AudioSourceHandle;
using Type = TambleEngine::GraphicalInterface::AudioManager::AudioType;

class ClipChoiceTest : public AudioFixture {};

TEST_F(ClipChoiceTest, OneClipRandomListRepeatsOnlyAfterTheSuppressionTime) {
  AddList("One", {"a"});
  // A negative multiplier leaves the list's own volume as it is, and the last argument says
  // whether a paused player is resumed first.
  manager->Play("One", Type::Menu, -1, false);
  Seconds(0.1);
  manager->Play("One", Type::Menu, -1, false);
  EXPECT_EQ(OneShots(), std::vector<std::string>{"a"}) << "a repeat within 0.2 s plays nothing";
  // Now 0.25 s have passed since the clip last played but only 0.15 s since the refused request.
  // The clip plays, so a refused request does not restart the waiting time.
  Seconds(0.15);
  manager->Play("One", Type::Menu, -1, false);
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"a", "a"}));
}

TEST_F(ClipChoiceTest, TwoClipRandomListAlternatesStrictly) {
  AddList("Two", {"a", "b"});
  // One request a frame for 30 frames: all 30 must play, so the suppression seen with a one-clip
  // list does not hold back a list of two.
  for (int i = 0; i < 30; ++i) {
    manager->Play("Two", Type::Gameplay, -1, false);
    Frames(1, frame);
  }
  const auto played = OneShots("GameplayPlayer");
  ASSERT_EQ(played.size(), 30u);
  // The first clip is left to chance; after it, each must differ from the one before, which with
  // two clips means strict alternation.
  for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "at " << i;
}

TEST_F(ClipChoiceTest, SequencesWrapStayOrStartAgainAfterTheirIdleTime) {
  struct Case {
    const char* what;
    bool wrap;
    // Seconds without a request after which a sequence starts again from its first clip.
    float timeToReset;
    std::vector<double> gaps;  // seconds before each request after the first
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"wrapping", true, 10.0f, {0.25, 0.25, 0.25}, {"a", "b", "c", "a"}},
      {"not wrapping stays on the last clip", false, 10.0f, {0.25, 0.25, 0.25, 0.25}, {"a", "b", "c", "c", "c"}},
      {"idle longer than the reset time", true, 2.0f, {0.5, 2.5}, {"a", "b", "a"}},
  };
  for (const Case& c : cases) {
    // The cases share one manager and the list name Seq, so the recorded events and the old list
    // must go before the next case.
    mixer->ClearEvents();
    manager->audioClips.clear();
    // The false makes the list sequential instead of random. AddList returns the stored list, so
    // the settings below reach Play.
    auto& list = AddList("Seq", {"a", "b", "c"}, false);
    list.wrap = c.wrap;
    list.timeToReset = c.timeToReset;
    manager->Play("Seq", Type::Menu, -1, false);
    for (double gap : c.gaps) {
      Seconds(gap);
      manager->Play("Seq", Type::Menu, -1, false);
    }
    // In the last case 0.5 s of idling is under the limit of 2 and gives b, while 2.5 s is over it
    // and gives a instead of c.
    EXPECT_EQ(OneShots(), c.expected) << c.what;
  }
}

TEST_F(ClipChoiceTest, SequentialMusicAlwaysStartsAtItsFirstClip) {
  auto& list = AddList("Music", {"m1", "m2"}, false);
  // With 100 s to the reset, the half seconds between requests cannot be what sends the list back
  // to its first clip.
  list.timeToReset = 100.0f;
  for (int i = 0; i < 3; ++i) {
    manager->Play("Music", Type::Music, -1, true);
    Seconds(0.5);
    EXPECT_EQ(list.index, 0);
    EXPECT_EQ(manager->musicPlayer->GetClip()->Name(), "m1");
  }
}

TEST_F(ClipChoiceTest, VolumeMultipliersAndTheListVolumeCountOnce) {
  struct Case {
    float listVolume;
    float multiplier;
    float expected;
  };
  // Multipliers above 1 are capped at 1 and negative ones count as 1. A list at 0.5 asked with 0.5
  // gives 0.25; counting the list volume twice would give 0.125.
  const std::vector<Case> cases = {
      {1.0f, 3.0f, 1.0f}, {1.0f, -5.0f, 1.0f}, {1.0f, 0.5f, 0.5f}, {0.5f, -1.0f, 0.5f}, {0.5f, 0.5f, 0.25f}};
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own list because no time passes between them, and a one-clip list asked
    // again within 0.2 s plays nothing.
    const std::string name = "List" + std::to_string(n++);
    AddList(name, {name}, true, c.listVolume);
    mixer->ClearEvents();
    manager->Play(name, Type::Menu, c.multiplier, false);
    const auto shots = mixer->EventsOf(Kind::OneShot, "MenuPlayer");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0].volume, c.expected) << "list " << c.listVolume << " asked with " << c.multiplier;
  }
}

TEST_F(ClipChoiceTest, UnknownOrEmptyListsAreReportedAndPlayNothing) {
  AddList("Empty", {});
  // The capture has to exist before the requests to see their errors. An empty list is reported
  // with the same message as an unknown name.
  TestSupport::LogCapture log;
  manager->Play("Nope", Type::Menu, -1, false);
  manager->Play("Empty", Type::Gameplay, -1, false);
  EXPECT_TRUE(log.Contains("Couldn't find Audio clip with name Nope.", TambleEngine::Debug::LogType::Error));
  EXPECT_TRUE(log.Contains("Couldn't find Audio clip with name Empty.", TambleEngine::Debug::LogType::Error));
  EXPECT_TRUE(mixer->Events().empty());
}

TEST_F(ClipChoiceTest, PausedOrSwitchedOffPlayersPlayNoOneShots) {
  AddList("A", {"a"});
  manager->SetSFXActive(false);
  manager->Play("A", Type::Menu, -1, false);
  manager->SetSFXActive(true);
  manager->SetMenuPaused(true);
  // Waiting longer than the 0.2 s suppression time makes sure that the silence comes from the
  // pause and not from a quick repeat.
  Seconds(0.3);
  manager->Play("A", Type::Menu, -1, false);
  EXPECT_TRUE(OneShots().empty());
  Seconds(0.3);
  manager->Play("A", Type::Menu, -1, true);
  EXPECT_EQ(OneShots(), std::vector<std::string>{"a"}) << "asking with unpause resumes the player first";
}

TEST_F(ClipChoiceTest, TheSeamsPlayTheShippedListsOnTheirPlayers) {
  manager->audioClips = TambleEngine::GraphicalInterface::AudioClipTable::Load();
  AudioManager::InstallSoundSeams();
  TambleEngine::GraphicalInterface::MenuSoundPlayer::PlayIfNamed("UI_Click");
  TambleEngine::Play::Systems::GameplaySoundPlayer::Current().PlayGameplaySound("Player_Die", 0.5f);
  // The seams are global and lead to this test's manager, so they are removed before the fixture
  // takes it down. Doing so ahead of the checks also covers a failing ASSERT, which leaves the
  // test early.
  TambleEngine::GraphicalInterface::MenuSoundPlayer::Install(nullptr);
  TambleEngine::Play::Systems::GameplaySoundPlayer::Install(nullptr);
  EXPECT_EQ(OneShots(), std::vector<std::string>{"ui_click"});
  const auto gameplay = mixer->EventsOf(Kind::OneShot, "GameplayPlayer");
  ASSERT_EQ(gameplay.size(), 1u);
  EXPECT_EQ(gameplay[0].clip, "player_die");
  EXPECT_FLOAT_EQ(gameplay[0].volume, 0.5f);
}

TEST(AudioClipTableTest, EveryListTheGameAsksForHasItsClips) {
  const char* names[] = {"Music_MainMenu",
                         "Music_PlayScene",
                         "Player_Die",
                         "Player_Win",
                         "Player_Land",
                         "Player_Jump_Ground",
                         "Player_Jump_Air",
                         "Level_Won",
                         "Level_Collectible",
                         "Countdown_Object",
                         "Gameplay_Cannon_Explosion",
                         "GroundChaser_Hit_VO",
                         "Text_Bubble_01",
                         "UI_Click",
                         "UI_Next_Page",
                         "UI_Pop",
                         "UI_Shelf_Out",
                         "UI_Project_Delete",
                         "UI_ColorSample_Drop",
                         "UI_ColorSample_SuckIn",
                         "UI_RankUp_Confetti_FANFARE",
                         "UI_Rewards_Base_Move_UP",
                         "UI_Rewards_Base_Move_DOWN",
                         "Editor_Delete_Instance",
                         "Editor_Shelf_Open",
                         "Editor_Shelf_Close",
                         "Editor_Shelf_Drag",
                         "Editor_Shelf_Place"};
  const auto table = TambleEngine::GraphicalInterface::AudioClipTable::Load();
  for (const char* name : names) {
    const auto found = table.find(name);
    // Stops the test here, because the lines below would otherwise read through the end iterator.
    ASSERT_NE(found, table.end()) << name;
    ASSERT_FALSE(found->second.clips.empty()) << name;
    for (const auto& clip : found->second.clips) EXPECT_GT(clip->Length(), 0.01f) << name;
  }
}

class MusicTest : public AudioFixture {
protected:
  void SetUp() override {
    AudioFixture::SetUp();
    // Each list has a single clip and a volume of 0.8, so 0.8 is the level at which a finished
    // rise settles.
    for (const char* name : {"A", "B", "C"}) AddList(name, {std::string("clip") + name}, true, 0.8f);
  }
  AudioSourceHandle& Music() { return *manager->musicPlayer; }
  void PlayMusic(const std::string& name) {
    manager->Play(name, Type::Music, -1, true);
    // One frame lets the request take effect, and lets a fade begin, before the test looks.
    Frames(1, frame);
  }
  // Frames until the fade has arrived (about ten seconds from silence).
  void Settle() { Seconds(12.0); }
};

TEST_F(MusicTest, SwitchingMusicOffAndOnRestartsTheClipFromSilence) {
  PlayMusic("A");
  Settle();
  EXPECT_NEAR(Music().Volume(), 0.8f, 0.01f);
  manager->SetMusicActive(false);
  EXPECT_FALSE(mixer->VoiceOf("MusicPlayer").audible);
  // Drops the events of the first start, so that exactly one Start can be expected after switching
  // on again.
  mixer->ClearEvents();
  manager->SetMusicActive(true);
  EXPECT_EQ(Music().Volume(), 0.0f);
  ASSERT_EQ(mixer->EventsOf(Kind::Start, "MusicPlayer").size(), 1u) << "the clip starts again";
  EXPECT_EQ(mixer->EventsOf(Kind::Start, "MusicPlayer")[0].clip, "clipA");
  // One second falls inside the rise, so the volume must lie strictly between silence and 0.8.
  Seconds(1.0);
  const float rising = Music().Volume();
  EXPECT_GT(rising, 0.0f);
  EXPECT_LT(rising, 0.8f);
  Settle();
  EXPECT_NEAR(Music().Volume(), 0.8f, 0.01f);
}

TEST_F(MusicTest, AQuickSecondRequestCompletesTheFirstChangeAndFadesOutFromThere) {
  PlayMusic("A");
  Settle();
  PlayMusic("B");
  EXPECT_EQ(Music().GetClip()->Name(), "clipA") << "B waits for A to fade out";
  EXPECT_EQ(Music().LerpVolume(), 0.0f);
  Seconds(0.1);
  const float volume = Music().Volume();
  // The change to B was still waiting for the fade. A new request finishes it at once, putting
  // clip B in place, and then sets the target to 0 again for the change to C.
  PlayMusic("C");
  EXPECT_EQ(Music().GetClip()->Name(), "clipB") << "the first change completed at once";
  EXPECT_EQ(Music().LerpVolume(), 0.0f) << "and C fades it out";
  // B takes over at the volume A had faded to; a jump back to full volume would be heard as a
  // burst.
  EXPECT_LE(Music().Volume(), volume);
  Seconds(25.0);  // out and in again
  EXPECT_EQ(Music().GetClip()->Name(), "clipC");
  EXPECT_NEAR(Music().Volume(), 0.8f, 0.01f);
}

TEST_F(MusicTest, AnInstantPauseStaysSilentUntilTheNextMusicRequest) {
  PlayMusic("A");
  Settle();
  // The second argument makes the pause instant; with false the volume falls gradually.
  manager->SetMusicPaused(true, true);
  EXPECT_EQ(Music().Volume(), 0.0f);
  EXPECT_TRUE(manager->GetMusicPaused());
  // Lifting the pause clears the flag but does not raise the volume. The wait below is long enough
  // for a full rise, so silence after it shows that none was started.
  manager->SetMusicPaused(false, false);
  EXPECT_FALSE(manager->GetMusicPaused());
  Settle();
  EXPECT_EQ(Music().Volume(), 0.0f);
  PlayMusic("A");
  Seconds(1.0);
  EXPECT_GT(Music().Volume(), 0.0f);
}

TEST_F(MusicTest, FadesRiseOnlyWithoutLoadingScreenAndWithTheUIReady) {
  PlayMusic("A");
  Seconds(0.5);
  const float before = Music().Volume();
  loadingScreens->showing = true;
  Seconds(1.0);
  // Compared exactly: the rise must stand still, not merely slow down.
  EXPECT_EQ(Music().Volume(), before) << "no rise behind a loading screen";
  manager->SetMusicPaused(true, false);
  Seconds(0.5);
  EXPECT_LT(Music().Volume(), before) << "falls go on";
  loadingScreens->showing = false;

  // The UI handler's readiness is the other condition.
  AudioSourceHandle& handle = *manager->gameplayPlayer;
  handle.SetVolume(0.2f);
  // Empty functions mean that nothing is to run when the fade ends.
  handle.SetLerpVolume(1.0f, {}, {});
  // Fade takes the elapsed seconds and whether the UI is ready. The loading screen was cleared
  // above, so readiness alone decides between these two calls.
  handle.Fade(0.1f, false);
  EXPECT_FLOAT_EQ(handle.Volume(), 0.2f);
  handle.Fade(0.1f, true);
  EXPECT_GT(handle.Volume(), 0.2f);
}

TEST_F(MusicTest, FadeEndActionsRunOnceAndAReplacedConsistentOneStillRuns) {
  AudioSourceHandle& handle = *manager->gameplayPlayer;
  handle.SetVolume(1.0f);
  std::vector<std::string> ran;
  handle.SetLerpVolume(
      0.0f, [&] { ran.push_back("first"); }, [&] { ran.push_back("first consistent"); });
  handle.SetLerpVolume(
      0.0f, [&] { ran.push_back("second"); }, [&] { ran.push_back("second consistent"); });
  // No time has passed yet: replacing the fade drops its plain action but runs its consistent one
  // at once.
  EXPECT_EQ(ran, std::vector<std::string>{"first consistent"});
  Seconds(12.0);
  // When the second fade reaches 0 its plain action runs first and its consistent one after it,
  // once each.
  EXPECT_EQ(ran, (std::vector<std::string>{"first consistent", "second", "second consistent"}));
}

TEST_F(MusicTest, TheSwitchesAreFoundAgainInTheNextRun) {
  manager->SetMusicActive(false);
  // The default of 1 would come back if nothing had been stored, so 0 proves that the switch was
  // written.
  EXPECT_EQ(TambleEngine::PlayerPrefs::GetLocalValue(AudioManager::MUSICKEY, 1), 0);
  TambleEngine::PlayerPrefs::SaveLocalPlayerPrefs();
  // Saving, reloading and loading again stands for a restart, so the new manager below depends on
  // what was stored and not on values left in memory.
  Platform::Engine::Preferences::Reload();
  TambleEngine::PlayerPrefs::LoadLocalPlayerPrefs();

  Platform::Engine::SceneObject& parent = *Platform::Engine::SceneObject::Create("NextRun");
  AudioManager& next = AudioManager::Build(parent);
  next.Init();
  EXPECT_FALSE(next.MusicActive());
  // Sound effects were not touched, so they stay on; the two switches are kept apart.
  EXPECT_TRUE(next.SFXActive());
}

}  // namespace
