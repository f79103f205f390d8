// The level card and the chunk on a fixture canvas: thumbnail answers in
// any order against the request counter, the stars and own-level look, the
// contest marks, the live like count of a reused card, and the staggered
// reveal of a chunk on the manual clock.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/BaseInterfaceEffectTransition.h"
#include "widgets/FrontEndShelfItems.h"
#include "widgets/LevelCardServices.h"
#include "widgets/LevelMetaDataInterface.h"
#include "widgets/ShelfItems.h"
#include "widgets/support/ShelfFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TambleEngine::BaseMetaData;
using Texture2D = Platform::Render::Texture2D;
using Phase = ContestEventView::EventPhase;

// A level record whose thumbnail answers wait until the test gives them.
struct FetchRecord final : BaseMetaData {
  // Every request adds one entry to both lists, so pending[i] and firsts[i] belong to the same
  // call. Tests answer a request by calling its entry, in whatever order they need.
  void FetchThumbnail(ThumbnailCallback callback, bool first) override {
    pending.push_back(std::move(callback));
    firsts.push_back(first);
  }
  // Avatar requests are dropped without an answer, so no test here can depend on an avatar.
  void FetchAvatarSprite(AvatarCallback) override {}
  void ClearTextureReference() override {
    // Counts the call and then still runs the base version, so the record behaves as it normally
    // would.
    ++clears;
    BaseMetaData::ClearTextureReference();
  }
  std::vector<ThumbnailCallback> pending;
  std::vector<bool> firsts;
  int clears = 0;
};

// Shares ownership of the record, so the test can keep its own pointer to change likes or answer
// fetches while a card shows the view.
struct RecordView final : LevelMetaDataView {
  explicit RecordView(std::shared_ptr<BaseMetaData> shown) : record(std::move(shown)) {}
  const std::string& GetName() const override { return record->name; }
  std::shared_ptr<BaseMetaData> Record() const override { return record; }
  std::shared_ptr<BaseMetaData> record;
};

struct Contest final : ContestEventView {
  Contest(Phase contestPhase, int contestId) : phase(contestPhase), id(contestId) {}
  const std::string& GetName() const override { return name; }
  int GetID() const override { return id; }
  Phase CurrentPhase() const override { return phase; }
  std::string name = "Spring";
  Phase phase;
  int id;
};

struct Facts final : LevelCardServices {
  // A level without an entry gives no value, which differs from one beaten with all three stars
  // missing.
  std::optional<Stars> GetBeatenLevel(const std::string& key) const override {
    const auto found = beaten.find(key);
    if (found == beaten.end()) return std::nullopt;
    return found->second;
  }
  bool IsOwnCreation(const std::string& key) const override { return own.contains(key); }
  bool IsOldAppVersion(const BaseMetaData& level) const override { return old.contains(level.uuid); }
  bool HasVotedOnLevel(const std::string& key, int contest) const override {
    // Votes are stored per level and contest: level "a" in contest 12 is the entry "a#12".
    return voted.contains(key + "#" + std::to_string(contest));
  }
  bool IsLevelBrowserCurrent() const override { return browserCurrent; }
  bool PositivePageDirection() const override { return forward; }
  std::map<std::string, Stars> beaten;
  std::set<std::string> own, old, voted;
  // By default the browser is not the current screen, so tests that ignore fetch priority run in
  // that state.
  bool browserCurrent = false;
  bool forward = true;
};

// The key serves as the uuid, which the facts are looked up by, and also forms the shown name: "b"
// is shown as "Level b".
std::shared_ptr<FetchRecord> MakeRecord(const std::string& key, int likes = 0) {
  auto record = std::make_shared<FetchRecord>();
  record->uuid = key;
  record->name = "Level " + key;
  record->creatorUsername = "maker";
  record->plays = 12;
  record->SetLikes(likes);
  return record;
}

class LevelCardTest : public ShelfFixture {
protected:
  void SetUp() override {
    ShelfFixture::SetUp();
    auto installed = std::make_unique<Facts>();
    // The plain pointer is taken before ownership moves to the installed services. Tests change
    // the facts through it, which is valid until TearDown removes the services.
    facts = installed.get();
    LevelCardServices::Install(std::move(installed));
  }
  void TearDown() override {
    // The services go before the fixture does, and facts must not be used after this line.
    LevelCardServices::Install(nullptr);
    ShelfFixture::TearDown();
  }

  // Builds a card by hand in place of a template: each label, image and indicator is a child
  // object whose pointer is put into the card's field. The children belong to the scene, so the
  // pointers are valid only as long as the card's node.
  template <class Card = LevelMetaDataInterface>
  Card& MakeCard(const std::string& name = "Card") {
    auto& rect = RectTransform::CreateObject(name, &caller->GetSceneObject());
    SceneObject& node = rect.GetSceneObject();
    Card& card = node.AddComponent<Card>();
    const auto label = [&](const std::string& labelName) {
      return &RectTransform::CreateObject(labelName, &node).GetSceneObject().AddComponent<Platform::UI::Label>();
    };
    card.levelNameText = label("Name");
    card.userNameText = label("User");
    card.nrLikesText = label("Likes");
    card.nrPlaysText = label("Plays");
    auto& thumb = RectTransform::CreateObject("Thumb", &node).GetSceneObject().AddComponent<Platform::UI::RawImage>();
    SceneObject& loading = RectTransform::CreateObject("Loading", &node).GetSceneObject();
    // Each card gets exactly one thumbnail display, which is why the helpers below read index 0.
    card.thumbnailDisplays.push_back({&thumb, {}, &loading});
    card.defaultThumbnailTexture = defaultTexture;
    // Star0 to Star2 fill the slots in the same order as the three flags of a beaten level.
    for (int i = 0; i < 3; ++i) {
      card.starsVisual[static_cast<std::size_t>(i)] = &RectTransform::CreateObject("Star" + std::to_string(i), &node)
                                                           .GetSceneObject()
                                                           .AddComponent<Platform::UI::Image>();
    }
    card.claimedStarSprite = claimed;
    card.unClaimedStarSprite = unclaimed;
    card.oldVersionDisplay = &RectTransform::CreateObject("Old", &node).GetSceneObject();
    // Start-up runs last, so that it finds every part already in place.
    StartUpAll(node);
    return card;
  }

  // Visibility is read first, since the sprite of a hidden star says nothing. Any sprite other
  // than the claimed one of the style card reads as "unclaimed".
  static std::vector<std::string> StarLook(const LevelMetaDataInterface& card, const LevelMetaDataInterface& style) {
    std::vector<std::string> look;
    for (const auto& star : card.starsVisual) {
      if (!star->GetSceneObject().ActiveSelf()) {
        look.push_back("hidden");
      } else {
        look.push_back(star->GetSprite() == style.claimedStarSprite ? "claimed" : "unclaimed");
      }
    }
    return look;
  }

  static std::shared_ptr<Platform::Render::Texture> Shown(const LevelMetaDataInterface& card) {
    return card.thumbnailDisplays[0].thumbnailImage->GetTexture();
  }
  static bool Loading(const LevelMetaDataInterface& card) {
    return card.thumbnailDisplays[0].thumbnailLoadingIndication->ActiveSelf();
  }

  Facts* facts = nullptr;
  std::shared_ptr<Texture2D> defaultTexture = std::make_shared<Texture2D>(4, 4);
  // Both sprites are default-made and equal in content, so only their addresses tell claimed from
  // unclaimed.
  std::shared_ptr<const Platform::UI::Sprite> claimed = std::make_shared<Platform::UI::Sprite>();
  std::shared_ptr<const Platform::UI::Sprite> unclaimed = std::make_shared<Platform::UI::Sprite>();
};

TEST_F(LevelCardTest, OnlyTheLatestLevelsThumbnailIsShownWhateverOrderTheAnswersCome) {
  // Both orders must end in the same state; each round uses a new card and new records.
  for (const bool secondAnswersFirst : {false, true}) {
    SCOPED_TRACE(secondAnswersFirst);
    LevelMetaDataInterface& card = MakeCard();
    auto first = MakeRecord("a");
    auto second = MakeRecord("b");
    card.SetLevelMetaData(std::make_shared<RecordView>(first));
    // The request for "a" is out of date from here on, but its callback is still held and can be
    // called later.
    card.SetLevelMetaData(std::make_shared<RecordView>(second));
    EXPECT_EQ(Shown(card), defaultTexture);
    // A request is still open, so the default picture and the loading mark show together.
    EXPECT_TRUE(Loading(card));
    auto oldPicture = std::make_shared<Texture2D>(8, 8);
    auto newPicture = std::make_shared<Texture2D>(16, 8);
    if (secondAnswersFirst) {
      second->pending[0](newPicture, true);
      // The late answer for "a" comes after the right picture is up and must not replace it.
      first->pending[0](oldPicture, true);
    } else {
      first->pending[0](oldPicture, true);
      // An outdated answer must not appear even for the moment before the right one arrives.
      EXPECT_EQ(Shown(card), defaultTexture);
      second->pending[0](newPicture, true);
    }
    EXPECT_EQ(Shown(card), newPicture);
    EXPECT_FALSE(Loading(card));
    EXPECT_EQ(card.levelNameText->Text(), "Level b");
  }
}

TEST_F(LevelCardTest, AFailedFetchLeavesTheDefaultWithTheLoadingIndicationOff) {
  LevelMetaDataInterface& card = MakeCard();
  auto record = MakeRecord("a");
  card.SetLevelMetaData(std::make_shared<RecordView>(record));
  // A null texture with false is how a failed fetch answers. The loading mark must still go off,
  // or the card would look busy for good.
  record->pending[0](nullptr, false);
  EXPECT_EQ(Shown(card), defaultTexture);
  EXPECT_FALSE(Loading(card));
}

TEST_F(LevelCardTest, ThumbnailPriorityFollowsTheBrowsersPageDirection) {
  LevelMetaDataInterface& card = MakeCard();
  auto record = MakeRecord("a");
  card.SetLevelMetaData(std::make_shared<RecordView>(record));
  facts->browserCurrent = true;
  card.SetLevelMetaData(std::make_shared<RecordView>(record));
  facts->forward = false;
  card.SetLevelMetaData(std::make_shared<RecordView>(record));
  // The flag is false only when the browser is current and pages go forward. The first call is
  // made outside the browser and the third while paging backward, so both give true. Three entries
  // also show that setting the same record again asks for its thumbnail again.
  EXPECT_EQ(record->firsts, (std::vector<bool>{true, false, true}));
}

TEST_F(LevelCardTest, StarsAndOwnLevelLook) {
  // Only the middle flag is set, so a card that filled its stars from the left or in reverse with
  // a wrong offset would be noticed.
  facts->beaten["beaten"] = {false, true, false};
  facts->own.insert("mine");
  LevelMetaDataInterface& card = MakeCard();

  card.SetLevelMetaData(std::make_shared<RecordView>(MakeRecord("beaten")));
  EXPECT_EQ(StarLook(card, card), (std::vector<std::string>{"unclaimed", "claimed", "unclaimed"}));
  EXPECT_TRUE(card.LookActive("BEATEN"));
  EXPECT_FALSE(card.LookActive("UNBEATEN"));
  EXPECT_TRUE(card.ChangedColorChangeImages());

  // An own level shows no stars but takes the beaten look. The card is reused, so the stars of the
  // level before must be hidden again.
  card.SetLevelMetaData(std::make_shared<RecordView>(MakeRecord("mine")));
  EXPECT_EQ(StarLook(card, card), (std::vector<std::string>{"hidden", "hidden", "hidden"}));
  EXPECT_TRUE(card.LookActive("BEATEN"));
  EXPECT_TRUE(card.ChangedColorChangeImages());

  // Neither beaten nor own: the look and the colour change left by the levels before have to be
  // undone.
  card.SetLevelMetaData(std::make_shared<RecordView>(MakeRecord("other")));
  EXPECT_EQ(StarLook(card, card), (std::vector<std::string>{"hidden", "hidden", "hidden"}));
  EXPECT_FALSE(card.LookActive("BEATEN"));
  EXPECT_TRUE(card.LookActive("UNBEATEN"));
  EXPECT_FALSE(card.ChangedColorChangeImages());
}

TEST_F(LevelCardTest, OldVersionMarkAndPlainTexts) {
  facts->old.insert("old");
  LevelMetaDataInterface& card = MakeCard();
  auto record = MakeRecord("old", 5);
  // A player's level name must appear as typed. Rich text is therefore off, and the tags stay
  // visible as characters.
  record->name = "<b>Bold</b>";
  card.SetLevelMetaData(std::make_shared<RecordView>(record));
  EXPECT_TRUE(card.oldVersionDisplay->ActiveSelf());
  EXPECT_EQ(card.levelNameText->Text(), "<b>Bold</b>");
  EXPECT_FALSE(card.levelNameText->RichTextEnabled());
  EXPECT_EQ(card.nrLikesText->Text(), "5");
  EXPECT_EQ(card.nrPlaysText->Text(), "12");
  EXPECT_EQ(card.userNameText->Text(), "maker");
  // The reused card must drop the mark when its next level is not an old one.
  card.SetLevelMetaData(std::make_shared<RecordView>(MakeRecord("new")));
  EXPECT_FALSE(card.oldVersionDisplay->ActiveSelf());
}

TEST_F(LevelCardTest, ContestMarksByPhase) {
  facts->voted.insert("a#12");
  facts->own.insert("mine");
  struct Case {
    Phase phase;
    std::string level;
    bool voted, notVoted;
  };
  // A vote shows during submission and validation, and a missing vote is marked during validation.
  // The own level "mine" counts as voted although no vote is stored for it. Before opening and
  // after closing neither mark shows, even for "a", which has a vote.
  const std::vector<Case> cases = {
      {Phase::Submission, "a", true, false},    {Phase::Validation, "b", false, true},
      {Phase::Validation, "mine", true, false}, {Phase::Closed, "a", false, false},
      {Phase::NotOpened, "b", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level + " " + std::to_string(static_cast<int>(c.phase)));
    LevelMetaDataInterface& card = MakeCard();
    card.SetLevelMetaData(std::make_shared<RecordView>(MakeRecord(c.level)));
    // The vote is looked up by level and contest together, so the level is set before the event.
    card.SetEventData(std::make_shared<Contest>(c.phase, 12));
    EXPECT_TRUE(card.LookActive("EVENT"));
    EXPECT_EQ(card.LookActive("VOTED"), c.voted);
    EXPECT_EQ(card.LookActive("NOTVOTED"), c.notVoted);
  }
  LevelMetaDataInterface& plain = MakeCard();
  plain.SetLevelMetaData(std::make_shared<RecordView>(MakeRecord("a")));
  // Without an event all three marks stay off, although "a" has a vote in contest 12.
  plain.SetEventData(nullptr);
  EXPECT_FALSE(plain.LookActive("EVENT"));
  EXPECT_FALSE(plain.LookActive("VOTED"));
  EXPECT_FALSE(plain.LookActive("NOTVOTED"));
}

TEST_F(LevelCardTest, ALikeChangeReachesEveryCardShowingTheRecordAndNoCardThatMovedOn) {
  auto shared = MakeRecord("a", 3);
  LevelMetaDataInterface& one = MakeCard("One");
  LevelMetaDataInterface& two = MakeCard("Two");
  LevelMetaDataInterface& moved = MakeCard("Moved");
  one.SetLevelMetaData(std::make_shared<RecordView>(shared));
  two.SetLevelMetaData(std::make_shared<RecordView>(shared));
  moved.SetLevelMetaData(std::make_shared<RecordView>(shared));
  // Moving on to "b" must end the subscription to the shared record, which leaves two of the
  // three.
  moved.SetLevelMetaData(std::make_shared<RecordView>(MakeRecord("b", 40)));
  EXPECT_EQ(shared->LikesSubscriberCount(), 2u);

  shared->SetLikes(4);
  EXPECT_EQ(one.nrLikesText->Text(), "4");
  EXPECT_EQ(two.nrLikesText->Text(), "4");
  // Had the old subscription stayed, this card would now show 4 in place of the 40 likes of its
  // own level.
  EXPECT_EQ(moved.nrLikesText->Text(), "40");

  // Destroying the card ends its subscription and releases the texture reference once. The count
  // of one also shows that the card that moved on did not release the shared record's texture.
  ASSERT_TRUE(two.DestroyInterface());
  EXPECT_EQ(shared->LikesSubscriberCount(), 1u);
  EXPECT_EQ(shared->clears, 1);
  shared->SetLikes(5);
  EXPECT_EQ(one.nrLikesText->Text(), "5");
}

TEST_F(LevelCardTest, AChunkRevealsItsCardsOneAfterAnother) {
  auto& rect = RectTransform::CreateObject("Chunk", &caller->GetSceneObject());
  ChunkInterface& chunk = rect.GetSceneObject().AddComponent<ChunkInterface>();
  StartUpAll(rect.GetSceneObject());
  // A factor of one keeps the effect times unscaled, so the frame numbers below can be worked out
  // from the delay alone.
  chunk.EffectTransitionHandler().enterDurationMult = 1.0f;
  Shelf::ContentList items;
  for (int i = 0; i < 6; ++i) items.push_back(std::make_shared<Shelf::BaseContent>("Card" + std::to_string(i)));
  chunk.Set(items, caller, "Row");
  // The lines below index into the list, so the test stops if the count is wrong.
  ASSERT_EQ(chunk.Cards().size(), 6u);
  EXPECT_TRUE(chunk.Cards()[3]->GetSceneObject().Name().starts_with("Row_LevelInterface3"));
  // Set has just created the cards, after the first start-up run, so they need one of their own.
  StartUpAll(rect.GetSceneObject());

  const auto shownCount = [&] {
    int shown = 0;
    for (const auto& card : chunk.Cards()) shown += card->GetSceneObject().ActiveSelf() ? 1 : 0;
    return shown;
  };
  chunk.ToggleVisibilityWithEffect(true, 0.4f);
  // The first card has no delay and is visible before any frame has run.
  EXPECT_EQ(shownCount(), 1);
  // A gap of 0.4 / 6 = 0.0667 s: card i appears in the frame that reaches i x 0.0667 s.
  std::vector<int> appearedAtFrame;
  // Sixty frames of 0.007 s make 0.42 s, past the last card's 0.333 s, so the limit only ends the
  // loop if a card fails to appear.
  for (int frame = 1; frame <= 60 && shownCount() < 6; ++frame) {
    const int before = shownCount();
    Frames(1, 0.007);
    // Adds the frame once for each card that appeared in it, so two cards in one frame would show
    // up as a repeated number.
    for (int i = before; i < shownCount(); ++i) appearedAtFrame.push_back(frame);
  }
  // Each number is the delay divided by 0.007 and rounded up: 0.0667 gives 9.5 and so 10, 0.1333
  // gives 19.05 and so 20, then 28.6, 38.1 and 47.6 give 29, 39 and 48. There are five entries
  // because the first card was already visible.
  EXPECT_EQ(appearedAtFrame, (std::vector<int>{10, 20, 29, 39, 48}));
  // A copy of the handles, as the chunk's own list must not be read after the chunk is destroyed.
  std::vector<Platform::Engine::Handle<BaseInterface>> cards = chunk.Cards();
  chunk.AnimateAll(0.005f);
  EXPECT_EQ(shownCount(), 6);
  ASSERT_TRUE(chunk.DestroyInterface());
  // Gives the destruction time to reach the cards before they are checked.
  Frames(2);
  // The handle is tested before it is followed, so a card counts as gone if its handle is empty or
  // its object no longer exists.
  for (const auto& card : cards) EXPECT_FALSE(card && card->Exists());
}

}  // namespace
