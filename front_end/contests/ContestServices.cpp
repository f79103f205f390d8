#include "front_end/contests/ContestServices.h"

#include <utility>

#include "editing/ProjectHandler.h"
#include "online/NetworkManager.h"
#include "online/User.h"
#include "online/UserManager.h"

namespace TambleEngine::GraphicalInterface::Events {
namespace {

std::unique_ptr<ContestServices>& Installed() {
  static std::unique_ptr<ContestServices> services = std::make_unique<ContestServices>();
  return services;
}

}  // namespace

void ContestServices::VoteOnEventLevel(const std::string& levelKey, int contestId, int score1, int score2, int score3,
                                       Accepted accepted, Failed failed) {
  NetworkManager::VoteOnEventLevel(levelKey, contestId, score1, score2, score3, std::move(accepted), std::move(failed));
}

bool ContestServices::HasItemCurrency(const std::string& itemKey, CurrencyManager::CurrencyType& type) {
  return CurrencyManager::HasItemCurrency(itemKey, type);
}

void ContestServices::UpdateCurrencyDisplay() { CurrencyManager::UpdateCurrencyDisplay(); }

void ContestServices::Emit(CurrencyManager::CurrencyType type, Platform::UI::Vector3 from,
                           CurrencyParticleController::EmitStrength strength, int amount) {
  CurrencyManager::Emit(type, from, strength, amount);
}

void ContestServices::FetchOwnPublishedLevels(std::function<void(const LevelList&)> onFetched) {
  auto& user = Network::UserManager::User;
  if (!user) return;
  user->CreationRetriever().Update();
  user->CreationRetriever().FetchAll(std::move(onFetched), false);
}

std::size_t ContestServices::CreationCount() {
  const auto& user = Network::UserManager::User;
  return user ? user->GetCreations().size() : 0;
}

ContestServices::ProjectList ContestServices::LocalProjects() {
  return Editor::ProjectHandler::UserOwned::GetSortedProjectMetaDataList(false, ProjectMetaData::KeywordFlag::None,
                                                                         false);
}

ContestServices& ContestServices::Current() { return *Installed(); }

void ContestServices::Install(std::unique_ptr<ContestServices> services) {
  Installed() = services ? std::move(services) : std::make_unique<ContestServices>();
}

}  // namespace TambleEngine::GraphicalInterface::Events
