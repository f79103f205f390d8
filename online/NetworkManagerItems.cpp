// NetworkManager's item, mailbox and achievement operations. The cloud
// prices every purchase and decides every grant; the local inventory only
// shows an optimistic add until the cloud's amounts arrive.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "online/AWSDynamoDB.h"
#include "foundation/Device.h"
#include "online/AWSLambda.h"
#include "online/AWSSQS.h"
#include "online/LevelHandler.h"
#include "online/NetworkManager.h"
#include "online/UserManager.h"
#include "online/UserNeighbours.h"

using TambleEngine::Debug;
using TambleEngine::Network::AWSLambda;
using TambleEngine::Network::FailureCallback;
using TambleEngine::Network::UserManager;
using TambleEngine::Network::UserProgression;
using Json = nlohmann::ordered_json;

namespace {

// Turns grants, purchases, mailbox actions, achievement claims, likes and play sessions into cloud
// calls and folds the replies back into the local user. A grant runs in three steps: optimistic
// adds go into the inventory and the pending list, the cloud function is called, and the reply
// either settles the amounts or takes the adds back. The pending list is shared by all grants, so
// each reply, including a purchase's, can be applied while other grants are still open. Queued
// operations look up their cloud service when they run rather than when they are issued, because
// it may not exist before start-up ends.
TambleEngine::Network::Inventory* LocalInventory() {
  return UserManager::User ? &UserManager::User->Inventory() : nullptr;
}

// The optimistic adds of the grants still waiting for the cloud's answer.
// A reply's amounts leave them out, so the local amount is the cloud's plus
// these: a later refusal then takes back only its own add.
struct PendingAdd {
  // Shared by all adds of one grant, so that one answer settles them together.
  std::uint64_t grant = 0;
  std::string key;
  long long amount = 0;
};

// One entry per added item, not per key: two open grants of the same item stay separate entries
// and are summed when needed.
std::vector<PendingAdd>& PendingAdds() {
  static std::vector<PendingAdd> pending;
  return pending;
}

// Sums over all open grants; 0 when none holds the key. With open adds of 5 and 3 for one key the
// result is 8.
long long PendingAmount(const std::string& key) {
  long long sum = 0;
  for (const PendingAdd& add : PendingAdds())
    if (add.key == key) sum += add.amount;
  return sum;
}

// Does nothing for a grant that is no longer listed, for example after ForgetPendingGrants.
void ForgetPending(std::uint64_t grant) {
  std::erase_if(PendingAdds(), [grant](const PendingAdd& add) { return add.grant == grant; });
}

// The reply's inventory replaces the local amounts of the items it names.
void TakeAmounts(const Json& inventory) {
  // Example: the cloud names an item with 100 while another grant's add of 20 is open, so the
  // local amount becomes 120. If that grant is then refused, taking back its 20 leaves the cloud's
  // 100. Amounts that are not integers are skipped, and items the reply does not name keep their
  // local amount.
  auto* local = LocalInventory();
  if (!local || !inventory.is_object()) return;
  for (const auto& [key, amount] : inventory.items())
    if (amount.is_number_integer()) local->SetAmount(key, amount.get<long long>() + PendingAmount(key));
}

// The reply's inventory is the whole new one: an optimistic add that it
// does not name was not granted and goes again.
void DropUngranted(const Json& inventory, const NetworkManager::ItemAmounts& optimistic) {
  auto* local = LocalInventory();
  // An empty inventory is what a reply without one is turned into. It says nothing about the
  // items, so the optimistic adds are left standing instead of being dropped.
  if (!local || !inventory.is_object() || inventory.empty()) return;
  // The amount falls to what other grants still have open, not straight to zero: if this grant
  // added 5 and another open one added 3, the item ends at 3.
  for (const auto& [key, amount] : optimistic)
    if (!inventory.contains(key)) local->SetAmount(key, PendingAmount(key));
}

// A purchase reply's inventory is the cloud's whole inventory of the player:
// it replaces the local one (the shared item objects stay), with the grants
// still waiting for their answer on top.
void TakeInventory(const Json& inventory) {
  auto* local = LocalInventory();
  if (!local || !inventory.is_object()) return;
  // This must come before the loop, which adds the open grants to the amounts just set. Several
  // open adds of one key accumulate, since each pass reads the amount the previous one wrote.
  local->SetInventory(inventory);
  for (const PendingAdd& add : PendingAdds()) local->SetAmount(add.key, local->Amount(add.key) + add.amount);
}

// The failure is passed by reference and is often a temporary, so a callback that needs it later
// has to copy what it wants during the call.
void Fail(const FailureCallback& failureCallback, const std::exception& failure) {
  if (failureCallback) failureCallback(failure);
}

}  // namespace

// Applies what an item does beyond being counted. The catalog lookup comes before the user check,
// so an unknown key is logged even when no user is loaded.
void NetworkManager::HandleSpecificAddedItems(const std::string& itemKey) {
  const auto item = UserProgression::Current().GetItemByKey(itemKey);
  if (!item) {
    Debug::LogError("NetworkManager: Couldn't find the item in the database. (ID:" + itemKey + ")");
    return;
  }
  if (!UserManager::User) return;
  // Progress flags take precedence: an item that has them is not equipped, even if it also carries
  // the "AvatarBorder" tag.
  if (item->progressFlags) {
    UserManager::User->AddProgress(static_cast<TambleEngine::Network::User::Progress>(*item->progressFlags));
  } else if (std::find(item->tags.begin(), item->tags.end(), "AvatarBorder") != item->tags.end()) {
    UserManager::User->EquipItem(itemKey, "AvatarBorder");
  }
}

// Answers that arrive afterwards add nothing on top of the cloud's amounts for the forgotten
// grants.
void NetworkManager::ForgetPendingGrants() { PendingAdds().clear(); }

void NetworkManager::AddItemUnsafe(const std::string& itemKey, long long amount, std::function<void()> failureAction) {
  TriggerOrQueueCall([itemKey, amount, failureAction = std::move(failureAction)] {
    if (itemKey.empty()) {
      if (failureAction) failureAction();
      return;
    }
    // This add is not entered in the pending list, so the next cloud inventory that names the item
    // replaces it instead of counting it on top.
    if (auto* local = LocalInventory()) local->AddTempItem(itemKey, amount);
    HandleSpecificAddedItems(itemKey);
  });
}

void NetworkManager::GrantReward(const std::string& cause, const std::string& id,
                                 std::function<void(const ItemAmounts&)> callback, FailureCallback failureCallback,
                                 ItemAmounts optimistic) {
  // Stays empty when there is no callback, so the null check in GrantRewardWithReply still works;
  // wrapping an empty function would make it look callable and throw when called.
  std::function<void(const ItemAmounts&, const Json&)> withReply;
  if (callback)
    withReply = [callback = std::move(callback)](const ItemAmounts& granted, const Json&) { callback(granted); };
  GrantRewardWithReply(cause, id, std::move(withReply), std::move(failureCallback), std::move(optimistic));
}

void NetworkManager::GrantRewardWithReply(const std::string& cause, const std::string& id,
                                          std::function<void(const ItemAmounts&, const Json&)> callback,
                                          FailureCallback failureCallback, ItemAmounts optimistic) {
  TriggerOrQueueCall([cause, id, callback = std::move(callback), failureCallback = std::move(failureCallback),
                      optimistic = std::move(optimistic)] {
    // Numbers the grants from 1 for the life of the process. The counter needs no lock because the
    // class is used on the main thread only.
    static std::uint64_t grants = 0;
    const std::uint64_t grant = ++grants;
    ItemAmounts undo;
    if (auto* local = LocalInventory())
      for (const auto& [key, amount] : optimistic) {
        if (key.empty()) continue;
        // AddTempItem returns the pair that RemoveTempItem takes later, so the undo list holds
        // what was really added. Empty keys never enter it.
        undo.push_back(local->AddTempItem(key, amount));
        PendingAdds().push_back({grant, key, amount});
        HandleSpecificAddedItems(key);
      }
    // Built after the loop because it copies the undo list as it stands here. It serves all three
    // ways to fail: no cloud service, a failed call and a reply that cannot be read. The adds are
    // removed in reverse order, and the caller hears of the failure only once the inventory is
    // restored.
    const auto takeBack = [grant, undo, failureCallback](const std::exception& failure) {
      ForgetPending(grant);
      Debug::LogError(failure);
      if (auto* local = LocalInventory())
        for (auto pair = undo.rbegin(); pair != undo.rend(); ++pair) local->RemoveTempItem(*pair);
      Fail(failureCallback, failure);
    };
    auto* lambda = aws ? aws->Lambda() : nullptr;
    // The optimistic adds are already made at this point, so leaving early has to go through
    // takeBack as well.
    if (!lambda) {
      takeBack(std::runtime_error("NetworkManager.GrantReward: the cloud is not ready."));
      return;
    }
    lambda->CallFunction(
        "GrantReward_JS", Json{{"cause", cause}, {"id", id}},
        [grant, callback, takeBack, undo](const Json& reply) {
          // Filled completely before any local amount changes. A missing "granted", or an entry
          // without a text key or a numeric amount, throws and the whole grant is taken back; an
          // empty list is a valid answer.
          ItemAmounts granted;
          try {
            for (const auto& pair : reply.at("granted"))
              granted.emplace_back(pair.at("key").get<std::string>(), pair.at("amount").get<long long>());
          } catch (const std::exception& broken) {
            takeBack(broken);
            return;
          }
          // Must precede TakeAmounts. The cloud's amounts already include this grant, so if its
          // add of 20 were still pending, a reply of 100 would show as 120.
          ForgetPending(grant);
          const Json inventory = reply.value("inventory", Json::object());
          TakeAmounts(inventory);
          // Given the undo list rather than the requested adds, so only items that were really
          // added locally can be dropped.
          DropUngranted(inventory, undo);
          for (const auto& [key, amount] : granted) HandleSpecificAddedItems(key);
          if (callback) callback(granted, reply);
        },
        takeBack);
  });
}

void NetworkManager::BuyItem(const std::string& itemKey, const ItemAmounts& costs, std::function<void()> callback,
                             FailureCallback failureCallback) {
  TriggerOrQueueCall([itemKey, costs, callback = std::move(callback), failureCallback = std::move(failureCallback)] {
    // The lambda owns copies of everything it needs, since the cloud may answer long after BuyItem
    // has returned.
    const auto failed = [failureCallback](const std::exception& failure) {
      // Reported by its text: a function error's wrapper carries no inner exception to walk. A refused
      // purchase changes nothing, so the game goes on: no quitting.
      TambleEngine::ErrorHandler::ErrorExceptionInterface::DoException(
          std::runtime_error(TambleEngine::Network::FailureText(failure)), false);
      Fail(failureCallback, failure);
    };
    auto* lambda = aws ? aws->Lambda() : nullptr;
    // Also guards costs.front() below, which must not be called on an empty list. When both
    // conditions hold, the missing price is the one reported.
    if (costs.empty() || !lambda) {
      failed(std::runtime_error(costs.empty() ? "NetworkManager.BuyItem: the item has no price."
                                              : "NetworkManager.BuyItem: the cloud is not ready."));
      return;
    }
    // Only the currency is named: the cloud reads the price from its own catalog.
    lambda->CallFunction(
        "BuyItem_JS", Json{{"itemKey", itemKey}, {"currencyKey", costs.front().first}},
        [callback](const Json& reply) {
          TakeInventory(reply.value("inventory", Json::object()));
          if (callback) callback();
        },
        failed);
  });
}

void NetworkManager::GetMessages(std::function<void(std::vector<Json>)> callback, FailureCallback failureCallback) {
  // Not queued: called before the services are set up, this fails at once instead of waiting.
  auto* table = aws ? aws->DynamoDB() : nullptr;
  if (!table) {
    Fail(failureCallback, std::runtime_error("NetworkManager.GetMessages: the cloud is not ready."));
    return;
  }
  table->GetUserData(
      CognitoID(),
      [callback](const Json& item) {
        std::vector<Json> messages;
        // A player without a "mailbox", or with one that is not an array, gets an empty list
        // rather than a failure. Entries that are not objects are left out.
        const auto mailbox = item.find("mailbox");
        if (mailbox != item.end() && mailbox->is_array())
          for (const auto& message : *mailbox)
            if (message.is_object()) messages.push_back(message);
        if (callback) callback(std::move(messages));
      },
      failureCallback);
}

void NetworkManager::ClaimMessageRewards(const Json& message, std::function<void(const ItemAmounts&)> callback,
                                         FailureCallback failureCallback) {
  const auto redeemed = message.find("Redeemed");
  // Only a boolean true counts as redeemed; a missing field or another type goes on to the cloud,
  // which decides.
  if (redeemed != message.end() && redeemed->is_boolean() && redeemed->get<bool>()) {
    if (callback) callback({});
    return;
  }
  const auto id = message.find("ID");
  if (id == message.end() || !id->is_string()) {
    Fail(failureCallback, std::runtime_error("Couldn't add one of the rewards"));
    return;
  }
  // No optimistic adds are passed, so the inventory changes only when the cloud answers.
  GrantReward("message", id->get<std::string>(), std::move(callback), std::move(failureCallback));
}

// Shared path of ReadMessage and DeleteMessage. The reply's content is ignored: an answer without
// a failure counts as success, and the local side has to be updated by the callback.
void NetworkManager::CallMessageFunction(const std::string& functionName, const std::string& messageId,
                                         std::function<void()> callback, FailureCallback failureCallback) {
  TriggerOrQueueCall(
      [functionName, messageId, callback = std::move(callback), failureCallback = std::move(failureCallback)] {
        auto* lambda = aws ? aws->Lambda() : nullptr;
        if (!lambda) {
          Fail(failureCallback, std::runtime_error("NetworkManager." + functionName + ": the cloud is not ready."));
          return;
        }
        lambda->CallFunction(
            functionName, Json{{"id", messageId}},
            [callback](const Json&) {
              if (callback) callback();
            },
            failureCallback);
      });
}

void NetworkManager::ReadMessage(const std::string& messageId, std::function<void()> callback,
                                 FailureCallback failureCallback) {
  CallMessageFunction("ReadMessage_JS", messageId, std::move(callback), std::move(failureCallback));
}

void NetworkManager::DeleteMessage(const std::string& messageId, std::function<void()> callback,
                                   FailureCallback failureCallback) {
  CallMessageFunction("DeleteMessage_JS", messageId, std::move(callback), std::move(failureCallback));
}

void NetworkManager::ClaimAchievement(int achievementId, ClaimCallback callback) {
  TriggerOrQueueCall([achievementId, callback = std::move(callback)] {
    auto* lambda = aws ? aws->Lambda() : nullptr;
    if (!lambda) {
      if (callback)
        callback(
            std::make_exception_ptr(std::runtime_error("NetworkManager.ClaimAchievement: the cloud is not ready.")));
      return;
    }
    lambda->ClaimAchievement(
        achievementId,
        [callback](bool claimed) {
          if (!callback) return;
          // A null exception pointer means success. An answer of "not claimed" is turned into a
          // failure here, so the caller has one value to test.
          callback(claimed ? nullptr : std::make_exception_ptr(std::runtime_error("Failed claming achievement!")));
        },
        [callback](const std::exception& failure) {
          if (callback)
            callback(std::make_exception_ptr(std::runtime_error(TambleEngine::Network::FailureText(failure))));
        });
  });
}

bool NetworkManager::countsPlays =
    !(TambleEngine::Utility::Device::TEST_AUTOMATION || TambleEngine::Utility::Device::NATIVE_EDITOR ||
      TambleEngine::Utility::Device::DEVELOPMENT_BUILD);

void NetworkManager::LikeLevel(const std::string& levelKey, bool like) {
  // Made before queuing, so the message holds the like state as it was at the call.
  const std::string body = Json{{"uuid", levelKey}, {"like", like}}.dump(4);
  TriggerOrQueueCall([body] {
    // Without a queue service the like is dropped silently.
    if (auto* sqs = aws ? aws->SQS() : nullptr) sqs->SendMessage(body, sqs->likeLevelQueue);
  });
}

void NetworkManager::RegisterPlayOrWin(const std::string& levelKey, bool playNotWin, const Json&, bool) {
  // Tested at the call, so changing the flag later does not affect plays already waiting in the
  // buffer.
  if (!countsPlays) return;
  TriggerOrQueueCall([levelKey, playNotWin] {
    const std::string body = Json{{"uuid", levelKey}, {"playNotWin", playNotWin}}.dump(4);
    // Tested when the action runs, not at the call, because the player may not be known yet while
    // the call waits in the buffer.
    if (TambleEngine::Network::User::IsOwnCreation(levelKey)) return;
    if (auto* sqs = aws ? aws->SQS() : nullptr) sqs->SendMessage(body, sqs->playAndWinQueue);
  });
}

namespace {

// The function name is kept as a bare pointer until the call fails or ends, so pass only string
// literals or other text that outlives it.
void CallPlayFunction(const char* function, Json payload) {
  NetworkManager::TriggerOrQueueCall([function, payload = std::move(payload)] {
    auto* lambda = NetworkManager::aws ? NetworkManager::aws->Lambda() : nullptr;
    if (!lambda) return;
    lambda->CallFunction(
        function, payload, [](const Json&) {},
        [function](const std::exception& failure) {
          Debug::LogWarning(std::string("NetworkManager.") + function + ": " + failure.what());
        });
  });
}

}  // namespace

bool NetworkManager::playSessionRunning = false;

void NetworkManager::StartPlaySession(const std::string& levelKey) {
  // A play without a level key neither sets the running flag nor reaches the cloud.
  if (levelKey.empty()) return;
  playSessionRunning = true;
  CallPlayFunction("StartPlay_JS", Json{{"levelID", levelKey}});
}

void NetworkManager::FinishPlaySession(const std::string& levelKey, bool won) {
  // Cleared before the early return, so a win or an empty key ends the session locally too,
  // although neither sends "EndPlay_JS".
  playSessionRunning = false;
  if (levelKey.empty() || won) return;
  CallPlayFunction("EndPlay_JS", Json{{"levelID", levelKey}, {"won", false}});
}

namespace TambleEngine::GraphicalInterface {

bool LevelHandler::IsLikingProject(const std::string& levelKey) {
  if (!UserManager::User) return false;
  const auto& liked = UserManager::User->GetLikes();
  return std::find(liked.begin(), liked.end(), levelKey) != liked.end();
}

void LevelHandler::ToggleLikeProject(const std::string& levelKey) {
  if (!UserManager::User || Network::User::IsOwnCreation(levelKey)) return;
  // Read before anything changes: the message sent, the first-like test and the final toggle all
  // depend on the old state.
  const bool liked = IsLikingProject(levelKey);
  NetworkManager::LikeLevel(levelKey, !liked);
  auto& everLiked = UserManager::User->PlayInfo().likedLevels;
  // likedLevels keeps a level even after the like is withdrawn, so liking, unliking and liking
  // again moves the achievement by 1, not 2.
  if (!liked && std::find(everLiked.begin(), everLiked.end(), levelKey) == everLiked.end()) {
    everLiked.push_back(levelKey);
    // The cloud counts the same first like for itself; this only moves the local display.
    UserProgression::Current().UpdateAchievementProgress(2115, 1);
  }
  UserManager::User->ToggleLike(levelKey);
}

}  // namespace TambleEngine::GraphicalInterface
