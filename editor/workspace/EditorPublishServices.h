// What publishing needs of progression, which comes later in the build: the
// contest table and its prompt, the publishing achievements, the experience
// of an action and its rank-up display, and the reward manager's automatic
// achievement display, and the creator's user name. Until progression
// installs its own, the stand-in knows no contest (the prompt answers 1 at
// once), grants nothing and shows no rank-up.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace TambleEngine::GraphicalInterface::Editor {

class EditorPublishServices {
public:
  using Action = std::function<void()>;
  // EventManager's contest phases and types, as far as publishing asks.
  enum class EventPhase { Announcement = 0, Submission = 1, Voting = 2, Finished = 3 };
  enum class EventType { LEVEL_CREATION = 0 };
  struct Event {
    std::string name;
    EventPhase currentPhase = EventPhase::Announcement;
  };

  virtual ~EditorPublishServices() = default;

  // EventManager::EventDict: the contest with that id, if there is one.
  virtual std::optional<Event> FindEvent(int id) const = 0;
  // EventManager::PromptSelectEvent: answers a contest id (1 for none).
  virtual void PromptSelectEvent(const std::string& text, EventType type, EventPhase phase, int preselected,
                                 std::function<void(int)> answer) = 0;
  // AchievementManager::UpdateAchievementProgress (no instant feedback).
  virtual void UpdateAchievementProgress(int id, int change) = 0;
  // RankManager::AddXP (no instant feedback, with notification).
  virtual void AddXP(const std::string& action) = 0;
  // The same for a publish, naming the published level so the cloud can
  // check the report (empty for a trial publish).
  virtual void AddPublishXP(const std::string& action, const std::string& /*levelKey*/) { AddXP(action); }
  // RankManager::DisplayLastRankUp: the action runs once it is shown, or
  // at once without a rank-up.
  virtual void DisplayLastRankUp(Action done) = 0;
  // UserManager::ValidateAndInputUserName, asking only while the player has
  // no name of their own: `answer` hears whether the player now has one. The
  // stand-in answers true at once.
  virtual void AskCreatorName(std::function<void(bool)> answer) {
    if (answer) answer(true);
  }
  // RewardManager::ShowAchievementsAutomatic.
  virtual bool ShowAchievementsAutomatic() const = 0;
  virtual void SetShowAchievementsAutomatic(bool show) = 0;

  static EditorPublishServices& Current();
  // None puts the stand-in back.
  static void Install(std::unique_ptr<EditorPublishServices> services);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
