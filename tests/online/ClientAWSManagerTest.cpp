/*
 * Follows one ClientAWSManager from construction to a full set of services, with recording clients
 * in place of the cloud. The identity service exists at once, while the others appear only when
 * SetupServices receives credentials. Login is passed on to a recorder, so no real sign-in
 * happens.
 */
#include "online/ClientAWSManager.h"

#include <gtest/gtest.h>

#include "platform/cloud/support/RecordingCloud.h"
#include "support/FakeStorage.h"
#include "support/OnlineCloudFixture.h"

namespace {

using TambleEngine::Network::ClientAWSManager;
using TambleEngine::Network::CloudClients;

// The user manager's login, recorded until the login sequence exists.
class RecordingLogin final : public TambleEngine::Network::UserLogin {
public:
  // Records only whether a callback was given, and never runs it.
  void Login(std::function<void()> callback, bool automaticLogin) override {
    calls.push_back({static_cast<bool>(callback), automaticLogin});
  }
  std::vector<std::pair<bool, bool>> calls;
};

class ClientAWSManagerTest : public TestSupport::OnlineCloudFixture {
protected:
  TestSupport::RecordingIdentity identity;
  TestSupport::RecordingSync sync;
  TestSupport::RecordingFunctions functions;
  TestSupport::RecordingTable table;
  TestSupport::RecordingQueue queue;
};

TEST_F(ClientAWSManagerTest, LogsInThroughTheUserManagerAndMakesTheServicesOnTheCredentials) {
  auto login = std::make_unique<RecordingLogin>();
  // Ownership moves into the manager below; this pointer stays usable as long as the manager
  // lives.
  auto* recorded = login.get();
  // Declared before the manager, which gets its address, so it is destroyed after it.
  TestSupport::FakeStorage storage;
  ClientAWSManager manager(
      CloudClients{identity, sync, functions, table, cloud.DataFolder("carol"), &storage, "tamble-levels", &queue},
      std::move(login));
  ASSERT_NE(manager.Cognito(), nullptr) << "made with the manager";
  EXPECT_EQ(manager.Lambda(), nullptr);
  EXPECT_EQ(manager.DynamoDB(), nullptr);
  manager.LoginToAWS();
  EXPECT_EQ(recorded->calls, (std::vector<std::pair<bool, bool>>{{false, true}})) << "no callback, automatic";
  manager.SetupServices({"us-east-2:me", "secret-token-value"});
  ASSERT_NE(manager.S3(), nullptr);
  EXPECT_EQ(manager.S3()->StorageBucket(), "tamble-levels");
  EXPECT_NE(manager.Lambda(), nullptr);
  EXPECT_NE(manager.sqs, nullptr);
  EXPECT_NE(manager.DynamoDB(), nullptr);
  // Setting up the services also registered the session token with the log listener, which now
  // masks it in any text it redacts.
  EXPECT_EQ(TambleEngine::Network::NativeLoggerTraceListener::Redact("token secret-token-value"), "token ***");
}

}  // namespace
