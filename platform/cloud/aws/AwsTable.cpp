// The Table interface over DynamoDB's JSON 1.0 protocol: the request shapes
// map one to one onto the service's members, and items travel in the typed
// attribute form both sides share.
#include <nlohmann/json.hpp>

#include "platform/cloud/aws/AwsServices.h"
#include "platform/cloud/aws/AwsJson.h"

namespace Platform::Cloud::Aws {
namespace {

using Json = nlohmann::json;
using Item = TableService::Item;

Json ItemJson(const Item& item) {
  // Starts as an object because a default Json is null: an item without attributes must travel as
  // {} and not as null.
  Json json = Json::object();
  for (const auto& [name, value] : item) json[name] = value;
  return json;
}

// Anything but an object, including the null that stands for a missing member, gives an empty
// item. Update, Get and QueryItems rely on this for answers that leave the member out.
Item ItemOf(const Json& json) {
  Item item;
  if (json.is_object())
    for (const auto& [name, value] : json.items()) item[name] = value;
  return item;
}

// Members the service refuses when empty are left out.
void SetText(Json& body, const char* name, const std::string& text) {
  if (!text.empty()) body[name] = text;
}
template <class Map>
void SetMap(Json& body, const char* name, const Map& map) {
  // Leaves the member out altogether, as SetText does, so callers can pass each map without
  // testing it first.
  if (map.empty()) return;
  Json object = Json::object();
  for (const auto& [key, value] : map) object[key] = value;
  body[name] = std::move(object);
}

void SetExpressions(Json& body, const TableService::Expressions& expressions) {
  SetText(body, "UpdateExpression", expressions.updateExpression);
  SetText(body, "ConditionExpression", expressions.conditionExpression);
  SetMap(body, "ExpressionAttributeNames", expressions.names);
  SetMap(body, "ExpressionAttributeValues", expressions.values);
}

// There is no default label, so a compiler that checks enum switches can point out a newly added
// action. A value not listed would be sent as "PUT".
const char* ActionName(TableService::AttributeUpdate::Action action) {
  switch (action) {
    case TableService::AttributeUpdate::Action::ADD: return "ADD";
    case TableService::AttributeUpdate::Action::DELETE: return "DELETE";
    case TableService::AttributeUpdate::Action::PUT: break;
  }
  return "PUT";
}

// Both forms of update are written if both are filled, but DynamoDB refuses a request that mixes
// AttributeUpdates with expressions, so a caller must choose one.
Json UpdateBody(const TableService::UpdateItem& request) {
  Json body{{"TableName", request.tableName}, {"Key", ItemJson(request.key)}};
  if (!request.attributeUpdates.empty()) {
    Json updates = Json::object();
    for (const auto& [name, update] : request.attributeUpdates) {
      Json entry{{"Action", ActionName(update.action)}};
      // A null value is left out because DELETE has two meanings: without a value it removes the
      // whole attribute, with one it removes those elements from a set.
      if (!update.value.is_null()) entry["Value"] = update.value;
      updates[name] = std::move(entry);
    }
    body["AttributeUpdates"] = std::move(updates);
  }
  SetExpressions(body, request.expressions);
  SetText(body, "ReturnValues", request.returnValues);
  return body;
}

// Shared by Put and TransactWrite, so a change here reaches both. A put replaces an existing item
// with the same key unless the condition expression forbids it.
Json PutBody(const TableService::PutItem& request) {
  Json body{{"TableName", request.tableName}, {"Item", ItemJson(request.item)}};
  SetExpressions(body, request.expressions);
  return body;
}

Json DeleteBody(const TableService::DeleteItem& request) {
  Json body{{"TableName", request.tableName}, {"Key", ItemJson(request.key)}};
  SetExpressions(body, request.expressions);
  return body;
}

Json KeysJson(const TableService::KeysAndProjection& keys) {
  Json list = Json::array();
  for (const auto& key : keys.keys) list.push_back(ItemJson(key));
  Json body{{"Keys", std::move(list)}};
  SetText(body, "ProjectionExpression", keys.projectionExpression);
  SetMap(body, "ExpressionAttributeNames", keys.names);
  return body;
}

// The reverse of KeysJson. The service returns unprocessed keys in the shape of the request, so
// the result can be passed back as the requestItems of another BatchGet. A member added to
// KeysJson must be read here too, or it would be lost on that second round.
TableService::KeysAndProjection KeysOf(const Json& json) {
  TableService::KeysAndProjection keys;
  for (const auto& key : Member(json, "Keys")) keys.keys.push_back(ItemOf(key));
  keys.projectionExpression = json.value("ProjectionExpression", std::string());
  for (const auto& [name, value] : Member(json, "ExpressionAttributeNames").items())
    if (value.is_string()) keys.names[name] = value.get<std::string>();
  return keys;
}

template <class Value>
CloudReply<Json> Convert(CloudReply<Value> reply, std::function<Value(const Json&)> convert) {
  // This is the reply that Run posts, so `convert` runs on the main thread and outside Run's try
  // block. A converter must therefore cope with missing members itself, and should stay quick. The
  // value is read only after Ok() has been checked, and without a `reply` nothing is converted.
  return [reply = std::move(reply), convert = std::move(convert)](const CloudResult<Json>& result) {
    if (!reply) return;
    if (!result.Ok()) return reply(CloudResult<Value>::Failure(result.error.code, result.error.message));
    reply(CloudResult<Value>::Success(convert(*result.value)));
  };
}

CloudReply<Json> Done(CloudReply<Nothing> reply) {
  return Convert<Nothing>(std::move(reply), [](const Json&) { return Nothing{}; });
}

}  // namespace

void AwsTable::Call(const std::string& operation, Json body, CloudReply<Json> reply) {
  // The operation name serves twice: "GetItem" is logged as "DynamoDB.GetItem" and also ends the
  // target that selects the service's action, so it must be spelled as the service spells it. The
  // body is owned by the closure because the caller's request is gone when the worker sends it.
  session_->Run<Json>(
      "DynamoDB." + operation,
      [operation, body = std::move(body)](AwsSession::Exchange& exchange) {
        return JsonProtocolCall(exchange, "dynamodb", "application/x-amz-json-1.0", "DynamoDB_20120810." + operation,
                                body);
      },
      std::move(reply));
}

// The service returns attributes only if returnValues asks for them; otherwise the reply is a
// success with an empty item.
void AwsTable::Update(UpdateItem request, CloudReply<Item> reply) {
  Call("UpdateItem", UpdateBody(request),
       Convert<Item>(std::move(reply), [](const Json& answer) { return ItemOf(answer.value("Attributes", Json())); }));
}

// A key that matches nothing is no error: the answer then has no "Item" and the reply is a success
// with an empty item, which the caller must test for.
void AwsTable::Get(GetItem request, CloudReply<Item> reply) {
  Json body{{"TableName", request.tableName}, {"Key", ItemJson(request.key)}};
  SetText(body, "ProjectionExpression", request.projectionExpression);
  SetMap(body, "ExpressionAttributeNames", request.names);
  Call("GetItem", std::move(body),
       Convert<Item>(std::move(reply), [](const Json& answer) { return ItemOf(answer.value("Item", Json())); }));
}

void AwsTable::BatchGetItems(BatchGet request, CloudReply<BatchGetResult> reply) {
  Json items = Json::object();
  for (const auto& [table, keys] : request.requestItems) items[table] = KeysJson(keys);
  Call("BatchGetItem", Json{{"RequestItems", std::move(items)}},
       Convert<BatchGetResult>(std::move(reply), [](const Json& answer) {
         BatchGetResult result;
         for (const auto& [table, list] : Member(answer, "Responses").items()) {
           // Taken before the loop, so a table that the answer names with an empty list still gets
           // an entry in the result.
           auto& into = result.responses[table];
           for (const auto& item : list) into.push_back(ItemOf(item));
         }
         // Keys the service did not get to are handed back and not asked for again here. A success
         // can thus be partial, and the caller must send these keys once more.
         for (const auto& [table, keys] : Member(answer, "UnprocessedKeys").items())
           result.unprocessedKeys[table] = KeysOf(keys);
         return result;
       }));
}

void AwsTable::Put(PutItem request, CloudReply<Nothing> reply) {
  Call("PutItem", PutBody(request), Done(std::move(reply)));
}

void AwsTable::Delete(DeleteItem request, CloudReply<Nothing> reply) {
  Call("DeleteItem", DeleteBody(request), Done(std::move(reply)));
}

void AwsTable::QueryItems(Query request, CloudReply<QueryResult> reply) {
  Json body{{"TableName", request.tableName}, {"ScanIndexForward", request.scanIndexForward}};
  SetText(body, "IndexName", request.indexName);
  SetText(body, "KeyConditionExpression", request.keyConditionExpression);
  SetText(body, "FilterExpression", request.filterExpression);
  SetMap(body, "ExpressionAttributeNames", request.names);
  SetMap(body, "ExpressionAttributeValues", request.values);
  // A limit of 0 or less means none is sent, and the service decides how much fits in a page.
  if (request.limit > 0) body["Limit"] = request.limit;
  if (!request.exclusiveStartKey.empty()) body["ExclusiveStartKey"] = ItemJson(request.exclusiveStartKey);
  Call("Query", std::move(body), Convert<QueryResult>(std::move(reply), [](const Json& answer) {
         QueryResult result;
         for (const auto& item : Member(answer, "Items")) result.items.push_back(ItemOf(item));
         // An empty key means that the last page was reached; otherwise it goes into
         // exclusiveStartKey of the next query. The number of items does not show the end, because
         // the filter is applied after the limit: with a limit of 10 and 3 matches, 3 items come
         // back and more pages may follow.
         result.lastEvaluatedKey = ItemOf(answer.value("LastEvaluatedKey", Json()));
         return result;
       }));
}

void AwsTable::TransactWrite(std::vector<TransactItem> items, CloudReply<Nothing> reply) {
  Json actions = Json::array();
  // Each entry becomes an object with a single member naming its action. If several are set, put
  // goes before update and update before remove; an entry with none of them is skipped.
  for (const auto& item : items) {
    if (item.put)
      actions.push_back({{"Put", PutBody(*item.put)}});
    else if (item.update) {
      // A transaction's update returns nothing.
      Json update = UpdateBody(*item.update);
      // Erasing a member that is not there does nothing, so this also holds when returnValues was
      // empty.
      update.erase("ReturnValues");
      actions.push_back({{"Update", std::move(update)}});
    } else if (item.remove)
      actions.push_back({{"Delete", DeleteBody(*item.remove)}});
  }
  Call("TransactWriteItems", Json{{"TransactItems", std::move(actions)}}, Done(std::move(reply)));
}

}  // namespace Platform::Cloud::Aws
