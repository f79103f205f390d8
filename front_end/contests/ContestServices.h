// What the contest screens ask of the online layer, the currency bar, the
// dialogs and the editor: the vote, the currency display and bursts, the
// player's entries and a contest's end data, the submission, the confirm
// dialogs and, from the editor the front end may not include, the project
// dialog and the project slots. The defaults use the online layer and the
// dialogs; the program installs the editor's part; tests install doubles.
// Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/ProjectMetaData.h"
#include "online/GetLevelManager.h"
#include "online/NetworkManager.h"
#include "platform/ui/Vector.h"
#include "shell/pages/LevelMetaData.h"
#include "progression/Currency/CurrencyManager.h"

namespace TambleEngine::GraphicalInterface::Events {

class ContestServices {
public:
  using Accepted = std::function<void()>;
  using Failed = std::function<void(const std::exception&)>;

  virtual ~ContestServices() = default;

  // NetworkManager::VoteOnEventLevel: `accepted` runs once the cloud has
  // stored the vote, `failed` when it refused it or could not be reached.
  virtual void VoteOnEventLevel(const std::string& levelKey, int contestId, int score1, int score2, int score3,
                                Accepted accepted, Failed failed);
  // CurrencyManager::HasItemCurrency, UpdateCurrencyDisplay and Emit.
  virtual bool HasItemCurrency(const std::string& itemKey, CurrencyManager::CurrencyType& type);
  virtual void UpdateCurrencyDisplay();
  virtual void Emit(CurrencyManager::CurrencyType type, Platform::UI::Vector3 from,
                    CurrencyParticleController::EmitStrength strength, int amount);

  using LevelList = std::vector<std::shared_ptr<LevelMetaData>>;
  using ProjectList = std::vector<std::shared_ptr<ProjectMetaData>>;
  // CreationRetriever::Update, then FetchAll without a further refresh: the
  // player's own published levels.
  virtual void FetchOwnPublishedLevels(std::function<void(const LevelList&)> onFetched);
  // How many levels the user record lists as the player's creations.
  virtual std::size_t CreationCount();
  // The player's visible local projects, most recently edited first.
  virtual ProjectList LocalProjects();

  // GetLevelManager::GetLevelList with a forced refresh.
  virtual void FetchLevelList(const Network::GetLevelManager::Search& search,
                              std::function<void(const LevelList&)> onFetched);
  // Neither voted on in the contest (NetworkManager::HasVotedOnLevel) nor beaten.
  virtual bool IsUnvotedAndUnbeaten(const std::string& levelKey, int contestId);
  // CreationRetriever::FetchInEvent, refreshed: the player's levels in the contest.
  virtual void FetchOwnEntries(int contestId, std::function<void(const LevelList&)> onFetched);
  using EndData = NetworkManager::EventEndData;
  // NetworkManager::GetEventEndData.
  virtual void GetEventEndData(int contestId, std::function<void(const EndData&)> onData, Failed failed);
  // NetworkManager::SubmitToEvent.
  virtual void SubmitToEvent(const std::string& levelKey, int contestId, Accepted accepted, Failed failed);

  using Action = std::function<void()>;
  // The confirm dialog of the template with the text; `onConfirm` runs on
  // confirm. Without cancel the dialog has only its confirm button.
  virtual void ShowDialog(const std::string& templateName, const std::string& text, bool useCancel, Action onConfirm);
  // The editor's project dialog of the template, showing the project, with
  // cancel. False when none could be shown (the default: the editor's
  // dialog is the program's).
  virtual bool ShowProjectDialog(const std::string& templateName, const std::shared_ptr<ProjectMetaData>& project,
                                 const std::string& text, Action onConfirm);
  // CreateManager::Slot: a free project slot, more slots to buy, and the
  // purchase offer running `purchased` once bought. The defaults: a free
  // slot, nothing to buy.
  virtual bool CanCreateNewProject() { return true; }
  virtual bool CanBuyMoreSlots() { return false; }
  virtual void PromptToBuyProjectSlots(Action purchased);
  // CharacterHandler::GetCharacter and a normal bubble at the bottom left
  // saying the dialogue key.
  virtual void CharacterSay(const std::string& characterKey, const std::string& dialogueKey);

  // A uniformly drawn index from 0 up to (not including) count.
  virtual int RandomIndex(int count);

  static ContestServices& Current();
  // None puts the defaults back.
  static void Install(std::unique_ptr<ContestServices> services);
};

}  // namespace TambleEngine::GraphicalInterface::Events
