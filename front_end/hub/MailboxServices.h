// What the mailbox page asks of the online layer and the reward display:
// the cloud's message list, reading, deleting and claiming a message by its
// id, the reward screens and the currency particles. The game's own form goes
// to NetworkManager, RewardManager and CurrencyManager; tests install a
// recording double.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Vector.h"
#include "progression/Currency/CurrencyManager.h"
#include "progression/RewardServices.h"

namespace TambleEngine::GraphicalInterface::MainMenu {

class MailboxServices {
public:
  using Json = nlohmann::ordered_json;
  using Failure = std::function<void(const std::exception&)>;
  using ItemAmounts = std::vector<std::pair<std::string, long long>>;

  virtual ~MailboxServices() = default;

  // The message objects of the player's mailbox in the cloud.
  virtual void GetMessages(std::function<void(std::vector<Json>)> callback, Failure failure);
  virtual void ReadMessage(const std::string& messageId, std::function<void()> callback, Failure failure);
  // The cloud keeps a message whose rewards are unclaimed.
  virtual void DeleteMessage(const std::string& messageId, std::function<void()> callback, Failure failure);
  // Answers what the cloud granted, once it has.
  virtual void ClaimMessageRewards(const Json& message, std::function<void(const ItemAmounts&)> callback,
                                   Failure failure);
  // The default reward screen, new items pinged.
  virtual void ShowRewards(const std::vector<RewardServices::Reward>& rewards, std::function<void()> done);
  // CurrencyManager::HasItemCurrency.
  virtual bool CurrencyOf(const std::string& itemKey, CurrencyManager::CurrencyType& type) const;
  virtual void EmitCurrency(CurrencyManager::CurrencyType type, Platform::UI::Vector3 spawn, std::int32_t amount);

  static MailboxServices& Current();
  // None puts the game's own back.
  static void Install(std::unique_ptr<MailboxServices> services);
};

}  // namespace TambleEngine::GraphicalInterface::MainMenu
