/*
 * Forwards the mailbox's requests to the network, reward and currency managers. Current() picks
 * the installed object if there is one and the game's own form otherwise. Callbacks are passed on
 * untouched, so when and whether they run is up to the manager called.
 */
#include "front_end/hub/MailboxServices.h"

#include "front_end/rewards/RewardManager.h"
#include "online/NetworkManager.h"

namespace TambleEngine::GraphicalInterface::MainMenu {
namespace {

// Empty until Install() fills it; empty means that the game's own form is in use.
std::unique_ptr<MailboxServices>& Installed() {
  static std::unique_ptr<MailboxServices> services;
  return services;
}

}  // namespace

void MailboxServices::GetMessages(std::function<void(std::vector<Json>)> callback, Failure failure) {
  NetworkManager::GetMessages(std::move(callback), std::move(failure));
}

void MailboxServices::ReadMessage(const std::string& messageId, std::function<void()> callback, Failure failure) {
  NetworkManager::ReadMessage(messageId, std::move(callback), std::move(failure));
}

void MailboxServices::DeleteMessage(const std::string& messageId, std::function<void()> callback, Failure failure) {
  NetworkManager::DeleteMessage(messageId, std::move(callback), std::move(failure));
}

void MailboxServices::ClaimMessageRewards(const Json& message, std::function<void(const ItemAmounts&)> callback,
                                          Failure failure) {
  NetworkManager::ClaimMessageRewards(message, std::move(callback), std::move(failure));
}

void MailboxServices::ShowRewards(const std::vector<RewardServices::Reward>& rewards, std::function<void()> done) {
  RewardManager::ShowRewards(rewards, std::move(done), RewardManager::basicRewardScreen, true);
}

bool MailboxServices::CurrencyOf(const std::string& itemKey, CurrencyManager::CurrencyType& type) const {
  return CurrencyManager::HasItemCurrency(itemKey, type);
}

// The strength stays MEDIUM whatever the amount, so 5 and 5000 differ only in the amount passed
// on.
void MailboxServices::EmitCurrency(CurrencyManager::CurrencyType type, Platform::UI::Vector3 spawn,
                                   std::int32_t amount) {
  CurrencyManager::Emit(type, spawn, CurrencyParticleController::EmitStrength::MEDIUM, amount);
}

// The fallback is a separate static object, so installing and removing a double leaves it
// untouched.
MailboxServices& MailboxServices::Current() {
  static MailboxServices gameServices;
  return Installed() ? *Installed() : gameServices;
}

// Destroys the object installed before, so fetch Current() anew for each call instead of keeping
// the reference.
void MailboxServices::Install(std::unique_ptr<MailboxServices> services) { Installed() = std::move(services); }

}  // namespace TambleEngine::GraphicalInterface::MainMenu
