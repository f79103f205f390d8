// Table items in the typed attribute form ({"S": text}, {"N": "12"},
// {"M": {...}}, {"L": [...]}, {"BOOL": true}, {"NULL": true}): attribute
// updates, update and condition expressions with their names and values,
// get, batch get with a projection and unprocessed keys, put, delete,
// query and the transactional write.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudResult.h"

namespace Platform::Cloud {

class TableService {
public:
  using AttributeValue = nlohmann::json;
  using Item = std::map<std::string, AttributeValue>;

  struct AttributeUpdate {
    enum class Action { PUT, ADD, DELETE };
    AttributeValue value;
    Action action = Action::PUT;
  };
  struct Expressions {
    std::string updateExpression;
    std::string conditionExpression;
    std::map<std::string, std::string> names;      // "#n" -> attribute name
    std::map<std::string, AttributeValue> values;  // ":v" -> value
  };
  struct UpdateItem {
    std::string tableName;
    Item key;
    std::map<std::string, AttributeUpdate> attributeUpdates;
    Expressions expressions;
    std::string returnValues;  // "NONE", "ALL_NEW", "UPDATED_NEW"...
  };
  struct GetItem {
    std::string tableName;
    Item key;
    std::string projectionExpression;
    std::map<std::string, std::string> names;
  };
  struct KeysAndProjection {
    std::vector<Item> keys;
    std::string projectionExpression;
    std::map<std::string, std::string> names;
  };
  struct BatchGet {
    std::map<std::string, KeysAndProjection> requestItems;  // by table
  };
  struct BatchGetResult {
    std::map<std::string, std::vector<Item>> responses;
    std::map<std::string, KeysAndProjection> unprocessedKeys;
  };
  struct PutItem {
    std::string tableName;
    Item item;
    Expressions expressions;
  };
  struct DeleteItem {
    std::string tableName;
    Item key;
    Expressions expressions;
  };
  struct Query {
    std::string tableName;
    std::string indexName;
    std::string keyConditionExpression;
    std::string filterExpression;
    std::map<std::string, std::string> names;
    std::map<std::string, AttributeValue> values;
    int limit = 0;  // 0: no limit
    bool scanIndexForward = true;
    Item exclusiveStartKey;
  };
  struct QueryResult {
    std::vector<Item> items;
    Item lastEvaluatedKey;
  };
  // One action of a transactional write: exactly one of the three.
  struct TransactItem {
    std::optional<PutItem> put;
    std::optional<UpdateItem> update;
    std::optional<DeleteItem> remove;
  };

  virtual ~TableService() = default;
  virtual void Update(UpdateItem request, CloudReply<Item> reply) = 0;
  virtual void Get(GetItem request, CloudReply<Item> reply) = 0;
  virtual void BatchGetItems(BatchGet request, CloudReply<BatchGetResult> reply) = 0;
  virtual void Put(PutItem request, CloudReply<Nothing> reply) = 0;
  virtual void Delete(DeleteItem request, CloudReply<Nothing> reply) = 0;
  virtual void QueryItems(Query request, CloudReply<QueryResult> reply) = 0;
  virtual void TransactWrite(std::vector<TransactItem> items, CloudReply<Nothing> reply) = 0;
};

}  // namespace Platform::Cloud
