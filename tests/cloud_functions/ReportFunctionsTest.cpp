// Level reports on the embedded cloud: the stored report takes the level's
// name and creator from its row, the reporter from the credentials and the
// time from the cloud's clock; a level is reported once per reporter, and
// a reporter sends a few reports an hour.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/ReportFunctions.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace {

using CloudFunctions::LevelFunctions;
using CloudFunctions::ReportFunctions;
using Platform::Cloud::FunctionService;
using Json = nlohmann::json;
using TestSupport::S;

// No player logs in here: the reporter is known from the client's credentials alone, and the level
// rows are seeded directly.
class ReportFunctionsTest : public TestSupport::LocalCloudFixture {
protected:
  void SetUp() override {
    LocalCloudFixture::SetUp();
    auto registry = std::make_shared<CloudFunctions::FunctionRegistry>();
    ReportFunctions::Register(*registry);
    server->SetFunctionHost(registry);
    LevelFunctions::DeclareTables(*server);
    ReportFunctions::DeclareTables(*server);
    // All levels are Alice's. More than ten are needed because a reporter may name a level only
    // once, so passing the hourly limit takes an eleventh level.
    for (int n = 0; n < 12; ++n) {
      SeedItem(LevelFunctions::levelsTable, {{"uuid", S(Key(n))},
                                             {"name", S("Level%20" + std::to_string(n))},
                                             {"creator_id", S(aliceId)},
                                             {"username", S("Ann")},
                                             {"published", TestSupport::N(1)}});
    }
  }
  std::string Key(int n) const { return "levels/" + aliceId + "/L" + std::to_string(n) + ".lvl"; }

  // Returns the function's error, empty when the report was accepted. "no answer" is not empty, so
  // a lost reply cannot pass for an accepted report.
  std::string Report(Client& client, const Json& document) {
    const auto answer = Await<FunctionService::Response>([&](auto reply) {
      client.Functions().Invoke({"ReportLevel_JS", "PROD", document.dump()}, reply);
    });
    EXPECT_TRUE(answer.Ok()) << answer.error.message;
    return answer.value ? answer.value->functionError : "no answer";
  }
};

TEST_F(ReportFunctionsTest, TheStoredReportNamesTheCallerAndTheCloudsTime) {
  // Only levelID and reason are used from this document. The other members carry false values to
  // show that the stored report takes none of them over.
  const Json forged = {{"levelID", Key(1)},      {"levelName", "forged"},          {"creatorID", "nobody"},
                       {"creatorUsername", "X"}, {"time", "1999-01-01T00:00:00Z"}, {"reason", "rude"},
                       {"status", "Resolved"},   {"reporterID", aliceId}};
  EXPECT_EQ(Report(*bob, forged), "");
  // The key joins reporter and level, which gives a second report of the same level by the same
  // player the same key.
  const auto stored = StoredItem(ReportFunctions::reportsTable, {{"reportID", S(bobId + "|" + Key(1))}});
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->at("reporterID"), S(bobId));
  EXPECT_EQ(stored->at("levelName"), S("Level%201"));
  EXPECT_EQ(stored->at("creatorID"), S(aliceId));
  EXPECT_EQ(stored->at("status"), S("Unresolved"));
  EXPECT_EQ(stored->at("reason"), S("rude"));
  EXPECT_NE(stored->at("time"), S("1999-01-01T00:00:00Z"));
  // 20 characters is the length of a UTC time to the second, such as "1999-01-01T00:00:00Z".
  EXPECT_EQ(stored->at("time").at("S").get<std::string>().size(), 20u);
}

TEST_F(ReportFunctionsTest, OncePerLevelAndAFewAnHour) {
  EXPECT_EQ(Report(*bob, {{"levelID", Key(0)}, {"reason", "r"}}), "");
  EXPECT_NE(Report(*bob, {{"levelID", Key(0)}, {"reason", "again"}}), "") << "one report per reporter and level";
  // Alice created this level, which does not bar her from reporting it.
  EXPECT_EQ(Report(*alice, {{"levelID", Key(0)}, {"reason", "r"}}), "") << "another reporter may";
  EXPECT_NE(Report(*bob, {{"levelID", "levels/none.lvl"}}), "");
  EXPECT_NE(Report(*bob, {{"levelID", Key(2)}, {"reason", std::string(201, 'x')}}), "");
  // With Key(0) these nine make ten accepted reports. The three refused ones above do not count
  // towards the limit, and level 2 can still be reported after its overlong reason was turned
  // down.
  for (int n = 1; n < 10; ++n) EXPECT_EQ(Report(*bob, {{"levelID", Key(n)}, {"reason", "r"}}), "") << n;
  EXPECT_NE(Report(*bob, {{"levelID", Key(10)}, {"reason", "r"}}), "") << "ten an hour";
  // Just over an hour later the earlier reports no longer count, and the level refused above is
  // accepted.
  now += std::chrono::minutes(61);
  EXPECT_EQ(Report(*bob, {{"levelID", Key(10)}, {"reason", "r"}}), "");
}

}  // namespace
