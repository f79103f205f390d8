/*
 * Stores table items as JSON text in a single SQLite table and serves reads, queries, conditional
 * writes and multi-item transactions over them. A single-item request is located by its declared
 * schema, checked against the access rules, and then loaded. The Within methods hold the write
 * logic and expect an open transaction; Update, Put and Delete wrap one of them, while
 * TransactWrite runs many in one transaction. Refusals and bad input are thrown inside Serve, and
 * a throw is also what rolls a write back.
 */
#include "platform/cloud/local/TableStore.h"

#include <algorithm>
#include <set>

#include "platform/cloud/local/AccessRules.h"
#include "platform/cloud/local/CloudErrors.h"
#include "platform/cloud/local/Expressions.h"

namespace Platform::Cloud::Local {
namespace {

using Json = nlohmann::json;
// 409600 bytes, measured by CheckSize on the item's JSON text, so type tags, quotes and braces
// count too. An item of exactly this size passes.
constexpr std::size_t maxItemBytes = 400 * 1024;

void Refuse(const AccessRules::Refusal& refusal) {
  if (refusal) throw CloudFailure(Errors::accessDenied, *refusal);
}

// Tables other than the users' are the cloud's: refused before anything about them is told.
void RefuseTable(const Caller& caller, const std::string& table) {
  if (!caller.privileged && table != AccessRules::usersTable)
    throw CloudFailure(Errors::accessDenied, "the table " + table + " belongs to the cloud");
}

// Gives the key attribute's JSON, type tag included, as the text stored in the hk and rk columns.
// The string 1 and the number 1 therefore make different keys.
std::string KeyText(const Item& item, const std::string& name) {
  const auto found = item.find(name);
  if (found == item.end()) throw ValidationError("the key attribute " + name + " is missing");
  const std::string type = TypeOf(found->second);
  if (type != "S" && type != "N") throw ValidationError("the key attribute " + name + " must be S or N");
  CheckValue(found->second);
  return found->second.dump();
}

// The condition of a write, checked against the stored item (empty when none).
void CheckCondition(const TableService::Expressions& expressions, const std::optional<Item>& stored) {
  if (expressions.conditionExpression.empty()) return;
  const Condition condition = ParseCondition(expressions.conditionExpression, expressions.names, expressions.values);
  // A missing item is evaluated as one without attributes, so a condition can also demand that
  // nothing is stored yet.
  if (!Evaluate(condition, stored ? *stored : Item{}))
    throw CloudFailure(Errors::conditionFailed, "The conditional request failed");
}

void ApplyAttributeUpdates(const std::map<std::string, TableService::AttributeUpdate>& updates, Item& item) {
  using Action = TableService::AttributeUpdate::Action;
  for (const auto& [name, update] : updates) {
    const Path path{{name, -1}};
    switch (update.action) {
      case Action::PUT:
        CheckValue(update.value);
        item[name] = update.value;
        break;
      // A missing attribute simply takes the given value. Two lists are joined, the new elements
      // at the end: [a] and [b, c] give [a, b, c]. Other pairs go to AddNumbers.
      case Action::ADD: {
        CheckValue(update.value);
        const auto current = item.find(name);
        if (current == item.end())
          item[name] = update.value;
        else if (TypeOf(update.value) == "L" && TypeOf(current->second) == "L")
          for (const auto& element : update.value.at("L")) current->second["L"].push_back(element);
        else
          current->second = AddNumbers(current->second, update.value);
        break;
      }
      // Removes the whole attribute; the value sent with the action is not looked at.
      case Action::DELETE: item.erase(name); break;
    }
  }
}

// Cuts a full item down to its primary key. An empty range key name means the table has none. The
// first loop makes sure both lookups below find their attribute.
Item KeyOf(const TableSchema& schema, const Item& item) {
  for (const std::string* name : {&schema.hashKey, &schema.rangeKey})
    if (!name->empty() && !item.count(*name)) throw ValidationError("the key attribute " + *name + " is missing");
  Item key;
  key[schema.hashKey] = item.at(schema.hashKey);
  if (!schema.rangeKey.empty()) key[schema.rangeKey] = item.at(schema.rangeKey);
  return key;
}

// The row's position comes from the request's key while the body holds the updated item, so a
// changed key attribute would leave the two disagreeing.
void CheckKeyUnchanged(const Item& key, const Item& item) {
  for (const auto& [name, value] : key) {
    const auto now = item.find(name);
    if (now == item.end() || now->second != value)
      throw ValidationError("the key attribute " + name + " cannot be updated");
  }
}

void CheckSize(const Item& item) {
  if (Json(item).dump().size() > maxItemBytes) throw ValidationError("the item is larger than 400 KB");
}

}  // namespace

// One table holds the items of all declared tables, told apart by tbl. The body is the complete
// item, key attributes included, so a row can be read back without its key columns.
TableStore::TableStore(SqliteDatabase& database) : database_(database) {
  database_.Execute(
      "CREATE TABLE IF NOT EXISTS items(tbl TEXT NOT NULL, hk TEXT NOT NULL, rk TEXT NOT NULL, body TEXT NOT NULL, "
      "PRIMARY KEY(tbl, hk, rk))");
}

// Declaring a name again replaces its schema; stored items are not touched.
void TableStore::Declare(TableSchema schema) {
  std::string name = schema.name;
  schemas_[name] = std::move(schema);
}

const TableSchema& TableStore::SchemaOf(const std::string& table) const {
  const auto found = schemas_.find(table);
  if (found == schemas_.end()) throw CloudFailure(Errors::resourceNotFound, "Requested resource not found: " + table);
  return found->second;
}

// Turns a key into the row's column values. The result points into schemas_, so it is meant for
// use within one call.
TableStore::Located TableStore::Locate(const std::string& table, const Item& key) const {
  Located where;
  where.schema = &SchemaOf(table);
  // The count must match exactly, and KeyText throws on a missing name, so together they rule out
  // both absent and extra attributes.
  const std::size_t expected = where.schema->rangeKey.empty() ? 1 : 2;
  if (key.size() != expected) throw ValidationError("the key does not match the table's key schema");
  where.hashText = KeyText(key, where.schema->hashKey);
  // Without a range key the text stays empty, which satisfies the NOT NULL column and still gives
  // one row per hash key.
  if (!where.schema->rangeKey.empty()) where.rangeText = KeyText(key, where.schema->rangeKey);
  return where;
}

std::optional<Item> TableStore::Load(const Located& where) {
  SqliteStatement select(database_, "SELECT body FROM items WHERE tbl = ?1 AND hk = ?2 AND rk = ?3");
  select.Bind(1, where.schema->name).Bind(2, where.hashText).Bind(3, where.rangeText);
  if (!select.Step()) return std::nullopt;
  return Json::parse(select.Text(0)).get<Item>();
}

void TableStore::Store(const Located& where, const Item& item) {
  SqliteStatement upsert(database_,
                         "INSERT INTO items(tbl, hk, rk, body) VALUES(?1, ?2, ?3, ?4) "
                         "ON CONFLICT(tbl, hk, rk) DO UPDATE SET body = excluded.body");
  upsert.Bind(1, where.schema->name).Bind(2, where.hashText).Bind(3, where.rangeText).Bind(4, Json(item).dump());
  upsert.Run();
}

void TableStore::Remove(const Located& where) {
  SqliteStatement remove(database_, "DELETE FROM items WHERE tbl = ?1 AND hk = ?2 AND rk = ?3");
  remove.Bind(1, where.schema->name).Bind(2, where.hashText).Bind(3, where.rangeText);
  remove.Run();
}

// Ordered by the stored key text, not by value: as text, 10 sorts before 9. Query sorts again for
// that reason.
std::vector<Item> TableStore::AllItems(const std::string& table) {
  SqliteStatement select(database_, "SELECT body FROM items WHERE tbl = ?1 ORDER BY hk, rk");
  select.Bind(1, table);
  std::vector<Item> items;
  while (select.Step()) items.push_back(Json::parse(select.Text(0)).get<Item>());
  return items;
}

// Needs an open transaction: the item is loaded, tested and stored in separate statements, and
// other writers must be kept out in between.
Item TableStore::UpdateWithin(const Caller& caller, const TableService::UpdateItem& request) {
  RefuseTable(caller, request.tableName);
  // Locate comes first so that the access rules are asked about a key already known to fit the
  // schema.
  const Located where = Locate(request.tableName, request.key);
  Refuse(AccessRules::TableKey(caller, request.tableName, request.key));
  const std::optional<Item> before = Load(where);
  CheckCondition(request.expressions, before);
  const std::string& expression = request.expressions.updateExpression;
  if (!request.attributeUpdates.empty() && !expression.empty())
    throw ValidationError("attribute updates and an update expression cannot be used together");
  // An update of a missing item creates it, starting from the key alone.
  Item item = before ? *before : request.key;
  // Top-level names the request changes, used for the UPDATED_NEW and UPDATED_OLD answers. They
  // come from the attribute updates or the expression, since both together were refused above.
  std::vector<std::string> touched;
  for (const auto& [name, update] : request.attributeUpdates) touched.push_back(name);
  ApplyAttributeUpdates(request.attributeUpdates, item);
  if (!expression.empty()) {
    const UpdateActions actions = ParseUpdate(expression, request.expressions.names, request.expressions.values);
    touched = actions.TopLevelNames();
    Apply(actions, item);
  }
  // The checks from here on need the finished item, so they follow the changes and precede Store.
  CheckKeyUnchanged(request.key, item);
  CheckItem(item);
  CheckSize(item);
  Refuse(AccessRules::TableWrite(caller, before, item));
  CheckClientWrite(caller, request.tableName, before, item);
  Store(where, item);

  const std::string& returns = request.returnValues;
  if (returns.empty() || returns == "NONE") return {};
  if (returns == "ALL_NEW") return item;
  if (returns == "ALL_OLD") return before ? *before : Item{};
  if (returns == "UPDATED_NEW" || returns == "UPDATED_OLD") {
    // Binding to a const reference keeps the temporary of the UPDATED_OLD case alive until the
    // return.
    const Item& from = returns == "UPDATED_NEW" ? item : (before ? *before : Item{});
    Item updated;
    // A touched attribute that is absent on the chosen side is left out: one just removed does not
    // show in UPDATED_NEW, and one just added does not show in UPDATED_OLD.
    for (const auto& name : touched)
      if (from.count(name)) updated[name] = from.at(name);
    return updated;
  }
  // Reached after Store, so it relies on the surrounding transaction to take the write back.
  throw ValidationError("unknown return values " + returns);
}

// Replaces the whole item: attributes of the old one that are absent from the request are gone.
// The old item is loaded just for the condition and the write checks.
void TableStore::PutWithin(const Caller& caller, const TableService::PutItem& request) {
  RefuseTable(caller, request.tableName);
  CheckItem(request.item);
  const TableSchema& schema = SchemaOf(request.tableName);
  // The key is cut out of the item first because Locate refuses additional attributes.
  const Item key = KeyOf(schema, request.item);
  const Located where = Locate(request.tableName, key);
  Refuse(AccessRules::TableKey(caller, request.tableName, key));
  const std::optional<Item> before = Load(where);
  CheckCondition(request.expressions, before);
  CheckSize(request.item);
  Refuse(AccessRules::TableWrite(caller, before, request.item));
  CheckClientWrite(caller, request.tableName, before, request.item);
  Store(where, request.item);
}

void TableStore::DeleteWithin(const Caller& caller, const TableService::DeleteItem& request) {
  RefuseTable(caller, request.tableName);
  const Located where = Locate(request.tableName, request.key);
  Refuse(AccessRules::TableKey(caller, request.tableName, request.key));
  const std::optional<Item> before = Load(where);
  CheckCondition(request.expressions, before);
  // Deleting an item that does not exist succeeds if the condition allows it, and then there is no
  // stored item to ask the write rule about.
  if (before) Refuse(AccessRules::TableWrite(caller, before, std::nullopt));
  Remove(where);
}

void TableStore::CheckClientWrite(const Caller& caller, const std::string& table, const std::optional<Item>& before,
                                  const Item& after) const {
  // The hook is optional and applies to clients alone; the cloud's own writes skip it.
  if (caller.privileged || !writeCheck_) return;
  Refuse(writeCheck_(caller, table, before, after));
}

// Inside a transaction that is already open, InTransaction makes a savepoint, so a failed update
// undoes its own changes and leaves the outer work in place.
CloudResult<Item> TableStore::Update(const Caller& caller, const TableService::UpdateItem& request) {
  return Serve<Item>([&] { return InTransaction(database_, [&] { return UpdateWithin(caller, request); }); });
}

CloudResult<Nothing> TableStore::Put(const Caller& caller, const TableService::PutItem& request) {
  return Serve<Nothing>([&] {
    InTransaction(database_, [&] { PutWithin(caller, request); });
    return Nothing{};
  });
}

CloudResult<Nothing> TableStore::Delete(const Caller& caller, const TableService::DeleteItem& request) {
  return Serve<Nothing>([&] {
    InTransaction(database_, [&] { DeleteWithin(caller, request); });
    return Nothing{};
  });
}

CloudResult<Item> TableStore::Get(const Caller& caller, const TableService::GetItem& request) {
  return Serve<Item>([&] {
    RefuseTable(caller, request.tableName);
    const Located where = Locate(request.tableName, request.key);
    Refuse(AccessRules::TableKey(caller, request.tableName, request.key));
    const std::optional<Item> item = Load(where);
    // A missing item is answered with an empty one, not with a failure.
    if (!item) return Item{};
    if (request.projectionExpression.empty()) return *item;
    return Project(*item, ParseProjection(request.projectionExpression, request.names));
  });
}

CloudResult<TableService::BatchGetResult> TableStore::BatchGet(const Caller& caller,
                                                               const TableService::BatchGet& request) {
  return Serve<TableService::BatchGetResult>([&] {
    std::size_t count = 0;
    // The limit is on the sum over all tables: 60 keys in one and 50 in another count as 110.
    for (const auto& [table, keys] : request.requestItems) count += keys.keys.size();
    if (count == 0) throw ValidationError("a batch read needs at least one key");
    if (count > maxBatchKeys) throw ValidationError("Too many items requested for the BatchGetItem call");
    // Every table is checked before the first key is read. SchemaOf is called here just for its
    // throw on an unknown table.
    for (const auto& [table, keys] : request.requestItems) {
      RefuseTable(caller, table);
      SchemaOf(table);
      Refuse(AccessRules::BatchRead(caller, table, keys));
    }
    TableService::BatchGetResult result;
    for (const auto& [table, keys] : request.requestItems) {
      const auto projection = keys.projectionExpression.empty()
                                  ? std::vector<Path>{}
                                  : ParseProjection(keys.projectionExpression, keys.names);
      // Creates the table's entry at once, so a table whose keys all miss still appears, with an
      // empty list.
      auto& found = result.responses[table];
      for (const Item& key : keys.keys) {
        const Located where = Locate(table, key);
        // A key held back by the optional hook is returned as unprocessed, with the same
        // projection and names, so the caller can send that part again as it stands. Locate has
        // run by then, so a malformed key still fails.
        if (holdBack_ && holdBack_(table, key)) {
          auto& unprocessed = result.unprocessedKeys[table];
          unprocessed.projectionExpression = keys.projectionExpression;
          unprocessed.names = keys.names;
          unprocessed.keys.push_back(key);
          continue;
        }
        // A key without an item adds nothing, so the answer can be shorter than the request.
        if (auto item = Load(where)) found.push_back(projection.empty() ? *item : Project(*item, projection));
      }
    }
    return result;
  });
}

// Reads the whole table into memory, keeps the items matching the key condition, sorts them and
// then cuts out one page. The cost grows with the table, not with the page.
CloudResult<TableService::QueryResult> TableStore::Query(const Caller& caller, const TableService::Query& request) {
  return Serve<TableService::QueryResult>([&] {
    RefuseTable(caller, request.tableName);
    const TableSchema& schema = SchemaOf(request.tableName);
    std::string hashKey = schema.hashKey;
    std::string rangeKey = schema.rangeKey;
    // An index stores nothing of its own: it just swaps the attribute names used below for
    // selecting and ordering.
    if (!request.indexName.empty()) {
      const auto index = schema.indexes.find(request.indexName);
      if (index == schema.indexes.end()) throw ValidationError("the table has no index " + request.indexName);
      hashKey = index->second.hashKey;
      rangeKey = index->second.rangeKey;
    }
    if (request.keyConditionExpression.empty()) throw ValidationError("a query needs a key condition");
    const Condition keyCondition = ParseCondition(request.keyConditionExpression, request.names, request.values);
    std::optional<Condition> filter;
    if (!request.filterExpression.empty())
      filter = ParseCondition(request.filterExpression, request.names, request.values);

    std::vector<Item> matches;
    for (Item& item : AllItems(request.tableName)) {
      // An item lacking one of the index's key attributes is not part of that index.
      if (!item.count(hashKey) || (!rangeKey.empty() && !item.count(rangeKey))) continue;
      if (Evaluate(keyCondition, item)) matches.push_back(std::move(item));
    }
    // Ordered by the range key, then by the primary key so that ties keep one order.
    const auto primary = [&](const Item& item) { return Json(KeyOf(schema, item)).dump(); };
    std::stable_sort(matches.begin(), matches.end(), [&](const Item& a, const Item& b) {
      if (!rangeKey.empty()) {
        // Values that cannot be ordered against each other are treated like ties and fall through
        // to the primary key.
        const auto order = Compare(a.at(rangeKey), b.at(rangeKey));
        if (order && *order != 0) return *order < 0;
      }
      return primary(a) < primary(b);
    });
    // Reversing the sorted list turns the ties round as well, so the backward order is the exact
    // mirror of the forward one and paging stays consistent.
    if (!request.scanIndexForward) std::reverse(matches.begin(), matches.end());

    std::size_t start = 0;
    if (!request.exclusiveStartKey.empty()) {
      // Just the primary key of the start key is compared; index attributes in it are ignored,
      // since the primary key already names one item. A match at position 2 starts the page at 3,
      // and no match gives an empty page.
      const Item startKey = KeyOf(schema, request.exclusiveStartKey);
      const auto after = std::find_if(matches.begin(), matches.end(),
                                      [&](const Item& item) { return KeyOf(schema, item) == startKey; });
      start = after == matches.end() ? matches.size() : static_cast<std::size_t>(after - matches.begin()) + 1;
    }
    TableService::QueryResult result;
    std::size_t evaluated = 0;
    for (std::size_t i = start; i < matches.size(); ++i) {
      const Item& item = matches[i];
      // Done before the filter, so a client's query fails as a whole on reaching an item whose key
      // the rules refuse, even if the filter would have dropped it.
      if (!caller.privileged) Refuse(AccessRules::TableKey(caller, request.tableName, KeyOf(schema, item)));
      ++evaluated;
      if (!filter || Evaluate(*filter, item)) result.items.push_back(item);
      // The limit counts items looked at, not items returned, so a filtered page may be empty and
      // still have a next one. With 5 matches and a limit of 2, the pages end at positions 1 and
      // 3, and the third reads position 4 and gives no key. With 4 matches the second page already
      // gives none. A limit of 0 means no limit.
      if (request.limit > 0 && evaluated == static_cast<std::size_t>(request.limit) && i + 1 < matches.size()) {
        result.lastEvaluatedKey = KeyOf(schema, item);
        // For an index, the key handed out also carries the index's own attributes beside the
        // primary key.
        if (!request.indexName.empty()) {
          result.lastEvaluatedKey[hashKey] = item.at(hashKey);
          if (!rangeKey.empty()) result.lastEvaluatedKey[rangeKey] = item.at(rangeKey);
        }
        break;
      }
    }
    return result;
  });
}

// Works in two passes: the first validates all actions without writing, the second applies them in
// one transaction and collects a reason for each.
CloudResult<Nothing> TableStore::TransactWrite(const Caller& caller,
                                               const std::vector<TableService::TransactItem>& items) {
  return Serve<Nothing>([&] {
    if (items.empty() || items.size() > maxTransactItems) throw ValidationError("a transaction holds 1 to 100 actions");
    std::set<std::pair<std::string, std::string>> targets;
    const auto target = [&](const std::string& table, const Item& key) {
      const Located where = Locate(table, key);
      // The JSON text escapes line breaks, so a newline between the two parts cannot be confused
      // with key content. As no item occurs twice, each condition is tested against its item as it
      // was before the transaction.
      if (!targets.emplace(table, where.hashText + "\n" + where.rangeText).second)
        throw ValidationError("a transaction cannot include two actions on one item");
    };
    for (const auto& action : items) {
      for (const std::string* table :
           {action.put ? &action.put->tableName : nullptr, action.update ? &action.update->tableName : nullptr,
            action.remove ? &action.remove->tableName : nullptr})
        if (table) RefuseTable(caller, *table);
      // The three flags add up as integers: 0 is an empty action, and 2 or 3 a mixed one.
      const int kinds = action.put.has_value() + action.update.has_value() + action.remove.has_value();
      if (kinds != 1) throw ValidationError("each action of a transaction is one put, update or delete");
      // A put carries no separate key, so it is taken from the item.
      if (action.put) target(action.put->tableName, KeyOf(SchemaOf(action.put->tableName), action.put->item));
      if (action.update) target(action.update->tableName, action.update->key);
      if (action.remove) target(action.remove->tableName, action.remove->key);
    }
    SqliteTransaction transaction(database_);
    std::vector<std::string> reasons;
    bool failed = false;
    for (const auto& action : items) {
      try {
        if (action.put) PutWithin(caller, *action.put);
        if (action.update) UpdateWithin(caller, *action.update);
        if (action.remove) DeleteWithin(caller, *action.remove);
        reasons.push_back("None");
      } catch (const CloudFailure& failure) {
        // A failed condition is noted and the loop goes on, so the caller learns the outcome of
        // every action. Another failure ends the transaction at once.
        if (failure.Code() != Errors::conditionFailed) throw;
        reasons.push_back("ConditionalCheckFailed");
        failed = true;
      }
    }
    // Throwing before Commit makes the guard roll back the actions that did succeed. The reasons
    // keep the order of the actions: if the second of three fails, the list reads None,
    // ConditionalCheckFailed, None.
    if (failed) {
      std::string list;
      for (const auto& reason : reasons) list += (list.empty() ? "" : ", ") + reason;
      throw CloudFailure(Errors::transactionCanceled,
                         "Transaction cancelled, please refer cancellation reasons for "
                         "specific reasons [" +
                             list + "]");
    }
    transaction.Commit();
    return Nothing{};
  });
}

}  // namespace Platform::Cloud::Local
