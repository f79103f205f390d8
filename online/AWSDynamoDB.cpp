/*
 * Reads and changes rows of the user table and converts between the table service's typed
 * attribute values and plain JSON. Calls about the current player address the row through Key(),
 * while GetDataBatch reads the rows of many users in several requests. Those requests share one
 * Batch, which collects the rows and calls back when the last request is done. Reply handlers
 * check alive_ first and do nothing once the object is gone.
 */
#include "online/AWSDynamoDB.h"

#include <set>
#include <thread>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "online/NetworkManager.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace TambleEngine::Network {

namespace {

using Platform::Cloud::CloudResult;
using Platform::Cloud::TableService;

// The service takes numbers as text, so Number(-5) gives {"N": "-5"}.
TableService::AttributeValue Number(long long value) { return {{"N", std::to_string(value)}}; }

}  // namespace

// State shared by the requests of one GetDataBatch call. The reply handlers hold it by shared
// pointer, so it lasts as long as one of them may still run.
struct AWSDynamoDB::Batch {
  std::map<std::string, MultiTypeValue> result;
  std::function<void(std::map<std::string, MultiTypeValue>)> callback;
  FailureCallback failureCallback;
  // Requests not yet finished; one that asks again for leftover keys keeps its place in the count.
  int pending = 0;
  // Set by the first failure. Later replies of the batch are then dropped, so failureCallback runs
  // at most once.
  bool failed = false;
  bool missingLogged = false;
};

AWSDynamoDB::AWSDynamoDB(Platform::Cloud::TableService& dbClient) : dbClient_(dbClient) {
  key["userID"] = {{"S", NetworkManager::CognitoID()}};
}

const AWSDynamoDB::Item& AWSDynamoDB::Key() {
  // Refreshed on each call, because the identity id may have changed since construction.
  key["userID"] = {{"S", NetworkManager::CognitoID()}};
  return key;
}

// Unwraps a one-member object whose key names the type, going down through maps and lists: {"M":
// {"level": {"N": "3"}}} becomes {"level": 3}. A value of another form or an unhandled type
// becomes null.
AWSDynamoDB::Json AWSDynamoDB::ToJson(const TableService::AttributeValue& value) {
  if (!value.is_object() || value.size() != 1) return nullptr;
  // The iterator must outlive the key and value read through it.
  const auto first = value.begin();
  const std::string& type = first.key();
  const TableService::AttributeValue& inner = first.value();
  if (type == "S") return inner.get<std::string>();
  if (type == "BOOL") return inner.get<bool>();
  if (type == "NULL") return nullptr;
  if (type == "N") {
    // Parsing with exceptions turned off yields a discarded value on bad text, and the text is
    // then kept as a string.
    const Json number = Json::parse(inner.get<std::string>(), nullptr, false);
    return number.is_discarded() ? Json(inner.get<std::string>()) : number;
  }
  if (type == "M") {
    Json object = Json::object();
    for (const auto& [name, member] : inner.items()) object[name] = ToJson(member);
    return object;
  }
  if (type == "L") {
    Json array = Json::array();
    for (const auto& element : inner) array.push_back(ToJson(element));
    return array;
  }
  // Sets pass through as arrays of strings, so the members of a number set stay text.
  if (type == "SS" || type == "NS") return inner;
  return nullptr;
}

// Wraps plain JSON in type names, the reverse of ToJson except for sets: an array becomes a list,
// so a set that was read and written back is stored as "L". Null and other kinds not matched here
// become "NULL".
TableService::AttributeValue AWSDynamoDB::FromJson(const Json& value) {
  if (value.is_string()) return {{"S", value.get<std::string>()}};
  if (value.is_boolean()) return {{"BOOL", value.get<bool>()}};
  if (value.is_number()) return {{"N", value.dump()}};
  if (value.is_object()) {
    TableService::AttributeValue members = TableService::AttributeValue::object();
    for (const auto& [name, member] : value.items()) members[name] = FromJson(member);
    return {{"M", members}};
  }
  if (value.is_array()) {
    TableService::AttributeValue elements = TableService::AttributeValue::array();
    for (const auto& element : value) elements.push_back(FromJson(element));
    return {{"L", elements}};
  }
  return {{"NULL", true}};
}

// The wait happens on a detached thread so the main thread keeps running, and the continuation is
// posted back to the main thread.
AWSDynamoDB::Pause AWSDynamoDB::DefaultPause() {
  return [](std::chrono::milliseconds wait, std::function<void()> then) {
    std::thread([wait, then = std::move(then)]() mutable {
      std::this_thread::sleep_for(wait);
      Platform::Engine::MainThreadDispatcher::Post(std::move(then));
    }).detach();
  };
}

// Each top-level member becomes a PUT of the whole attribute. Passing {"inventory": {"a": 1}}
// therefore replaces the stored inventory map and does not merge into it.
void AWSDynamoDB::UpdateData(const Json& attributes, std::function<void()> callback, FailureCallback failureCallback) {
  TableService::UpdateItem request;
  request.tableName = userTable;
  request.key = Key();
  for (const auto& [name, value] : attributes.items())
    request.attributeUpdates[name] = {FromJson(value), TableService::AttributeUpdate::Action::PUT};
  request.returnValues = "ALL_NEW";
  std::weak_ptr<bool> alive = alive_;
  dbClient_.Update(std::move(request), [alive, callback, failureCallback](const CloudResult<Item>& result) {
    if (!alive.lock()) return;
    if (!result.Ok()) {
      if (failureCallback) failureCallback(CloudErrorException(result.error));
      return;
    }
    if (callback) callback();
  });
}

void AWSDynamoDB::SendInventoryUpdate(TableService::Expressions expressions, std::function<void()> callback,
                                      FailureCallback failureCallback) {
  TableService::UpdateItem request;
  request.tableName = userTable;
  request.key = Key();
  request.expressions = std::move(expressions);
  std::weak_ptr<bool> alive = alive_;
  dbClient_.Update(std::move(request), [alive, callback, failureCallback](const CloudResult<Item>& result) {
    if (!alive.lock()) return;
    if (!result.Ok()) {
      const auto failure = CloudErrorException(result.error);
      // Inventory failures are reported here as well as to the caller; UpdateData leaves them to
      // its failureCallback.
      ErrorHandler::ErrorExceptionInterface::DoException(failure, true);
      if (failureCallback) failureCallback(failure);
      return;
    }
    if (callback) callback();
  });
}

// Owned items are increased, new ones are set if absent. With 3 stored and an amount of 2,
// previouslyOwned true gives 5, while false leaves 3.
void AWSDynamoDB::AddToInventory(const std::string& itemKey, long long amount, bool previouslyOwned,
                                 std::function<void()> callback, FailureCallback failureCallback) {
  TableService::Expressions expressions;
  // The placeholder lets an item key hold characters or reserved words that the expression syntax
  // would not accept.
  expressions.names["#id"] = itemKey;
  if (previouslyOwned) {
    expressions.updateExpression = "ADD inventory.#id :amount";
    expressions.values[":amount"] = Number(amount);
  } else {
    expressions.updateExpression = "SET inventory.#id = if_not_exists(inventory.#id, :newitem)";
    expressions.values[":newitem"] = Number(amount);
  }
  SendInventoryUpdate(std::move(expressions), std::move(callback), std::move(failureCallback));
}

// Item and currency change in one update, so neither is stored without the other. The price is
// passed as a positive number and negated here: 50 taken from a balance of 120 leaves 70.
void AWSDynamoDB::BuyItem(const std::string& itemKey, long long itemAmount, const std::string& currencyKey,
                          long long currencyAmount, bool owned, std::function<void()> callback,
                          FailureCallback failureCallback) {
  TableService::Expressions expressions;
  expressions.names["#id"] = itemKey;
  expressions.names["#currid"] = currencyKey;
  expressions.values[":curamount"] = Number(-currencyAmount);
  if (owned) {
    expressions.updateExpression = "ADD inventory.#id :amount, inventory.#currid :curamount";
    expressions.values[":amount"] = Number(itemAmount);
  } else {
    // SET writes the amount outright, so owned must be true for an item whose stored count is to
    // be kept and increased.
    expressions.updateExpression = "SET inventory.#id = :item ADD inventory.#currid :curamount";
    expressions.values[":item"] = Number(itemAmount);
  }
  SendInventoryUpdate(std::move(expressions), std::move(callback), std::move(failureCallback));
}

void AWSDynamoDB::GetUserData(const std::string&, std::function<void(const Json&)> callback,
                              FailureCallback failureCallback) {
  TableService::GetItem request;
  request.tableName = userTable;
  request.key = Key();
  std::weak_ptr<bool> alive = alive_;
  dbClient_.Get(std::move(request), [alive, callback, failureCallback](const CloudResult<Item>& result) {
    if (!alive.lock()) return;
    if (!result.Ok()) {
      if (failureCallback) failureCallback(CloudErrorException(result.error));
      return;
    }
    // A row without attributes reaches the callback as an empty object.
    Json item = Json::object();
    for (const auto& [name, value] : *result.value) item[name] = ToJson(value);
    if (callback) callback(item);
  });
}

// Drops repeated ids, splits the rest into requests of at most batchKeys keys and sends them all
// at once. Twice batchKeys plus one distinct ids make three requests.
void AWSDynamoDB::GetDataBatch(const std::vector<std::string>& userIds, const std::vector<std::string>& attributeNames,
                               std::function<void(std::map<std::string, MultiTypeValue>)> callback,
                               FailureCallback failureCallback) {
  // The projection is our own copy: callers keep their list as it was.
  std::vector<std::string> projected = attributeNames;
  // RequestBatch files each row under its userID and skips rows without one, so the attribute must
  // be in the projection.
  if (std::find(projected.begin(), projected.end(), "userID") == projected.end()) projected.push_back("userID");
  TableService::KeysAndProjection base;
  for (std::size_t index = 0; index < projected.size(); ++index) {
    // For the names "a" and "b" the expression becomes "#a0, #a1, #a2", where #a2 stands for the
    // added userID.
    const std::string placeholder = "#a" + std::to_string(index);
    base.names[placeholder] = projected[index];
    base.projectionExpression += (index ? ", " : "") + placeholder;
  }
  auto batch = std::make_shared<Batch>();
  batch->callback = std::move(callback);
  batch->failureCallback = std::move(failureCallback);
  std::vector<TableService::KeysAndProjection> requests;
  std::set<std::string> seen;
  for (const auto& id : userIds) {
    // The service rejects a batch read that names the same key twice.
    if (!seen.insert(id).second) continue;
    if (requests.empty() || requests.back().keys.size() == batchKeys) requests.push_back(base);
    requests.back().keys.push_back({{"userID", {{"S", id}}}});
  }
  // Without ids there is no request whose reply could call back, so the empty result is delivered
  // here.
  if (requests.empty()) {
    if (batch->callback) batch->callback({});
    return;
  }
  // The full count is set before the first send, so an early reply cannot bring it to zero while
  // requests are still to go out.
  batch->pending = static_cast<int>(requests.size());
  for (auto& request : requests) RequestBatch(batch, std::move(request), 0);
}

// Sends one group of keys, merges the rows that come back into the batch and asks again for keys
// the service left unprocessed. The round counts these repeats.
void AWSDynamoDB::RequestBatch(std::shared_ptr<Batch> batch, TableService::KeysAndProjection keys, int round) {
  TableService::BatchGet request;
  request.requestItems[userTable] = std::move(keys);
  std::weak_ptr<bool> alive = alive_;
  dbClient_.BatchGetItems(
      std::move(request), [this, alive, batch, round](const CloudResult<TableService::BatchGetResult>& result) {
        if (!alive.lock() || batch->failed) return;
        if (!result.Ok()) {
          batch->failed = true;
          if (batch->failureCallback) batch->failureCallback(CloudErrorException(result.error));
          return;
        }
        if (const auto items = result.value->responses.find(userTable); items != result.value->responses.end()) {
          for (const auto& item : items->second) {
            const auto id = item.find("userID");
            if (item.empty() || id == item.end()) continue;
            nlohmann::json object = nlohmann::json::object();
            for (const auto& [name, value] : item) object[name] = ToJson(value);
            batch->result.insert_or_assign(ToJson(id->second).get<std::string>(), MultiTypeValue::FromJson(object));
          }
        }
        const auto unprocessed = result.value->unprocessedKeys.find(userTable);
        if (unprocessed != result.value->unprocessedKeys.end() && !unprocessed->second.keys.empty()) {
          // Only the leftover keys are asked for again, and pending stays as it is because this
          // group is unfinished. The shift doubles the wait: 100 ms at round 0, 200 ms at round 1.
          if (round < unprocessedRounds) {
            // Ask again after a pause that grows with every round.
            pause(std::chrono::milliseconds(100 << round), [this, alive, batch, keys = unprocessed->second, round] {
              if (alive.lock()) RequestBatch(batch, keys, round + 1);
            });
            return;
          }
          // After the last round the leftover ids are given up: they are missing from the result,
          // and the batch still completes through callback.
          if (!batch->missingLogged) {
            batch->missingLogged = true;
            Debug::LogWarning(std::string("Could not download data for key: ") + userTable);
          }
        }
        // The group that finishes last hands over the collected map.
        if (--batch->pending == 0 && batch->callback) batch->callback(std::move(batch->result));
      });
}

}  // namespace TambleEngine::Network
