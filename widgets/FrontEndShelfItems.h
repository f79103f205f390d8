// The shelf items of the screens outside the level editor: local projects,
// online and daily levels, contests, shop categories and items, rewards and
// daily-login days, achievements, ranks, credits and mailbox messages. Each
// makes its card through the common item step and then fills it. The
// operations that reach the card do nothing while the item has none; the
// flags they store reach the card when it is drawn. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/render/Texture.h"
#include "widgets/DailyLoginInterface.h"
#include "widgets/FrontEndCards.h"
#include "widgets/FrontEndShelfViews.h"
#include "widgets/Shelf.h"
#include "widgets/ShelfTemplates.h"

namespace TambleEngine::GraphicalInterface {

// The item reads a project through a pointer to const, so it cannot change the project that way.
// The online counts and the contest event are not constructor arguments: they come in later
// through their setters, so the item must work before either is known.
class Shelf::ProjectMetaDataContent : public Shelf::BaseContent {
public:
  // A static constant belongs to the class it is named through, while ClassName() answers for the
  // object's real type. A new item class has to declare both, because an inherited ClassName()
  // returns the constant of the class that defines it.
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+ProjectMetaDataContent";
  using SlotType = ProjectMetaDataInterface::SlotType;
  // Without metadata (an empty or buy slot) the item has no name and is not published.
  ProjectMetaDataContent(std::shared_ptr<const ProjectMetaDataView> metaData, SlotType slotType, bool displayPublished);
  std::string ClassName() const override { return className; }
  // Default arguments are taken from the static type of the call, not from the override that runs.
  // That is why the overrides repeat the same empty action; keep them equal, or the same call
  // would behave differently through a base pointer.
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  // Both counts are plain ints, so a call with the two swapped still compiles.
  void SetLikesAndPlays(int likes, int plays);
  void SetEvent(std::shared_ptr<const ContestEventView> event);
  SlotType GetSlotType() const { return slotType; }
  // Stores the value and touches no card, so a card that is already made does not change by this
  // call alone.
  void SetSlotType(SlotType value) { slotType = value; }
  bool IsPublishedProject() const { return isPublishedProject; }
  // Returns a reference to the member, so it stays valid while the item lives and shows later
  // updates. Before the counts arrive it reads 0 and 0; ask HasLikesAndPlays() first to tell that
  // from a project that really has none.
  const std::pair<int, int>& LikesAndPlays() const { return likesAndPlays; }
  // Whether the online counts have arrived; until then the card shows its placeholder.
  bool HasLikesAndPlays() const { return likesAndPlaysKnown; }

  // Null for an item built without metadata, so test it before reading through it.
  std::shared_ptr<const ProjectMetaDataView> projectMetaData;
  bool displayPublishedInfo = true;

protected:
  // Protected because a card fresh from here is not filled yet. Callers go through InitInterface,
  // which has the card made and then fills it.
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;

private:
  // Members are initialized in declaration order. The public metadata pointer comes before this
  // flag and may be read to set it, but slotType comes last and must not be read here in an
  // initializer list.
  bool isPublishedProject = false;
  std::pair<int, int> likesAndPlays{0, 0};
  // A separate flag is needed because 0 likes and 0 plays is also a valid answer from online; the
  // pair alone cannot say whether it has arrived.
  bool likesAndPlaysKnown = false;
  std::shared_ptr<const ContestEventView> e;
  SlotType slotType = SlotType::Normal;
};

class Shelf::LevelMetaDataContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+LevelMetaDataContent";
  // The event may be left out, so a level outside a contest is built from its metadata alone.
  // Explicit keeps a bare metadata pointer from turning into an item by accident.
  explicit LevelMetaDataContent(std::shared_ptr<const LevelMetaDataView> levelMetaData,
                                std::shared_ptr<const ContestEventView> event = nullptr);
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  // Of the items declared here, this one alone replaces the base's UpdateButton; the others keep
  // the inherited behavior.
  void UpdateButton() override;

  std::shared_ptr<const LevelMetaDataView> metaData;
  std::shared_ptr<const ContestEventView> e;

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;
};

class Shelf::DailyLevelMetaDataContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+DailyLevelMetaDataContent";
  explicit DailyLevelMetaDataContent(std::shared_ptr<const DailyLevelView> level);
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  // Returns a reference to the item's own pointer. Copy the shared_ptr to keep the level past the
  // life of the item.
  const std::shared_ptr<const DailyLevelView>& GetDailyLevel() const { return dailyLevel; }
  // Card needed: prompts to beat the level while it is not completed.
  void UpdatePromptBeatLevel();

  // Kept beside the daily level as a separate pointer, so replacing one does not replace the
  // other.
  std::shared_ptr<const LevelMetaDataView> metaData;

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;

private:
  std::shared_ptr<const DailyLevelView> dailyLevel;
};

class Shelf::EventContent : public Shelf::SelectContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+EventContent";
  // Named "NullEvent" without an event.
  explicit EventContent(std::shared_ptr<const ContestEventView> event);
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  void SetSelected(bool value) override;
  const std::shared_ptr<const ContestEventView>& Event() const { return e; }

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;

private:
  std::shared_ptr<const ContestEventView> e;
};

class Shelf::InventoryCategoryTypeContent : public Shelf::SelectContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+InventoryCategoryTypeContent";
  // The last argument decides whether there will be a card. With std::nullopt CreateButton makes
  // none, and the calls that need a card then do nothing.
  InventoryCategoryTypeContent(std::string tag, std::shared_ptr<Platform::Render::Texture> categoryTexture,
                               std::string itemCategoryName, std::optional<std::string> overrideButton);
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  void SetSelected(bool value) override;
  // Card needed.
  void SetNewReward(bool highlight);
  void SetHightlight(bool highlight);
  const std::string& ItemTag() const { return itemTag; }

  std::shared_ptr<Platform::Render::Texture> texture;

protected:
  // Only the override template; without one no card is made.
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;

private:
  std::string itemTag;
};

// Base of the shop items. The subclasses inherit the creation and the shared setup and replace
// FillCard, the step that differs by kind, so a change to the shared steps here reaches skins,
// themes and avatars alike.
class Shelf::PurchasableItemContent : public Shelf::SelectContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+PurchasableItemContent";
  PurchasableItemContent(std::shared_ptr<const InventoryItemView> inventoryItem, bool locked, bool featured);
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  bool IsLocked() const { return isLocked; }
  // Sets the stored flag that IsLocked() reports. The flag is private, so subclasses have to read
  // it through IsLocked() too.
  void SetIsLocked(bool locked);
  bool IsFeaturedItem() const { return featuredItem; }
  void SetFeaturedItem(bool featured);
  void SetSelected(bool value) override;
  // Card needed.
  void SetEquipped(bool equipped);
  // Returns an empty string when there is no item, so callers may ask without a null test but must
  // not take an empty key for a real one.
  std::string GetItemKey() const { return item ? item->Key() : std::string(); }
  const std::shared_ptr<const InventoryItemView>& Item() const { return item; }

  bool isDailyLoginExclusive = false;
  // Neither this nor the flag above is a constructor argument; both keep their defaults until they
  // are assigned. -1 cannot be a count of days, so it stands apart from an assigned value,
  // including 0.
  int dailyLoginUnlockDays = -1;

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;
  // The card's fill after the shared steps: a plain shop item shows its
  // lock; the skin, theme and avatar items call the card's Set.
  virtual void FillCard(PurchasableItemInterface& card) { card.SetLocked(isLocked); }
  // The card's Set, for an item of the given kind only.
  void FillOfKind(PurchasableItemInterface& card, InventoryItemView::Kind kind);
  // May be null while the item has no card, so test the result before each use.
  PurchasableItemInterface* Card() const;

private:
  std::shared_ptr<const InventoryItemView> item;
  bool isLocked = false;
  bool featuredItem = false;
};

class Shelf::InventorySkinItemContent : public Shelf::PurchasableItemContent {
public:
  // Hides the constant of the base class. Without it and the ClassName override below, a skin
  // would report itself as a plain purchasable item.
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+InventorySkinItemContent";
  using PurchasableItemContent::PurchasableItemContent;
  std::string ClassName() const override { return className; }

protected:
  // Replaces the base's FillCard without calling it, so the SetLocked call there does not run for
  // skins. The kind acts as a filter: a theme item wrapped in this class reaches FillOfKind with
  // Kind::Skin, does not match, and the card's Set is skipped.
  void FillCard(PurchasableItemInterface& card) override { FillOfKind(card, InventoryItemView::Kind::Skin); }
};

class Shelf::InventoryThemeItemContent : public Shelf::PurchasableItemContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+InventoryThemeItemContent";
  using PurchasableItemContent::PurchasableItemContent;
  std::string ClassName() const override { return className; }

protected:
  // Same path as for skins, with Kind::Theme as the filter, so the class chosen for an item has to
  // agree with the item's own kind.
  void FillCard(PurchasableItemInterface& card) override { FillOfKind(card, InventoryItemView::Kind::Theme); }
};

class Shelf::InventoryAvatarItemContent : public Shelf::PurchasableItemContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+InventoryAvatarItemContent";
  // The base constructors are not inherited here, unlike in the skin and theme items, so each
  // avatar item states its button template. Pass std::nullopt to name none.
  InventoryAvatarItemContent(std::shared_ptr<const InventoryItemView> inventoryItem, bool locked, bool featured,
                             std::optional<std::string> overrideButton);
  std::string ClassName() const override { return className; }

protected:
  void FillCard(PurchasableItemInterface& card) override { FillOfKind(card, InventoryItemView::Kind::Avatar); }
};

class Shelf::RewardContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+RewardContent";
  // The title may be left out and is then empty. The amount and the texture flag sit side by side,
  // and int and bool convert to each other silently, so check the order at each call.
  RewardContent(std::string rewardItemID, int rewardAmount, bool bigTexture, std::string title = {});
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;

  // The key for the catalog lookup. An unknown key gives a warning and a null item instead of
  // stopping, so code that uses the looked-up item has to cope with null.
  std::string itemID;
  int amount = 0;
  bool useBigTexture = false;
  std::string titleText;

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;
  // The catalog's inventory item of the key; none, with a warning naming the key.
  std::shared_ptr<const InventoryItemView> RewardItem() const;
  // The card's Set, then the index appended and the listener registered.
  void FillReward(const std::shared_ptr<const InventoryItemView>& item, CanvasEventCaller* caller);
};

// Adds the two day numbers to a reward and has its own card and setup, while the catalog lookup
// and the final fill stay available from the base.
class Shelf::DailyLoginContent : public Shelf::RewardContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+DailyLoginContent";
  // The item's own day comes first and the current day second, the reverse of the field order
  // below. Both are ints, so a swap compiles: day 3 seen on day 5 is passed as 3, 5.
  DailyLoginContent(std::string rewardItemID, int rewardAmount, int loginDay, int currentLoginDay, bool bigTexture);
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;

  int currentDay = 0;
  int day = 0;

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;
};

// An achievement's item: the card of the kind, Set with the achievement,
// the index appended and the listener registered.
template <class Card, UIManager::InterfaceObjectType kind>
class AchievementItem : public Shelf::BaseContent {
public:
  // The order matters: the base is initialized first and reads the title while the parameter still
  // holds the achievement, and only then is the pointer moved into the member. A null achievement
  // gives an empty name instead of a crash.
  explicit AchievementItem(std::shared_ptr<const AchievementView> shownAchievement)
      : BaseContent(shownAchievement ? shownAchievement->Title() : std::string()),
        achievement(std::move(shownAchievement)) {}
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const Shelf::ShelfContentAction& onFinishedInit = {}) override {
    // Must run first, because this step makes the card that the lines below look up. Before it
    // there would be nothing to fill.
    UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
    // Null when there is no card of this type; the fill is then skipped as a whole, so no listener
    // is registered for a missing card.
    if (Card* card = CardAs<Card>()) {
      // The constructor accepts a null achievement, so the card's Set may receive null here and
      // has to handle it.
      card->Set(achievement);
      // Comes after Set, in the same order as the reward items: content first, then the index,
      // then the listener.
      AppendIndex();
      RegisterCardListener(caller);
    }
    // The base's result is returned whether or not the card was filled, so a returned listener
    // does not prove that the card shows the achievement.
    return listener;
  }

  // Assigning a new achievement does not call Set again by itself; a card that is already filled
  // keeps what it was given.
  std::shared_ptr<const AchievementView> achievement;

protected:
  // The caller is unnamed because building the card does not use it; it is needed later, when the
  // listener is registered. The builder and the lookup in InitInterface share the Card argument,
  // so the type built is the type searched for.
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller*) override {
    return MakeKindCard(shelfParent, kind, ShelfTemplates::BuildPlainCard<Card>);
  }
};

// The card type and the kind are passed as a pair and must belong together, since the compiler
// does not check that one fits the other. The rest of the behavior comes from the template.
class Shelf::AchievementContent : public AchievementItem<AchievementCardInterface, CardKind::ACHIEVEMENT> {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+AchievementContent";
  using AchievementItem::AchievementItem;
  std::string ClassName() const override { return className; }
};

// Differs from the plain achievement item in its card type, kind and class name, so a fix to the
// filling steps in the template serves both.
class Shelf::DailyAchievementContent
    : public AchievementItem<DailyAchievementCardInterface, CardKind::DAILYACHIEVEMENT> {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+DailyAchievementContent";
  using AchievementItem::AchievementItem;
  std::string ClassName() const override { return className; }
};

class Shelf::RankContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+RankContent";
  // Passes no name to the base, unlike the achievement items. The rank item is taken by value and
  // moved, so a caller that hands over a temporary avoids a copy.
  RankContent(int shownRank, RankRewardCardInterface::RankItem item) : rank(shownRank), rankItem(std::move(item)) {}
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;

  int rank = 0;
  RankRewardCardInterface::RankItem rankItem;

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;
};

class Shelf::CreditContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+CreditContent";
  // Counts characters, not bytes, so a cut in multi-byte text falls between characters. For the
  // name "Music" and the link "abcdefghijklmnopqrst", CreditLine gives "Music:
  // abcdefghijklmno...": 15 of the 20 letters are kept.
  static constexpr std::size_t shownLinkCharacters = 15;
  CreditContent(std::string creditName, std::string link)
      : BaseContent(std::move(creditName)), urlLink(std::move(link)) {}
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  // The link without a name; else the name, ":  ", the link's first 15
  // characters (never a split one) and "...".
  static std::string CreditLine(const std::string& creditName, const std::string& link);

  // The full link. CreditLine takes its text by const reference and returns a new string, so
  // shortening the shown line leaves this one whole.
  std::string urlLink;

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;
};

class Shelf::MessageContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+MessageContent";
  // The message is not const, unlike the other views held here, because SetRead writes to it;
  // everyone who shares the message sees the new flag. The constructor does not look inside, so a
  // null message gets through and later uses must test for it.
  explicit MessageContent(std::shared_ptr<MailboxMessageView> shownMessage) : message(std::move(shownMessage)) {}
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  // Stores the flag in the message and shows it on the card when there is one.
  void SetRead(bool isRead);
  // Card needed.
  void SetHasUnclaimedRewards(bool unclaimed);
  // The item derives from BaseContent and not from SelectContent, so its selection goes through
  // this call and not through a SetSelected override.
  void SetCurrentlySelected(bool selected);

  std::shared_ptr<MailboxMessageView> message;

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;

private:
  // Null while the item has no card, which the calls that work on the card have to test. SetRead
  // must store its flag even then.
  MessageInterface* Card() const;
};

}  // namespace TambleEngine::GraphicalInterface
