/*
 * Forwards what the contest screens need to the network manager, the user record, the currency bar
 * and the dialogs, behind virtual methods that an installed replacement can override. Callers
 * reach the active object through Current, which reads the one owning pointer that Install swaps.
 * Results of network requests come back through the callbacks passed in. The editor's parts have
 * inert defaults here, since that code belongs to the program.
 */
#include "front_end/contests/ContestServices.h"

#include <algorithm>
#include <utility>

#include "editing/ProjectHandler.h"
#include "foundation/Debug.h"
#include "foundation/Random.h"
#include "widgets/CharacterHandler.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/TextBubbleInterface.h"
#include "online/NetworkManager.h"
#include "online/User.h"
#include "online/UserManager.h"

namespace TambleEngine::GraphicalInterface::Events {
namespace {

// The default object is made on first use, so Current works before any Install. Install puts
// defaults in the place of a null pointer, so the pointer stays non-null.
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

// Without a user the request ends here and onFetched is not called, so a caller must not wait on
// the callback to leave its loading state.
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

void ContestServices::FetchLevelList(const Network::GetLevelManager::Search& search,
                                     std::function<void(const LevelList&)> onFetched) {
  Network::GetLevelManager::GetLevelList(search, std::move(onFetched), true);
}

bool ContestServices::IsUnvotedAndUnbeaten(const std::string& levelKey, int contestId) {
  return !NetworkManager::HasVotedOnLevel(levelKey, contestId) &&
         !Network::User::PlayInformation::IsLevelBeaten(levelKey);
}

void ContestServices::FetchOwnEntries(int contestId, std::function<void(const LevelList&)> onFetched) {
  auto& user = Network::UserManager::User;
  // No user means no callback here either.
  if (!user) return;
  user->CreationRetriever().FetchInEvent(std::move(onFetched), true, contestId);
}

void ContestServices::GetEventEndData(int contestId, std::function<void(const EndData&)> onData, Failed failed) {
  NetworkManager::GetEventEndData(contestId, std::move(onData), std::move(failed));
}

void ContestServices::SubmitToEvent(const std::string& levelKey, int contestId, Accepted accepted, Failed failed) {
  NetworkManager::SubmitToEvent(levelKey, contestId, std::move(accepted), std::move(failed));
}

void ContestServices::ShowDialog(const std::string& templateName, const std::string& text, bool useCancel,
                                 Action onConfirm) {
  ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(templateName);
  if (!screen) return;
  // An empty action is replaced by one that does nothing, so the screen is handed a callable
  // function in either case.
  screen->Set(text, useCancel, onConfirm ? std::move(onConfirm) : Action([] {}));
}

bool ContestServices::ShowProjectDialog(const std::string&, const std::shared_ptr<ProjectMetaData>&, const std::string&,
                                        Action) {
  return false;
}

// The default drops the action without running it, in line with CanBuyMoreSlots returning false.
void ContestServices::PromptToBuyProjectSlots(Action) {}

void ContestServices::CharacterSay(const std::string& characterKey, const std::string& dialogueKey) {
  try {
    TextBubbleInterface::DisplayDialog({dialogueKey}, CharacterHandler::GetCharacter(characterKey),
                                       TextBubbleInterface::ScreenPlacement::BottomLeft, {}, nullptr,
                                       TextBubbleInterface::TextBubbleType::NORMAL);
  } catch (const std::exception& error) {
    // An unknown character: the bubble does not open (GetCharacter logged it).
    Debug::LogWarning(error.what());
  }
}

// Scales a random value to the count and cuts off the fraction: 0.5 with a count of 3 gives 1. The
// upper bound matters when the value is 1.0, which would otherwise give 3, one past the end. A
// count below 1 gives 0, so callers must handle an empty list themselves before indexing with the
// result.
int ContestServices::RandomIndex(int count) {
  if (count < 1) return 0;
  return std::min(count - 1, static_cast<int>(::TambleEngine::Utility::Random::Value() * static_cast<float>(count)));
}

ContestServices& ContestServices::Current() { return *Installed(); }

// The previous object is destroyed by the assignment, so a reference kept from an earlier Current
// call dangles afterwards. Call Current again for each use.
void ContestServices::Install(std::unique_ptr<ContestServices> services) {
  Installed() = services ? std::move(services) : std::make_unique<ContestServices>();
}

}  // namespace TambleEngine::GraphicalInterface::Events
