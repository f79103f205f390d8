// What the contest screens ask of the online layer and the currency bar:
// the vote, the currency display and the currency bursts. The program uses
// the defaults; tests install doubles. Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editing/ProjectMetaData.h"
#include "online/GetLevelManager.h"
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
  // A uniformly drawn index from 0 up to (not including) count.
  virtual int RandomIndex(int count);

  static ContestServices& Current();
  // None puts the defaults back.
  static void Install(std::unique_ptr<ContestServices> services);
};

}  // namespace TambleEngine::GraphicalInterface::Events
