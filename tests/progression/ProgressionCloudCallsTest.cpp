// What the rank and achievement managers send the cloud, over the embedded
// cloud with scripted functions: the names and payloads the cloud's rules
// read, and how the answers come back.
#include <gtest/gtest.h>

#include <stdexcept>

#include "online/support/OnlineCloudFixture.h"
#include "online/support/ScriptedFunctions.h"
#include "progression/AchievementManager.h"
#include "progression/RankManager.h"

namespace {

using TambleEngine::GraphicalInterface::AchievementManager;
using TambleEngine::GraphicalInterface::RankManager;
using Json = nlohmann::ordered_json;
using Response = Platform::Cloud::FunctionService::Response;

// Calls take the path of the running game up to the embedded server, where the scripted host
// records the payload and answers in place of the real functions. Nothing comes back until Settle
// has run, so each test sends, settles and then checks.
class ProgressionCloudCallsTest : public TestSupport::OnlineCloudFixture {
protected:
  void SetUp() override {
    OnlineCloudFixture::SetUp();
    functions = std::make_shared<TestSupport::ScriptedFunctions>();
    cloud.server->SetFunctionHost(functions);
    SignIn("alice");
  }
  static Response Reply(const Json& payload) {
    Response response;
    // A function answers with text, so the JSON is written out here and has to be parsed again on
    // the way back.
    response.payload = payload.dump();
    return response;
  }

  std::shared_ptr<TestSupport::ScriptedFunctions> functions;
};

TEST_F(ProgressionCloudCallsTest, AnExperienceReportIsARankGrantAndAnswersTheCloudsRecord) {
  // The full answer of a reward grant has three members, but the callback must receive only the
  // "rank" one.
  functions->handlers["GrantReward_JS"] = [](const std::string&) {
    return Reply({{"granted", Json::array()},
                  {"inventory", Json::object()},
                  {"rank", {{"XP", 100}, {"rank", 3}, {"totalXP", 450}}}});
  };
  Json rank;
  RankManager::Cloud().ReportExperience("xp#newLevel#levels/b/Hills.lvl",
                                        [&rank](const Json& record) { rank = record; });
  Settle();
  // The payloads are compared as text, so the names, the values and the order of the members are
  // all fixed by this line.
  EXPECT_EQ(functions->CallsOf("GrantReward_JS"),
            (std::vector<std::string>{R"({"cause":"rank","id":"xp#newLevel#levels/b/Hills.lvl"})"}));
  EXPECT_EQ(rank, (Json{{"XP", 100}, {"rank", 3}, {"totalXP", 450}}));
}

TEST_F(ProgressionCloudCallsTest, AProgressReportNamesTheIdsAndTheChange) {
  functions->handlers["UpdateAchievementProgress_JS"] = [](const std::string&) {
    // Only one of the two ids sent is answered, and the answer reaches the callback whole, keyed
    // by the id as text.
    return Reply({{"2001", {{"progress", 1}, {"completiondate", "0"}}}});
  };
  Json record;
  AchievementManager::Cloud().UpdateProgress({2001, 2002}, 1, [&record](const Json& answer) { record = answer; }, {});
  Settle();
  EXPECT_EQ(functions->CallsOf("UpdateAchievementProgress_JS"),
            (std::vector<std::string>{R"({"ids":[2001,2002],"change":1})"}));
  EXPECT_EQ(record["2001"]["progress"], 1);

  Response refused;
  // The function itself refuses here, while the call to the cloud still goes through, and that
  // must end in the failure callback.
  refused.functionError = "Invalid request";
  functions->handlers["UpdateAchievementProgress_JS"] = [refused](const std::string&) { return refused; };
  int failures = 0;
  // The success callback is left empty, so a refusal has to be reported without touching it.
  AchievementManager::Cloud().UpdateProgress({2001}, 1, {}, [&failures](const std::exception&) { ++failures; });
  Settle();
  EXPECT_EQ(failures, 1);
}

}  // namespace
