// The mailbox page under the real page system, built as the game builds it,
// over a recording double of the cloud's mailbox that answers when the test
// says: the empty mailbox, reading by id once, the view of a message
// without rewards, the sort, fetching again after a pause, and the claim
// and delete paths, which follow the cloud's answer and never lose rewards.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/support/LogCapture.h"
#include "front_end/hub/MailboxServices.h"
#include "front_end/hub/MailboxTab.h"
#include "front_end/support/HubFixture.h"
#include "platform/engine/World.h"
#include "platform/ui/RichText.h"
#include "progression/Database/CatalogCheck.h"
#include "progression/Database/CatalogDatabase.h"
#include "shell/utility/UtilityCoroutine.h"

namespace {

using namespace HubTest;
using GI::MainMenu::MailboxServices;
using GI::MainMenu::MailboxTab;
using Json = nlohmann::ordered_json;
using TambleEngine::Database::CatalogDatabase;

// The cloud's mailbox of one player: fetches, reads, claims and deletes are
// recorded, and each answer waits until the test gives it.
class RecordingMailbox final : public MailboxServices {
public:
  void GetMessages(std::function<void(std::vector<Json>)> callback, Failure failure) override {
    // Counted when the page asks and not when the test answers, so a test sees at once whether a
    // request went out.
    ++fetches;
    // Stores the answer and returns. The callbacks are captured by copy, because the page's call
    // is long over when the test answers. One slot is enough while the page runs a single fetch at
    // a time, which the test of the failed fetch checks.
    pendingFetch = [this, callback, failure](bool ok) {
      if (!ok) return failure(std::runtime_error("offline"));
      // The cloud is read when the answer is given, so a test may fill it after the page has
      // asked. The page gets copies, and later changes to the cloud do not reach them.
      callback(std::vector<Json>(cloud.begin(), cloud.end()));
    };
  }
  // Reads are answered at once and cannot fail here, so the failure callback stays unnamed.
  void ReadMessage(const std::string& id, std::function<void()> callback, Failure) override {
    reads.push_back(id);
    if (callback) callback();
  }
  void DeleteMessage(const std::string& id, std::function<void()> callback, Failure failure) override {
    deletes.push_back(id);
    Json* message = Find(id);
    // As the cloud: a message with unclaimed rewards is kept.
    if (!message || (!message->value("Redeemed", false) && !(*message)["Rewards"].empty()))
      return failure(std::runtime_error("Refused"));
    // The message pointer ends with this erase. The callback comes after it, so whatever the page
    // does then meets a cloud without the message.
    cloud.erase(std::find(cloud.begin(), cloud.end(), *message));
    callback();
  }
  void ClaimMessageRewards(const Json& message, std::function<void(const ItemAmounts&)> callback,
                           Failure failure) override {
    // Only the id is kept for the later answer, which looks the message up again: by then it may
    // be gone or have moved in the vector.
    const std::string id = message.value("ID", "");
    claims.push_back(id);
    // Claims queue up where a fetch has a single slot, so a second claim sent by mistake stays
    // visible and the answers go out in order.
    pendingClaims.push_back([this, id, callback, failure](bool ok) {
      Json* stored = Find(id);
      // Refused when the test says so, when the message is gone, or when it was redeemed before.
      // The last rule keeps a second answer from granting the same rewards twice.
      if (!ok || !stored || stored->value("Redeemed", false)) return failure(std::runtime_error("Refused"));
      (*stored)["Redeemed"] = true;
      ItemAmounts granted;
      // The ordered JSON keeps the rewards in the order in which the message lists them, and the
      // test of the flying currencies relies on that order.
      for (const auto& [key, amount] : (*stored)["Rewards"].items()) granted.emplace_back(key, amount.get<long long>());
      callback(granted);
    });
  }
  // Records each reward as key and amount, such as "GOLD 50", and calls done right away, as if the
  // player had already closed the rewards.
  void ShowRewards(const std::vector<GI::RewardServices::Reward>& rewards, std::function<void()> done) override {
    for (const auto& reward : rewards)
      shown.push_back(reward.inventoryItem->key + " " + std::to_string(reward.itemAmount));
    done();
  }
  bool CurrencyOf(const std::string& key, GI::CurrencyManager::CurrencyType& type) const override {
    // The type is written for a key that is no currency too, where it becomes GOLD, so it means
    // something only when the result is true. AVATAR_BEAR gives false.
    type = key == "GEM" ? GI::CurrencyManager::CurrencyType::GEM : GI::CurrencyManager::CurrencyType::GOLD;
    return key == "GOLD" || key == "GEM";
  }
  void EmitCurrency(GI::CurrencyManager::CurrencyType type, Platform::UI::Vector3 spawn, std::int32_t amount) override {
    emitted.push_back(std::string(GI::CurrencyManager::TypeName(type)) + " " + std::to_string(amount));
    // Grows together with the emitted texts, so one index stands for the same call in both lists.
    spawns.push_back(spawn);
  }

  void AnswerFetch(bool ok = true) {
    // The slot is emptied before the answer runs. A fetch that the page starts from inside the
    // callback is then kept and not wiped afterwards.
    auto answer = std::exchange(pendingFetch, nullptr);
    ASSERT_TRUE(answer) << "no fetch is waiting";
    answer(ok);
  }
  void AnswerClaim(bool ok) {
    ASSERT_FALSE(pendingClaims.empty()) << "no claim is waiting";
    // Copied out and removed before it is called, since the page may send another claim from the
    // callback and so change the queue.
    auto answer = pendingClaims.front();
    pendingClaims.erase(pendingClaims.begin());
    answer(ok);
  }
  // Returns a pointer into the cloud's vector, good until the vector changes, or null when no
  // message has the id.
  Json* Find(const std::string& id) {
    for (Json& message : cloud)
      if (message.value("ID", "") == id) return &message;
    return nullptr;
  }

  std::vector<Json> cloud;
  int fetches = 0;
  // Empty while no fetch waits; Open looks at this to decide whether there is something to answer.
  std::function<void(bool)> pendingFetch;
  std::vector<std::function<void(bool)>> pendingClaims;
  std::vector<std::string> reads, claims, deletes, shown, emitted;
  std::vector<Platform::UI::Vector3> spawns;
};

// Builds a message that is not redeemed yet. Title and body come from the id, so "new" gives
// "Title new" and "Body of new", and a test can read the order from the titles. The rewards map
// item keys to amounts; an empty object means there are none.
Json Message(const std::string& id, const std::string& sentOn, bool read, Json rewards) {
  return {{"ID", id},     {"Title", "Title " + id}, {"FromUsername", "Team"}, {"Text", "Body of " + id},
          {"Read", read}, {"Redeemed", false},      {"SentOn", sentOn},       {"Rewards", std::move(rewards)}};
}

class MailboxTabTest : public HubFixture {
protected:
  // The caller gets the ownership. The pointer kept in mail only looks at the object and holds as
  // long as the fixture keeps it.
  std::unique_ptr<MailboxServices> MakeMailbox() override {
    auto recording = std::make_unique<RecordingMailbox>();
    mail = recording.get();
    return recording;
  }
  void SetUp() override {
    HubFixture::SetUp();
    // Starts from an empty catalogue, so the one used here comes from the load below and not from
    // an earlier test.
    CatalogDatabase::Reset();
    bool loaded = false;
    GI::Utility::Coroutine::SafeStartCoroutine(
        CatalogDatabase::SetDatabaseFromFileIE(TambleEngine::Database::CatalogCheck::ShippedCatalog(),
                                               [&](std::exception_ptr) { loaded = true; }),
        true);
    // The load is a coroutine that moves on with the frames. The limit of 2000 makes a load that
    // never ends fail the test instead of hanging it.
    for (int i = 0; i < 2000 && !loaded; ++i) Frames(1);
    ASSERT_TRUE(loaded);
    page = GI::UIHandler::TryGetUIObject<MailboxTab>();
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override {
    // The fixture is taken down while the catalogue is still loaded. The two resets then clear
    // static state that would otherwise pass into the next test.
    HubFixture::TearDown();
    TambleEngine::ErrorHandler::ErrorExceptionInterface::ResetForTests();
    CatalogDatabase::Reset();
  }

  // Enters the mailbox from home; the page's first fetch (at initialisation) answers now.
  void Open(const std::vector<Json>& messages) {
    // Must come before the waiting fetch is answered, as that answer takes what the cloud holds at
    // that moment.
    mail->cloud = messages;
    Enter();
    if (mail->pendingFetch) mail->AnswerFetch();
    page->GoTo();
    // Gives the change of page time to finish, which the check of the current page below needs.
    Frames(40);
    // Entering may ask again or not; either way the test goes on with no fetch waiting.
    if (mail->pendingFetch) mail->AnswerFetch();
    ASSERT_EQ(Current(), "MailboxTab");
  }
  // Lists the titles from the first shelf item to the last, which is how the tests read the sort.
  // Every shelf entry is expected to hold a message.
  std::vector<std::string> ShelfTitles() const {
    std::vector<std::string> titles;
    for (const auto& base : page->messageShelf->GetBaseContents())
      titles.push_back(std::dynamic_pointer_cast<GI::Shelf::MessageContent>(base)->message->Title());
    return titles;
  }
  // The index counts places on the sorted shelf, not in the list that was given to Open.
  std::shared_ptr<GI::Shelf::MessageContent> Item(std::size_t index) const {
    return std::dynamic_pointer_cast<GI::Shelf::MessageContent>(page->messageShelf->GetBaseContents().at(index));
  }
  bool ClaimShown() const { return page->messageGraphic.claimButton->GetSceneObject().ActiveSelf(); }
  int TilesShown() const {
    const auto& tiles = page->messageGraphic.RewardInterfaces();
    return static_cast<int>(
        std::count_if(tiles.begin(), tiles.end(), [](auto* tile) { return tile->GetSceneObject().ActiveSelf(); }));
  }
  // Asks for the deletion and answers the prompt with yes. With unclaimed rewards a claim then
  // waits for AnswerClaim; without rewards the delete has already run on return.
  void ConfirmDelete() {
    page->DeleteCurrentMessage();
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().templateName, "ImportantConfirmScreen");
    dialogs->Answer(true);
  }

  RecordingMailbox* mail = nullptr;
  MailboxTab* page = nullptr;
};

TEST_F(MailboxTabTest, AnEmptyMailboxShowsTheNoMailIndicationAndNoView) {
  Open({});
  EXPECT_TRUE(page->noMailIndication->ActiveSelf());
  EXPECT_FALSE(page->messageGraphic.rootInterface->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(page->deleteMessageButton->GetSceneObject().ActiveSelf());
  EXPECT_EQ(page->currMessage, nullptr);
  // The event is compared as one whole text, so its keys, their order and the zero counts are all
  // fixed here.
  EXPECT_NE(std::find(events.begin(), events.end(),
                      R"(menu_change {"changed_to":"MailBox","had_notification":false,"messages_read_num":0,)"
                      R"("messages_unread_num":0})"),
            events.end());
}

TEST_F(MailboxTabTest, SelectingAnUnreadMessageSendsOneReadForItsIdAndSelectingItAgainNone) {
  Open({Message("new", "2026-12-20T10:00:00Z", false, Json::object()),
        Message("old", "2026-12-01T10:00:00Z", false, Json::object())});
  // Entering selects the first item, the newest.
  EXPECT_EQ(ShelfTitles(), (std::vector<std::string>{"Title new", "Title old"}));
  // The page has read the newest message on entry, before the test selected anything.
  EXPECT_EQ(mail->reads, (std::vector<std::string>{"new"}));
  // Three selections, but only "old" was still unread, so a single id is added to the reads.
  page->MessageSelected(Item(1));
  page->MessageSelected(Item(1));
  page->MessageSelected(Item(0));
  EXPECT_EQ(mail->reads, (std::vector<std::string>{"new", "old"}));
  EXPECT_EQ(page->currMessage->id, "new");
  EXPECT_EQ(page->messageGraphic.titleText->Text(), "Title new");
  EXPECT_EQ(page->messageGraphic.bodyText->Text(), "Body of new");
  // Titles and bodies from other players are shown as they are, never as markup.
  EXPECT_FALSE(page->messageGraphic.bodyText->RichTextEnabled());
}

TEST_F(MailboxTabTest, TheRemovePromptShowsAMarkupTitleAsPlainText) {
  Json hostile = Message("x", "2026-12-20T10:00:00Z", true, Json::object());
  hostile["Title"] = "<color=red><size=300>FREE GEMS</size></color>";
  Open({hostile});
  page->DeleteCurrentMessage();
  ASSERT_FALSE(dialogs->shown.empty());
  const std::string& text = dialogs->shown.back().text;
  // Plain text is what remains once working tags are taken out, so the whole title is found only
  // if its tags came through as ordinary characters.
  EXPECT_EQ(Platform::UI::RichText::PlainText(text).find(hostile["Title"].get<std::string>()) != std::string::npos,
            true)
      << text;
  // A colour or size that took effect would split the text into several runs.
  EXPECT_EQ(Platform::UI::RichText::Parse(text).size(), 1u) << "one plain run: " << text;
}

TEST_F(MailboxTabTest, AMessageWithoutRewardsShowsNoClaimButtonAndNoTiles) {
  Open({Message("plain", "2026-12-20T10:00:00Z", false, Json::object())});
  EXPECT_TRUE(page->messageGraphic.rootInterface->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(ClaimShown());
  EXPECT_EQ(TilesShown(), 0);
  // Deleting stays possible, as a message without rewards has nothing to claim first.
  EXPECT_TRUE(page->deleteMessageButton->GetSceneObject().ActiveSelf());
}

TEST_F(MailboxTabTest, UnclaimedRewardsComeFirstThenUnreadThenTheNewest) {
  // Each rule has to win against the dates. The gift is the oldest and already read, yet comes
  // first; the two unread ones follow, 20 December before 2 December; the last one has the latest
  // date but is read and has no rewards.
  Open({Message("new unread", "2026-12-20T10:00:00Z", false, Json::object()),
        Message("old gift", "2026-11-01T10:00:00Z", true, {{"GOLD", 50}}),
        Message("older unread", "2026-12-02T10:00:00Z", false, Json::object()),
        Message("read", "2026-12-25T10:00:00Z", true, Json::object())});
  EXPECT_EQ(ShelfTitles(),
            (std::vector<std::string>{"Title old gift", "Title new unread", "Title older unread", "Title read"}));
  // The first item is the one shown, with its reward on a tile.
  EXPECT_EQ(page->currMessage->id, "old gift");
  EXPECT_TRUE(ClaimShown());
  EXPECT_EQ(TilesShown(), 1);
}

TEST_F(MailboxTabTest, AfterAnApplicationPauseTheNextEntryFetchesAgain) {
  Open({Message("a", "2026-12-20T10:00:00Z", true, Json::object())});
  // Remembered because only the change matters: no further fetch on a plain entry, one more after
  // the pause.
  const int before = mail->fetches;
  Enter();
  page->GoTo();
  Frames(40);
  EXPECT_EQ(mail->fetches, before) << "fetched once per run";
  // No resume is sent, so the pause alone is what makes the next entry fetch.
  Platform::Engine::World::BroadcastApplicationPause(true);
  Enter();
  page->GoTo();
  Frames(40);
  EXPECT_EQ(mail->fetches, before + 1);
}

TEST_F(MailboxTabTest, AFailedFetchEndsTheFetchSoTheNextRequestTriesAgain) {
  mail->cloud = {Message("a", "2026-12-20T10:00:00Z", false, Json::object())};
  ASSERT_TRUE(mail->pendingFetch) << "the page fetches at initialisation";
  // A second request while the first runs starts nothing.
  bool answered = false;
  // The fetch from initialisation still waits, so this request has to join it instead of sending
  // its own.
  MailboxTab::AddOnUpdatedMessages([&](bool attention) { answered = attention; });
  EXPECT_EQ(mail->fetches, 1);
  mail->AnswerFetch(false);
  EXPECT_FALSE(MailboxTab::isUpdatingMessages);
  // The fetch that failed brought no list, so it must not report an unread message.
  EXPECT_FALSE(answered);
  MailboxTab::AddOnUpdatedMessages([&](bool attention) { answered = attention; });
  EXPECT_EQ(mail->fetches, 2);
  mail->AnswerFetch();
  // The message is unread, so true shows that the second fetch came through and its list was
  // looked at.
  EXPECT_TRUE(answered);
}

TEST_F(MailboxTabTest, AClaimGrantsOnlyWhenTheCloudAnswersAndADoubleTapClaimsOnce) {
  Open({Message("gift", "2026-12-20T10:00:00Z", true, {{"GOLD", 50}})});
  // Two calls with no answer between them, as a double tap makes; the second must be dropped while
  // the first still waits.
  page->ClaimCurrentMessage(true);
  page->ClaimCurrentMessage(true);
  EXPECT_EQ(mail->claims, (std::vector<std::string>{"gift"}));
  // Nothing is marked or shown before the cloud has granted.
  EXPECT_FALSE(page->currMessage->redeemed);
  EXPECT_TRUE(mail->shown.empty());
  mail->AnswerClaim(true);
  // Checked in the message list, since the page has no current message any more after this claim.
  EXPECT_TRUE((*MailboxTab::currentMessageList)[0]->redeemed);
  EXPECT_EQ(mail->shown, (std::vector<std::string>{"GOLD 50"}));
  EXPECT_EQ(mail->emitted, (std::vector<std::string>{"GOLD 50"}));
  EXPECT_EQ(page->currMessage, nullptr) << "the claim button unselects";
  // Selected again on purpose: without a current message the claim below would have nothing to
  // refuse and would prove nothing.
  page->MessageSelected(Item(0));
  page->ClaimCurrentMessage(true);
  EXPECT_EQ(mail->claims.size(), 1u) << "a redeemed message is not claimed again";
  EXPECT_FALSE(ClaimShown());
}

TEST_F(MailboxTabTest, TheKthCurrencyRewardFliesFromTheKthTile) {
  // An item between the currencies takes no tile's particles.
  Open({Message("mixed", "2026-12-20T10:00:00Z", true, {{"GEM", 3}, {"AVATAR_BEAR", 1}, {"GOLD", 20}})});
  page->ClaimCurrentMessage(false);
  mail->AnswerClaim(true);
  EXPECT_EQ(mail->emitted, (std::vector<std::string>{"GEM 3", "GOLD 20"}));
  const auto& tiles = page->messageGraphic.RewardInterfaces();
  ASSERT_EQ(mail->spawns.size(), 2u);
  // Here k counts currencies and not rewards. GEM is 0 and flies from tile 0; GOLD is the third
  // reward but the second currency, so it has to fly from tile 1.
  for (std::size_t k = 0; k < 2; ++k) {
    const auto tile = Platform::UI::RectTransform::Of(tiles[k]->GetSceneObject()).Position();
    EXPECT_EQ(mail->spawns[k].x, tile.x) << k;
    EXPECT_EQ(mail->spawns[k].y, tile.y) << k;
  }
}

TEST_F(MailboxTabTest, AFailedClaimLeavesTheMessageUnredeemedWithTheError) {
  Open({Message("gift", "2026-12-20T10:00:00Z", true, {{"GOLD", 50}})});
  // Starts after Open, so that only what the claim logs is collected.
  TestSupport::LogCapture captured;
  page->ClaimCurrentMessage(false);
  mail->AnswerClaim(false);
  const auto& message = *(*MailboxTab::currentMessageList)[0];
  EXPECT_FALSE(message.redeemed);
  EXPECT_TRUE(mail->shown.empty());
  EXPECT_TRUE(mail->emitted.empty());
  // Looks for a part of the text, as the logged exception may carry more around it.
  EXPECT_TRUE(std::any_of(captured.Entries().begin(), captured.Entries().end(), [](const auto& entry) {
    return entry.type == TambleEngine::Debug::LogType::Exception &&
           entry.message.find("Failed claiming reward.") != std::string::npos;
  }));
  // It can be claimed again.
  page->ClaimCurrentMessage(false);
  // The failed claim has ended, so it no longer holds back a new one as a waiting claim does.
  EXPECT_EQ(mail->claims.size(), 2u);
  EXPECT_TRUE(MailboxTab::NeedsAttention(*MailboxTab::currentMessageList)) << "a read message with unclaimed rewards";
}

TEST_F(MailboxTabTest, DeletingAnUnredeemedMessageClaimsThenDeletesAndAFailedClaimKeepsIt) {
  Open({Message("gift", "2026-12-20T10:00:00Z", true, {{"GOLD", 50}}),
        Message("note", "2026-12-01T10:00:00Z", true, Json::object())});
  // The gift is the current message, because unclaimed rewards sort first and entering selects the
  // first item.
  ConfirmDelete();
  EXPECT_EQ(dialogs->shown.back().text.find("Title gift?") != std::string::npos, true) << dialogs->shown.back().text;
  mail->AnswerClaim(false);
  EXPECT_TRUE(mail->deletes.empty()) << "a failed claim keeps the message";
  EXPECT_EQ(MailboxTab::currentMessageList->size(), 2u);

  // Puts the gift back as the current message for the second try, whatever the failed one left
  // selected.
  page->MessageSelected(Item(0));
  ConfirmDelete();
  // The granted claim leads straight to the delete. The order counts, as the double refuses to
  // delete a message whose rewards are still unclaimed.
  mail->AnswerClaim(true);
  EXPECT_EQ(mail->deletes, (std::vector<std::string>{"gift"}));
  EXPECT_EQ(mail->shown, (std::vector<std::string>{"GOLD 50"}));
  EXPECT_EQ(mail->cloud.size(), 1u);
  EXPECT_EQ(mail->cloud[0]["ID"], "note");
  EXPECT_EQ(ShelfTitles(), (std::vector<std::string>{"Title note"}));

  // A message without rewards goes at once, with no claim.
  page->MessageSelected(Item(0));
  ConfirmDelete();
  // Still the two claims made for the gift; the note has added none.
  EXPECT_EQ(mail->claims.size(), 2u);
  EXPECT_TRUE(mail->cloud.empty());
  EXPECT_TRUE(MailboxTab::currentMessageList->empty());
  EXPECT_TRUE(page->noMailIndication->ActiveSelf());
}

}  // namespace

namespace {

TEST_F(MailboxTabTest, TheListItemsShowTheSelectionColoursAndTheirMarks) {
  Json anonymous = Message("anon", "2026-12-01T10:00:00Z", true, Json::object());
  anonymous["FromUsername"] = "";
  Open({Message("gift", "2026-12-20T10:00:00Z", false, {{"GOLD", 5}}), anonymous});
  // Goes through the shelf item to its card, and gives null when that is no message card; the two
  // assertions below rule this out before the cards are used.
  const auto card = [&](std::size_t index) {
    return dynamic_cast<GI::MessageInterface*>(Item(index)->GetBaseInterface());
  };
  ASSERT_NE(card(0), nullptr);
  ASSERT_NE(card(1), nullptr);
  using Card = GI::MessageInterface;
  EXPECT_EQ(card(0)->selectedIndicationBackground->GetColor(), Card::selectedBackground);
  EXPECT_EQ(card(0)->selectedIndicationImage->GetColor(), Card::selectedImage);
  EXPECT_EQ(card(1)->selectedIndicationBackground->GetColor(), Card::unselectedBackground);
  EXPECT_EQ(card(1)->selectedIndicationImage->GetColor(), Card::unselectedImage);
  // Fixes the constant itself, since the comparisons above would hold for whatever colour it had.
  EXPECT_EQ(Card::selectedBackground, (Platform::UI::Color{145.0f / 255.0f, 223.0f / 255.0f, 246.0f / 255.0f, 1.0f}));
  EXPECT_EQ(card(0)->authorText->Text(), "Team");
  EXPECT_EQ(card(1)->authorText->Text(), "") << "no sender, no name";
  // Selecting marked the gift read; its reward is still unclaimed.
  EXPECT_FALSE(card(0)->isUnreadReadIndication->ActiveSelf());
  EXPECT_TRUE(card(0)->isReadIndication->ActiveSelf());
  EXPECT_TRUE(card(0)->unclaimedRewardIndication->ActiveSelf());
  EXPECT_FALSE(card(1)->unclaimedRewardIndication->ActiveSelf());
  // The list keeps markup off in titles, just as the view does for the body.
  EXPECT_FALSE(card(0)->titleText->RichTextEnabled());
}

}  // namespace
