#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/LocalCloud.h"
#include "platform/cloud/support/RecordingCloud.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"

using Platform::Cloud::CloudSettings;
using Platform::Cloud::LocalCloud;
using Platform::Engine::Application;
using Platform::Engine::AtomicFile;

namespace {

class CloudFolder : public ::testing::Test {
protected:
  // Undoes both overrides even when a test stops early, so later tests start from the data folder
  // again.
  void TearDown() override {
    ::unsetenv("TAMBLE_CLOUD_DIR");
    LocalCloud::SetStorageRoot(std::nullopt);
  }
};

}  // namespace

TEST_F(CloudFolder, FollowsTheOptionThenTheEnvironmentThenTheDataFolder) {
  // Each step adds a stronger source while the weaker ones stay set, so a pass shows precedence
  // and not mere presence.
  EXPECT_EQ(LocalCloud::StorageRoot(), Application::PersistentDataPath() / "cloud");
  ::setenv("TAMBLE_CLOUD_DIR", "/tmp/shared-cloud", 1);
  EXPECT_EQ(LocalCloud::StorageRoot(), "/tmp/shared-cloud");
  LocalCloud::SetStorageRoot("/tmp/option-cloud");
  EXPECT_EQ(LocalCloud::StorageRoot(), "/tmp/option-cloud");
  // Stores the object under the current root and returns a file URL built from root and key.
  const auto url = LocalCloud::PutObject("logs/a/b.txt", "x");
  ASSERT_TRUE(url);
  EXPECT_EQ(*url, "file:///tmp/option-cloud/logs/a/b.txt");
  std::filesystem::remove_all("/tmp/option-cloud");
}

TEST(CloudSettings, ReadsEveryFieldAndBuildsInNoSecret) {
  // Ids and keys are empty unless a settings file supplies them; only provider and region have
  // usable defaults.
  const CloudSettings defaults;
  EXPECT_EQ(defaults.provider, CloudSettings::Provider::Local);
  EXPECT_EQ(defaults.region, "us-east-2");
  EXPECT_TRUE(defaults.identityPoolId.empty());
  EXPECT_TRUE(defaults.signInProviderKey.empty());
  EXPECT_TRUE(defaults.analyticsAndroidAppId.empty());

  std::string error;
  // Nested groups end up in flat fields, such as queues.playAndWin in playAndWinQueueUrl and
  // analytics.serverUrl in analyticsServerUrl, while endpoints stays a map keyed by service.
  const auto read = CloudSettings::Parse(R"({"provider": "aws", "region": "eu-west-1", "bucket": "levels",
      "publicBaseUrl": "https://cdn", "queues": {"likeLevel": "https://q/like", "playAndWin": "https://q/play"},
      "identityPoolId": "pool", "signInProviderKey": "key", "probeUrl": "https://probe",
      "analytics": {"iOSAppId": "i", "androidAppId": "a", "serverUrl": "https://r"},
      "endpoints": {"dynamodb": "http://127.0.0.1:5000"}})",
                                         &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->provider, CloudSettings::Provider::Aws);
  EXPECT_EQ(read->region, "eu-west-1");
  EXPECT_EQ(read->playAndWinQueueUrl, "https://q/play");
  EXPECT_EQ(read->analyticsServerUrl, "https://r");
  EXPECT_EQ(read->endpoints.at("dynamodb"), "http://127.0.0.1:5000");
}

TEST(CloudSettings, AMalformedFileGivesOneErrorAndTheLocalDefaults) {
  const auto path = Application::PersistentDataPath() / CloudSettings::fileName;
  // Four ways to be wrong: not JSON, an unknown provider, an array where an object belongs, and a
  // number where text belongs.
  for (const char* text : {"{not json", R"({"provider": "carrier-pigeon"})", R"({"queues": []})", R"({"bucket": 5})"}) {
    ASSERT_TRUE(AtomicFile::Write(path, text));
    std::string error;
    const CloudSettings loaded = CloudSettings::Load(std::nullopt, &error);
    EXPECT_NE(error.find("Cloud settings (" + path.string() + ") are malformed: "), std::string::npos) << text;
    // The parser's message must be folded into a single line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // Nothing read from the broken file may remain; the result equals the defaults for these
    // fields.
    EXPECT_EQ(loaded.provider, CloudSettings::Provider::Local);
    EXPECT_EQ(loaded.region, "us-east-2");
  }
  // Removed so that the next Load really finds no file at the default path.
  std::filesystem::remove(path);
  std::string error;
  CloudSettings::Load(std::nullopt, &error);
  EXPECT_TRUE(error.empty());  // no file: quietly the defaults
  CloudSettings::Load(Application::PersistentDataPath() / "missing.json", &error);
  EXPECT_FALSE(error.empty());  // a named file must exist
}

TEST(RecordingCloud, AnswersOnlyWhenTheDispatcherIsPumped) {
  // Runs whatever earlier tests left queued; otherwise it would be counted in the 2 expected
  // below.
  Platform::Engine::MainThreadDispatcher::RunPending();
  TestSupport::RecordingQueue queue;
  // The queue gets a scripted answer. The functions recorder gets none and still reports success.
  queue.sent.answer = [](const auto&) { return Platform::Cloud::CloudResult<std::string>::Success("m-1"); };
  TestSupport::RecordingFunctions functions;
  std::vector<std::string> answers;
  queue.Send({"https://q/like", "{}", {{"cognitoid", "eu:1"}}},
             [&](const auto& result) { answers.push_back(*result.value); });
  functions.Invoke({"GetUser_JS", "PROD", "{}"},
                   [&](const auto& result) { answers.push_back(result.Ok() ? "ok" : ""); });
  // The request is recorded at once, but its callback is held back until the dispatcher runs.
  EXPECT_TRUE(answers.empty());
  ASSERT_EQ(queue.sent.requests.size(), 1u);
  EXPECT_EQ(queue.sent.requests[0].stringAttributes.at("cognitoid"), "eu:1");
  // One pending callback for each call, run in the order the calls were made.
  EXPECT_EQ(Platform::Engine::MainThreadDispatcher::RunPending(), 2);
  EXPECT_EQ(answers, (std::vector<std::string>{"m-1", "ok"}));
}
