// Shelf items, the list builders, the orderings and the locked feedback:
// node names, the group id, chunks, the resource lists with their locks and
// the dev-only resources, the selection-type groups, the mends for a
// missing or mistyped card, and snapping's settling point.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "platform/engine/Templates.h"
#include "platform/render/Texture2D.h"
#include "shell/pages/UIHandler.h"
#include "widgets/EditorShelves.h"
#include "widgets/ResourceInterface.h"
#include "platform/ui/Controls.h"
#include "widgets/ShelfIndication.h"
#include "widgets/ShelfInterface.h"
#include "widgets/InputVariableInterface.h"
#include "widgets/ShelfItems.h"
#include "widgets/ShelfServices.h"
#include "widgets/ShelfSnap.h"
#include "widgets/support/ShelfFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TambleEngine::Debug;
using Texture = Platform::Render::Texture;
using Item = std::shared_ptr<Shelf::BaseContent>;

// A resource whose answers are set at construction. GetName and GetDisplayName return the same
// string, so a test built on it cannot tell which of the two a card or a node name was made from.
class FixedResource final : public Shelf::ResourceView {
public:
  FixedResource(std::string resourceName, std::int32_t resourceTag, int priority = 0,
                std::shared_ptr<Texture> picture = nullptr)
      : name(std::move(resourceName)), tag(resourceTag), prio(priority), visual(std::move(picture)) {}
  const std::string& GetName() const override { return name; }
  const std::string& GetDisplayName() const override { return name; }
  std::int32_t GetTag() const override { return tag; }
  int SortPrioIndex() const override { return prio; }
  std::shared_ptr<Texture> Visual() const override { return visual; }

  std::string name;
  std::int32_t tag;
  int prio;
  std::shared_ptr<Texture> visual;
};

// The arguments are not in the constructor's order: priority comes before tag here and after it
// there. Both are integers, so a swap still compiles. Res("Rock", 0, 2) means priority 0 and tag
// 2, and a resource given just a name gets priority 0 and tag 1.
std::shared_ptr<const Shelf::ResourceView> Res(std::string name, int priority = 0, std::int32_t tag = 1,
                                               std::shared_ptr<Texture> picture = nullptr) {
  return std::make_shared<FixedResource>(std::move(name), tag, priority, std::move(picture));
}

class NamedVariable final : public Shelf::ScriptVariableView {
public:
  explicit NamedVariable(std::string variableName) : name(std::move(variableName)) {}
  const std::string& GetName() const override { return name; }
  // An empty text: the plain card shows the name alone.
  ValueKind Kind() const override { return ValueKind::Text; }
  std::string name;
};

// One DisplayDialog call, kept for checking. The fields stand in the order of that method's
// parameters because the recorder fills them by position from a braced list; reordering them means
// changing that list too.
struct Bubble {
  std::string text;
  std::string character;
  ShelfServices::BubblePosition position;
  std::shared_ptr<Texture> picture;
  ShelfServices::BubbleType type;
};

// Locks by name with their texts, blueprints by selection type, and the
// bubbles asked for.
class RecordingShelfServices final : public ShelfServices {
public:
  // Tag 2 gives blue and any other tag white. Both have a full blue part, so it is the red part, 0
  // against 1, that shows which of the two reached a card.
  Platform::UI::Color GetTagColor(std::int32_t tag) const override {
    return tag == 2 ? Platform::UI::Color{0.0f, 0.0f, 1.0f, 1.0f} : Platform::UI::Color::White();
  }
  // The presence of the name decides, not its text: an entry with an empty text is still locked,
  // which the test with "Mystery" relies on.
  bool IsLocked(const std::string& assetName) const override { return locks.count(assetName) > 0; }
  // A name without an entry gives nullopt, while an entry with an empty text gives an empty
  // string. The locked feedback can therefore be tried both for a lock that is gone and for one
  // that has nothing to say.
  std::optional<std::string> GetLockedInformation(const std::string& assetName) const override {
    const auto found = locks.find(assetName);
    if (found == locks.end()) return std::nullopt;
    return found->second;
  }
  void DisplayDialog(const std::string& text, const std::string& character, BubblePosition position,
                     std::shared_ptr<Texture> picture, BubbleType type) override {
    bubbles.push_back({text, character, position, std::move(picture), type});
  }
  // A selection type with no entry yields an empty list rather than a failure, so a test need fill
  // in just the types it wants resources for.
  std::vector<std::shared_ptr<const Shelf::ResourceView>> EditingProjectBlueprints(
      std::int32_t selectionType) const override {
    const auto found = blueprints.find(selectionType);
    return found == blueprints.end() ? std::vector<std::shared_ptr<const Shelf::ResourceView>>{} : found->second;
  }

  std::map<std::string, std::string> locks;
  std::map<std::int32_t, std::vector<std::shared_ptr<const Shelf::ResourceView>>> blueprints;
  // A reference to the fixture's vector, not a list of its own, so the test reads the bubbles
  // directly. The vector must outlive this object; the fixture sees to that by uninstalling the
  // services in TearDown, before its members are destroyed.
  std::vector<Bubble>& bubbles;
  explicit RecordingShelfServices(std::vector<Bubble>& sink) : bubbles(sink) {}
};

class ShelfItemsTest : public ShelfFixture {
protected:
  void SetUp() override {
    ShelfFixture::SetUp();
    auto owned = std::make_unique<RecordingShelfServices>(bubbles);
    // Take the plain pointer before the move on the next line, which leaves owned empty. The
    // installed services hold the ownership; this pointer is for changing locks and blueprints
    // during a test and must not be used after TearDown has replaced them.
    services = owned.get();
    ShelfServices::Install(std::move(owned));
  }
  // Undoes SetUp in reverse: this class's services and templates go first, the base fixture last.
  // A new override of TearDown has to keep the call to the base at the end.
  void TearDown() override {
    ShelfServices::Install(nullptr);
    // Templates are registered by path through static calls, not on the fixture, so they would
    // otherwise stay behind for the tests that follow in the same process.
    for (const std::string& path : templates) Platform::Engine::Templates::Unregister(path);
    ShelfFixture::TearDown();
  }

  static std::vector<std::string> Names(const Shelf::ContentList& list) {
    std::vector<std::string> names;
    for (const auto& item : list) names.push_back(item->name);
    return names;
  }
  // Goes through the item's card without a null check, so the item must already have one: call it
  // after a Fill, and after an ASSERT where the card itself is in question.
  static std::string NodeName(const Item& item) { return item->GetBaseInterface()->GetSceneObject().Name(); }

  // Puts the essential resource path before the name, notes the full path so that TearDown can
  // unregister it, and returns it for SetOverrideInterfacePrefab or a chunk's constructor. The
  // result is a copy, so it stays valid when a later registration makes the vector grow.
  std::string RegisterTemplate(const std::string& name, Platform::Engine::Templates::Builder builder) {
    templates.push_back(std::string(UIHandler::UIESSENTIALRESOURCEPATH) + name);
    Platform::Engine::Templates::Register(templates.back(), std::move(builder));
    return templates.back();
  }

  RecordingShelfServices* services = nullptr;
  std::vector<Bubble> bubbles;
  std::vector<std::string> templates;
};

// --- Node names ---

TEST_F(ShelfItemsTest, CardNodesAreNamedAfterTheirItemAndSiblingIndex) {
  ClickShelf& shelf = MakeShelf();
  auto group = std::make_shared<Shelf::GroupContent>("Trees", std::vector<std::shared_ptr<Shelf::CategoryContent>>{});
  auto category = std::make_shared<Shelf::CategoryContent>("Rocks", Shelf::ContentList{});
  const std::vector<Item> list = {std::make_shared<Shelf::BaseContent>("Bush"),
                                  std::make_shared<Shelf::BaseContent>("Fern"),
                                  std::make_shared<Shelf::BaseContent>("Tree"),
                                  std::make_shared<Shelf::ResourceContent>(Res("Rock")),
                                  group,
                                  category};
  // One list mixes the kinds on purpose: the number at the end counts siblings, not items of a
  // kind. The single category is therefore 5, not 0, and the kind shows in the middle part of the
  // name, which a plain item lacks.
  Fill(shelf, list);
  EXPECT_EQ(NodeName(list[2]), "Tree_ShelfContent2");
  EXPECT_EQ(NodeName(list[3]), "Rock_ResourceInterface_ShelfContent3");
  EXPECT_EQ(NodeName(list[4]), "Trees_GroupInterface_ShelfContent4");
  EXPECT_EQ(NodeName(list[5]), "Rocks_CategoryInterface_ShelfContent5");
  EXPECT_EQ(shelf.GetSceneObject().Name(), "ClickShelf_Test");
}

TEST_F(ShelfItemsTest, AGroupIdIsAssignedOnceAndNeverAssignedReadsTheLowestInt) {
  TestSupport::LogCapture logged;
  Shelf::GroupContent group("G", {});
  EXPECT_EQ(group.GroupID(), INT_MIN);
  group.SetGroupID(4);
  group.SetGroupID(5);
  EXPECT_EQ(group.GroupID(), 5);
  // The negative id goes to a fresh group, so its error cannot be mixed up with the one about an
  // id that was already assigned.
  Shelf::GroupContent negative("N", {});
  negative.SetGroupID(-3);
  EXPECT_TRUE(
      logged.Contains("TambleEngine.GraphicalInterface.Shelf+GroupContent: Group ID has already been assigned, "
                      "and cannot be assigned again.",
                      Debug::LogType::Error));
  EXPECT_TRUE(logged.Contains(
      "TambleEngine.GraphicalInterface.Shelf+GroupContent: Invalid group ID, it must be more than zero.",
      Debug::LogType::Error));
}

TEST_F(ShelfItemsTest, AChunkKeepsOnlyItsNonEmptyEntriesInOrderAndMakesTheirCardsInsideItsCard) {
  const Item a = std::make_shared<Shelf::BaseContent>("A");
  const Item b = std::make_shared<Shelf::BaseContent>("B");
  auto chunk =
      std::make_shared<Shelf::ChunkContent>(Shelf::ContentList{nullptr, a, nullptr, b, nullptr}, std::nullopt, "Row");
  // Three of the five entries are null. The constructor drops them, so the list is already clean
  // before a shelf or card is involved.
  EXPECT_EQ(Names(chunk->contentList), (std::vector<std::string>{"A", "B"}));

  TestSupport::LogCapture logged;
  ClickShelf& shelf = MakeShelf();
  // This chunk was built with nullopt for its card template. A chunk has no default card, so the
  // fill logs the error and leaves it without one instead of failing.
  Fill(shelf, std::vector<Item>{chunk});
  EXPECT_EQ(chunk->GetBaseInterface(), nullptr);
  EXPECT_TRUE(
      logged.Contains("TambleEngine.GraphicalInterface.Shelf+ChunkContent: Tried spawning this but it requires a "
                      "custom interface prefab to be used, please assign one.",
                      Debug::LogType::Error));

  const std::string path = RegisterTemplate("TestChunkCard", [](SceneObject& root) {
    RectTransform::Of(root).SetSizeDelta({400.0f, 100.0f});
    root.AddComponent<ChunkInterface>();
  });
  auto withCard = std::make_shared<Shelf::ChunkContent>(Shelf::ContentList{a, nullptr, b}, path, "Row");
  Fill(shelf, std::vector<Item>{withCard});
  auto* card = dynamic_cast<ChunkInterface*>(withCard->GetBaseInterface());
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->Cards().size(), 2u);
  // Cards inside a chunk take the chunk's name and are numbered after the nulls are dropped: B was
  // third in the list given, yet it is 1 and not 2. The chunk's own card is numbered by its place
  // in the shelf, here 0.
  EXPECT_EQ(NodeName(a), "Row_LevelInterface0_ShelfContent0");
  EXPECT_EQ(NodeName(b), "Row_LevelInterface1_ShelfContent1");
  EXPECT_EQ(NodeName(withCard), "Row_ShelfContent0");
  // The chunk's actions reach the items inside.
  EXPECT_TRUE(a->pointerUpAction);
}

// --- Mends ---

TEST_F(ShelfItemsTest, TheColourSamplingItemWorksOnItsOwnListWithoutACard) {
  const Utility::ColorSample first({1.0f, 2.0f}, Platform::UI::Color::White(), false);
  const Utility::ColorSample second({3.0f, 4.0f}, Platform::UI::Color::White(), true);
  // The item never enters a shelf, so the calls below run with no card to forward to and must cope
  // with that.
  Shelf::ColorSamplingLayerContent item("Ground", 0, {first});
  item.AddSample(second);
  item.RemoveSample(first);
  item.UpdateButton();
  // The expected list is the one the constructor was given: one sample with (1, 2) in front,
  // although (3, 4) was added and (1, 2) removed. The test with a proper card shows the contrast,
  // where an added sample makes the count 2.
  ASSERT_EQ(item.GetColorSampleList().size(), 1u);
  EXPECT_EQ(item.GetColorSampleList().front().coordinate.x, 1.0f);
  EXPECT_EQ(item.Get().front().y, 2.0f);
}

TEST_F(ShelfItemsTest, ACardOfTheWrongWidgetTypeIsLoggedWithTheItemsNameAndLeftUnfilled) {
  TestSupport::LogCapture logged;
  ClickShelf& shelf = MakeShelf();
  auto layer = std::make_shared<Shelf::ColorSamplingLayerContent>(
      "Ground", 0, std::vector<Utility::ColorSample>{{{1.0f, 1.0f}, Platform::UI::Color::White(), false}});
  // A template error: the layer's card template makes a plain button.
  layer->SetOverrideInterfacePrefab(RegisterTemplate("TestPlainCard", [](SceneObject& root) {
    root.AddComponent<NonDrawingGraphic>();
    root.AddComponent<ButtonInterface>();
  }));
  Fill(shelf, std::vector<Item>{layer});
  // The card exists, it is just of the wrong type. This is a different case from having no card,
  // and the item must not treat the button as a layer card.
  ASSERT_NE(layer->GetBaseInterface(), nullptr);
  EXPECT_TRUE(
      logged.Contains("TambleEngine.GraphicalInterface.Shelf+ColorSamplingLayerContent: The card of Ground is "
                      "not a TambleEngine.GraphicalInterface.ColorSampleLayerInterface, left unfilled.",
                      Debug::LogType::Error));
  layer->AddSample({{5.0f, 5.0f}, Platform::UI::Color::White(), false});
  // Still the one sample from the constructor: the added one has no layer card to go to.
  EXPECT_EQ(layer->GetColorSampleList().size(), 1u);
}

TEST_F(ShelfItemsTest, AColourSamplingItemWithItsCardForwardsToTheCard) {
  const std::string path = RegisterTemplate("TestLayerCard", [](SceneObject& root) {
    RectTransform::Of(root).SetSizeDelta({300.0f, 80.0f});
    root.AddComponent<NonDrawingGraphic>();
    root.AddComponent<ColorSampleLayerInterface>();
  });
  ClickShelf& shelf = MakeShelf();
  auto layer = std::make_shared<Shelf::ColorSamplingLayerContent>(
      "Ground", 0, std::vector<Utility::ColorSample>{{{1.0f, 1.0f}, Platform::UI::Color::White(), false}});
  // The template has to be set before the fill, since the fill is what makes the card.
  layer->SetOverrideInterfacePrefab(path);
  Fill(shelf, std::vector<Item>{layer});
  auto* card = dynamic_cast<ColorSampleLayerInterface*>(layer->GetBaseInterface());
  ASSERT_NE(card, nullptr);
  layer->AddSample({{5.0f, 5.0f}, Platform::UI::Color::White(), false});
  EXPECT_EQ(card->colorSampleList->size(), 2u);
  // Compares addresses, not contents: the item hands out the card's own list object, so a sample
  // added through the item is seen by the card without any copying back.
  EXPECT_EQ(&layer->GetColorSampleList(), card->colorSampleList.get());
}

// --- Resource lists and locks ---

TEST_F(ShelfItemsTest, TheResourceListLeavesOutDevOnlyResourcesAndSortsUnlockedAndHigherPriorityFirst) {
  services->locks["Locked10"] = "Reach rank 3 first.";
  const Shelf::ContentList list =
      Shelf::ResourcesToContentList({Res("Locked10", 10), Res("Three", 3), Res("Dev", 50, Shelf::tagDevExclusive | 1),
                                     Res("Seven", 7), Res("Zero", 0), Res("ThreeToo", 3)},
                                    Shelf::CardKind::NONE);
  // Dev has the highest priority, 50, but its tag carries the dev-only bit and it is left out. Of
  // the rest the lock counts before the priority, so Locked10 ends behind Zero despite its 10. The
  // two with priority 3 tie and keep the order they came in.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Seven", "Three", "ThreeToo", "Zero", "Locked10"}));
  auto* locked = dynamic_cast<Shelf::ResourceContent*>(list.back().get());
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(locked->IsLocked());
}

TEST_F(ShelfItemsTest, ALockedCardIsGreyedMarkedAndSpeaksItsLockWhenPressed) {
  auto picture = std::make_shared<Platform::Render::Texture2D>(64, 64);
  services->locks["Cannon"] = "The cannon opens at rank 5.";
  services->locks["Mystery"] = "";
  ClickShelf& shelf = MakeShelf();
  shelf.SetResources({Res("Cannon", 0, 1, picture), Res("Mystery")}, "");
  StartUpAll(*shelfObject);
  Frames(20);
  const Shelf::ContentList& items = shelf.GetBaseContents();
  ButtonInterface* cannon = items[0]->GetButton();
  ASSERT_NE(cannon, nullptr);
  EXPECT_FALSE(cannon->Interactable());
  EXPECT_TRUE(cannon->GetHighlightLocked());
  // The event is sent straight to the card, which is not interactable at this point. A locked card
  // must still answer a press, as that is how the player learns what opens it.
  cannon->OnPointerUpEvent(false);
  ASSERT_EQ(bubbles.size(), 1u);
  EXPECT_EQ(bubbles[0].text, "The cannon opens at rank 5.");
  EXPECT_EQ(bubbles[0].character, "WorkshopKeeper");
  EXPECT_EQ(bubbles[0].position, ShelfServices::BubblePosition::BottomLeft);
  EXPECT_EQ(bubbles[0].type, ShelfServices::BubbleType::RESOURCE);
  EXPECT_EQ(bubbles[0].picture, picture);

  TestSupport::LogCapture logged;
  // Mystery is locked with an empty text. That counts as missing information: an error naming the
  // asset is logged and the bubble count stays at 1.
  items[1]->GetButton()->OnPointerUpEvent(false);
  EXPECT_EQ(bubbles.size(), 1u);
  EXPECT_TRUE(logged.Contains("TambleEngine.GraphicalInterface.Shelf: Locked asset was missing information. Mystery",
                              Debug::LogType::Error));
  // A lock lifted since: nothing.
  services->locks.erase("Cannon");
  // The card was made while Cannon was locked, but the lock is looked up again at the press. With
  // the entry gone there is no text to show and no second bubble.
  cannon->OnPointerUpEvent(false);
  EXPECT_EQ(bubbles.size(), 1u);
}

TEST_F(ShelfItemsTest, TheResourceCardShowsTheTagColourAndTheCategoryItsFirstPicture) {
  auto picture = std::make_shared<Platform::Render::Texture2D>(32, 32);
  ClickShelf& shelf = MakeShelf();
  auto resource = std::make_shared<Shelf::ResourceContent>(Res("Rock", 0, 2, picture));
  auto full = std::make_shared<Shelf::CategoryContent>("Full", Shelf::ContentList{resource});
  auto empty = std::make_shared<Shelf::CategoryContent>("Empty", Shelf::ContentList{});
  Fill(shelf, std::vector<Item>{resource, full, empty});
  EXPECT_EQ(resource->GetButton()->BorderColor().b, 1.0f);
  // The check that matters: white, the colour for other tags, has a blue part of 1 as well and
  // would pass the line above.
  EXPECT_EQ(resource->GetButton()->BorderColor().r, 0.0f);
  EXPECT_EQ(full->GetButton()->Texture(), picture);
  // With no first item to borrow a picture from, the category shows none and the fill still goes
  // through.
  EXPECT_EQ(empty->GetButton()->Texture(), nullptr);
}

TEST_F(ShelfItemsTest, TheSelectionTypeGroupHasOneCategoryPerTypeEmptyOnesIncluded) {
  services->blueprints[4] = {Res("Spike"), Res("Saw", 2)};
  const auto group =
      Shelf::ResourcesToGroupContent("Shop", Platform::UI::Color::White(), nullptr, Shelf::CardKind::NONE, {1, 4, 8});
  ASSERT_EQ(group->categoryList.size(), 3u);
  EXPECT_EQ(group->name, "Shop");
  // Categories are numbered by their place in the list of types, not by the type: types 1, 4 and 8
  // become 0, 1 and 2, so the blueprints stored under 4 turn up in Shop_1. A type without
  // blueprints keeps its category, or the later numbers would shift.
  EXPECT_EQ(group->categoryList[0]->name, "Shop_0");
  EXPECT_EQ(group->categoryList[1]->name, "Shop_1");
  EXPECT_EQ(group->categoryList[2]->name, "Shop_2");
  EXPECT_TRUE(group->categoryList[0]->contentList.empty());
  EXPECT_EQ(Names(group->categoryList[1]->contentList), (std::vector<std::string>{"Saw", "Spike"}));
  EXPECT_TRUE(group->categoryList[2]->contentList.empty());
}

// --- The indication test ---

TEST(ShelfIndicationTest, TheRuleMatchesResourcesAndWhatHoldsThem) {
  const Item rock = std::make_shared<Shelf::ResourceContent>(Res("Rock", 0, 1));
  // Tags are compared as bits. Tree's 3 holds the bits 1 and 2, so the rule with tag 2 matches it
  // (3 & 2 = 2) but not Rock (1 & 2 = 0).
  const Item tree = std::make_shared<Shelf::ResourceContent>(Res("Tree", 0, 3));
  const auto holding = std::make_shared<Shelf::CategoryContent>("Holding", Shelf::ContentList{tree});
  const auto emptyCategory = std::make_shared<Shelf::CategoryContent>("Empty", Shelf::ContentList{});
  // The empty category stands first, so the search has to go on past a category without a match to
  // find Tree in the second.
  const auto group = std::make_shared<Shelf::GroupContent>(
      "Group", std::vector<std::shared_ptr<Shelf::CategoryContent>>{emptyCategory, holding});
  const auto emptyGroup = std::make_shared<Shelf::GroupContent>(
      "None", std::vector<std::shared_ptr<Shelf::CategoryContent>>{emptyCategory});
  // Shares its name with the resource but is a plain item, so no rule below matches it, not even
  // the one that takes everything.
  const Item plain = std::make_shared<Shelf::BaseContent>("Rock");
  struct Case {
    const char* name;
    Shelf::Indication rule;
    std::vector<bool> expected;  // rock, tree, holding, group, empty group, plain item
  };
  const std::vector<Case> cases = {
      {"off", Shelf::Indication(false, false, "", Shelf::tagAll, 9), {false, false, false, false, false, false}},
      {"everything", Shelf::Indication(true, false, "", Shelf::tagAll, 9), {true, true, true, true, false, false}},
      {"by name", Shelf::Indication(true, false, "Tree", Shelf::tagAll, 9), {false, true, true, true, false, false}},
      {"case differs",
       Shelf::Indication(true, false, "tree", Shelf::tagAll, 9),
       {false, false, false, false, false, false}},
      {"by tag", Shelf::Indication(true, false, "", 2, 9), {false, true, true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order here must follow the order of the expected values in Case, as the two are compared
    // by index.
    const std::vector<const Shelf::BaseContent*> checked = {rock.get(),  tree.get(),       holding.get(),
                                                            group.get(), emptyGroup.get(), plain.get()};
    for (std::size_t i = 0; i < checked.size(); ++i) {
      EXPECT_EQ(Shelf::GetIndicationInContent(checked[i], c.rule), c.expected[i]) << i;
    }
  }
  EXPECT_FALSE(Shelf::GetIndicationInContent(nullptr, Shelf::Indication(true, false, "", Shelf::tagAll, 1)));
}

// --- Orderings ---

TEST(ShelfOrderingTest, TheOrderingsPutTheRightItemFirstAndAreSafeForTheSort) {
  using P = Shelf::PurchasableSortKey;
  // A negative result puts the first argument ahead. The first flag wins outright, even against a
  // lower number (9 against 0); next an item with the second flag goes behind one without; the
  // lower number decides last.
  EXPECT_LT(Shelf::SortingModePurchasableItemContent(P{true, true, 9}, P{false, false, 0}), 0);
  EXPECT_LT(Shelf::SortingModePurchasableItemContent(P{false, false, 9}, P{false, true, 0}), 0);
  EXPECT_LT(Shelf::SortingModePurchasableItemContent(P{false, false, 1}, P{false, false, 2}), 0);
  EXPECT_EQ(Shelf::SortingModePurchasableItemContent(P{false, false, 1}, P{false, false, 1}), 0);

  using A = Shelf::AchievementSortKey;
  EXPECT_GT(Shelf::SortingModeAchivementContent(A{true, 1.0}, A{false, 0.1}), 0);
  EXPECT_LT(Shelf::SortingModeAchivementContent(A{false, 0.6}, A{false, 0.2}), 0);
  // NaN is treated as 0.0. If it tied with every number instead, 0.6 and 0.2 would both equal it
  // but not each other, and a sort may not be given such an ordering.
  EXPECT_EQ(Shelf::SortingModeAchivementContent(A{false, std::nan("")}, A{false, 0.0}), 0);

  using M = Shelf::MessageSortKey;
  // The three messages are chosen so that the fields pull against each other. The checks fix their
  // rank: a set first flag goes last, then a reward goes ahead, then unread before read, and the
  // higher number settles the rest. So a read message with a reward and 100 beats an unread one
  // without and 900.
  const M readWithReward{false, true, true, 100};
  const M unreadNoReward{false, false, false, 900};
  const M redeemedUnread{true, true, false, 50};
  EXPECT_LT(Shelf::SortingModeChiliConnectMessageContent(readWithReward, unreadNoReward), 0);
  EXPECT_LT(Shelf::SortingModeChiliConnectMessageContent(unreadNoReward, M{false, false, true, 999}), 0);
  EXPECT_LT(Shelf::SortingModeChiliConnectMessageContent(M{false, false, true, 20}, M{false, false, true, 10}), 0);
  EXPECT_GT(Shelf::SortingModeChiliConnectMessageContent(redeemedUnread, readWithReward), 0);

  // Equal items keep the order they came in.
  std::vector<std::pair<A, int>> list = {{{false, 0.5}, 0}, {{true, 1.0}, 1}, {{false, 0.5}, 2}, {{false, 0.9}, 3}};
  Shelf::StableSort(list,
                    [](const auto& a, const auto& b) { return Shelf::SortingModeAchivementContent(a.first, b.first); });
  std::vector<int> order;
  for (const auto& entry : list) order.push_back(entry.second);
  // Entry 3 leads with 0.9, entries 0 and 2 tie at 0.5 and stay in that order, and entry 1 goes
  // last for its flag although its 1.0 is the highest value.
  EXPECT_EQ(order, (std::vector<int>{3, 0, 2, 1}));
}

// --- Snapping ---

TEST(ShelfSnapTest, TheViewSettlesOnTheNearestChunkMultipleHalvesToEvenWithinZeroToOne) {
  struct Case {
    int rows;
    float position;
    float expected;
  };
  // rows 1: chunk 0.5; rows 2: chunk 0.25; rows 0: no chunk, the view stays.
  const std::vector<Case> cases = {{1, 0.2f, 0.0f},   {1, 0.3f, 0.5f}, {1, 0.8f, 1.0f},   {2, 0.375f, 0.5f},
                                   {2, 0.125f, 0.0f}, {2, 1.2f, 1.0f}, {0, 0.37f, 0.37f}, {0, -0.5f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows at " << c.position);
    // The position is divided by the chunk, rounded and multiplied back. With 2 rows, 0.375 / 0.25
    // = 1.5 rounds to 2 and gives 0.5, while 0.125 / 0.25 = 0.5 rounds to 0. Rounding halves up
    // would give 0.25 for the latter. The result is kept within 0 to 1, also when there are no
    // rows.
    EXPECT_FLOAT_EQ(ShelfSnap::TargetFor(c.rows, c.position), c.expected);
  }
}

}  // namespace

namespace {

TEST_F(ShelfItemsTest, TheVariableShelfFillsAfterItsWarning) {
  TestSupport::LogCapture logged;
  ScriptVariableShelf& variables = MakeShelf<ScriptVariableShelf>([](ScriptVariableShelf&) {});
  variables.SetBaseContents(Named(1), "");
  // The wrong kind of content is reported but still accepted, so the shelf holds the item.
  EXPECT_EQ(variables.GetBaseContents().size(), 1u);
  EXPECT_TRUE(
      logged.Contains("TambleEngine.GraphicalInterface.ScriptVariableShelf: You tried assigning a none "
                      "scriptvariable content, please assign that instead.",
                      Debug::LogType::Error));
  // The capture still holds the error from above, so the count is taken here and compared
  // afterwards to show that the proper call adds none.
  const std::size_t errors = logged.Count(Debug::LogType::Error);
  variables.SetScriptVariables(std::vector<std::shared_ptr<NamedVariable>>{std::make_shared<NamedVariable>("speed")},
                               "");
  EXPECT_EQ(logged.Count(Debug::LogType::Error), errors);
}

// A variable card that records what it was handed.
class RecordingVariableCard final : public InputVariableInterface {
public:
  void Set(std::shared_ptr<const Shelf::ScriptVariableView> scriptVariable,
           std::shared_ptr<const Shelf::VariableDataView> givenData, Action helpButtonAction, Action rightButtonAction,
           Action leftButtonAction) override {
    ++sets;
    variable = scriptVariable;
    data = givenData;
    help = helpButtonAction;
    hadRight = static_cast<bool>(rightButtonAction);
    hadLeft = static_cast<bool>(leftButtonAction);
  }
  int sets = 0;
  std::shared_ptr<const Shelf::ScriptVariableView> variable;
  std::shared_ptr<const Shelf::VariableDataView> data;
  Action help;
  // Both flags start as true, so reading false later proves that Set ran and was given an empty
  // action.
  bool hadRight = true;
  bool hadLeft = true;
};

TEST_F(ShelfItemsTest, AVariableItemHandsItsVariableDataAndHelpToItsCardAndNoSideActions) {
  const std::string path = RegisterTemplate("TestVariableCard", [](SceneObject& root) {
    root.AddComponent<NonDrawingGraphic>();
    root.AddComponent<RecordingVariableCard>();
  });
  ScriptVariableShelf& shelf = MakeShelf<ScriptVariableShelf>([](ScriptVariableShelf&) {});
  auto variable = std::make_shared<NamedVariable>("jumpHeight");
  auto data = std::make_shared<Shelf::VariableDataView>();
  int helped = 0;
  // The help action refers to the local counter, which therefore has to outlive the item's use of
  // it. Calling the card's copy and finding 1 shows that the action passed through intact.
  auto item = std::make_shared<Shelf::ScriptVariableContent>(variable, data, [&helped] { ++helped; });
  item->SetOverrideInterfacePrefab(path);
  Fill(shelf, std::vector<std::shared_ptr<Shelf::ScriptVariableContent>>{item});
  auto* card = dynamic_cast<RecordingVariableCard*>(item->GetBaseInterface());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(item->name, "jumpHeight");
  EXPECT_EQ(NodeName(item), "jumpHeight_ShelfContent0");
  EXPECT_EQ(card->sets, 1);
  EXPECT_EQ(card->variable, variable);
  EXPECT_EQ(card->data, data);
  ASSERT_TRUE(card->help);
  card->help();
  EXPECT_EQ(helped, 1);
  EXPECT_FALSE(card->hadRight);
  EXPECT_FALSE(card->hadLeft);
}

TEST_F(ShelfItemsTest, TheVariableListKeepsTheOrderWithNoDataAndNoHelpAndBuildsItsOwnCardWithoutATemplate) {
  const std::vector<std::shared_ptr<NamedVariable>> variables = {std::make_shared<NamedVariable>("b"),
                                                                 std::make_shared<NamedVariable>("a")};
  const Shelf::ContentList list = ScriptVariableShelf::ScriptVariablesToContentList(variables);
  // The names are given out of alphabetical order so that any sorting would show. Unlike
  // resources, variables keep the order of the caller.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "a"}));
  for (const Item& entry : list) {
    auto* item = dynamic_cast<Shelf::ScriptVariableContent*>(entry.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->variableData, nullptr);
    EXPECT_FALSE(item->helpButtonAction);
  }
  ScriptVariableShelf& shelf = MakeShelf<ScriptVariableShelf>([](ScriptVariableShelf&) {});
  shelf.SetScriptVariables(variables, "Vars");
  StartUpAll(*shelfObject);
  // No template was set, so this is the card the shelf builds by itself. Index 1 is the variable
  // "a", again by the order given.
  auto* card = dynamic_cast<InputVariableInterface*>(shelf.GetBaseContents()[1]->GetBaseInterface());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->textField->Text(), "a");
}

TEST_F(ShelfItemsTest, AResourceTypeItemIsNamedAfterItsCategoryAndShowsItsPicture) {
  ClickShelf& shelf = MakeShelf();
  std::shared_ptr<Texture> picture = std::make_shared<Platform::Render::Texture2D>(16, 16);
  auto item = std::make_shared<Shelf::ResourceTypeContent>(Shelf::ResourceType{"Platforms", {1, 2}, picture});
  Fill(shelf, std::vector<Item>{item});
  EXPECT_EQ(item->name, "Platforms");
  EXPECT_EQ(item->GetResourceType().selectionTypes, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(NodeName(item), "Platforms_ShelfContent0");
  ButtonInterface* card = item->GetButton();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->textField->Text(), "Platforms");
  // Stops the test here if the card has no image, as the next line goes through it.
  ASSERT_TRUE(card->displayRawImage);
  EXPECT_EQ(card->displayRawImage->GetTexture(), picture);
}

TEST_F(ShelfItemsTest, TheLayerHeaderReadsAndWritesItsFieldAndSwitches) {
  SceneObject& header = RectTransform::CreateObject("Header", &caller->GetSceneObject()).GetSceneObject();
  auto& form = header.AddComponent<ShelfInterface>();
  EXPECT_EQ(form.Name(), "");  // nothing authored: empty and off, writes ignored
  form.SetOpaque(true);
  EXPECT_FALSE(form.Opaque());
  // The form keeps pointers to controls made under the header. Until these are set its reads give
  // empty and off, so the same SetOpaque(true) that did nothing above takes effect further down.
  form.nameInputField = &Platform::UI::Controls::CreateTextField(header, "Name", "");
  form.opaqueToggle = &Platform::UI::Controls::CreateToggle(header, "Opaque", "Opaque");
  form.geometryToggle = &Platform::UI::Controls::CreateToggle(header, "Geometry", "Geometry");
  form.SetName("Walls");
  form.SetOpaque(true);
  form.SetGeometry(false);
  EXPECT_EQ(form.Name(), "Walls");
  // Reads the control itself, so a form that merely remembered the name would fail here.
  EXPECT_EQ(form.nameInputField->Text(), "Walls");
  EXPECT_TRUE(form.Opaque());
  EXPECT_FALSE(form.Geometry());
  form.SetGeometry(true);
  EXPECT_TRUE(form.geometryToggle->IsOn());
}

}  // namespace

namespace {

TEST_F(ShelfItemsTest, ARedrawInTheSameFrameNumbersTheNewCardsFromZero) {
  ClickShelf& shelf = MakeShelf();
  const std::vector<Item> first = Named(3);
  Fill(shelf, first);
  Frames(1);
  const std::vector<Item> second = Named(2, "New");
  // The second fill comes with no frame run before the checks, so nothing may depend on old cards
  // being cleared away later. Counting on from the first three would name the new cards 3 and 4;
  // they must be 0 and 1, with just two children left under the holder.
  Fill(shelf, second);
  EXPECT_EQ(first[0]->GetBaseInterface(), nullptr);
  EXPECT_EQ(NodeName(second[0]), "New0_ShelfContent0");
  EXPECT_EQ(NodeName(second[1]), "New1_ShelfContent1");
  EXPECT_EQ(shelfObject->Child(0)->ChildCount(), 2u);
}

}  // namespace
