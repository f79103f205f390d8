/*
 * Checks the record store in which each write must name the count it expects to replace. Writes go
 * through `Replace` and reads through `List`, both as Alice, and a refused write is followed by a
 * snapshot comparison where nothing may have changed. Counts start at 0 for a record that is not
 * there and go up by one with each accepted write.
 */
#include <gtest/gtest.h>

#include "platform/cloud/local/CloudErrors.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace {

using Platform::Cloud::Nothing;
using Platform::Cloud::SyncService;
namespace Errors = Platform::Cloud::Local::Errors;

class LocalSync : public TestSupport::LocalCloudFixture {
protected:
  // Sends a single patch and hands back the whole result, so that a test can check either the new
  // record or the error code. `count` is the count the caller believes is stored.
  Platform::Cloud::CloudResult<std::vector<SyncService::Record>> Replace(const std::string& dataset,
                                                                         const std::string& key,
                                                                         const std::string& value, std::int64_t count) {
    SyncService::Patch patch{SyncService::Patch::Op::Replace, key, value, count};
    return Await<std::vector<SyncService::Record>>(
        [&](auto reply) { alice->Sync().UpdateRecords(aliceId, dataset, "", {patch}, reply); });
  }
  // `since` leaves out records whose count is not above it. A failed request is reported as a test
  // failure and gives empty records, so the test can go on without reading a missing value.
  SyncService::Records List(const std::string& dataset, std::int64_t since = 0) {
    const auto result =
        Await<SyncService::Records>([&](auto reply) { alice->Sync().ListRecords(aliceId, dataset, since, reply); });
    EXPECT_TRUE(result.Ok()) << result.error.message;
    return result.value.value_or(SyncService::Records{});
  }
};

TEST_F(LocalSync, APatchMustCarryTheStoredCount) {
  // Listing a dataset that was never written is a success with `datasetExists` false, not an
  // error.
  const auto missing = List("beatlevels");
  EXPECT_FALSE(missing.datasetExists);
  EXPECT_TRUE(missing.records.empty());

  const auto first = Replace("beatlevels", "L1", "{\"stars\":1}", 0);
  ASSERT_TRUE(first.Ok()) << first.error.message;
  EXPECT_EQ(first.value->at(0).syncCount, 1);
  ASSERT_TRUE(Replace("beatlevels", "L1", "{\"stars\":2}", 1).Ok());

  const auto before = Snapshot();
  // The two accepted writes took the count from 0 to 1 and then to 2, so a patch that still
  // carries 1 is stale.
  const auto stale = Replace("beatlevels", "L1", "{\"stars\":0}", 1);
  EXPECT_EQ(stale.error.code, Errors::conflict);
  EXPECT_EQ(Snapshot(), before);

  const auto listed = List("beatlevels");
  EXPECT_TRUE(listed.datasetExists);
  EXPECT_FALSE(listed.syncSessionToken.empty());
  EXPECT_EQ(listed.datasetSyncCount, 2);
  ASSERT_EQ(listed.records.size(), 1u);
  EXPECT_EQ(listed.records[0].value, "{\"stars\":2}");
  EXPECT_EQ(listed.records[0].syncCount, 2);
  EXPECT_TRUE(List("beatlevels", 2).records.empty());  // nothing newer than count 2
}

TEST_F(LocalSync, CountsArePerDatasetAndKey) {
  ASSERT_TRUE(Replace("beatlevels", "L1", "a", 0).Ok());
  ASSERT_TRUE(Replace("beatlevels", "L1", "b", 1).Ok());
  // The same key in another dataset starts at its own count.
  EXPECT_EQ(Replace("eventVotes", "L1", "c", 1).error.code, Errors::conflict);
  ASSERT_TRUE(Replace("eventVotes", "L1", "c", 0).Ok());
  ASSERT_TRUE(Replace("beatlevels", "L2", "d", 0).Ok());
  EXPECT_EQ(List("eventVotes").records.at(0).syncCount, 1);
  const auto beat = List("beatlevels");
  // L1 was written twice and L2 once, so their counts differ within one dataset.
  EXPECT_EQ(beat.records.at(0).syncCount, 2);
  EXPECT_EQ(beat.records.at(1).syncCount, 1);
  // Bob's copy of the key is his own.
  SyncService::Patch patch{SyncService::Patch::Op::Replace, "L1", "x", 0};
  // Count 0 is right for Bob although Alice's L1 in the dataset of that name already stands at 2.
  EXPECT_TRUE(Await<std::vector<SyncService::Record>>([&](auto reply) {
                bob->Sync().UpdateRecords(bobId, "beatlevels", "", {patch}, reply);
              }).Ok());
}

TEST_F(LocalSync, DatasetsAreListedAndADeletedOneDoesNotExist) {
  ASSERT_TRUE(Replace("timesAt1", "timesAt1", "3", 0).Ok());
  ASSERT_TRUE(Replace("identityID", "identityID", aliceId, 0).Ok());
  const auto datasets =
      Await<std::vector<SyncService::Dataset>>([&](auto reply) { alice->Sync().ListDatasets(aliceId, reply); });
  ASSERT_TRUE(datasets.Ok());
  ASSERT_EQ(datasets.value->size(), 2u);
  // `identityID` was written second but is listed first, so the list does not follow the order of
  // writing.
  EXPECT_EQ(datasets.value->at(0).name, "identityID");
  EXPECT_EQ(datasets.value->at(1).numRecords, 1);
  ASSERT_TRUE(Await<Nothing>([&](auto reply) { alice->Sync().DeleteDataset(aliceId, "timesAt1", reply); }).Ok());
  const auto gone = List("timesAt1");
  EXPECT_FALSE(gone.datasetExists);
  EXPECT_TRUE(gone.records.empty());
  // A record written again starts over.
  EXPECT_TRUE(Replace("timesAt1", "timesAt1", "4", 0).Ok());
}

TEST_F(LocalSync, NamesAndSizesPastTheServiceLimitsAreRefused) {
  const auto before = Snapshot();
  EXPECT_EQ(Replace("bad name!", "k", "v", 0).error.code, Errors::validation);
  EXPECT_EQ(Replace("", "k", "v", 0).error.code, Errors::validation);
  // One character more than 1024, with a valid dataset name and value, so only the key can be the
  // cause.
  EXPECT_EQ(Replace("beatlevels", std::string(1025, 'k'), "v", 0).error.code, Errors::validation);
  // This value has 1048577 bytes, one more than 1 MiB.
  EXPECT_EQ(Replace("beatlevels", "k", std::string((1 << 20) + 1, 'v'), 0).error.code, Errors::validation);
  // Refused patches must not leave an empty dataset behind either.
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
