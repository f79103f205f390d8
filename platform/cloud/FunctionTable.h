// The client's table where the player's own record is written through a
// cloud function ("UpdateUserValues_JS") rather than directly, where the
// cloud's access rules cannot judge the values written. Reads go to the
// table as they are; a write of anything but plain attribute values of the
// player's record is refused here, as the cloud would refuse it.
#pragma once

#include "platform/cloud/FunctionService.h"
#include "platform/cloud/TableService.h"

namespace Platform::Cloud {

class FunctionTable final : public TableService {
public:
  FunctionTable(TableService& table, FunctionService& functions, std::string usersTable = "KQ_Users")
      : table_(table), functions_(functions), usersTable_(std::move(usersTable)) {}

  void Update(UpdateItem request, CloudReply<Item> reply) override;
  void Get(GetItem request, CloudReply<Item> reply) override { table_.Get(std::move(request), std::move(reply)); }
  void BatchGetItems(BatchGet request, CloudReply<BatchGetResult> reply) override {
    table_.BatchGetItems(std::move(request), std::move(reply));
  }
  void Put(PutItem request, CloudReply<Nothing> reply) override;
  void Delete(DeleteItem request, CloudReply<Nothing> reply) override;
  void QueryItems(Query request, CloudReply<QueryResult> reply) override {
    table_.QueryItems(std::move(request), std::move(reply));
  }
  void TransactWrite(std::vector<TransactItem> items, CloudReply<Nothing> reply) override;

private:
  TableService& table_;
  FunctionService& functions_;
  std::string usersTable_;
};

}  // namespace Platform::Cloud
