// The player's item in the user table "KQ_Users": single attribute writes,
// inventory grants and purchases as atomic update expressions, the whole
// item, and chosen attributes of many players at once. What the cloud
// reserves for its functions (currency, rank, the inventory itself) it
// refuses from here. Callbacks run on the main thread; absent ones are skipped.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "online/CloudFailures.h"
#include "online/MultiTypeValue.h"
#include "platform/cloud/TableService.h"

namespace TambleEngine::Network {

class AWSDynamoDB {
public:
  using Json = nlohmann::ordered_json;
  using Item = Platform::Cloud::TableService::Item;
  // Runs `then` after the pause (the pause before asking for unprocessed keys again).
  using Pause = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

  static constexpr const char* userTable = "KQ_Users";
  static constexpr std::size_t batchKeys = 100;
  static constexpr int unprocessedRounds = 3;

  explicit AWSDynamoDB(Platform::Cloud::TableService& dbClient);
  AWSDynamoDB(const AWSDynamoDB&) = delete;
  AWSDynamoDB& operator=(const AWSDynamoDB&) = delete;

  void UpdateData(const Json& attributes, std::function<void()> callback, FailureCallback failureCallback);
  void AddToInventory(const std::string& itemKey, long long amount, bool previouslyOwned,
                      std::function<void()> callback, FailureCallback failureCallback);
  // `owned`: whether the player's inventory already has an item with this key.
  void BuyItem(const std::string& itemKey, long long itemAmount, const std::string& currencyKey,
               long long currencyAmount, bool owned, std::function<void()> callback, FailureCallback failureCallback);
  void GetUserData(const std::string& userId, std::function<void(const Json&)> callback,
                   FailureCallback failureCallback);
  void GetDataBatch(const std::vector<std::string>& userIds, const std::vector<std::string>& attributeNames,
                    std::function<void(std::map<std::string, MultiTypeValue>)> callback,
                    FailureCallback failureCallback);

  // Typed attribute values to and from plain JSON.
  static Json ToJson(const Platform::Cloud::TableService::AttributeValue& value);
  static Platform::Cloud::TableService::AttributeValue FromJson(const Json& value);
  static Pause DefaultPause();

  // The player's item: the identity's current id, which the cloud may have
  // changed since the wrapper was made (a new guest for an unknown token).
  const Item& Key();

  Item key;
  Pause pause = DefaultPause();

private:
  struct Batch;
  void RequestBatch(std::shared_ptr<Batch> batch, Platform::Cloud::TableService::KeysAndProjection keys, int round);
  void SendInventoryUpdate(Platform::Cloud::TableService::Expressions expressions, std::function<void()> callback,
                           FailureCallback failureCallback);

  Platform::Cloud::TableService& dbClient_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace TambleEngine::Network
