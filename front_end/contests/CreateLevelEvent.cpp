/*
 * Runs the contest page on which players submit levels, follow the entries and, once the contest
 * is closed, see the winners and their own result. OnDisplay picks the visible sections from the
 * contest's phase and, on a new phase or a reset, starts the fetches that fill them. Answers
 * arrive later through callbacks, which test a Handle to the page before using it; those tied to a
 * display also compare its search number with searchID. Submitting runs from GoToSubmitLevel
 * through the project selection page to OnClickSubmitLevel and Submit, with the phase checked at
 * the first two steps because it can change in between.
 */
#include "front_end/contests/CreateLevelEvent.h"

#include <stdexcept>
#include <utility>

#include "editing/ProjectHandler.h"
#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "front_end/browsing/LevelRecordViews.h"
#include "front_end/contests/ContestServices.h"
#include "front_end/contests/EventContestView.h"
#include "front_end/contests/EventLevelViewer.h"
#include "front_end/contests/EventLevelbrowser.h"
#include "front_end/contests/EventProjectSelection.h"
#include "front_end/contests/EventTab.h"
#include "front_end/hub/CreateManageTab.h"
#include "front_end/hub/HubServices.h"
#include "platform/ui/Localization.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/UIHandler.h"
#include "widgets/CharacterHandler.h"

namespace TambleEngine::GraphicalInterface::Events {

using Platform::Engine::Handle;

namespace {

// A SceneObject pointer picks this overload over the template below, because a non-template wins
// when both match equally well. Null is accepted, so callers can pass optional parts unchecked.
void SetActive(Platform::Engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

// Takes widgets, which are switched through the scene object they sit on; null does nothing here
// either.
template <class Widget>
void SetActive(Widget* widget, bool active) {
  if (widget) widget->GetSceneObject().SetActive(active);
}

std::string Translate(const char* term) { return Platform::UI::Localization::Instance().Translate(term); }

}  // namespace

// With a limit of 3, a count of 2 reads "Your Submissions: 2 / 3".
std::string CreateLevelEvent::SubmissionCountText(std::size_t count) {
  return "Your Submissions: " + std::to_string(count) + " / " + std::to_string(maxNrSubmissions);
}

// The click handlers capture a Handle rather than a bare this and test it on each click. Buttons
// that are not set, single or inside the list, are skipped.
void CreateLevelEvent::Init() {
  SubEvent::Init();
  const Handle<CreateLevelEvent> self(this);
  if (submitLevelButton)
    submitLevelButton->SetOnClick([self] {
      if (self) self->GoToSubmitLevel();
    });
  for (ButtonInterface* button : viewSubmissionsButtons)
    if (button)
      button->SetOnClick([self] {
        if (self) self->GoToViewSubmissions();
      });
}

void CreateLevelEvent::OnDisplay(bool reset) {
  SubEvent::OnDisplay(reset);
  using H = HolderType;
  if (!CurrentEvent) return;
  // Raised before any fetch starts, so the requests below carry the new number and IsCurrentSearch
  // turns away answers to earlier ones.
  ++searchID;
  const Phase phase = CurrentEvent->CurrentPhase();
  // The base class stores the shown phase only after this display.
  if (phase != lastEnteredPhase || reset) {
    // List and flag are cleared together before the new request. Until OnOwnSubmissions sets the
    // flag again, GoToSubmitLevel refuses to go on, so an empty list is not mistaken for a player
    // without entries.
    currOwnSubmissionList.clear();
    hasFetchedOwnSubmissions = false;
    FetchSubmissions(searchID);
    TryFetchAndDisplayWinners(searchID);
    FetchUserWinningData(CurrentEvent);
  } else {
    // Same phase and no reset: the displays refresh what they already hold and no new request is
    // sent.
    for (SubmissionDisplayer* displayer :
         {winnerSubmissionDisplay, otherSubmissionDisplay, ownSubmissionDisplay, userHonorableMentionsDisplay})
      if (displayer) displayer->UpdateContent();
  }
  switch (phase) {
    case Phase::Closed: SetVisibleHolders({H::Description, H::Winner, H::WinnerUser}); break;
    case Phase::Submission:
    case Phase::Validation:
      SetVisibleHolders({H::Description, H::OtherSubmission, H::Task, H::OwnSubmission, H::RewardTier});
      break;
    case Phase::NotOpened:
      // The tab shows a contest not yet open when it was asked for by id: only what it is about.
      Debug::LogWarning(ClassName() + ": Showing a contest in phase NotOpened.");
      SetVisibleHolders({H::Description, H::Task});
      // The answer to the own entries request keeps the button hidden too, since OnOwnSubmissions
      // shows it in the Submission phase only.
      SetActive(submitLevelButton, false);
      break;
  }
}

// Builds the click handler shared by all the submission displays here. It hands on the clicked
// card with the whole list, from which OnClickPlayLevel makes the viewer's list.
SubmissionDisplayer::ClickAction CreateLevelEvent::PlayAction() {
  const Handle<CreateLevelEvent> self(this);
  return [self](const std::shared_ptr<Shelf::BaseContent>& card, const Shelf::ContentList& all) {
    if (self) self->OnClickPlayLevel(card, all);
  };
}

// Sends two independent requests: the player's own entries, and the contest's entries sorted by
// hotness. The contest is held in a local pointer, so both ask for the same one.
void CreateLevelEvent::FetchSubmissions(int forSearch) {
  const EventPtr e = CurrentEvent;
  if (!e) return;
  if (ownSubmissionDisplay) ownSubmissionDisplay->SetFetching();
  const Handle<CreateLevelEvent> self(this);
  ContestServices::Current().FetchOwnEntries(e->id, [self, forSearch](const LevelList& levels) {
    if (self && self->IsCurrentSearch(forSearch)) self->OnOwnSubmissions(levels);
  });
  if (!otherSubmissionDisplay) return;
  Network::GetLevelManager::Search search(0, Network::GetLevelManager::OrderBy::HOTNESS, "");
  // Limits the search to the entries of this contest.
  search.EventID = e->id;
  otherSubmissionDisplay->Display(
      search, e,
      [self](const LevelList&) {
        // Reads the contest and its phase when the levels arrive, not when they were asked for;
        // the buttons draw attention only during Validation.
        if (self && self->CurrentEvent)
          self->SetViewSubmissionsAttention(self->CurrentEvent->CurrentPhase() == Phase::Validation);
      },
      PlayAction(), "");
}

void CreateLevelEvent::OnOwnSubmissions(const LevelList& levels) {
  if (ownSubmissionDisplay)
    ownSubmissionDisplay->Display(levels, CurrentEvent, PlayAction(), true, SubmissionCountText(levels.size()));
  // Stored before the button is updated below, because CanSubmitLevels counts this list.
  currOwnSubmissionList = levels;
  hasFetchedOwnSubmissions = true;
  if (!submitLevelButton) return;
  // The button stays visible through the Submission phase even when the limit is reached; only its
  // effect stops then, and a click leads to the dialog about the maximum.
  submitLevelButton->GetSceneObject().SetActive(CurrentEvent && CurrentEvent->CurrentPhase() == Phase::Submission);
  submitLevelButton->SetIntervalEffectActive(CanSubmitLevels(), true, true);
}

// Compares the number a request was started with to the latest one. A mismatch is logged and the
// caller drops the answer.
bool CreateLevelEvent::IsCurrentSearch(int forSearch) const {
  if (forSearch == searchID) return true;
  Debug::Log(ClassName() + oldSearchText);
  return false;
}

// True while the list is below the limit and the contest is in Submission. With a limit of 3, two
// entries pass and three do not.
bool CreateLevelEvent::CanSubmitLevels() const {
  return currOwnSubmissionList.size() < static_cast<std::size_t>(maxNrSubmissions) && CurrentEvent &&
         CurrentEvent->CurrentPhase() == Phase::Submission;
}

void CreateLevelEvent::SetViewSubmissionsAttention(bool active) {
  for (ButtonInterface* button : viewSubmissionsButtons)
    if (button) button->SetIntervalEffectActive(active, true, true);
}

// The log gets the actual error, while the player is shown a translated general message. Both end
// data requests report through here.
void CreateLevelEvent::ShowEndDataFailure(const std::exception& error) const {
  Debug::LogError(error.what());
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(Translate(failedWinnersTerm)), false);
}

void CreateLevelEvent::TryFetchAndDisplayWinners(int forSearch) {
  const EventPtr e = CurrentEvent;
  if (!winnerSubmissionDisplay || !e) return;
  // Winners exist for a closed contest only; in other phases the display is emptied without a
  // request.
  if (e->CurrentPhase() != Phase::Closed) {
    winnerSubmissionDisplay->SetEmpty();
    return;
  }
  winnerSubmissionDisplay->SetFetching();
  const Handle<CreateLevelEvent> self(this);
  ContestServices::Current().GetEventEndData(
      e->id,
      [self, e, forSearch](const ContestServices::EndData& data) {
        if (!self || !self->IsCurrentSearch(forSearch)) return;
        const Phase phase = e->CurrentPhase();
        self->SetViewSubmissionsAttention(phase == Phase::Validation || phase == Phase::Closed);
        LevelList winners;
        // Follows the order of winnerKeys, so the winners are shown in that order whatever order
        // the data has. Each key gives its first level; a key that is missing, has an empty list
        // or starts with null is skipped.
        for (const char* key : winnerKeys) {
          const auto found = data.find(key);
          if (found != data.end() && !found->second.empty() && found->second.front())
            winners.push_back(found->second.front());
        }
        if (winners.empty())
          Debug::LogError(self->ClassName() + ": No winner levels of event: " + e->name + ", " + std::to_string(e->id) +
                          ".");
        if (self->winnerSubmissionDisplay)
          self->winnerSubmissionDisplay->Display(winners, e, self->PlayAction(), false, "");
      },
      [self](const std::exception& error) {
        if (self) self->ShowEndDataFailure(error);
      });
}

void CreateLevelEvent::FetchUserWinningData(const EventPtr& e) {
  // Everything from an earlier result is hidden first, so a contest that is not closed, or an
  // answer still under way, shows no old reward or score.
  SetActive(userWinningDataLoadingIndication, false);
  SetActive(userWinningLevelMetaDataInterface, false);
  SetActive(userWinningLevelScoreInterface, false);
  SetActive(userWinningTierRewardInterface, false);
  if (userHonorableMentionsDisplay) userHonorableMentionsDisplay->SetFetching();
  if (!e || e->CurrentPhase() != Phase::Closed) return;
  SetActive(userWinningDataLoadingIndication, true);
  const Handle<CreateLevelEvent> self(this);
  // Copied now, since searchID may have moved on when the answer arrives.
  const int forSearch = searchID;
  ContestServices::Current().GetEventEndData(
      e->id,
      [self, e, forSearch](const ContestServices::EndData& data) {
        if (!self || !self->IsCurrentSearch(forSearch)) return;
        SetActive(self->userWinningDataLoadingIndication, false);
        // Assumes no reward at first; ShowUserResult switches this off only when a tier is met.
        self->SetNoRewardIndicationActive(true);
        const auto found = data.find(userScoresKey);
        self->ShowUserResult(e, found == data.end() ? LevelList{} : found->second);
      },
      [self](const std::exception& error) {
        if (self) self->ShowEndDataFailure(error);
      });
}

// Shows the player's best level with its tier, score and remaining entries. This needs a level
// with a usable average and a tier which that average meets; no scores, no usable average or no
// met tier all end in the empty result at the bottom.
void CreateLevelEvent::ShowUserResult(const EventPtr& e, const LevelList& scores) {
  int bestIndex = -1;
  float bestScore = -1.0f;
  if (!scores.empty() && !FetchBestLevelInList(scores, bestIndex, bestScore)) {
    // Averages the cloud could not give (NaN): the result shows as empty rather than ending the game.
    Debug::LogError(ClassName() + noBestText);
  } else if (bestIndex >= 0) {
    if (const TierPtr tier = BestMetTier(e->tierRewardList, bestScore)) {
      const LevelPtr& best = scores[static_cast<std::size_t>(bestIndex)];
      if (userWinningTierRewardInterface) {
        SetActive(userWinningTierRewardInterface, true);
        userWinningTierRewardInterface->Set(*tier);
      }
      if (userWinningLevelMetaDataInterface) {
        SetActive(userWinningLevelMetaDataInterface, true);
        userWinningLevelMetaDataInterface->SetLevelMetaData(std::make_shared<LevelRecordView>(best));
        userWinningLevelMetaDataInterface->SetIntervalEffectActive(true, false, true);
      }
      if (userWinningLevelScoreInterface) {
        SetActive(userWinningLevelScoreInterface, true);
        userWinningLevelScoreInterface->Set(std::make_shared<const EventContestView>(e), best);
      }
      SetNoRewardIndicationActive(false);
      LevelList others;
      // Compares positions rather than levels and keeps the order: with three scores and the best
      // at index 1, the entries at 0 and 2 remain.
      for (std::size_t i = 0; i < scores.size(); ++i)
        if (static_cast<int>(i) != bestIndex) others.push_back(scores[i]);
      if (userHonorableMentionsDisplay)
        userHonorableMentionsDisplay->Display(others, e, PlayAction(), true, "Submissions");
      return;
    }
    Debug::Log(ClassName() + noTierText);
  }
  SetActive(userWinningTierRewardInterface, false);
  if (userHonorableMentionsDisplay)
    userHonorableMentionsDisplay->Display({}, e, PlayAction(), true, "No additional submissions");
}

// Returns false with index -1 when no level qualifies. The start value of -1 lets an average of 0
// still count as best.
bool CreateLevelEvent::FetchBestLevelInList(const LevelList& list, int& bestIndex, float& bestScore) {
  bestIndex = -1;
  bestScore = -1.0f;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Written as a negated "greater than" so that NaN, for which every comparison is false, is
    // skipped. Averages 3.0, NaN, 4.5, 4.5 give index 2: a tie keeps the earlier level.
    if (!list[i] || !(list[i]->eventScoreTotalAverage > bestScore)) continue;
    bestScore = list[i]->eventScoreTotalAverage;
    bestIndex = static_cast<int>(i);
  }
  return bestIndex >= 0;
}

// Picks the most demanding of the tiers the average meets, whatever their order: if those asking 2
// and 3 are both met, the one asking 3 wins. Equal demands keep the earlier tier, and null means
// none was met.
CreateLevelEvent::TierPtr CreateLevelEvent::BestMetTier(const std::vector<TierPtr>& tiers, float average) {
  using Requirement = EventManager::TierReward::RequirementType;
  // A tier without a total score requirement ranks as asking 0, below those that ask for more.
  const auto asked = [](const EventManager::TierReward& tier) {
    const auto found = tier.RequirementDict.find(Requirement::LevelTotalScore);
    return found == tier.RequirementDict.end() ? 0.0f : found->second.Amount;
  };
  TierPtr best;
  for (const TierPtr& tier : tiers) {
    if (!tier || !tier->IsRequirementMet(Requirement::LevelTotalScore, average)) continue;
    if (!best || asked(*tier) > asked(*best)) best = tier;
  }
  return best;
}

void CreateLevelEvent::GoToEventTab() {
  if (auto* tab = UIHandler::TryGetUIObject<EventTab>()) tab->GoTo();
}

void CreateLevelEvent::GoToSubmitLevel() {
  ContestServices& services = ContestServices::Current();
  // Must come before the limit check: the list is empty until the fetch has answered and would
  // pass as no entries.
  if (!hasFetchedOwnSubmissions) {
    Debug::LogError(ClassName() + notFetchedText);
    return;
  }
  if (currOwnSubmissionList.size() >= static_cast<std::size_t>(maxNrSubmissions)) {
    services.ShowDialog(importantTemplate, Translate(maxAmountTerm), false, {});
    return;
  }
  if (!CurrentEvent || CurrentEvent->CurrentPhase() != Phase::Submission) {
    services.ShowDialog(importantTemplate, Translate(submissionEndedTerm), false, {});
    // Set before going to the tab, so the flag is already in place when the tab is entered.
    EventTab::ResetEventOnEnter = true;
    GoToEventTab();
    return;
  }
  auto* selection = UIHandler::TryGetUIObject<EventProjectSelection>();
  if (!selection) return;
  const Handle<CreateLevelEvent> self(this);
  // The selection page gets its contest and its three callbacks before it is opened: project
  // chosen, new project wanted, and the way back to the contest tab.
  selection->Set(
      CurrentEvent,
      [self](const ProjectPtr& project, const LevelPtr& level, Shelf::ProjectMetaDataContent* card) {
        if (self) self->OnClickSubmitLevel(project, level, card);
      },
      [self] {
        if (self) self->OnClickAddProject();
      },
      [] { GoToEventTab(); });
  selection->GoTo();
}

void CreateLevelEvent::OnClickSubmitLevel(const ProjectPtr& project, const LevelPtr& level,
                                          Shelf::ProjectMetaDataContent* /*card*/) {
  ContestServices& services = ContestServices::Current();
  const EventPtr e = CurrentEvent;
  if (!project) return;
  // Checked again because the Submission phase can end while the player is choosing a project.
  if (!e || e->CurrentPhase() != Phase::Submission) {
    services.ShowDialog(importantTemplate, Translate(submissionEndedTerm), false, {});
    EventTab::ResetEventOnEnter = true;
    GoToEventTab();
    return;
  }
  // The lookup takes level->enabled as the contest id. A level for which no contest is found may
  // be submitted after confirmation; one with a contest gets the "already running" dialog, and a
  // project without a level gets the offer to open the editor.
  if (level && !EventManager::GetEvent(level->enabled)) {
    const std::string text =
        "Do you want to Submit: <b>" + project->name +
        "</b>? It will not be able to be submitted to any other event untill this one is finished.";
    const Handle<CreateLevelEvent> self(this);
    // Captures the contest the player was asked about, so confirming submits to that one even if
    // CurrentEvent has changed meanwhile.
    const bool shown = services.ShowProjectDialog(projectConfirmTemplate, project, text, [self, project, level, e] {
      if (self) self->Submit(project, level, e);
    });
    if (!shown) Debug::LogError(ClassName() + ": Couldn't show the project dialog.");
    return;
  }
  if (level) {
    services.ShowDialog(importantTemplate, Translate(alreadyRunningTerm), false, {});
    return;
  }
  // Needs no page: project and contest are held by shared pointers, so they last until the player
  // answers.
  services.ShowDialog(promptToEditorTemplate, Translate(promptPublishTerm), true, [project, e] {
    // Published from the editor, the level then enters this contest.
    project->eventID = e->id;
    // Saved with the contest id before the editor opens.
    Editor::ProjectHandler::SaveAndStoreProjectMetaData(project);
    MainMenu::HubServices::Current().GoToProject(project, MainMenu::HubServices::EnterType::EDIT);
  });
}

// Level and contest must not be null; OnClickSubmitLevel has checked both before it asks for
// confirmation.
void CreateLevelEvent::Submit(const ProjectPtr& project, const LevelPtr& level, const EventPtr& e) {
  LoadingScreenManager::BeginLoading(Translate(submittingTerm), LoadingScreenManager::LoadingType::FULLSCREEN, true,
                                     0.0f, true);
  const std::string name = project->name;
  const int contestId = e->id;
  // The callbacks hold only copies of the name and id, not the page. Each one ends the loading
  // screen first, so it goes away on success and failure even if the page is gone.
  ContestServices::Current().SubmitToEvent(
      level->uuid, contestId,
      [name] {
        LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE);
        EventTab::ResetEventOnEnter = true;
        GoToEventTab();
        ContestServices::Current().ShowDialog(basicTemplate, submittedText + name + ".", false, {});
      },
      [contestId](const std::exception& error) {
        LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE);
        Debug::LogError(error.what());
        ErrorHandler::ErrorExceptionInterface::DoException(
            std::runtime_error("Failed submitting a level to an event (" + std::to_string(contestId) + ")."), false);
      });
}

void CreateLevelEvent::OnClickAddProject() {
  ContestServices& services = ContestServices::Current();
  // Fixed at the click, so the new project belongs to the contest shown then; without a contest it
  // gets noEventId.
  const int contestId = CurrentEvent ? CurrentEvent->id : EventManager::noEventId;
  const auto offer = [contestId] {
    ContestServices::Current().ShowDialog(basicTemplate, Translate(promptNewProjectTerm), true, [contestId] {
      MainMenu::CreateManageTab::EnterEditorWithNewProject(contestId);
    });
  };
  // With a free slot the offer appears at once. Otherwise it is handed to the slot purchase prompt
  // as its follow-up, and when no more slots can be bought a character explains that they are
  // full.
  if (services.CanCreateNewProject())
    offer();
  else if (services.CanBuyMoreSlots())
    services.PromptToBuyProjectSlots(offer);
  else
    services.CharacterSay(CharacterHandler::workshopKeeper, fullSlotsDialogue);
}

void CreateLevelEvent::GoToViewSubmissions() {
  auto* browser = UIHandler::TryGetUIObject<EventLevelbrowser>();
  if (!browser) return;
  browser->Set(CurrentEvent, nullptr);
  browser->GoTo();
}

void CreateLevelEvent::OnClickPlayLevel(const std::shared_ptr<Shelf::BaseContent>& card,
                                        const Shelf::ContentList& all) {
  // Gives null for a card that is not a level card or has no metadata.
  const auto recordOf = [](const std::shared_ptr<Shelf::BaseContent>& item) -> std::shared_ptr<BaseMetaData> {
    const auto level = std::dynamic_pointer_cast<Shelf::LevelMetaDataContent>(item);
    return level && level->metaData ? level->metaData->Record() : nullptr;
  };
  const auto chosen = recordOf(card);
  auto* viewer = UIHandler::TryGetUIObject<EventLevelViewer>();
  // A null card gives no record either, so this check also makes the use of card below valid.
  if (!chosen || !viewer) return;
  BaseMetaData::List levels;
  // Cards without a record are left out, so the viewer's list can be shorter than the one on
  // screen.
  for (const auto& item : all)
    if (auto record = recordOf(item)) levels.push_back(std::move(record));
  viewer->Set(CurrentEvent, chosen, levels, UIHandler::TryGetUIObject<EventTab>(), true);
  BaseInterface* shown = card->GetBaseInterface();
  // Passes the clicked card's rectangle when the card has an interface on screen, and null
  // otherwise.
  viewer->GoTo(true, nullptr, shown ? std::make_shared<UIElement::UXData>(shown->MyRectTransform()) : nullptr);
}

}  // namespace TambleEngine::GraphicalInterface::Events
