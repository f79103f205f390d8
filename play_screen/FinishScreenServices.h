// What the finish screens need of the layers above the play page: likes and
// shares of a shared level (online), the publish step (editor), the coin
// bursts, the rank bar and the daily group (progression), the daily-level
// presentation, the leaderboard, the contest vote and the story chapter
// report (browsing). Those layers install their own; until then
// RecordingFinishScreenServices notes every call and answers from its
// fields, so that a finish screen can be followed end to end. Main thread
// only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/ui/Vector.h"
#include "play_screen/FinishLevelManager.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class FinishScreenServices {
public:
  using Action = Utility::ActionDelegate;
  using FinishData = FinishLevelManager::FinishData;
  using Levels = std::vector<std::shared_ptr<BaseMetaData>>;
  using DailyCardAction = std::function<void(const std::shared_ptr<BaseMetaData>&)>;

  // DailyLevelDisplayHandler::AnimationIndex.
  enum class DailyAnimation {
    NONE = -1,
    IDLE = 0,
    HIGHLIGHT = 1,
    FINISHED = 2,
    HIGHLIGHT_WITHOUT_REWARD = 3,
    IDLE_FINISHED = 4
  };
  // EventManager::Event::CurrentPhase.
  enum class ContestPhase { Submission = 0, Validation = 1, Closed = 2, NotOpened = 3 };
  struct Contest {
    int id = 0;
    ContestPhase phase = ContestPhase::Submission;
  };

  virtual ~FinishScreenServices() = default;

  // LevelHandler::IsLikingProject and ToggleLikeProject.
  virtual bool IsLikingProject(const std::string& uuid) = 0;
  virtual void ToggleLikeProject(const std::string& uuid) = 0;
  // SocialLinkManager::PromptShareLevel with OTHERS_LEVEL and no completion action.
  virtual void PromptShareLevel(const std::string& uuid, const std::string& levelName, int eventId) = 0;
  // EditorManager::ToPublishTab; refuses a record that may not be published.
  virtual void ToPublishTab(const std::shared_ptr<FinishData>& record) = 0;
  // CurrencyManager::Emit of GOLD with the SMALL strength.
  virtual void EmitCoins(Platform::UI::Vector3 from, int amount) = 0;

  // LeaderboardHolder::SetHighscores, SetDocking and SetDockingButtonActive.
  virtual void SetHighscores(const FinishData& record, int nrScores) = 0;
  virtual void SetLeaderboardDocking(bool dock, bool instant) = 0;
  virtual void SetLeaderboardDockingButtonActive(bool active) = 0;

  // RankExpInterface::Set and DoAnimate: the bar fills from start to goal
  // while DoAnimate holds and runs onFinished at its end.
  virtual void SetRankExp(FinishData::RankState start, FinishData::RankState goal, Action onFinished) = 0;
  virtual void SetRankDoAnimate(bool animate) = 0;

  // EventManager::CurrentEvent, NetworkManager::HasVotedOnLevel and the vote
  // dialog ("EventLevelVoteScreen") with its two texts' terms.
  virtual std::optional<Contest> CurrentContest() = 0;
  virtual bool HasVotedOnLevel(const std::string& uuid, int contestId) = 0;
  virtual void OpenVoteDialog(const Contest& contest, const std::shared_ptr<BaseMetaData>& level,
                              const std::string& informationTerm, const std::string& rewardTerm) = 0;

  // DailyLevelGroupHandler of the current group: IsReady (without failing),
  // GetCurrentReward and GetMetaDataInPlayOrder over GetDailyLevels.
  virtual bool IsDailyReady() = 0;
  virtual std::optional<LevelReward::Reward> CurrentDailyReward() = 0;
  virtual Levels DailyLevelsInPlayOrder(const std::shared_ptr<BaseMetaData>& first) = 0;
  // DailyLevelGraphicsManager: HasRewardToClaim and the cards' click actions.
  virtual bool HasDailyRewardToClaim() = 0;
  virtual void SetOnClickedDailyLevel(DailyCardAction action) = 0;
  virtual void SetOnRewardClicked(Action action) = 0;
  // DailyLevelDisplayHandler::PlayAnimation, and one more end action of the
  // running presentation (run at once when none plays).
  virtual void PlayDailyAnimation(DailyAnimation animation, Action onFinished) = 0;
  virtual void AddDailyAnimationFinished(Action action) = 0;

  // StoryModeLevelBrowser::PingStoryLevelBeaten.
  virtual void PingStoryLevelBeaten(const std::string& uuid, bool isBeatenPreviously) = 0;
  // NextLevelManager::Set with the current report callback and no
  // out-of-levels action: the queue itself unless replaced.
  virtual void SetNextLevels(const Levels& levels);

  static FinishScreenServices& Current();
  // None puts a fresh recording stand-in back.
  static void Install(std::unique_ptr<FinishScreenServices> services);
};

// Notes each call as one line ("EmitCoins 15"), answers from its fields,
// and ends a daily presentation `dailyAnimationTime` seconds of game time
// after it began; the rank bar ends as soon as it may animate again.
class RecordingFinishScreenServices : public FinishScreenServices {
public:
  static constexpr float dailyAnimationTime = 1.0f;

  ~RecordingFinishScreenServices() override { dailyAnimation.Stop(); }

  bool IsLikingProject(const std::string& uuid) override { return liked.contains(uuid); }
  void ToggleLikeProject(const std::string& uuid) override;
  void PromptShareLevel(const std::string& uuid, const std::string& levelName, int eventId) override;
  void ToPublishTab(const std::shared_ptr<FinishData>& record) override;
  void EmitCoins(Platform::UI::Vector3 from, int amount) override;
  void SetHighscores(const FinishData& record, int nrScores) override;
  void SetLeaderboardDocking(bool dock, bool instant) override;
  void SetLeaderboardDockingButtonActive(bool active) override;
  void SetRankExp(FinishData::RankState start, FinishData::RankState goal, Action onFinished) override;
  void SetRankDoAnimate(bool animate) override;
  std::optional<Contest> CurrentContest() override { return contest; }
  bool HasVotedOnLevel(const std::string& uuid, int contestId) override;
  void OpenVoteDialog(const Contest& current, const std::shared_ptr<BaseMetaData>& level,
                      const std::string& informationTerm, const std::string& rewardTerm) override;
  bool IsDailyReady() override { return dailyReady; }
  std::optional<LevelReward::Reward> CurrentDailyReward() override { return dailyReward; }
  Levels DailyLevelsInPlayOrder(const std::shared_ptr<BaseMetaData>& first) override;
  bool HasDailyRewardToClaim() override { return dailyRewardToClaim; }
  void SetOnClickedDailyLevel(DailyCardAction action) override;
  void SetOnRewardClicked(Action action) override;
  void PlayDailyAnimation(DailyAnimation animation, Action onFinished) override;
  void AddDailyAnimationFinished(Action action) override;
  void PingStoryLevelBeaten(const std::string& uuid, bool isBeatenPreviously) override;
  void SetNextLevels(const Levels& levels) override;

  // Lines that start with `prefix`.
  int Count(const std::string& prefix) const;

  std::set<std::string> liked;
  std::optional<Contest> contest;
  // "<uuid> <contest id>" of the levels voted on.
  std::set<std::string> voted;
  bool dailyReady = true;
  bool dailyRewardToClaim = false;
  std::optional<LevelReward::Reward> dailyReward;
  Levels dailyLevels;
  DailyCardAction onClickedDailyLevel;
  Action onRewardClicked;
  // With it, SetNextLevels also reaches the queue.
  bool forwardNextLevels = false;
  std::vector<std::string> journal;

private:
  Action dailyAnimationEnd;
  Platform::Engine::RoutineHandle dailyAnimation;
  Action rankFinished;
};

}  // namespace TambleEngine::GraphicalInterface
