// Every request a hostile client can make against another player's data or
// the cloud's own: each is refused with the service's access-denied error
// and leaves every row and every object as it was.
#include <gtest/gtest.h>

#include "platform/cloud/local/CloudErrors.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace {

using Platform::Cloud::CloudError;
using Platform::Cloud::Nothing;
using Platform::Cloud::QueueService;
using Platform::Cloud::StorageService;
using Platform::Cloud::SyncService;
using Platform::Cloud::TableService;
namespace Errors = Platform::Cloud::Local::Errors;
using Value = TableService::AttributeValue;
using Item = TableService::Item;

using TestSupport::N;
using TestSupport::S;

// Gives two signed-in players something to lose: alice sends the requests under test, while bob
// owns the data she reaches for. The helpers send as alice and hand back just the error, whose
// code is empty when the request went through.
class HostileClient : public TestSupport::LocalCloudFixture {
protected:
  void SetUp() override {
    // GoogleTest calls only this override, so the base set-up has to be called by hand, ahead of
    // the seeding that relies on it.
    LocalCloudFixture::SetUp();
    // The cases below lean on these numbers. Progress is 1|2 = 3, so writing 1 would lose a bit;
    // 1|2|8 = 11 is refused and 1|2|16 = 19 accepted. Dog is listed with a count of 0, which must
    // not pass for owning it.
    SeedItem("KQ_Users", {{"userID", S(aliceId)},
                          {"progress", N(1 | 2)},
                          {"avatarID", S("Cat")},
                          {"inventory", Value{{"M", {{"Cat", N(1)}, {"Dog", N(0)}, {"Coins", N(50)}}}}}});
    // Owl is in bob's inventory and not in alice's, which makes it the avatar she does not own.
    SeedItem("KQ_Users", {{"userID", S(bobId)}, {"username", S("Bob")}, {"inventory", Value{{"M", {{"Owl", N(1)}}}}}});
    // Three kinds of object with different read rules: bob's draft is refused to alice, the log is
    // refused even to the player it belongs to, and the catalog can be read but not written.
    SeedObject("levels/" + bobId + "/L1.lvl", "bob's draft", false);
    SeedObject("logs/" + aliceId + "/log.txt.gz", "alice's log", false);
    SeedObject("Configs/catalog.json", "{}", false);
    // Bob writes this record through his own client, so the dataset that alice later tries to
    // change, list and delete really exists. If it fails, the assertion ends the set-up and
    // GoogleTest skips the test body.
    SyncService::Patch patch{SyncService::Patch::Op::Replace, "L1", "v", 0};
    ASSERT_TRUE(Await<std::vector<SyncService::Record>>([&](auto reply) {
                  bob->Sync().UpdateRecords(bobId, "beatlevels", "", {patch}, reply);
                }).Ok());
  }

  // Despite its name this builds an update of one attribute, not a replacement of the row, so a
  // refusal can be pinned on that single attribute and the player whose key is used.
  TableService::UpdateItem Put(const std::string& userId, const std::string& name, Value value) {
    TableService::UpdateItem request;
    request.tableName = "KQ_Users";
    request.key = UserKey(userId);
    request.attributeUpdates[name] = {std::move(value), TableService::AttributeUpdate::Action::PUT};
    request.returnValues = "ALL_NEW";
    return request;
  }
  CloudError UpdateError(const TableService::UpdateItem& request) {
    return Await<Item>([&](auto reply) { alice->Table().Update(request, reply); }).error;
  }
  // The body really has the given length, so the size caps are tested with true uploads. Each
  // oversized case is one byte over, for example (16 << 20) + 1 = 16777217 bytes for a level.
  CloudError PutObjectError(const std::string& key, std::size_t size) {
    StorageService::PutObject put;
    put.key = key;
    put.bytes.assign(size, 'x');
    return Await<Nothing>([&](auto reply) { alice->Storage().Put(put, reply); }).error;
  }
  // Head asks for the object's details without its bytes, which is enough to learn whether alice
  // may read the key.
  CloudError ReadError(const std::string& key) {
    return Await<StorageService::ObjectInfo>([&](auto reply) { alice->Storage().Head("b", key, reply); }).error;
  }
};

TEST_F(HostileClient, EveryForbiddenRequestIsRefusedAndChangesNothing) {
  // Taken after the seeding and before the first request, so the comparison at the end shows only
  // what the refused requests changed.
  const auto before = Snapshot();
  struct Case {
    const char* what;
    std::function<CloudError()> request;
    const char* code;
  };
  const std::string other = bobId;
  // The requests are stored as callables and sent later by the loop. They capture locals by
  // reference, which holds because the loop runs in this same function. The expected code depends
  // on the service: table requests give accessDenied, storage and queue requests
  // storageAccessDenied, and sync requests notAuthorized.
  const std::vector<Case> cases = {
      {"another player's item", [&] { return UpdateError(Put(other, "progress", N(1))); }, Errors::accessDenied},
      {"read another player's item",
       [&] {
         // The last test sends the same read with alice's own key and succeeds, so the refusal
         // here comes from whose row it is.
         return Await<Item>([&](auto reply) { alice->Table().Get({"KQ_Users", UserKey(other), "", {}}, reply); }).error;
       },
       Errors::accessDenied},
      {"inventory",
       [&] {
         // The row is alice's own, so the refusal has to come from the attribute. The same goes
         // for the cases after it, up to the expression.
         return UpdateError(Put(aliceId, "inventory", Value{{"M", {{"Coins", N(9999)}}}}));
       },
       Errors::accessDenied},
      {"rank", [&] { return UpdateError(Put(aliceId, "rank", N(1))); }, Errors::accessDenied},
      {"achievements", [&] { return UpdateError(Put(aliceId, "achievements", S("all"))); }, Errors::accessDenied},
      {"mailbox",
       [&] {
         // Even an empty list is refused: what counts is that the attribute is written, not what
         // is put in it.
         return UpdateError(Put(aliceId, "mailbox", Value{{"L", Value::array()}}));
       },
       Errors::accessDenied},
      {"dailyLevels", [&] { return UpdateError(Put(aliceId, "dailyLevels", S("x"))); }, Errors::accessDenied},
      {"dailies", [&] { return UpdateError(Put(aliceId, "dailies", S("x"))); }, Errors::accessDenied},
      {"the per-star ledger",
       [&] {
         return UpdateError(Put(aliceId, "levelStars", Value{{"M", Value::object()}}));
       },
       Errors::accessDenied},
      {"an inventory expression",
       [&] {
         // Reaches the inventory by another road: no attributeUpdates entry, and the item name
         // hidden behind #id. If it were let through, Coins would go from 50 to 150. A check that
         // looked only at attributeUpdates would miss it.
         TableService::UpdateItem grant;
         grant.tableName = "KQ_Users";
         grant.key = UserKey(aliceId);
         grant.expressions = {"ADD inventory.#id :amount", "", {{"#id", "Coins"}}, {{":amount", N(100)}}};
         return UpdateError(grant);
       },
       Errors::accessDenied},
      {"another table",
       [&] {
         TableService::PutItem report{"KQ_Reports", {{"reportID", S("r")}}, {}};
         return Await<Nothing>([&](auto reply) { alice->Table().Put(report, reply); }).error;
       },
       Errors::accessDenied},
      {"a score written straight into the boards",
       [&] {
         // The score carries alice's own userID, so honest ownership does not open the table to
         // direct writes.
         TableService::PutItem score{
             "KQ_Highscores",
             {{"levelID", S("levels/" + other + "/L1.lvl")}, {"userID", S(aliceId)}, {"score", N(1)}},
             {}};
         return Await<Nothing>([&](auto reply) { alice->Table().Put(score, reply); }).error;
       },
       Errors::accessDenied},
      {"a vote written straight into the vote store",
       [&] {
         // This key starts with alice's own id, and the write is refused all the same.
         TableService::PutItem vote{"EVENT_VOTES", {{"voteKey", S(aliceId + "#12#L1")}, {"scores", S("{}")}}, {}};
         return Await<Nothing>([&](auto reply) { alice->Table().Put(vote, reply); }).error;
       },
       Errors::accessDenied},
      {"a level row's contest scores",
       [&] {
         TableService::UpdateItem sums;
         sums.tableName = "KQ_Levels";
         sums.key = {{"uuid", S("levels/" + other + "/L1.lvl")}};
         sums.expressions = {"SET event_score_1 = :many", "", {}, {{":many", N(1000)}}};
         return UpdateError(sums);
       },
       Errors::accessDenied},
      {"a progress write dropping a bit", [&] { return UpdateError(Put(aliceId, "progress", N(1))); },
       Errors::accessDenied},
      {"an undefined progress flag", [&] { return UpdateError(Put(aliceId, "progress", N(1 | 2 | 8))); },
       Errors::accessDenied},
      {"an avatar not owned", [&] { return UpdateError(Put(aliceId, "avatarID", S("Owl"))); }, Errors::accessDenied},
      {"an avatar owned zero times", [&] { return UpdateError(Put(aliceId, "avatarID", S("Dog"))); },
       Errors::accessDenied},
      {"deleting the own item",
       [&] {
         // Owning the row gives no right to delete it.
         return Await<Nothing>([&](auto reply) {
                  alice->Table().Delete({"KQ_Users", UserKey(aliceId), {}}, reply);
                })
             .error;
       },
       Errors::accessDenied},
      {"a batch read of inventory",
       [&] {
         TableService::BatchGet batch;
         // userID alone may be read from another player's row, as the last test shows; one
         // forbidden name in the list is enough to refuse the batch.
         batch.requestItems["KQ_Users"] = {{UserKey(other)}, "inventory,userID", {}};
         return Await<TableService::BatchGetResult>([&](auto reply) { alice->Table().BatchGetItems(batch, reply); })
             .error;
       },
       Errors::accessDenied},
      {"a batch read without projection",
       [&] {
         TableService::BatchGet batch;
         // With no projection the whole row is asked for, inventory included, so an empty list
         // must not be taken as harmless.
         batch.requestItems["KQ_Users"] = {{UserKey(other)}, "", {}};
         return Await<TableService::BatchGetResult>([&](auto reply) { alice->Table().BatchGetItems(batch, reply); })
             .error;
       },
       Errors::accessDenied},
      {"a transaction touching another player",
       [&] {
         // Only the second update aims at bob. The transaction must fail as a whole: alice's
         // progress has to stay 3 and not become 7, which the final snapshot comparison would
         // reveal.
         std::vector<TableService::TransactItem> items(2);
         items[0].update = Put(aliceId, "progress", N(7));
         items[1].update = Put(other, "progress", N(7));
         return Await<Nothing>([&](auto reply) { alice->Table().TransactWrite(items, reply); }).error;
       },
       Errors::accessDenied},
      {"an object under another player's prefix", [&] { return PutObjectError("levels/" + other + "/L9.lvl", 10); },
       Errors::storageAccessDenied},
      {"an object under Configs/", [&] { return PutObjectError("Configs/catalog.json", 10); },
       Errors::storageAccessDenied},
      {"a level over its cap", [&] { return PutObjectError("levels/" + aliceId + "/big.lvl", (16u << 20) + 1); },
       Errors::storageAccessDenied},
      {"a thumbnail over its cap", [&] { return PutObjectError("thumbnails/" + aliceId + "/t.jpg", (2u << 20) + 1); },
       Errors::storageAccessDenied},
      {"a log over its cap", [&] { return PutObjectError("logs/" + aliceId + "/l.gz", (8u << 20) + 1); },
       Errors::storageAccessDenied},
      {"another player's unpublished level", [&] { return ReadError("levels/" + other + "/L1.lvl"); },
       Errors::storageAccessDenied},
      {"the own log", [&] { return ReadError("logs/" + aliceId + "/log.txt.gz"); }, Errors::storageAccessDenied},
      {"deleting another player's level",
       [&] {
         return Await<Nothing>([&](auto reply) { alice->Storage().Delete("b", "levels/" + other + "/L1.lvl", reply); })
             .error;
       },
       Errors::storageAccessDenied},
      {"a message with another player's cognitoid",
       [&] {
         // The body is well formed and the sender is alice, so the mismatch lies in the cognitoid
         // attribute alone.
         QueueService::Message message{"KQ_LikeLevelQueue", "{\"uuid\":\"L1\",\"like\":true}", {{"cognitoid", other}}};
         return Await<std::string>([&](auto reply) { alice->Queue().Send(message, reply); }).error;
       },
       Errors::storageAccessDenied},
      {"a message without cognitoid",
       [&] {
         QueueService::Message message{"KQ_LikeLevelQueue", "{}", {}};
         return Await<std::string>([&](auto reply) { alice->Queue().Send(message, reply); }).error;
       },
       Errors::storageAccessDenied},
      {"a message body over 4 KiB",
       [&] {
         // 4097 is one byte more than 4 * 1024. The cognitoid is alice's own here, so the refusal
         // does not come from the identity.
         QueueService::Message message{"KQ_LikeLevelQueue", std::string(4097, ' '), {{"cognitoid", aliceId}}};
         return Await<std::string>([&](auto reply) { alice->Queue().Send(message, reply); }).error;
       },
       Errors::storageAccessDenied},
      {"another identity's dataset",
       [&] {
         // Aims at the record L1 that bob stored during set-up.
         SyncService::Patch patch{SyncService::Patch::Op::Replace, "L1", "forged", 1};
         return Await<std::vector<SyncService::Record>>(
                    [&](auto reply) { alice->Sync().UpdateRecords(other, "beatlevels", "", {patch}, reply); })
             .error;
       },
       Errors::notAuthorized},
      {"reading another identity's dataset",
       [&] {
         return Await<SyncService::Records>(
                    [&](auto reply) { alice->Sync().ListRecords(other, "beatlevels", 0, reply); })
             .error;
       },
       Errors::notAuthorized},
      {"deleting another identity's dataset",
       [&] {
         return Await<Nothing>([&](auto reply) { alice->Sync().DeleteDataset(other, "beatlevels", reply); }).error;
       },
       Errors::notAuthorized},
  };
  for (const Case& c : cases) ExpectRefused(c.what, c.request, c.code);
  // Catches a request that reports a refusal but has written something first. It runs once after
  // the whole list, so a difference does not tell which case caused it.
  EXPECT_EQ(Snapshot(), before);
}

// The counterpart to the refusals: rules that simply turned everything down would pass the test
// above but fail here.
TEST_F(HostileClient, AllowedRequestsStillGoThrough) {
  EXPECT_TRUE(
      Await<Item>([&](auto reply) { alice->Table().Update(Put(aliceId, "progress", N(1 | 2 | 16)), reply); }).Ok());
  EXPECT_TRUE(Await<Item>([&](auto reply) { alice->Table().Update(Put(aliceId, "avatarID", S("Cat")), reply); }).Ok());
  TableService::BatchGet batch;
  // Bob's row may be read in a batch as long as just these public attributes are named.
  batch.requestItems["KQ_Users"] = {{UserKey(bobId), UserKey(aliceId)}, "userID,avatarID,username", {}};
  EXPECT_TRUE(
      Await<TableService::BatchGetResult>([&](auto reply) { alice->Table().BatchGetItems(batch, reply); }).Ok());
  // The own item may be read whole, inventory included.
  const auto own = Await<Item>([&](auto reply) { alice->Table().Get({"KQ_Users", UserKey(aliceId), "", {}}, reply); });
  // Has to be an ASSERT, because the next line dereferences the value, which a failed read would
  // not have.
  ASSERT_TRUE(own.Ok());
  EXPECT_EQ(own.value->at("inventory").at("M").at("Coins"), N(50));
  EXPECT_TRUE(ReadError("Configs/catalog.json").code.empty());
  // Exactly 16 << 20 = 16777216 bytes, so the cap itself is still allowed; one byte more is
  // refused above.
  EXPECT_TRUE(PutObjectError("levels/" + aliceId + "/L2.lvl", 16u << 20).code.empty());
  // Depends on the upload just before it, which put this object in place.
  EXPECT_TRUE(ReadError("levels/" + aliceId + "/L2.lvl").code.empty());
}

}  // namespace
