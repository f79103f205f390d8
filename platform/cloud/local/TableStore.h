// The table service's work on the cloud thread: items of declared tables
// kept as rows of one SQLite table, served for a caller under the access
// rules (the cloud's own functions are not bound by them).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/cloud/TableService.h"
#include "platform/cloud/local/AccessRules.h"
#include "platform/cloud/local/AttributeValues.h"
#include "platform/cloud/local/Caller.h"
#include "platform/cloud/local/SqliteDatabase.h"

namespace Platform::Cloud::Local {

struct TableSchema {
  struct Index {
    std::string hashKey;
    std::string rangeKey;  // empty: none
  };
  std::string name;
  std::string hashKey;
  std::string rangeKey;  // empty: none
  std::map<std::string, Index> indexes;
};

class TableStore {
public:
  static constexpr std::size_t maxBatchKeys = 100;
  static constexpr std::size_t maxTransactItems = 100;
  // Keys it answers true for come back unprocessed (tests of callers).
  using HoldBack = std::function<bool(const std::string& table, const Item& key)>;

  explicit TableStore(SqliteDatabase& database);

  void Declare(TableSchema schema);
  void SetHoldBack(HoldBack holdBack) { holdBack_ = std::move(holdBack); }
  // The cloud's own rules on a client's write, after the access rules: the
  // refusal, or none. Not asked for the cloud's own writes.
  using WriteCheck = std::function<AccessRules::Refusal(const Caller& caller, const std::string& table,
                                                        const std::optional<Item>& before, const Item& after)>;
  void SetWriteCheck(WriteCheck check) { writeCheck_ = std::move(check); }

  CloudResult<Item> Update(const Caller& caller, const TableService::UpdateItem& request);
  CloudResult<Item> Get(const Caller& caller, const TableService::GetItem& request);
  CloudResult<TableService::BatchGetResult> BatchGet(const Caller& caller, const TableService::BatchGet& request);
  CloudResult<Nothing> Put(const Caller& caller, const TableService::PutItem& request);
  CloudResult<Nothing> Delete(const Caller& caller, const TableService::DeleteItem& request);
  CloudResult<TableService::QueryResult> Query(const Caller& caller, const TableService::Query& request);
  CloudResult<Nothing> TransactWrite(const Caller& caller, const std::vector<TableService::TransactItem>& items);

private:
  struct Located {
    const TableSchema* schema = nullptr;
    std::string hashText;
    std::string rangeText;
  };

  const TableSchema& SchemaOf(const std::string& table) const;
  Located Locate(const std::string& table, const Item& key) const;
  std::optional<Item> Load(const Located& where);
  void Store(const Located& where, const Item& item);
  void CheckClientWrite(const Caller& caller, const std::string& table, const std::optional<Item>& before,
                        const Item& after) const;
  void Remove(const Located& where);
  std::vector<Item> AllItems(const std::string& table);

  // The single writes, inside the caller's transaction; they throw the
  // failures that the public calls turn into answers.
  Item UpdateWithin(const Caller& caller, const TableService::UpdateItem& request);
  void PutWithin(const Caller& caller, const TableService::PutItem& request);
  void DeleteWithin(const Caller& caller, const TableService::DeleteItem& request);

  SqliteDatabase& database_;
  std::map<std::string, TableSchema> schemas_;
  HoldBack holdBack_;
  WriteCheck writeCheck_;
};

}  // namespace Platform::Cloud::Local
