// The front-end shelf items on a fixture shelf whose card kinds are card
// doubles that record every call: which card each item asks for, the order
// of its calls and its node name; the credit line; a reward whose key the
// catalog lacks; and the operations that need a card on undrawn items.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "platform/engine/Templates.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Controls.h"
#include "shell/pages/PrefabInstancePool.h"
#include "shell/pages/UIHandler.h"
#include "shell/pages/UIManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/FrontEndShelfItems.h"
#include "widgets/ShelfServices.h"
#include "widgets/support/ShelfFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TambleEngine::Debug;
using Texture = Platform::Render::Texture;
using Kind = UIManager::InterfaceObjectType;
using ItemKind = InventoryItemView::Kind;

// --- Records ---

std::vector<std::string>& Calls() {
  // One list for the whole process: the cards are made by templates, so a test has no chance to
  // hand them a list of its own. It outlives each test, so SetUp empties it.
  static std::vector<std::string> calls;
  return calls;
}
void Record(std::string call) { Calls().push_back(std::move(call)); }
std::string Flag(bool value) { return value ? "1" : "0"; }

struct Project final : ProjectMetaDataView {
  Project(std::string projectName, std::string reference) : name(std::move(projectName)), ref(std::move(reference)) {}
  const std::string& GetName() const override { return name; }
  const std::string& GetReferenceName() const override { return ref; }
  std::string name, ref;
};
struct Level final : LevelMetaDataView {
  explicit Level(std::string levelName) : name(std::move(levelName)) {}
  const std::string& GetName() const override { return name; }
  std::string name;
};
// Wraps its level in a Level record, because the daily item and its card reach the name through
// MetaData().
struct Daily final : DailyLevelView {
  Daily(std::string levelName, bool done) : level(std::make_shared<Level>(std::move(levelName))), completed(done) {}
  std::shared_ptr<const LevelMetaDataView> MetaData() const override { return level; }
  bool Completed() const override { return completed; }
  std::shared_ptr<Level> level;
  bool completed;
};
struct Contest final : ContestEventView {
  explicit Contest(std::string contestName) : name(std::move(contestName)) {}
  const std::string& GetName() const override { return name; }
  std::string name;
};
// Key() and ItemName() return the same string, so in these tests an item's key can be read off its
// name and the other way round.
struct Goods final : InventoryItemView {
  Goods(std::string itemName, ItemKind itemKind, int index = 0)
      : name(std::move(itemName)), kind(itemKind), sorting(index) {}
  ItemKind GetKind() const override { return kind; }
  const std::string& ItemName() const override { return name; }
  const std::string& Key() const override { return name; }
  int SortingIndex() const override { return sorting; }
  std::shared_ptr<Texture> DisplayTexture() const override { return picture; }
  std::string name;
  ItemKind kind;
  int sorting;
  // Each item has a texture of its own, so comparing pointers shows whose picture a card displays.
  std::shared_ptr<Texture> picture = std::make_shared<Platform::Render::Texture2D>(8, 8);
};
// For the cards that show a title; its progress is fixed. The ordering test needs varying progress
// and uses the Progress record instead.
struct Trophy final : AchievementView {
  explicit Trophy(std::string trophyTitle) : title(std::move(trophyTitle)) {}
  const std::string& Title() const override { return title; }
  bool IsCompleted() const override { return false; }
  double GetPercentage() const override { return 0.5; }
  std::string title;
};
struct Message final : MailboxMessageView {
  explicit Message(std::string messageTitle) : title(std::move(messageTitle)) {}
  const std::string& Title() const override { return title; }
  bool Read() const override { return read; }
  // Writes through to the record, which lets a test see that marking mail as read changes the
  // message itself and not just its card.
  void SetRead(bool value) override { read = value; }
  bool Redeemed() const override { return false; }
  bool HasRewards() const override { return rewards; }
  std::int64_t SentOn() const override { return sentOn; }
  std::string title;
  bool read = false;
  bool rewards = false;
  std::int64_t sentOn = 0;
};
// The counterpart of Trophy: the title is fixed and the progress is chosen, since sorting
// achievements looks at the latter.
struct Progress final : AchievementView {
  Progress(bool done, double fraction) : completed(done), percentage(fraction) {}
  const std::string& Title() const override { return title; }
  bool IsCompleted() const override { return completed; }
  double GetPercentage() const override { return percentage; }
  std::string title = "t";
  bool completed;
  double percentage;
};

template <class T>
std::string NameOf(const std::shared_ptr<T>& record) {
  // Works for any record with GetName(). A null record becomes "none", so an empty project slot is
  // written as "Project.Set(none,3)".
  return record ? record->GetName() : "none";
}

// --- Card doubles ---

struct ProjectCard final : ProjectMetaDataInterface {
  // The doubles note their calls and don't pass them on to the base card, so a test sees what the
  // item asked for and not what a card made of it. The slot type is written as its number: Normal
  // as 0, PromptBuySlot as 3.
  void Set(std::shared_ptr<const ProjectMetaDataView> meta, SlotType slot) override {
    Record("Project.Set(" + NameOf(meta) + "," + std::to_string(static_cast<int>(slot)) + ")");
  }
  void SetDisplayPublishedInfo(bool on) override { Record("Project.SetDisplayPublishedInfo(" + Flag(on) + ")"); }
  void SetPublished(bool on) override { Record("Project.SetPublished(" + Flag(on) + ")"); }
  void SetLikesAndPlays(int likes, int plays) override {
    Record("Project.SetLikesAndPlays(" + std::to_string(likes) + "," + std::to_string(plays) + ")");
  }
  void SetEvent(std::shared_ptr<const ContestEventView> e) override { Record("Project.SetEvent(" + NameOf(e) + ")"); }
};
struct LevelCard final : LevelMetaDataInterface {
  void SetLevelMetaData(std::shared_ptr<const LevelMetaDataView> meta) override {
    Record("Level.SetLevelMetaData(" + NameOf(meta) + ")");
  }
  void UpdateBeatenLevel() override { Record("Level.UpdateBeatenLevel"); }
  void SetEventData(std::shared_ptr<const ContestEventView> e) override {
    Record("Level.SetEventData(" + NameOf(e) + ")");
  }
  void UpdateEventVisuals() override { Record("Level.UpdateEventVisuals"); }
  // Set by the configure step of the override template in its test. Both templates make a
  // LevelCard, so this flag is what tells the two apart.
  bool fromOverride = false;
};
struct DailyCard final : DailyLevelInterface {
  void SetDailyLevel(std::shared_ptr<const DailyLevelView> d) override {
    // A null daily level is checked before MetaData() is called on it, and NameOf then writes
    // "none".
    Record("Daily.SetDailyLevel(" + NameOf(d ? d->MetaData() : nullptr) + ")");
  }
  void UpdateDailyLevelCompletedGraphics() override { Record("Daily.UpdateDailyLevelCompletedGraphics"); }
  void UpdateCompletedOnEnable(bool on) override { Record("Daily.UpdateCompletedOnEnable(" + Flag(on) + ")"); }
  void PromptBeatLevel(bool on) override { Record("Daily.PromptBeatLevel(" + Flag(on) + ")"); }
};
struct EventCard final : Events::EventInterface {
  void Set(std::shared_ptr<const ContestEventView> e) override { Record("Event.Set(" + NameOf(e) + ")"); }
  void SetSelected(bool on) override { Record("Event.SetSelected(" + Flag(on) + ")"); }
};
struct CategoryCard final : InventoryCategoryTypeInterface {
  void SetSelected(bool on) override { Record("Category.SetSelected(" + Flag(on) + ")"); }
  void SetNewReward(bool on) override { Record("Category.SetNewReward(" + Flag(on) + ")"); }
};
struct PurchasableCard final : PurchasableItemInterface {
  void Set(std::shared_ptr<const InventoryItemView> item, std::shared_ptr<Platform::Render::Texture> visual,
           bool isLocked) override {
    // A texture has no name to write down, so the call notes just whether one was given.
    // "Purchasable.Set(Night,1,0)" means Night, with a picture, not locked.
    Record("Purchasable.Set(" + (item ? item->ItemName() : "none") + "," + Flag(visual != nullptr) + "," +
           Flag(isLocked) + ")");
  }
  void SetLocked(bool on) override { Record("Purchasable.SetLocked(" + Flag(on) + ")"); }
  void SetFeaturedItem(bool on) override { Record("Purchasable.SetFeaturedItem(" + Flag(on) + ")"); }
  void SetSelected(bool on) override { Record("Purchasable.SetSelected(" + Flag(on) + ")"); }
  void SetEquipped(bool on) override { Record("Purchasable.SetEquipped(" + Flag(on) + ")"); }
};
// Shared by the plain reward card and the daily-login card, so both write "Reward.Set". What marks
// a daily-login card in the list is the SetDay that follows.
std::string RewardCall(const std::shared_ptr<const InventoryItemView>& item, int amount, bool big,
                       const std::string& title) {
  return "Reward.Set(" + (item ? item->ItemName() : "none") + "," + std::to_string(amount) + "," + Flag(big) + "," +
         title + ")";
}
struct RewardCard final : RewardCardInterface {
  void Set(std::shared_ptr<const InventoryItemView> item, int amount, bool big, const std::string& title) override {
    Record(RewardCall(item, amount, big, title));
  }
};
struct DailyLoginCard final : DailyLoginInterface {
  void Set(std::shared_ptr<const InventoryItemView> item, int amount, bool big, const std::string& title) override {
    Record(RewardCall(item, amount, big, title));
  }
  void SetDay(int day, int current) override {
    Record("DailyLogin.SetDay(" + std::to_string(day) + "," + std::to_string(current) + ")");
  }
};
struct AchievementCard final : AchievementCardInterface {
  // Reads the title without a null check, as do the daily, rank and message doubles below: their
  // items are expected to hand over a real record.
  void Set(std::shared_ptr<const AchievementView> a) override { Record("Achievement.Set(" + a->Title() + ")"); }
};
struct DailyAchievementCard final : DailyAchievementCardInterface {
  void Set(std::shared_ptr<const AchievementView> a) override { Record("DailyAchievement.Set(" + a->Title() + ")"); }
};
struct RankCard final : RankRewardCardInterface {
  void Set(int rank, const RankItem& item) override {
    Record("Rank.Set(" + std::to_string(rank) + "," + item.first->ItemName() + "," + std::to_string(item.second) + ")");
  }
};
struct MessageCard final : MessageInterface {
  void Set(std::shared_ptr<const MailboxMessageView> m) override { Record("Message.Set(" + m->Title() + ")"); }
  void SetRead(bool on) override { Record("Message.SetRead(" + Flag(on) + ")"); }
  void SetHasUnclaimedRewards(bool on) override { Record("Message.SetHasUnclaimedRewards(" + Flag(on) + ")"); }
  void SetCurrentlySelected(bool on) override { Record("Message.SetCurrentlySelected(" + Flag(on) + ")"); }
};

// The player published "park-ref"; the catalog holds the inventory item "coins".
class FrontEndServices final : public ShelfServices {
public:
  Platform::UI::Color GetTagColor(std::int32_t) const override { return Platform::UI::Color::White(); }
  bool IsLocked(const std::string&) const override { return false; }
  std::optional<std::string> GetLockedInformation(const std::string&) const override { return std::nullopt; }
  void DisplayDialog(const std::string&, const std::string&, BubblePosition, std::shared_ptr<Texture>,
                     BubbleType) override {}
  std::vector<std::shared_ptr<const Shelf::ResourceView>> EditingProjectBlueprints(std::int32_t) const override {
    return {};
  }
  // "park-ref" stands second, so a lookup that stopped at the first name would take the published
  // project for an unpublished one.
  std::vector<std::string> GetLevelReferenceNameList() const override { return {"other-ref", "park-ref"}; }
  std::shared_ptr<const InventoryItemView> GetInventoryItemByKey(const std::string& key) const override {
    // Any other key gives null, which is how the tests get a reward that the catalog lacks.
    if (key == "coins") return coins;
    return nullptr;
  }
  // Kept as a Goods so that a test can compare the texture on a drawn card with this item's own
  // picture.
  std::shared_ptr<Goods> coins = std::make_shared<Goods>("coins", ItemKind::Other);
};

// Sets up what drawing a shelf item needs: the shelf services, the UI manager that maps card kinds
// to templates, and the pool the cards come from. A test that calls UseCardDoubles swaps the
// templates for recording cards; one that doesn't gets the real ones.
class FrontEndShelfItemsTest : public ShelfFixture {
protected:
  void SetUp() override {
    ShelfFixture::SetUp();
    Calls().clear();
    auto owned = std::make_unique<FrontEndServices>();
    // Install takes ownership, so this plain pointer is the test's way back to the services. It is
    // good until TearDown installs null.
    services = owned.get();
    ShelfServices::Install(std::move(owned));
    // The card pool's host: the UI manager's card kinds and the pool.
    SceneObject* host = SceneObject::Create("ScenePersistent");
    host->AddComponent<ScenePersistent>();
    // The UI manager and the pool are made as children of the persistent host and have to exist
    // before the start-up coroutine below runs.
    SceneObject::Create("UIManager", host)->AddComponent<UIManager>();
    SceneObject::Create("PrefabInstancePool", host)->AddComponent<PrefabInstancePool>();
    Utility::Coroutine::SafeStartCoroutine(ScenePersistent::InitializeIE(), true);
    // Gives the start-up coroutine frames to run in. UseCardDoubles and the shelves rely on
    // UIManager::Instance() after this.
    Frames(3);
  }

  void TearDown() override {
    ShelfServices::Install(nullptr);
    // Removes each template that the test registered through Template(), so that a later test can
    // register the same name again.
    for (const std::string& path : templates) Platform::Engine::Templates::Unregister(path);
    // The pool and the persistent scene hold state beyond a single test, so both are reset before
    // the base fixture goes down.
    PrefabInstancePool::ResetForTests();
    ScenePersistent::ResetForTests();
    ShelfFixture::TearDown();
  }

  template <class Card>
  std::string Template(const std::string& name, std::function<void(Card&)> configure = {}) {
    templates.push_back(std::string(UIHandler::UIESSENTIALRESOURCEPATH) + name);
    // `configure` is captured by copy because the builder runs later, when a card is made, and by
    // then the argument of Template() is gone.
    Platform::Engine::Templates::Register(templates.back(), [configure](SceneObject& root) {
      root.AddComponent<NonDrawingGraphic>();
      Card& card = root.AddComponent<Card>();
      // The default is an empty function, and calling one would throw.
      if (configure) configure(card);
    });
    // Returned by value: a reference into `templates` would dangle as soon as the next
    // registration makes the vector grow.
    return templates.back();
  }

  // Every card kind of the front-end items is a card double.
  void UseCardDoubles() {
    // A reference to the manager's own dictionary, so the lines below change what it hands out
    // from now on. Each assignment replaces the kind's whole entry with one template, and it has
    // to happen before the item is drawn.
    UIManager::InterfaceDict& kinds = UIManager::Instance()->InterfaceDictionary();
    kinds[Kind::PROJECTMETADATA] = {Template<ProjectCard>("TestProjectCard")};
    kinds[Kind::LEVELMETADATA] = {Template<LevelCard>("TestLevelCard")};
    kinds[Kind::DAILYLEVELMETADATA] = {Template<DailyCard>("TestDailyCard")};
    kinds[Kind::EVENT] = {Template<EventCard>("TestEventCard")};
    kinds[Kind::PURCHASABLE] = {Template<PurchasableCard>("TestPurchasableCard")};
    kinds[Kind::REWARD] = {Template<RewardCard>("TestRewardCard")};
    kinds[Kind::DAILYLOGIN] = {Template<DailyLoginCard>("TestDailyLoginCard")};
    kinds[Kind::ACHIEVEMENT] = {Template<AchievementCard>("TestAchievementCard")};
    kinds[Kind::DAILYACHIEVEMENT] = {Template<DailyAchievementCard>("TestDailyAchievementCard")};
    kinds[Kind::RANK] = {Template<RankCard>("TestRankCard")};
    kinds[Kind::MAILBOXMESSAGE] = {Template<MessageCard>("TestMessageCard")};
  }

  // Draws the item second on the shelf and gives the calls its card saw.
  std::vector<std::string> Draw(const std::shared_ptr<Shelf::BaseContent>& item) {
    // A test has one shelf, made by its first Draw. Later calls fill the same shelf again, and the
    // item drawn before then gives its card back.
    ClickShelf& shelf = shelfMade ? *shelfMade : MakeShelf();
    shelfMade = &shelf;
    // The item comes after a placeholder, so its index is 1 and not 0, and the node names below
    // end in "_ShelfContent1".
    Fill(shelf, std::vector<std::shared_ptr<Shelf::BaseContent>>{std::make_shared<Shelf::BaseContent>("First"), item});
    // Copied and then cleared, so each Draw returns just its own calls, and what a test finds in
    // Calls() afterwards was made after the drawing. Calls noted before a Draw and not cleared
    // would show up in its result.
    std::vector<std::string> calls = Calls();
    Calls().clear();
    return calls;
  }
  static std::string NodeName(const std::shared_ptr<Shelf::BaseContent>& item) {
    // An item has no interface until it is drawn, nor after its card was given back, so the name
    // is asked for after Draw.
    return item->GetBaseInterface() ? item->GetBaseInterface()->GetSceneObject().Name() : "no card";
  }

  FrontEndServices* services = nullptr;
  ClickShelf* shelfMade = nullptr;
  std::vector<std::string> templates;
};

using Strings = std::vector<std::string>;

// --- The items on the shelf ---

TEST_F(FrontEndShelfItemsTest, EachItemFillsItsCardInOrderAndNamesItsNode) {
  UseCardDoubles();
  // For the rank item, which takes the item itself. The reward and daily-login items get just the
  // key "coins" and look it up in the services.
  auto coins = std::make_shared<Goods>("coins", ItemKind::Other);
  struct Case {
    std::shared_ptr<Shelf::BaseContent> item;
    Strings calls;
    std::string node;
  };
  // The calls are compared in order, because a later call can undo an earlier one. Park counts as
  // published since "park-ref" is in the services' list; the slot without metadata does not. A
  // daily login fills the reward part twice before its SetDay, and its node gets the suffix three
  // times, against twice for a plain reward. The credit has no double, so its list is empty.
  const std::vector<Case> cases = {
      {std::make_shared<Shelf::ProjectMetaDataContent>(std::make_shared<Project>("Park", "park-ref"),
                                                       ProjectMetaDataInterface::SlotType::Normal, true),
       // No counts before the cloud sends them: the card keeps its placeholder.
       {"Project.Set(Park,0)", "Project.SetDisplayPublishedInfo(1)", "Project.SetPublished(1)"},
       "Park1_ShelfContent1"},
      {std::make_shared<Shelf::ProjectMetaDataContent>(nullptr, ProjectMetaDataInterface::SlotType::PromptBuySlot,
                                                       false),
       {"Project.Set(none,3)", "Project.SetDisplayPublishedInfo(0)", "Project.SetPublished(0)"},
       "1_ShelfContent1"},
      {std::make_shared<Shelf::LevelMetaDataContent>(std::make_shared<Level>("Hills"),
                                                     std::make_shared<Contest>("Jam")),
       {"Level.SetLevelMetaData(Hills)", "Level.SetEventData(Jam)"},
       "Hills_ShelfContent1"},
      {std::make_shared<Shelf::DailyLevelMetaDataContent>(std::make_shared<Daily>("Dune", false)),
       {"Daily.SetDailyLevel(Dune)", "Daily.UpdateDailyLevelCompletedGraphics", "Daily.UpdateCompletedOnEnable(1)"},
       "Dune_ShelfContent1"},
      {std::make_shared<Shelf::EventContent>(nullptr),
       {"Event.Set(none)", "Event.SetSelected(0)"},
       "NullEvent_ShelfContent1"},
      {std::make_shared<Shelf::InventorySkinItemContent>(std::make_shared<Goods>("Red Cap", ItemKind::Skin), true,
                                                         true),
       {"Purchasable.SetFeaturedItem(1)", "Purchasable.SetSelected(0)", "Purchasable.Set(Red Cap,1,1)"},
       "Red Cap_ShelfContent1"},
      {std::make_shared<Shelf::InventoryThemeItemContent>(std::make_shared<Goods>("Night", ItemKind::Theme), false,
                                                          false),
       {"Purchasable.SetFeaturedItem(0)", "Purchasable.SetSelected(0)", "Purchasable.Set(Night,1,0)"},
       "Night_ShelfContent1"},
      {std::make_shared<Shelf::RewardContent>("coins", 5, false, "Bonus"),
       {"Reward.Set(coins,5,0,Bonus)"},
       "coins_ShelfContent1_ShelfContent1"},
      {std::make_shared<Shelf::DailyLoginContent>("coins", 1, 2, 1, true),
       {"Reward.Set(coins,1,1,)", "Reward.Set(coins,1,1,)", "DailyLogin.SetDay(2,1)"},
       "coins_ShelfContent1_ShelfContent1_ShelfContent1"},
      {std::make_shared<Shelf::AchievementContent>(std::make_shared<Trophy>("Builder")),
       {"Achievement.Set(Builder)"},
       "Builder_ShelfContent1_ShelfContent1"},
      {std::make_shared<Shelf::DailyAchievementContent>(std::make_shared<Trophy>("Daily")),
       {"DailyAchievement.Set(Daily)"},
       "Daily_ShelfContent1_ShelfContent1"},
      {std::make_shared<Shelf::RankContent>(3, RankRewardCardInterface::RankItem{coins, 2}),
       {"Rank.Set(3,coins,2)"},
       "_ShelfContent1"},
      {std::make_shared<Shelf::MessageContent>(std::make_shared<Message>("Hello")),
       {"Message.Set(Hello)"},
       "_ShelfContent1"},
      {std::make_shared<Shelf::CreditContent>("Ana", "https://ana.example"), {}, "Ana_ShelfContent1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item->ClassName());
    // Runs before the node name is read, as it is the drawing that gives the item its card and the
    // node its name.
    EXPECT_EQ(Draw(c.item), c.calls);
    EXPECT_EQ(NodeName(c.item), c.node);
    // Every card's listener is registered with the shelf's event caller.
    ASSERT_NE(c.item->GetButton(), nullptr);
    EXPECT_EQ(c.item->GetButton()->GetListener().GetCanvasEventCaller(), caller);
  }
}

TEST_F(FrontEndShelfItemsTest, AProjectSlotWithoutMetadataHasNoNameAndIsNotPublished) {
  // The `true` asks for the published info to be displayed; it doesn't make the slot published.
  // The same flag is passed for "unpublished-ref" below, which isn't in the services' list.
  Shelf::ProjectMetaDataContent slot(nullptr, ProjectMetaDataInterface::SlotType::EmptySlot, true);
  EXPECT_EQ(slot.name, "");
  EXPECT_FALSE(slot.IsPublishedProject());
  EXPECT_EQ(slot.GetSlotType(), ProjectMetaDataInterface::SlotType::EmptySlot);
  EXPECT_FALSE(Shelf::ProjectMetaDataContent(std::make_shared<Project>("Mine", "unpublished-ref"),
                                             ProjectMetaDataInterface::SlotType::Normal, true)
                   .IsPublishedProject());
}

TEST_F(FrontEndShelfItemsTest, LikesAndTheContestSetBeforeDrawingReachTheProjectCardAndLaterOnesAtOnce) {
  UseCardDoubles();
  // "x" isn't among the published references, hence SetPublished(0) in the calls below.
  auto item = std::make_shared<Shelf::ProjectMetaDataContent>(std::make_shared<Project>("Park", "x"),
                                                              ProjectMetaDataInterface::SlotType::Normal, true);
  // There is no card yet, so the item keeps the counts and the contest and passes them on when
  // drawn, after the calls that fill the card.
  item->SetLikesAndPlays(3, 4);
  item->SetEvent(std::make_shared<Contest>("Jam"));
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Draw(item), (Strings{"Project.Set(Park,0)", "Project.SetDisplayPublishedInfo(1)", "Project.SetPublished(0)",
                                 "Project.SetLikesAndPlays(3,4)", "Project.SetEvent(Jam)"}));
  // With a card in place the new counts go straight through, and the calls made at drawing are not
  // repeated.
  item->SetLikesAndPlays(5, 6);
  EXPECT_EQ(Calls(), (Strings{"Project.SetLikesAndPlays(5,6)"}));
}

TEST_F(FrontEndShelfItemsTest, TheLevelAndDailyLevelUpdatesReachTheirCards) {
  UseCardDoubles();
  auto level = std::make_shared<Shelf::LevelMetaDataContent>(std::make_shared<Level>("Hills"));
  level->UpdateButton();  // no card yet: nothing
  EXPECT_TRUE(Calls().empty());
  // The result isn't needed here: Draw also empties the list, so what follows is checked on its
  // own.
  Draw(level);
  level->UpdateButton();
  EXPECT_EQ(Calls(), (Strings{"Level.UpdateBeatenLevel", "Level.UpdateEventVisuals"}));
  Calls().clear();
  for (const bool completed : {false, true}) {
    auto daily = std::make_shared<Shelf::DailyLevelMetaDataContent>(std::make_shared<Daily>("Dune", completed));
    EXPECT_EQ(daily->name, "Dune");
    Draw(daily);
    daily->UpdatePromptBeatLevel();
    // The prompt is the opposite of completion: an unfinished level gives PromptBeatLevel(1), a
    // finished one PromptBeatLevel(0).
    EXPECT_EQ(Calls(), (Strings{"Daily.PromptBeatLevel(" + Flag(!completed) + ")"}));
    Calls().clear();
  }
}

TEST_F(FrontEndShelfItemsTest, OverrideTemplatesWinWhereTheItemAllowsThem) {
  UseCardDoubles();
  // Makes the same type of card as the kind's own template and differs only in the flag, so the
  // flag proves which of the two was used.
  const std::string levelTemplate =
      Template<LevelCard>("TestOverrideLevelCard", [](LevelCard& card) { card.fromOverride = true; });
  auto level = std::make_shared<Shelf::LevelMetaDataContent>(std::make_shared<Level>("Hills"));
  // Given before the drawing, since the template is chosen when the card is made.
  level->SetOverrideInterfacePrefab(levelTemplate);
  Draw(level);
  auto* card = dynamic_cast<LevelCard*>(level->GetBaseInterface());
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->fromOverride);

  // The avatar item takes its template in its constructor.
  const std::string avatarTemplate = Template<PurchasableCard>("TestAvatarCard");
  auto avatar = std::make_shared<Shelf::InventoryAvatarItemContent>(std::make_shared<Goods>("Fox", ItemKind::Avatar),
                                                                    false, false, avatarTemplate);
  // The override changes where the card comes from, not what it is told: these are the calls a
  // skin or theme item makes.
  EXPECT_EQ(Draw(avatar),
            (Strings{"Purchasable.SetFeaturedItem(0)", "Purchasable.SetSelected(0)", "Purchasable.Set(Fox,1,0)"}));
  EXPECT_EQ(avatar->GetItemKey(), "Fox");

  // A reward card is always of its kind.
  auto reward = std::make_shared<Shelf::RewardContent>("coins", 1, false);
  // The override is a level template, so if the reward item followed it, the cast below would give
  // null.
  reward->SetOverrideInterfacePrefab(levelTemplate);
  Draw(reward);
  EXPECT_NE(dynamic_cast<RewardCard*>(reward->GetBaseInterface()), nullptr);
}

TEST_F(FrontEndShelfItemsTest, AShopCategoryNeedsItsTemplateAndNamesItsNodeAfterItsTag) {
  TestSupport::LogCapture logged;
  // The last argument is the template, and nullopt leaves it out. The category then has no card at
  // all, and an error is logged instead of another template being used.
  auto without = std::make_shared<Shelf::InventoryCategoryTypeContent>("hats", nullptr, "Hats", std::nullopt);
  Draw(without);
  EXPECT_EQ(without->GetBaseInterface(), nullptr);
  EXPECT_TRUE(
      logged.Contains("TambleEngine.GraphicalInterface.Shelf+InventoryCategoryTypeContent: Didn't assign "
                      "override button prefab when it was requested.",
                      Debug::LogType::Error));

  std::shared_ptr<Texture> picture = std::make_shared<Platform::Render::Texture2D>(8, 8);
  auto with = std::make_shared<Shelf::InventoryCategoryTypeContent>(
      "hats", picture, "Hats", Template<CategoryCard>("TestCategoryCard", [](CategoryCard& card) {
        // The double has no label of its own, so the template makes one. The item writes its text
        // there, which the check on "Hats" reads back.
        card.textField = &Platform::UI::Controls::CreateLabel(card.GetSceneObject(), "Label", "");
      }));
  // Made before there is a card: the item remembers it, and it comes out as the one call of the
  // drawing.
  with->SetSelected(true);
  EXPECT_EQ(Draw(with), (Strings{"Category.SetSelected(1)"}));
  // The node takes the tag "hats", not the visible label "Hats".
  EXPECT_EQ(NodeName(with), "hats_Category_ShelfContent1");
  EXPECT_EQ(with->ItemTag(), "hats");
  EXPECT_EQ(with->GetButton()->textField->Text(), "Hats");
  with->SetNewReward(true);
  with->SetSelected(false);
  EXPECT_EQ(Calls(), (Strings{"Category.SetNewReward(1)", "Category.SetSelected(0)"}));
}

TEST_F(FrontEndShelfItemsTest, AShopItemHandedAnotherKindOfItemLogsAndLeavesItsCardUnfilled) {
  UseCardDoubles();
  TestSupport::LogCapture logged;
  // A skin item given a theme. The featured and selected calls come before the kind is checked and
  // still reach the card; the Purchasable.Set that would fill it is missing.
  auto skin = std::make_shared<Shelf::InventorySkinItemContent>(std::make_shared<Goods>("Night", ItemKind::Theme),
                                                                false, false);
  EXPECT_EQ(Draw(skin), (Strings{"Purchasable.SetFeaturedItem(0)", "Purchasable.SetSelected(0)"}));
  EXPECT_TRUE(
      logged.Contains("TambleEngine.GraphicalInterface.Shelf+InventorySkinItemContent: Night is not an "
                      "inventory item of the kind this item shows, left unfilled.",
                      Debug::LogType::Error));
}

// --- Credits ---

TEST(CreditLineTest, TheLineShowsTheNameAndTheLinksFirstFifteenCharacters) {
  // `line` is the text expected for the name and the link together.
  struct Case {
    std::string name, link, line;
  };
  const std::vector<Case> cases = {
      {"Ana", "https://example.org/a/long/path", "Ana:  https://example..."},
      {"Ana", "short.io", "Ana:  short.io..."},
      {"", "https://example.org/a/long/path", "https://example.org/a/long/path"},
      {"Made for the game", "", "Made for the game"},
      // "é" is two bytes: the cut counts characters, so the 15th is kept whole.
      {"Zoé", "https://café.org/menu", "Zoé:  https://café.or..."},
      {"Bo", "ééééééééééééééééé", "Bo:  ééééééééééééééé..."},
  };
  for (const Case& c : cases) {
    // Prints the link on a failure, since the cases share this one line.
    EXPECT_EQ(Shelf::CreditContent::CreditLine(c.name, c.link), c.line) << c.link;
  }
}

TEST_F(FrontEndShelfItemsTest, TheCreditCardShowsTheCreditLine) {
  auto credit = std::make_shared<Shelf::CreditContent>("Ana", "https://example.org/a/long/path");
  // No doubles are set up here, so this is the real credit card and its real label.
  Draw(credit);
  ASSERT_NE(credit->GetButton(), nullptr);
  EXPECT_EQ(credit->GetButton()->textField->Text(), "Ana:  https://example...");
}

// --- A reward the catalog lacks ---

TEST_F(FrontEndShelfItemsTest, ARewardWithAnUnknownKeyIsAnEmptyCardWithOneWarningAndTheRestOfTheShelfDraws) {
  TestSupport::LogCapture logged;
  // No doubles either: the checks below read the labels and pictures of the real reward cards.
  ClickShelf& shelf = MakeShelf();
  auto unknown = std::make_shared<Shelf::RewardContent>("gone-hat", 1, false, "Mystery");
  auto known = std::make_shared<Shelf::RewardContent>("coins", 3, false);
  auto day = std::make_shared<Shelf::DailyLoginContent>("gone-hat", 1, 0, 0, false);
  // Two of the three items ask for the missing "gone-hat", with a known reward between them. All
  // three have to get a card, so a missing item must not stop the shelf halfway.
  Fill(shelf, std::vector<std::shared_ptr<Shelf::RewardContent>>{unknown, known, day});
  // A daily login fills its reward part twice when drawn, as the doubles show, but still has to
  // warn just once.
  EXPECT_EQ(logged.Count(Debug::LogType::Warning), 2u);  // one for each item without its item
  EXPECT_TRUE(
      logged.Contains("TambleEngine.GraphicalInterface.Shelf+RewardContent: No inventory item in the "
                      "catalog has the key gone-hat, drawn as an empty reward.",
                      Debug::LogType::Warning));
  auto* empty = dynamic_cast<RewardCardInterface*>(unknown->GetBaseInterface());
  ASSERT_NE(empty, nullptr);
  // The title passed to the item is still shown when there is no item behind it; only the picture
  // is missing.
  EXPECT_EQ(empty->textField->Text(), "Mystery");
  EXPECT_EQ(empty->displayRawImage->GetTexture(), nullptr);
  auto* drawn = dynamic_cast<RewardCardInterface*>(known->GetBaseInterface());
  ASSERT_NE(drawn, nullptr);
  // With no title given, the label shows the amount, here 3.
  EXPECT_EQ(drawn->textField->Text(), "x3");
  EXPECT_EQ(drawn->displayRawImage->GetTexture(), services->coins->picture);
  auto* dayCard = dynamic_cast<DailyLoginInterface*>(day->GetBaseInterface());
  ASSERT_NE(dayCard, nullptr);
  // Days count from zero, so day 0 reads "Day 1". The day's text doesn't depend on the missing
  // item.
  EXPECT_EQ(dayCard->textField->Text(), "Day 1");
}

// --- Operations that need a card ---

TEST_F(FrontEndShelfItemsTest, CardOperationsOnUndrawnItemsChangeNothingAndStoredFlagsReachTheCardWhenDrawn) {
  UseCardDoubles();
  auto message = std::make_shared<Message>("Hello");
  auto mail = std::make_shared<Shelf::MessageContent>(message);
  // There is no card to tell yet. Of the three calls on the undrawn mail, SetRead is the one whose
  // effect is checked, on the message itself.
  mail->SetHasUnclaimedRewards(true);
  mail->SetCurrentlySelected(true);
  mail->SetRead(true);
  auto category = std::make_shared<Shelf::InventoryCategoryTypeContent>("hats", nullptr, "Hats", std::nullopt);
  category->SetNewReward(true);
  category->SetHightlight(true);
  auto plain =
      std::make_shared<Shelf::PurchasableItemContent>(std::make_shared<Goods>("Cap", ItemKind::Other), false, false);
  // Equipping goes to the card and isn't kept: the calls at drawing below contain no SetEquipped,
  // while the locked, featured and selected flags set next to it all arrive.
  plain->SetEquipped(true);
  plain->SetIsLocked(true);
  plain->SetFeaturedItem(true);
  plain->SetSelected(true);
  auto skin =
      std::make_shared<Shelf::InventorySkinItemContent>(std::make_shared<Goods>("Red", ItemKind::Skin), false, false);
  skin->SetSelected(true);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(message->read);  // the read flag is the message's own

  // A purchasable item of no particular kind passes its flags on but makes no Purchasable.Set.
  EXPECT_EQ(Draw(plain),
            (Strings{"Purchasable.SetFeaturedItem(1)", "Purchasable.SetSelected(1)", "Purchasable.SetLocked(1)"}));
  EXPECT_TRUE(plain->IsLocked());
  // The card's Set shows a skin unselected; the selection made before stays.
  EXPECT_EQ(Draw(skin), (Strings{"Purchasable.SetFeaturedItem(0)", "Purchasable.SetSelected(1)",
                                 "Purchasable.Set(Red,1,0)", "Purchasable.SetSelected(1)"}));
  EXPECT_EQ(plain->GetBaseInterface(), nullptr);  // the redraw gave its card back
  // The skin is the item drawn last and still holds its card, so both calls arrive at once.
  skin->SetEquipped(true);
  skin->SetIsLocked(false);
  EXPECT_EQ(Calls(), (Strings{"Purchasable.SetEquipped(1)", "Purchasable.SetLocked(0)"}));
  Calls().clear();

  // Draw empties the list, so the comparison below sees the three later calls and not those from
  // the drawing.
  Draw(mail);
  mail->SetRead(false);
  mail->SetHasUnclaimedRewards(true);
  mail->SetCurrentlySelected(true);
  EXPECT_EQ(Calls(),
            (Strings{"Message.SetRead(0)", "Message.SetHasUnclaimedRewards(1)", "Message.SetCurrentlySelected(1)"}));
  // On a drawn item SetRead does both: it updates the card and sets the message's flag back to
  // unread.
  EXPECT_FALSE(message->read);
}

// --- Orderings on the items ---

TEST(FrontEndOrderingTest, TheItemsSortAsTheirKeysDo) {
  // The arguments are the sorting index, locked and featured, so shopItem(5, true, true) is a
  // locked, featured item with index 5.
  const auto shopItem = [](int index, bool locked, bool featured) {
    return Shelf::PurchasableItemContent(std::make_shared<Goods>("i" + std::to_string(index), ItemKind::Other, index),
                                         locked, featured);
  };
  // A result below 0 puts the first item ahead. Featured comes first, even when locked and with
  // the higher index.
  EXPECT_LT(Shelf::SortingModePurchasableItemContent(shopItem(5, true, true), shopItem(1, false, false)), 0);
  // Neither is featured, so being unlocked decides, ahead of the lower index 1 of the locked item.
  // The index counts only when both flags are equal, as on the next line.
  EXPECT_LT(Shelf::SortingModePurchasableItemContent(shopItem(5, false, false), shopItem(1, true, false)), 0);
  EXPECT_LT(Shelf::SortingModePurchasableItemContent(shopItem(1, false, false), shopItem(5, false, false)), 0);
  EXPECT_EQ(Shelf::SortingModePurchasableItemContent(shopItem(2, false, false), shopItem(2, false, false)), 0);

  const auto trophy = [](bool completed, double percentage) {
    return Shelf::AchievementContent(std::make_shared<Progress>(completed, percentage));
  };
  // A result above 0 puts the first one behind: a completed achievement goes after an unfinished
  // one although its percentage is higher. Between two unfinished ones, 0.6 comes before 0.1.
  EXPECT_GT(Shelf::SortingModeAchivementContent(trophy(true, 1.0), trophy(false, 0.1)), 0);
  EXPECT_LT(Shelf::SortingModeAchivementContent(trophy(false, 0.6), trophy(false, 0.1)), 0);

  // The flags are set on the record before it is wrapped, as the ordering reads them through the
  // message.
  const auto mail = [](bool read, bool rewards, std::int64_t sentOn) {
    auto message = std::make_shared<Message>("m");
    message->read = read;
    message->rewards = rewards;
    message->sentOn = sentOn;
    return Shelf::MessageContent(message);
  };
  // Unclaimed rewards count most: this mail wins although it is read and older than the other.
  // Next, unread goes before read, again against the newer date. With both equal the newer mail
  // leads, 9 before 2.
  EXPECT_LT(Shelf::SortingModeChiliConnectMessageContent(mail(true, true, 1), mail(false, false, 2)), 0);
  EXPECT_LT(Shelf::SortingModeChiliConnectMessageContent(mail(false, false, 1), mail(true, false, 2)), 0);
  EXPECT_LT(Shelf::SortingModeChiliConnectMessageContent(mail(true, false, 9), mail(true, false, 2)), 0);
}

}  // namespace
