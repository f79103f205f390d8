// What the play page needs of the layers above it: the level viewer's play
// type, the player's recently played list and the registration of plays
// and wins (online), the daily group and the
// currency bar (progression), the queued reward screens (hub), the next
// level of the queue and the UI helpers. Those layers install their own;
// until then RecordingPlayPageServices notes every call, so that a play
// can be followed end to end. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "play_screen/FinishLevelManager.h"

namespace TambleEngine::GraphicalInterface {

class PlayPageServices {
public:
  // ProjectViewerTab::PlayType.
  enum class PlayType { NORMAL = 0, DAILY = 1, STORY = 2, EVENT = 3 };

  virtual ~PlayPageServices() = default;

  // ProjectViewerTab::CurrentPlayType.
  virtual PlayType CurrentPlayType() = 0;
  // User::PlayInformation::AddRecentlyPlayed of the logged-in player.
  virtual void AddRecentlyPlayed(const BaseMetaData& record) = 0;
  // NetworkManager::RegisterPlayOrWin (no record).
  virtual void RegisterPlayOrWin(const std::string& uuid, bool play, bool registerHighscore) = 0;
  // NetworkManager::StartPlaySession and FinishPlaySession: the cloud's
  // record of a play for keeps, which the win's earnings are honoured against.
  virtual void StartPlaySession(const std::string& uuid) = 0;
  virtual void FinishPlaySession(const std::string& uuid, bool won) = 0;
  // DailyLevelGroupHandler::IsDailyLevel and IsCompleted of the current group.
  virtual bool IsDailyLevel(const BaseMetaData* record) = 0;
  virtual bool IsDailyGroupCompleted() = 0;
  // CurrencyManager::SetVisible and GetAbsoluteVisible.
  virtual void SetCurrencyVisible(bool visible, bool absolute, bool updateDisplay) = 0;
  virtual bool CurrencyAbsoluteVisible() = 0;
  // RewardManager::ClearAllStackedAchievements.
  virtual void ClearAllStackedAchievements() = 0;
  // NextLevelManager::PlayNextLevel: the queue itself unless replaced.
  virtual void PlayNextLevel(bool keepCurrent);
  // UIHelper::DestroyAllHelperObjects.
  virtual void DestroyAllHelperObjects() = 0;

  static PlayPageServices& Current();
  // None puts a fresh recording stand-in back.
  static void Install(std::unique_ptr<PlayPageServices> services);
};

// Notes each call as one line ("RegisterPlayOrWin uuid play"), answers the
// play type, the daily answers and the currency bar from its fields.
class RecordingPlayPageServices : public PlayPageServices {
public:
  PlayType CurrentPlayType() override { return playType; }
  void AddRecentlyPlayed(const BaseMetaData& record) override;
  void RegisterPlayOrWin(const std::string& uuid, bool play, bool registerHighscore) override;
  // Kept in `playSessions` ("start uuid", "won uuid", "lost uuid"), apart from the journal.
  void StartPlaySession(const std::string& uuid) override { playSessions.push_back("start " + uuid); }
  void FinishPlaySession(const std::string& uuid, bool won) override {
    playSessions.push_back((won ? "won " : "lost ") + uuid);
  }
  bool IsDailyLevel(const BaseMetaData* record) override;
  bool IsDailyGroupCompleted() override { return dailyGroupCompleted; }
  void SetCurrencyVisible(bool visible, bool absolute, bool updateDisplay) override;
  bool CurrencyAbsoluteVisible() override { return currencyVisible; }
  void ClearAllStackedAchievements() override { journal.push_back("ClearAllStackedAchievements"); }
  void PlayNextLevel(bool keepCurrent) override;
  void DestroyAllHelperObjects() override {}

  PlayType playType = PlayType::NORMAL;
  bool dailyLevel = false;
  bool dailyGroupCompleted = false;
  bool currencyVisible = true;
  // With it, the next-level calls also reach the queue.
  bool forwardNextLevel = false;
  std::vector<std::string> journal;
  std::vector<std::string> playSessions;
};

}  // namespace TambleEngine::GraphicalInterface
