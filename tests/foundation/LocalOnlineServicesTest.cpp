#include "foundation/LocalOnlineServices.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/cloud/LocalCloud.h"
#include "foundation/support/FoundationFixture.h"

using TambleEngine::LocalOnlineServices;
using namespace Platform::Engine;

namespace {

std::vector<nlohmann::ordered_json> Events() {
  std::vector<nlohmann::ordered_json> events;
  // A file that cannot be read counts as one without events.
  const auto text = AtomicFile::Read(Application::PersistentDataPath() / LocalOnlineServices::eventsFileName);
  std::istringstream lines(text.value_or(""));
  for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::ordered_json::parse(line));
  return events;
}

using LocalOnlineServicesTest = FoundationFixture;

}  // namespace

TEST_F(LocalOnlineServicesTest, EventsAreJsonLinesWithoutEmptyEntriesAndWithTheIdentityOnceSignedIn) {
  // Events may already be in the file, so the test counts from here.
  const std::size_t before = Events().size();
  LocalOnlineServices guest;
  guest.CustomEvent("app_launch", nullptr);
  guest.SignInAsGuest();
  // The empty key, the empty text and the null are left out, and the identity is added behind the
  // rest.
  guest.CustomEvent("app_pause", {{"pause", true}, {"", 1}, {"empty", ""}, {"none", nullptr}, {"count", 2}});
  // A cognito_id given by the caller wins over the signed-in one.
  guest.CustomEvent("menu_change", {{"cognito_id", "given"}});

  const auto events = Events();
  ASSERT_EQ(events.size(), before + 3);
  EXPECT_EQ(events[before]["event"], "app_launch");
  EXPECT_EQ(events[before]["properties"], nlohmann::ordered_json::object());
  EXPECT_EQ(events[before + 1]["properties"].dump(),
            R"({"pause":true,"count":2,"cognito_id":")" + guest.IdentityId() + "\"}");
  EXPECT_EQ(events[before + 2]["properties"]["cognito_id"], "given");
  EXPECT_TRUE(events[before]["time"].is_string());
}

TEST_F(LocalOnlineServicesTest, UploadsAreStoredUnderTheGuestAndAnsweredOnALaterFrame) {
  LocalOnlineServices guest;
  std::vector<std::string> answers;
  const auto answer = [&](std::optional<std::string> url, std::string error) {
    answers.push_back(url ? *url : "failed: " + error);
  };
  guest.UploadLogFile({'a', 'b'}, "log_x.txt.gz", answer, {});
  guest.SignInAsGuest();
  guest.UploadLogFile({'a', 'b'}, "log_y.txt.gz", answer, {});
  // Even the upload refused for lack of a sign-in is not answered inside the call. Both answers
  // come with the next frame, in call order.
  EXPECT_TRUE(answers.empty());
  Frames(1);
  const std::string key = "logs/" + guest.IdentityId() + "/log_y.txt.gz";
  EXPECT_EQ(answers, (std::vector<std::string>{"failed: the local cloud is not signed in",
                                               "file://" + Platform::Cloud::LocalCloud::ObjectPath(key).string()}));
  EXPECT_EQ(Platform::Cloud::LocalCloud::GetObject(key), "ab");
}
