// The page of a level-creation contest. While the contest takes entries or
// is voted on it shows other players' entries, the tasks, the player's own
// entries with their count out of 3 and the submit button, and the tier
// rewards; once closed, the category winners and the player's result (the
// best entry, the highest tier it earned and the other entries). Every
// display bumps `searchID`: an own-entry or end-data answer of an earlier
// display is dropped. Nothing can be submitted before the own entries have arrived.
// The cloud decides a submission; the page's checks only spare a refusal.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editing/ProjectMetaData.h"
#include "foundation/TypeName.h"
#include "front_end/contests/SubEvent.h"
#include "front_end/contests/SubmissionDisplayer.h"
#include "front_end/contests/TierRewardInterface.h"
#include "platform/engine/SceneObject.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/EventLevelScoreInterface.h"
#include "widgets/FrontEndShelfItems.h"
#include "widgets/LevelMetaDataInterface.h"

namespace TambleEngine::GraphicalInterface::Events {

class CreateLevelEvent : public SubEvent {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::CreateLevelEvent>();
  static constexpr int maxNrSubmissions = 3;
  static constexpr const char* oldSearchText = ": Old search ID, ignoring callback.";
  static constexpr const char* notFetchedText = ": Tried going to submit a level, but hadn't fetched submissions yet.";
  static constexpr const char* noTierText = ": The user didn't win any tier reward.";
  static constexpr const char* noBestText = ": Failed finding best index of level list.";
  static constexpr const char* submittedText = "Successfully submitted level: ";
  static constexpr const char* projectConfirmTemplate = "ProjectConfirmScreen";
  static constexpr const char* importantTemplate = "ImportantConfirmScreen";
  static constexpr const char* basicTemplate = "BasicConfirmScreen";
  static constexpr const char* promptToEditorTemplate = "PromptToEditorScreen";
  static constexpr const char* maxAmountTerm = "Event/MaxAmountLevels";
  static constexpr const char* submissionEndedTerm = "Event/SubmissionEnded";
  static constexpr const char* alreadyRunningTerm = "Event/LevelAlreadyRunningEvent";
  static constexpr const char* promptPublishTerm = "Event/PromptGoPublishProject";
  static constexpr const char* submittingTerm = "Event/SubmittingHoldOn";
  static constexpr const char* promptNewProjectTerm = "Event/PromptCreateNewProject";
  static constexpr const char* failedWinnersTerm = "Event/FailedFetchingWinners";
  static constexpr const char* fullSlotsDialogue = "Dialogue/FullProjectSlots";
  static constexpr const char* winnerKeys[] = {"score1Winner", "score2Winner", "score3Winner"};
  static constexpr const char* userScoresKey = "userScores";

  using LevelList = std::vector<std::shared_ptr<LevelMetaData>>;
  using LevelPtr = std::shared_ptr<LevelMetaData>;
  using ProjectPtr = std::shared_ptr<ProjectMetaData>;
  using TierPtr = std::shared_ptr<EventManager::TierReward>;

  std::string ClassName() const override { return className; }
  EventManager::EventType TabType() const override { return EventManager::EventType::LEVEL_CREATION; }
  // Also wires the submit and view-submissions buttons.
  void Init() override;
  void OnDisplay(bool reset) override;

  void FetchSubmissions(int forSearch);
  void TryFetchAndDisplayWinners(int forSearch);
  void FetchUserWinningData(const EventPtr& e);
  // Fewer than 3 own entries and the contest taking entries.
  bool CanSubmitLevels() const;
  void GoToSubmitLevel();
  void OnClickSubmitLevel(const ProjectPtr& project, const LevelPtr& level, Shelf::ProjectMetaDataContent* card);
  void OnClickAddProject();
  // The contest's level browser on this contest.
  void GoToViewSubmissions();
  // The contest viewer on the card's level, with the shelf's levels to play, back to the contest tab.
  void OnClickPlayLevel(const std::shared_ptr<Shelf::BaseContent>& card, const Shelf::ContentList& all);

  // The entry with the highest total average, the first of equal ones;
  // false when none is above -1 (no entries, or averages sent as NaN).
  static bool FetchBestLevelInList(const LevelList& list, int& bestIndex, float& bestScore);
  // Of the tiers whose requirements the average meets, the one asking the
  // highest total score (a tier without that requirement asks 0); the
  // first of equal ones. None when no tier is met.
  static TierPtr BestMetTier(const std::vector<TierPtr>& tiers, float average);
  // The own displayer's count text for n entries.
  static std::string SubmissionCountText(std::size_t count);

  // --- Authored data ---
  ButtonInterface* submitLevelButton = nullptr;
  SubmissionDisplayer* ownSubmissionDisplay = nullptr;
  SubmissionDisplayer* otherSubmissionDisplay = nullptr;
  std::vector<ButtonInterface*> viewSubmissionsButtons;
  SubmissionDisplayer* winnerSubmissionDisplay = nullptr;
  Platform::Engine::SceneObject* userWinningDataLoadingIndication = nullptr;
  LevelMetaDataInterface* userWinningLevelMetaDataInterface = nullptr;
  SubmissionDisplayer* userHonorableMentionsDisplay = nullptr;
  EventLevelScoreInterface* userWinningLevelScoreInterface = nullptr;
  TierRewardInterface* userWinningTierRewardInterface = nullptr;

  LevelList currOwnSubmissionList;
  bool hasFetchedOwnSubmissions = false;
  int searchID = 0;

private:
  // False, logged, for an answer of an earlier display.
  bool IsCurrentSearch(int forSearch) const;
  void OnOwnSubmissions(const LevelList& levels);
  void ShowUserResult(const EventPtr& e, const LevelList& scores);
  void SetViewSubmissionsAttention(bool active);
  void Submit(const ProjectPtr& project, const LevelPtr& level, const EventPtr& e);
  void ShowEndDataFailure(const std::exception& error) const;
  static void GoToEventTab();
  SubmissionDisplayer::ClickAction PlayAction();
};

}  // namespace TambleEngine::GraphicalInterface::Events
