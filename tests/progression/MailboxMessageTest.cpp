// The mailbox message record: read from the user value's message objects,
// refused whole when it cannot be read, and written back in the form it is
// read in.
#include <gtest/gtest.h>

#include "foundation/support/FoundationFixture.h"
#include "foundation/support/LogCapture.h"
#include "progression/MailboxMessage.h"

namespace {

using TambleEngine::Debug;
using TambleEngine::Json;

class MailboxMessageTest : public FoundationFixture {};

// An empty argument leaves the "Rewards" member out altogether, while "{}" gives a message with an
// empty reward list. The first must be refused and the second accepted.
Json Message(const std::string& rewards) {
  Json message = Json::parse(R"({"ID": "m-1", "Title": "Hi", "FromUsername": "Team", "Text": "Welcome",
      "Read": true, "SentOn": "2026-03-04T05:06:07"})");
  if (!rewards.empty()) message["Rewards"] = Json::parse(rewards);
  return message;
}

TEST_F(MailboxMessageTest, ReadsTheFieldsAndTheRewardsInOrder) {
  const auto empty = MailboxMessage::SetData(Message("{}"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->read);
  // The message has no redeemed member, and its absence reads as not yet redeemed.
  EXPECT_FALSE(empty->redeemed);
  EXPECT_TRUE(empty->rewards.empty());
  EXPECT_EQ(empty->title, "Hi");
  EXPECT_EQ(empty->fromUsername, "Team");
  EXPECT_EQ(empty->text, "Welcome");
  EXPECT_EQ(empty->id, "m-1");

  const auto two = MailboxMessage::SetData(Message(R"({"GOLD": 100, "GEM": 5})"));
  ASSERT_TRUE(two);
  // GOLD before GEM is the written order and not the alphabetical one, so a reader that went
  // through a sorted map would fail here.
  const std::vector<std::pair<std::string, std::int32_t>> expected = {{"GOLD", 100}, {"GEM", 5}};
  EXPECT_EQ(two->rewards, expected);
}

TEST_F(MailboxMessageTest, AMessageThatCannotBeReadIsRefusedWithTheError) {
  // Each broken message differs from a readable one in a single point, so a refusal can be traced
  // to that point.
  Json badDate = Message("{}");
  badDate["SentOn"] = "yesterday";
  Json noDate = Message("{}");
  noDate.erase("SentOn");
  const struct {
    const char* name;
    Json message;
  } cases[] = {
      {"missing rewards", Message("")},
      {"rewards not an object", Message("[1, 2]")},
      {"reward not an integer", Message(R"({"GOLD": "many"})")},
      {"unreadable date", badDate},
      {"missing date", noDate},
      {"not an object", Json::array()},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps an error logged by an earlier case from satisfying a later
    // one.
    TestSupport::LogCapture log;
    EXPECT_EQ(MailboxMessage::SetData(c.message), nullptr) << c.name;
    // Only the start of the text is compared, since what follows depends on which field failed.
    const bool logged = std::any_of(log.Entries().begin(), log.Entries().end(), [](const auto& e) {
      return e.type == Debug::LogType::Error && e.message.starts_with("Could not initialize Mailbox Message!");
    });
    EXPECT_TRUE(logged) << c.name;
  }
}

TEST_F(MailboxMessageTest, AWrittenMessageReadsBackTheSame) {
  auto message = MailboxMessage::SetData(Message(R"({"GOLD": 100, "GEM": 5})"));
  ASSERT_TRUE(message);
  EXPECT_EQ(MailboxMessage::FormatSentOn(message->sentOn), "2026-03-04T05:06:07");
  // Changed from its default so that the round trip proves the flag is written at all; a lost flag
  // would read back as false.
  message->redeemed = true;
  const auto again = MailboxMessage::SetData(message->ToJson());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->sentOn, message->sentOn);
  EXPECT_EQ(again->rewards, message->rewards);
  EXPECT_TRUE(again->redeemed);
  EXPECT_EQ(again->id, "m-1");
  // Comparing the whole JSON also covers the fields not checked one by one above, such as the
  // title and the text.
  EXPECT_EQ(again->ToJson(), message->ToJson());
  // The cloud's UTC form with a "Z" names the same time.
  EXPECT_EQ(MailboxMessage::ParseSentOn("2026-03-04T05:06:07Z"), message->sentOn);
  // The text has the right shape but names a day that does not exist, so the parser must check the
  // calendar and not just the digits.
  EXPECT_FALSE(MailboxMessage::ParseSentOn("2026-02-30T00:00:00"));
}

}  // namespace
