// The level records: their JSON form, the list store with its two kinds,
// the likes listener, and the campaign record's claim hook.
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "shell/pages/CampaignLevelData.h"
#include "shell/pages/LevelMetaData.h"
#include "platform/ui/RichText.h"
#include "shell/support/RecordingServices.h"

namespace {

using TambleEngine::BaseMetaData;
using TambleEngine::CampaignLevelData;
using TambleEngine::LevelMetaData;
using TambleEngine::GraphicalInterface::ProgressionServices;
using Value = ProgressionServices::InstructionValue;

// Gives each of the ten fields that ExpectSameFields compares a value of its own, so a field that
// is dropped or swapped on the way through JSON shows up. The quotes in the description need JSON
// escaping, and the tags in the user name must come back unchanged.
void Fill(BaseMetaData& record, const std::string& key) {
  record.name = "Name " + key;
  record.uuid = "levels/us-east-2:abc/" + key + ".lvl";
  record.type = "Platform_CLASSIC";
  record.creatorID = "us-east-2:abc";
  record.creatorUsername = "<b>Ada</b>";
  record.plays = 12;
  record.wins = 3;
  record.SetLikes(7);
  record.levelDescription = "Up \"and\" over";
  record.enabled = 11;
}

// Compares the base fields only; md5, appVersion and creationDate belong to LevelMetaData and are
// checked by the caller. A field added to Fill needs a line here too, or its loss goes unnoticed.
void ExpectSameFields(const BaseMetaData& read, const BaseMetaData& written) {
  EXPECT_EQ(read.name, written.name);
  EXPECT_EQ(read.uuid, written.uuid);
  EXPECT_EQ(read.type, written.type);
  EXPECT_EQ(read.creatorID, written.creatorID);
  EXPECT_EQ(read.creatorUsername, written.creatorUsername) << "kept as plain text";
  EXPECT_EQ(read.plays, written.plays);
  EXPECT_EQ(read.wins, written.wins);
  EXPECT_EQ(read.Likes(), written.Likes());
  EXPECT_EQ(read.levelDescription, written.levelDescription);
  EXPECT_EQ(read.enabled, written.enabled);
}

TEST(LevelRecordsTest, TheListStoreKeepsKindsOrderFieldsAndTheTick) {
  auto level = std::make_shared<LevelMetaData>();
  Fill(*level, "Hills");
  level->md5 = "0123456789ABCDEF0123456789ABCDEF";
  level->appVersion = "1.4.2";
  // The last digits, 123 ticks or 12.3 microseconds, are lost if the time passes through
  // milliseconds. The number is also above 2^53 and odd; doubles of this size lie 128 apart, so it
  // survives only as a 64-bit integer.
  const std::int64_t tick = 638'400'000'000'000'123;  // early 2024, to the 100 ns
  level->creationDate = LevelMetaData::FromTicks(tick);
  level->eventScore1 = 40;  // not part of the stored form
  auto campaign = std::make_shared<CampaignLevelData>();
  Fill(*campaign, "Story1");

  const std::string text = BaseMetaData::Serialize({level, campaign});
  // ordered_json keeps the members in the order of the text. Plain nlohmann::json would sort them
  // by name, and the order check below would no longer test what Serialize wrote.
  const auto stored = nlohmann::ordered_json::parse(text);
  std::vector<std::string> members;
  for (const auto& [member, value] : stored[0].items()) members.push_back(member);
  EXPECT_EQ(members, (std::vector<std::string>{"typefullname", "name", "uuid", "type", "creatorID", "creatorUsername",
                                               "plays", "wins", "likes", "levelDescription", "enabled", "md5",
                                               "appVersion", "creationDate"}));
  EXPECT_EQ(stored[0]["creationDate"], tick);
  EXPECT_EQ(stored[1]["typefullname"], "CampaignLevelData");
  EXPECT_FALSE(stored[1].contains("md5"));

  const auto read = BaseMetaData::Deserialize(text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  // The pointer cast gives null when the entry came back as another kind, so this checks that
  // typefullname chose the right class.
  const auto readLevel = std::dynamic_pointer_cast<LevelMetaData>((*read)[0]);
  ASSERT_TRUE(readLevel);
  ASSERT_TRUE(std::dynamic_pointer_cast<CampaignLevelData>((*read)[1]));
  ExpectSameFields(*readLevel, *level);
  ExpectSameFields(*(*read)[1], *campaign);
  EXPECT_EQ(readLevel->md5, level->md5);
  EXPECT_EQ(readLevel->appVersion, "1.4.2");
  EXPECT_EQ(LevelMetaData::ToTicks(readLevel->creationDate), tick);
  // The record held 40 when it was written; 0 shows that the score is left at its default and not
  // carried over.
  EXPECT_EQ(readLevel->eventScore1, 0);
}

TEST(LevelRecordsTest, MissingMembersLeaveFieldsAndBadListsAreRefused) {
  // Only the type name and one field are given. The other fields must keep the values of a new
  // record, so plays is 0 and the date is tick 0.
  const auto read = BaseMetaData::Deserialize(std::string(R"([{"typefullname": "LevelMetaData", "name": "Only"}])"));
  ASSERT_TRUE(read && read->size() == 1u);
  const auto& only = dynamic_cast<const LevelMetaData&>(*(*read)[0]);
  EXPECT_EQ(only.name, "Only");
  EXPECT_EQ(only.plays, 0);
  EXPECT_EQ(LevelMetaData::ToTicks(only.creationDate), 0) << "the earliest time";

  TestSupport::LogCapture log;
  // One unknown type name refuses the whole list, even though the entry before it is valid. This
  // case returns an empty result and logs an error, unlike the malformed input below, which
  // throws.
  EXPECT_FALSE(
      BaseMetaData::Deserialize(std::string(R"([{"typefullname": "LevelMetaData"}, {"typefullname": "Bomb"}])")));
  EXPECT_TRUE(
      log.Contains("BaseMetaData.Deserialize: Unable to cast type (Bomb).", TambleEngine::Debug::LogType::Error));
  // In turn: an object instead of a list, an entry that is no object, text that does not parse, a
  // string for a number and a number for a string.
  for (const char* broken : {"{}", "[1]", "not json", R"([{"typefullname": "LevelMetaData", "plays": "many"}])",
                             R"([{"typefullname": "LevelMetaData", "name": 5}])"}) {
    EXPECT_ANY_THROW(BaseMetaData::Deserialize(std::string(broken))) << broken;
  }
}

TEST(LevelRecordsTest, LikesAreStoredBeforeTheListenerHearsAndReadingTellsNobody) {
  LevelMetaData record;
  std::vector<int> heard;
  // The listener reads the record back while it is being called, so SetLikes must store the new
  // count before it notifies.
  record.OnLikesChanged = [&](int likes) {
    EXPECT_EQ(record.Likes(), likes);
    heard.push_back(likes);
  };
  record.SetLikes(4);
  // Reading sets the count to 9 without going through the listener, so heard still holds only the
  // 4 from SetLikes.
  record.Deserialize({{"likes", 9}});
  EXPECT_EQ(record.Likes(), 9);
  EXPECT_EQ(heard, (std::vector<int>{4}));
}

TEST(LevelRecordsTest, OtherPlayersTextIsEscapedForMarkup) {
  EXPECT_EQ(BaseMetaData::DisplayText("plain"), "plain");
  EXPECT_NE(BaseMetaData::DisplayText("<b>Ada</b>"), "<b>Ada</b>");
  // Turning the escaped text back into plain text gives the original characters, so escaping hides
  // nothing from the reader.
  EXPECT_EQ(Platform::UI::RichText::PlainText(BaseMetaData::DisplayText("<b>Ada</b>")), "<b>Ada</b>");
}

class CampaignRecordTest : public ::testing::Test {
protected:
  // The recording service writes its calls into journal. TearDown removes it while the journal
  // still exists, since the fixture's members are destroyed only after TearDown.
  void SetUp() override { ProgressionServices::Install(std::make_unique<ShellTest::RecordingProgression>(journal)); }
  void TearDown() override { ProgressionServices::Install(nullptr); }
  ShellTest::Journal journal;
};

TEST_F(CampaignRecordTest, TheClaimHookIsHeldOnceAndSetsEveryStateOnce) {
  CampaignLevelData record;
  record.instructionStates = std::vector<CampaignLevelData::InstructionState>{{"HasEditorTutorial", Value::FINISHED},
                                                                              {"RunTutorial", Value::STARTED}};
  const auto reward = record.LevelReward();
  EXPECT_EQ(record.LevelReward(), reward);
  // LevelReward has already built the reward. Preparing it again must not add a second hook, or
  // each state would be set twice on a claim.
  record.PrepareRewards();
  EXPECT_EQ(reward->onClaimed.size(), 1u);
  reward->RunOnClaimed();
  // One entry per state, in the order of the list: FINISHED is passed on as 2 and STARTED as 1.
  EXPECT_EQ(journal,
            (ShellTest::Journal{"SetDictValue HasEditorTutorial 2 analytics", "SetDictValue RunTutorial 1 analytics"}));

  CampaignLevelData none;
  none.LevelReward()->RunOnClaimed();
  EXPECT_EQ(journal.size(), 2u) << "no states, nothing set";
}

TEST_F(CampaignRecordTest, TheAuthoredPicturesAnswerAtOnceAndStay) {
  CampaignLevelData record;
  auto picture = std::shared_ptr<Platform::Render::Texture2D>(nullptr);
  bool answered = false;
  // The answer is checked without running a frame, so the callback must be called before
  // FetchThumbnail returns. A null picture still counts as a success here.
  record.FetchThumbnail([&](auto texture, bool success) { answered = success && texture == picture; }, false);
  EXPECT_TRUE(answered);
  record.ClearTextureReference();
  auto dangling = std::make_unique<CampaignLevelData>();
  // The reward is shared, so it outlives the record it came from. Its hook can therefore be run
  // after the record is destroyed and must not reach into it.
  auto reward = dangling->LevelReward();
  dangling.reset();
  reward->RunOnClaimed();  // the record is gone: nothing runs
  EXPECT_TRUE(journal.empty());
}

}  // namespace
