/*
 * Checks the identity and dataset wrapper in two settings. The first fixture signs players in
 * against the embedded cloud and reads their datasets back through the wrapper; the second builds
 * the wrapper directly on recording services whose answers a test scripts. Both work with the
 * static state of NetworkManager, whose current manager serves its dataset calls. Service replies
 * arrive through the dispatcher, so a test calls Settle or Pump before it looks at their effect. A
 * sign-in from the cached identity is the exception, and is checked before anything is pumped.
 */
#include "online/AWSCognito.h"

#include <gtest/gtest.h>

#include "foundation/PlayerPrefs.h"
#include "platform/cloud/support/RecordingCloud.h"
#include "platform/engine/AtomicFile.h"
#include "online/support/EngineLogCapture.h"
#include "support/OnlineCloudFixture.h"

namespace {

using Platform::Cloud::CloudResult;
using Platform::Cloud::SyncService;
using TambleEngine::Network::AWSCognito;

class AWSCognitoCloudTest : public TestSupport::OnlineCloudFixture {
protected:
  // Turns the asynchronous GetDataset into a plain return value. The callback writes to a local by
  // reference, so Settle has to deliver it before this function returns. The optional separates an
  // empty dataset, which passes, from a callback that never came, which fails the expectation and
  // then also yields an empty map.
  std::map<std::string, std::string> Read(AWSCognito& cognito, const std::string& dataset) {
    std::optional<std::map<std::string, std::string>> records;
    cognito.GetDataset(dataset, [&](const auto& got) { records = got; });
    Settle();
    EXPECT_TRUE(records) << dataset;
    return records.value_or(std::map<std::string, std::string>{});
  }
};

TEST_F(AWSCognitoCloudTest, FirstStartCachesTheIdentityAndLaterStartsNeedNoReply) {
  TestSupport::EngineLogCapture log;
  auto& first = SignIn("carol");
  const std::string id = NetworkManager::CognitoID();
  // An empty id would be found in any log or file, so the substring checks below only mean
  // something once this holds.
  ASSERT_FALSE(id.empty());
  EXPECT_TRUE(NetworkManager::IsInitialized);
  EXPECT_EQ(first.cognito->user.id, id);
  EXPECT_TRUE(log.Contains("No Cached Identity ID and/or logging in authenticated."));
  EXPECT_TRUE(log.Contains("New Identity ID: " + id));
  // The whole file is kept, because the second start must leave exactly the same bytes behind.
  const auto cache = Platform::Engine::AtomicFile::Read(cloud.DataFolder("carol") / "id.cache");
  ASSERT_TRUE(cache);
  EXPECT_NE(cache->find(id), std::string::npos);
  EXPECT_EQ(Read(*first.cognito, "identityID"), (std::map<std::string, std::string>{{"identityID", id}}));

  // The second start signs in from the cache before the cloud answers anything.
  NetworkManager::Reset();
  auto manager = Manager(Client("carol"), "carol");
  // Taken before ownership moves into NetworkManager::aws, so that the test can still reach the
  // wrapper directly.
  auto* second = manager.get();
  NetworkManager::aws = std::move(manager);
  std::string signedIn;
  NetworkManager::Login(NetworkManager::LoginMethod::Unauth, [&](const std::string& got) { signedIn = got; });
  // Nothing has been settled since Login, so the callback must have run inside the call itself.
  EXPECT_EQ(signedIn, id);
  EXPECT_TRUE(NetworkManager::IsInitialized);
  EXPECT_TRUE(log.Contains("Cached Identity ID: " + id));
  Settle();
  EXPECT_EQ(Platform::Engine::AtomicFile::Read(cloud.DataFolder("carol") / "id.cache"), cache);
  EXPECT_EQ(Read(*second->cognito, "identityID"), (std::map<std::string, std::string>{{"identityID", id}}));
  EXPECT_TRUE(fatal->reports.empty());

  // The token of the identity cache never reaches the log.
  const auto token = nlohmann::json::parse(*cache)["token"].get<std::string>();
  // An empty token would be found at position 0 of any text, so its presence is required before
  // the search.
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(log.All().find(token), std::string::npos);
}

TEST_F(AWSCognitoCloudTest, LoginWithoutCognitoFailsAndGoogleDoesNothing) {
  try {
    NetworkManager::Login(NetworkManager::LoginMethod::Unauth, {});
    ADD_FAILURE() << "no identity wrapper";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "NetworkManager.Login: Cognito is null!");
  }
  // With a manager in place the exception no longer applies, and what remains to be seen is how
  // each login method behaves.
  NetworkManager::aws = Manager(Client("carol"), "carol");
  bool called = false;
  NetworkManager::Login(NetworkManager::LoginMethod::Google, [&](const std::string&) { called = true; });
  Settle();
  EXPECT_FALSE(called);
  EXPECT_FALSE(NetworkManager::IsInitialized);
  // The flag is shared with the Google login and was still false after it, so a true value can
  // only come from this call.
  NetworkManager::Login(NetworkManager::LoginMethod::Facebook, [&](const std::string&) { called = true; });
  Settle();
  EXPECT_TRUE(called) << "signs in the guest";
}

// Interleaves two writes to each dataset under the same key. If counts were kept by key alone, the
// four writes would share one counter; kept by dataset and key, each pair ends at its own count of
// 2. Settling after each write lets its answer arrive before the next request is made.
TEST_F(AWSCognitoCloudTest, OneKeyInTwoDatasetsKeepsTwoCountsAndBothWritesLand) {
  auto& manager = SignIn("carol");
  AWSCognito& cognito = *manager.cognito;
  for (int round = 0; round < 2; ++round) {
    NetworkManager::UpdateDataset("beatlevels", {"L1", "beat" + std::to_string(round)});
    Settle();
    NetworkManager::UpdateDataset("eventVotes", {"L1", "vote" + std::to_string(round)});
    Settle();
  }
  EXPECT_EQ(Read(cognito, "beatlevels")["L1"], "beat1");
  EXPECT_EQ(Read(cognito, "eventVotes")["L1"], "vote1");
  EXPECT_EQ(cognito.SyncCount("beatlevels", "L1"), 2);
  EXPECT_EQ(cognito.SyncCount("eventVotes", "L1"), 2);
  EXPECT_TRUE(Read(cognito, "timesAt1").empty()) << "a missing dataset is an empty map";
  EXPECT_TRUE(fatal->reports.empty());
}

// Two wrappers write the same record for one identity, which shows in the first one reading what
// the other wrote. The first write brings the count to 1 and the other's to 2, so the final count
// proves that the second update landed on top of the first instead of being dropped.
TEST_F(AWSCognitoCloudTest, AnUpdateRefusedForAStaleCountIsSentAgainWithTheFreshOne) {
  auto& one = SignIn("carol");
  auto other = Manager(Client("carol"), "carol");
  // Signed in on the wrapper itself, because NetworkManager::Login would act on the current
  // manager, which is the first one.
  other->cognito->UnauthLogin({});
  Settle();
  one.cognito->UpdateDataset("timesAt1", {"timesAt1", "1"});
  Settle();
  TestSupport::EngineLogCapture log;
  other->cognito->UpdateDataset("timesAt1", {"timesAt1", "2"});
  Settle();
  EXPECT_EQ(Read(*one.cognito, "timesAt1")["timesAt1"], "2");
  EXPECT_EQ(other->cognito->SyncCount("timesAt1", "timesAt1"), 2);
}

TEST_F(AWSCognitoCloudTest, WipeDeletesEveryDataset) {
  auto& manager = SignIn("carol");
  NetworkManager::UpdateDataset("beatlevels", {"L1", "x"});
  NetworkManager::UpdateDataset("timesAt1", {"timesAt1", "3"});
  Settle();
  NetworkManager::WipeDatasets();
  Settle();
  // The sign-in writes identityID by itself, so the wipe has to cover more than the two datasets
  // updated here.
  for (const char* dataset : {"beatlevels", "timesAt1", "identityID"})
    EXPECT_TRUE(Read(*manager.cognito, dataset).empty()) << dataset;
}

// The wrapper on recording services, for the answers the embedded cloud does not give on demand.
class AWSCognitoTest : public TestSupport::OnlineCloudFixture {
protected:
  AWSCognitoTest() {
    // Returns the same recorder at each call and only counts, so a test can tell that the wrapper
    // asked for a new client although the object stays the same.
    factory = [this]() -> SyncService& {
      ++syncClientsMade;
      return sync;
    };
  }
  void Pump() { Platform::Engine::MainThreadDispatcher::RunPending(); }

  // The services are fixture members, so they outlive the wrapper that each test creates on its
  // own stack.
  TestSupport::RecordingIdentity identity;
  TestSupport::RecordingSync sync;
  int syncClientsMade = 0;
  AWSCognito::SyncClientFactory factory;
};

// A read that fails must not look like an empty dataset: the callback stays silent and a single
// fatal report that quits carries the cause.
TEST_F(AWSCognitoTest, AFailingReadIsFatalAndNeverCallsBack) {
  AWSCognito cognito(identity, factory);
  sync.list.answer = [](const auto&) { return CloudResult<SyncService::Records>::Failure("NetworkError", "offline"); };
  bool called = false;
  cognito.GetDataset("beatlevels", [&](const auto&) { called = true; });
  Pump();
  EXPECT_FALSE(called);
  ASSERT_EQ(fatal->reports.size(), 1u);
  EXPECT_EQ(fatal->reports[0].first, "Failed getting dataset!");
  EXPECT_NE(fatal->reports[0].second.find("offline"), std::string::npos);
  EXPECT_TRUE(fatal->quits[0]);
}

TEST_F(AWSCognitoTest, AFailingListStillSendsTheUpdateWithoutAToken) {
  AWSCognito cognito(identity, factory);
  // Set by hand because no login runs here; the update request has to carry this id.
  cognito.user.id = "us-east-2:me";
  sync.list.answer = [](const auto&) { return CloudResult<SyncService::Records>::Failure("NetworkError", "offline"); };
  TestSupport::EngineLogCapture log;
  cognito.UpdateDataset("beatlevels", {"L9", "v"});
  // Two rounds give the list's failure and the update that follows it a turn of the dispatcher
  // each.
  Pump();
  Pump();
  ASSERT_EQ(sync.update.requests.size(), 1u);
  // The session token comes with the list answer, so after a failed list it is empty and the
  // update goes out all the same.
  EXPECT_EQ(sync.update.requests[0].syncSessionToken, "");
  EXPECT_EQ(sync.update.requests[0].identityId, "us-east-2:me");
  ASSERT_EQ(sync.update.requests[0].patches.size(), 1u);
  EXPECT_EQ(sync.update.requests[0].patches[0].key, "L9");
  EXPECT_EQ(sync.update.requests[0].patches[0].syncCount, 0) << "never seen: count 0";
  EXPECT_TRUE(log.Contains("offline", TestSupport::EngineLogCapture::Type::Error));
}

TEST_F(AWSCognitoTest, AnIdentityChangeMovesTheUserTheLocalValueAndTheSyncClient) {
  AWSCognito cognito(identity, factory);
  // The wrapper's constructor installs this handler on the identity service, and the test calls it
  // as the service would.
  ASSERT_TRUE(identity.identityChanged);
  // One client is made at construction; the change of identity below must ask the factory for a
  // second.
  EXPECT_EQ(syncClientsMade, 1);
  TestSupport::EngineLogCapture log;
  identity.identityChanged("us-east-2:old", "us-east-2:new");
  Pump();
  EXPECT_EQ(cognito.user.id, "us-east-2:new");
  EXPECT_EQ(TambleEngine::PlayerPrefs::GetLocalValue("identityID", ""), "us-east-2:new");
  EXPECT_EQ(syncClientsMade, 2);
  EXPECT_TRUE(log.Contains("Cognito Identity Changed."));
}

TEST_F(AWSCognitoTest, AFailingIdentityRequestIsFatalAndSetsNothingUp) {
  // Gives NetworkManager a manager, so IsInitialized staying false is due to the failed request.
  // The failing wrapper is the separate local one.
  NetworkManager::aws = Manager(Client("carol"), "carol");
  AWSCognito cognito(identity, factory);
  identity.getId.answer = [](const auto&) { return CloudResult<std::string>::Failure("NetworkError", "offline"); };
  bool called = false;
  cognito.UnauthLogin([&](const std::string&) { called = true; });
  Pump();
  EXPECT_FALSE(called);
  EXPECT_FALSE(NetworkManager::IsInitialized);
  ASSERT_EQ(fatal->reports.size(), 1u);
  EXPECT_EQ(fatal->reports[0].first, "AWSCognito.GetIdentityID");
  EXPECT_NE(fatal->reports[0].second.find("offline"), std::string::npos);
}

}  // namespace
