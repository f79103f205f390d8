#include <gtest/gtest.h>

#include <regex>

#include "foundation/support/FoundationFixture.h"
#include "online/Analytics.h"
#include "online/NetworkManager.h"
#include "online/QZAnalytics.h"
#include "online/support/RecordingAWSManager.h"
#include "platform/engine/Preferences.h"

namespace {

using TambleEngine::Analytics;
using Json = nlohmann::ordered_json;

// The JSON type keeps insertion order, so a test can compare the whole dump() string and catch an
// extra, missing or moved property.
struct Sent {
  std::string name;
  Json properties;
};

class CapturingEngineService final : public Platform::Device::EngineAnalyticsService {
public:
  // Keeps only a reference, so the vector has to outlive the service; the fixture removes the
  // service in tear-down, before its vectors go.
  explicit CapturingEngineService(std::vector<Sent>& sent) : sent_(sent) {}
  void CustomEvent(const std::string& name, const Json& properties) override { sent_.push_back({name, properties}); }
  // The prefix tells standard events from custom ones, as both land in the same list.
  void StandardEvent(const std::string& name, const Json& data) override {
    sent_.push_back({"standard " + name, data});
  }

private:
  std::vector<Sent>& sent_;
};

// Only tracking and user properties matter here; the rest records nothing.
class CapturingSdk final : public Platform::Device::QZAnalyticsSdk {
public:
  explicit CapturingSdk(std::vector<Sent>& sent) : sent_(sent) {}
  void Track(const std::string& name, const Json& properties, const std::string&) override {
    sent_.push_back({name, properties});
  }
  // User property calls share the list with tracked events and are told apart by this fixed name.
  void UserSet(const Json& properties) override { sent_.push_back({"user_set", properties}); }
  void SetSuperProperties(const Json&) override {}
  void UnsetSuperProperty(const std::string&) override {}
  Json GetSuperProperties() const override { return Json::object(); }
  void ClearSuperProperties() override {}
  void SetDynamicSuperProperties(std::function<Json()>) override {}
  void TimeEvent(const std::string&) override {}
  void UserSetOnce(const Json&) override {}
  void UserUnset(const std::vector<std::string>&) override {}
  void UserAdd(const Json& properties) override { sent_.push_back({"user_add", properties}); }
  void UserDelete() override {}
  void SetNetworkType(NetworkType) override {}
  void Identify(const std::string&) override {}
  std::string GetDistinctId() const override { return {}; }
  std::string GetDeviceId() const override { return {}; }
  void Login(const std::string&) override {}
  void Logout() override {}
  void Flush() override {}
  void TrackAppInstall() override {}

private:
  std::vector<Sent>& sent_;
};

class AnalyticsTest : public FoundationFixture {
protected:
  void SetUp() override {
    FoundationFixture::SetUp();
    NetworkManager::Reset();
    Analytics::AnalyticsActive = true;
    Analytics::SetEngineService(std::make_unique<CapturingEngineService>(engine));
    // The factory captures the fixture, and each SDK it makes writes to the same list, so results
    // do not depend on when or how often an SDK is made.
    QZAnalytics::SetSdkFactory(
        [this](const std::string&, const std::string&) { return std::make_unique<CapturingSdk>(second); });
  }
  // The installed service and factory refer to this fixture but are held statically, so they are
  // cleared here, while the vectors still exist.
  void TearDown() override {
    Analytics::SetEngineService(nullptr);
    QZAnalytics::SetSdkFactory(nullptr);
    QZAnalytics::abTests.clear();
    NetworkManager::Reset();
    FoundationFixture::TearDown();
  }
  static void SignIn(const std::string& identityId) {
    // Static because the manager given this list stays installed in NetworkManager after the
    // function returns.
    static std::vector<std::string> calls;
    NetworkManager::aws = std::make_unique<TestSupport::RecordingAWSManager>(calls, std::nullopt);
    NetworkManager::SetUpAWSServices({identityId, "secret"});
  }

  std::vector<Sent> engine;
  std::vector<Sent> second;
};

// With the switch off, custom, funnel and level events must reach neither service and leave no
// "QZA: " line in the log.
TEST_F(AnalyticsTest, InactiveSendsAndLogsNothing) {
  Analytics::AnalyticsActive = false;
  Analytics::CustomEvent("create_start", Json{{"level_name", "x"}});
  Analytics::SendFunnelEvent("Editor_Onboarding", "NewBlueprint_Started", 2);
  Analytics::LevelStart("x");
  EXPECT_TRUE(engine.empty());
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(LogText().find("QZA: "), std::string::npos);
}

// Walks through the sign-in states in order: not signed in gives no key at all, an empty identity
// gives the key with an empty value, and a real identity gives that identity.
TEST_F(AnalyticsTest, TheIdentityIdIsAddedOnlyOnceTheCloudIsReady) {
  Analytics::CustomEvent("a");
  EXPECT_FALSE(engine.back().properties.contains("cognito_id"));
  SignIn("");
  Analytics::CustomEvent("b");
  EXPECT_EQ(engine.back().properties["cognito_id"], "");  // kept: an empty id is added, not dropped
  // Drops the empty identity first, so the next sign-in starts from an unready cloud.
  NetworkManager::Reset();
  SignIn("eu:42");
  Analytics::CustomEvent("c");
  EXPECT_EQ(engine.back().properties["cognito_id"], "eu:42");
  // A value passed by the caller wins over the signed-in identity.
  Analytics::CustomEvent("d", Json{{"cognito_id", "given"}});
  EXPECT_EQ(engine.back().properties["cognito_id"], "given");
}

TEST_F(AnalyticsTest, EntriesAreNormalisedAndEmptyOnesDropped) {
  // Of the seven entries, the empty key, the null and the empty string are dropped, while 0 and
  // false stay because they are real values. "levelName" converts to "level_name" and so collides
  // with the last entry, whose value "second" wins.
  Analytics::CustomEvent("levelEnd", Json{{"", 1},
                                          {"none", nullptr},
                                          {"empty", ""},
                                          {"zero", 0},
                                          {"off", false},
                                          {"levelName", "first"},
                                          {"level_name", "second"}});
  ASSERT_EQ(engine.size(), 1u);
  EXPECT_EQ(engine[0].name, "level_end");
  EXPECT_EQ(engine[0].properties.dump(), R"({"zero":0,"off":false,"level_name":"second"})");
}

// Pins the exact conversion, including its less obvious results: "ABC" becomes "a_bc" while "ID"
// becomes "id", and a capital after an existing underscore gets another one, so
// "NewBlueprint_Started" has two in a row.
TEST_F(AnalyticsTest, NamesBecomeSnakeCase) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                       {"ID", "id"},
                                                       {"ABC", "a_bc"},
                                                       {"levelName", "level_name"},
                                                       {"NewBlueprint_Started", "new_blueprint__started"},
                                                       {"already_snake", "already_snake"}};
  for (const auto& [from, to] : cases) EXPECT_EQ(Analytics::ConvertStringToValidName(from), to) << from;
}

TEST_F(AnalyticsTest, FunnelEventsReachBothServicesAndOnlyTheSecondIsStamped) {
  Analytics::SendFunnelEvent("Editor_Onboarding", "NewBlueprint_Started", 2);
  ASSERT_EQ(engine.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(engine[0].name, "new_blueprint__started");
  // Comparing the full dump shows that the engine's copy carries neither times nor a guid.
  EXPECT_EQ(engine[0].properties.dump(), R"({"tutorial_id":"Editor_Onboarding","step_index":2})");
  EXPECT_EQ(second[0].name, "new_blueprint__started");
  // A copy, not a reference: the later CustomEvent appends to the vector, which may move its
  // elements.
  const Json stamped = second[0].properties;
  EXPECT_EQ(stamped["tutorial_id"], "Editor_Onboarding");
  // Date and time separated by a space, with three digits of milliseconds and no zone suffix; both
  // time properties use this form.
  const std::regex time(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})");
  const std::string utc = stamped["event_time_utc"], beijing = stamped["event_time_beijing"];
  EXPECT_TRUE(std::regex_match(utc, time)) << utc;
  EXPECT_TRUE(std::regex_match(beijing, time)) << beijing;
  // The fixed 4 and the [89ab] are the version and variant digits of a random (version 4) UUID.
  EXPECT_TRUE(std::regex_match(stamped["guid"].get<std::string>(),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
  // A second event must get its own guid rather than reuse the first one.
  Analytics::CustomEvent("again");
  EXPECT_NE(second[1].properties["guid"], stamped["guid"]);
}

// The test signs in first, so the exact dump also shows that a standard event gets no identity id.
// The numeric achievement 2230 is sent as the text "2230".
TEST_F(AnalyticsTest, StandardEventsGoToTheEngineServiceOnly) {
  SignIn("eu:1");
  Analytics::AchievementUnlocked(2230);
  Analytics::ScreenVisit("Hub", "Shop");
  ASSERT_EQ(engine.size(), 2u);
  EXPECT_EQ(engine[0].name, "standard achievement_unlocked");
  EXPECT_EQ(engine[0].properties.dump(), R"({"achievement_id":"2230"})");
  EXPECT_EQ(engine[1].properties["from_screen"], "Hub");
  EXPECT_TRUE(second.empty());
}

TEST(QZAnalyticsFormat, BeijingTimeIsEightHoursAhead) {
  using namespace std::chrono;
  // Despite its name the value is 20:05:07.009, late enough that eight more hours cross midnight
  // and the year: 2024-12-31 20:05 becomes 2025-01-01 04:05. The 9 ms check the padding to "009".
  const sys_time<milliseconds> noon = sys_days(2024y / 12 / 31) + 20h + 5min + 7s + 9ms;
  EXPECT_EQ(QZAnalytics::FormatTime(noon), "2024-12-31 20:05:07.009");
  EXPECT_EQ(QZAnalytics::FormatTime(noon + hours(8)), "2025-01-01 04:05:07.009");
}

// Each test name maps to its number of variants, so valid versions run from 0 to one below it. The
// stored 1 fits shop's three variants and is kept; the stored 9 is outside menu's two and is drawn
// again as 0 or 1.
TEST_F(AnalyticsTest, AbVersionsKeepAStoredVariantInRangeAndRedrawOthers) {
  // Must be written before InitAbTests, which reads the stored versions.
  Platform::Engine::Preferences::SetString("ab_versions", R"({"shop": 1, "menu": 9})");
  QZAnalytics::abTests = {{"shop", 3}, {"menu", 2}, {"off", 0}};
  QZAnalytics::InitAbTests();
  EXPECT_EQ(QZAnalytics::GetAbVersion("shop"), 1);
  const int menu = QZAnalytics::GetAbVersion("menu");
  EXPECT_TRUE(menu == 0 || menu == 1);
  try {
    QZAnalytics::GetAbVersion("off");
    // FAIL returns from the test, so it is reached only if the call above did not throw; a test
    // with zero variants has no version to give.
    FAIL();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "AB test `off` does not exists.");
  }
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(second.back().name, "user_set");
  EXPECT_EQ(second.back().properties["ab_shop"], 1);
  // The redrawn version is written back, so the player keeps the same variant from then on.
  const Json stored = Json::parse(Platform::Engine::Preferences::GetString("ab_versions"));
  EXPECT_EQ(stored["shop"], 1);
  EXPECT_EQ(stored["menu"], menu);
}

// One non-numeric value rejects the whole call: the valid "coins" entry is not sent either, and
// the log names the offending key. The single-value form then sends normally.
TEST_F(AnalyticsTest, UserAddSendsNothingWhenAValueIsNotANumber) {
  QZAnalytics::UserAdd(Json{{"coins", 5}, {"name", "x"}});
  EXPECT_TRUE(second.empty());
  EXPECT_NE(LogText().find("userAdd allowed only numeric values. value invalid for: name"), std::string::npos);
  QZAnalytics::UserAdd("coins", 5);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].properties.dump(), R"({"coins":5})");
}

}  // namespace
