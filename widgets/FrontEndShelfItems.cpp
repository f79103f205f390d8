/*
 * Holds the data behind the front-end shelf cards and fills a card once it is drawn. CreateButton
 * picks the kind of card; InitInterface runs the BaseContent step first, then asks for the card by
 * its class, fills it and in most kinds registers its listener. Most setters store their value
 * before passing it to the card, so a value set before drawing is applied by InitInterface; a few
 * reach only a card that is already there. The orderings at the end reduce items to sort keys and
 * leave the comparison to the overloads on those keys.
 */
#include "widgets/FrontEndShelfItems.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Debug.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "widgets/ShelfServices.h"
#include "widgets/ShelfTemplates.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using SceneObject = Platform::Engine::SceneObject;

// Appended to object names so that cards of equally named projects can be told apart.
int SiblingIndexOf(const BaseInterface& card) { return card.GetSceneObject().SiblingIndex(); }

}  // namespace

// --- Project ---

Shelf::ProjectMetaDataContent::ProjectMetaDataContent(std::shared_ptr<const ProjectMetaDataView> metaData,
                                                      SlotType initialSlotType, bool displayPublished)
    : displayPublishedInfo(displayPublished), slotType(initialSlotType) {
  // Without metadata the item keeps an empty project and counts as unpublished.
  if (!metaData) return;
  name = metaData->GetName();
  // A project counts as published when its reference name is in this list. The answer is taken
  // once, at construction, so a project published later needs a new item to show it.
  const std::vector<std::string> published = ShelfServices::Current().GetLevelReferenceNameList();
  isPublishedProject = std::find(published.begin(), published.end(), metaData->GetReferenceName()) != published.end();
  // Moved last, because the lines above still read through the pointer.
  projectMetaData = std::move(metaData);
}

BaseInterface* Shelf::ProjectMetaDataContent::CreateButton(SceneObject& shelfParent, CanvasEventCaller*) {
  // The plain builder supplies the look for a kind that has no authored template.
  return MakeKindCard(shelfParent, CardKind::PROJECTMETADATA, ShelfTemplates::BuildPlainCard<ProjectMetaDataInterface>);
}

UIEventListener* Shelf::ProjectMetaDataContent::InitInterface(SceneObject& shelfParent, CanvasEventCaller* caller,
                                                              const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  auto* card = CardAs<ProjectMetaDataInterface>();
  // A card of another class is left unfilled, yet the base step's listener is still returned to
  // the shelf.
  if (!card) return listener;
  card->Set(projectMetaData, slotType);
  card->SetDisplayPublishedInfo(displayPublishedInfo);
  card->SetPublished(isPublishedProject);
  // The flag tells a known count of 0 from one that has not arrived, so the card is not given
  // zeros that nobody reported.
  if (likesAndPlaysKnown) card->SetLikesAndPlays(likesAndPlays.first, likesAndPlays.second);
  if (e) card->SetEvent(e);
  // A project named "Castle" at sibling index 3 gives an object named "Castle3".
  SetGameObjectName(name + std::to_string(SiblingIndexOf(*card)));
  RegisterCardListener(caller);
  return listener;
}

void Shelf::ProjectMetaDataContent::SetLikesAndPlays(int likes, int plays) {
  // Stored before the card is looked for: numbers that arrive before drawing wait here for
  // InitInterface.
  likesAndPlays = {likes, plays};
  likesAndPlaysKnown = true;
  // dynamic_cast of null gives null, so one test covers both an item not drawn yet and a card of
  // another class. The other setters rely on the same.
  if (auto* card = dynamic_cast<ProjectMetaDataInterface*>(GetBaseInterface())) card->SetLikesAndPlays(likes, plays);
}

void Shelf::ProjectMetaDataContent::SetEvent(std::shared_ptr<const ContestEventView> event) {
  // Kept for a later drawing; InitInterface passes on only a contest that is set, while this call
  // hands a null to a drawn card as well.
  e = std::move(event);
  if (auto* card = dynamic_cast<ProjectMetaDataInterface*>(GetBaseInterface())) card->SetEvent(e);
}

// --- Online level ---

Shelf::LevelMetaDataContent::LevelMetaDataContent(std::shared_ptr<const LevelMetaDataView> levelMetaData,
                                                  std::shared_ptr<const ContestEventView> event)
    : BaseContent(levelMetaData ? levelMetaData->GetName() : std::string()),
      metaData(std::move(levelMetaData)),
      e(std::move(event)) {}

BaseInterface* Shelf::LevelMetaDataContent::CreateButton(SceneObject& shelfParent, CanvasEventCaller*) {
  return MakeCard(shelfParent, CardKind::LEVELMETADATA, ShelfTemplates::BuildPlainCard<LevelMetaDataInterface>);
}

UIEventListener* Shelf::LevelMetaDataContent::InitInterface(SceneObject& shelfParent, CanvasEventCaller* caller,
                                                            const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  if (auto* card = CardAs<LevelMetaDataInterface>()) {
    // The level goes in before the contest, and both may be null when the item was made without
    // them.
    card->SetLevelMetaData(metaData);
    card->SetEventData(e);
    RegisterCardListener(caller);
  }
  return listener;
}

// Refreshes what can change while the card is on show, whether the level is beaten and its contest
// look, without filling the card again.
void Shelf::LevelMetaDataContent::UpdateButton() {
  if (auto* card = dynamic_cast<LevelMetaDataInterface*>(GetBaseInterface())) {
    card->UpdateBeatenLevel();
    card->UpdateEventVisuals();
  }
}

// --- Daily level ---

Shelf::DailyLevelMetaDataContent::DailyLevelMetaDataContent(std::shared_ptr<const DailyLevelView> level)
    : metaData(level ? level->MetaData() : nullptr), dailyLevel(std::move(level)) {
  // A missing level, or one without metadata, leaves the item's name as it was.
  if (metaData) name = metaData->GetName();
}

BaseInterface* Shelf::DailyLevelMetaDataContent::CreateButton(SceneObject& shelfParent, CanvasEventCaller*) {
  return MakeKindCard(shelfParent, CardKind::DAILYLEVELMETADATA, ShelfTemplates::BuildPlainCard<DailyLevelInterface>);
}

UIEventListener* Shelf::DailyLevelMetaDataContent::InitInterface(SceneObject& shelfParent, CanvasEventCaller* caller,
                                                                 const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  if (auto* card = CardAs<DailyLevelInterface>()) {
    // The level is set first because the completed state refreshed next depends on it.
    card->SetDailyLevel(dailyLevel);
    card->UpdateDailyLevelCompletedGraphics();
    card->UpdateCompletedOnEnable(true);
  }
  return listener;
}

void Shelf::DailyLevelMetaDataContent::UpdatePromptBeatLevel() {
  if (auto* card = dynamic_cast<DailyLevelInterface*>(GetBaseInterface())) {
    // Prompts only for a level that exists and is not completed; a missing level turns the prompt
    // off rather than leaving it as it was.
    card->PromptBeatLevel(dailyLevel && !dailyLevel->Completed());
  }
}

// --- Contest ---

Shelf::EventContent::EventContent(std::shared_ptr<const ContestEventView> event)
    : SelectContent(event ? event->GetName() : std::string("NullEvent")), e(std::move(event)) {}

BaseInterface* Shelf::EventContent::CreateButton(SceneObject& shelfParent, CanvasEventCaller*) {
  return MakeCard(shelfParent, CardKind::EVENT, ShelfTemplates::BuildPlainCard<Events::EventInterface>);
}

UIEventListener* Shelf::EventContent::InitInterface(SceneObject& shelfParent, CanvasEventCaller* caller,
                                                    const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  if (auto* card = CardAs<Events::EventInterface>()) {
    // A null contest is passed on deliberately: the card then shows the entry for choosing no
    // contest.
    card->Set(e);
    // Brings in a selection made before the card existed; without this the card would not show
    // what Selected() reports.
    card->SetSelected(Selected());
  }
  return listener;
}

void Shelf::EventContent::SetSelected(bool value) {
  // Stored first, so the choice survives when there is no card to show it yet.
  StoreSelected(value);
  if (auto* card = dynamic_cast<Events::EventInterface*>(GetBaseInterface())) card->SetSelected(value);
}

// --- Shop category ---

Shelf::InventoryCategoryTypeContent::InventoryCategoryTypeContent(
    std::string tag, std::shared_ptr<Platform::Render::Texture> categoryTexture, std::string itemCategoryName,
    std::optional<std::string> overrideButton)
    : SelectContent(std::move(itemCategoryName)), texture(std::move(categoryTexture)), itemTag(std::move(tag)) {
  // Kept as an optional: CreateButton tells a tab without a prefab from one that has it.
  overrideButtonPrefab = std::move(overrideButton);
}

BaseInterface* Shelf::InventoryCategoryTypeContent::CreateButton(SceneObject& shelfParent, CanvasEventCaller*) {
  // A category tab has no plain look to fall back on, so without a prefab it logs the error and
  // gives no card.
  if (!overrideButtonPrefab) {
    Debug::LogError(std::string(className) + ": Didn't assign override button prefab when it was requested.");
    return nullptr;
  }
  // No kind and no builder are named, since the override prefab alone decides the look.
  return MakeCard(shelfParent, CardKind::NONE);
}

UIEventListener* Shelf::InventoryCategoryTypeContent::InitInterface(SceneObject& shelfParent, CanvasEventCaller* caller,
                                                                    const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  if (auto* card = CardAs<InventoryCategoryTypeInterface>()) {
    card->SetText(name);
    card->SetTexture(texture);
    card->SetSelected(Selected());
    // Named after the tag and not the shown title: the tag "Hats" gives "Hats_Category", whatever
    // the title reads.
    SetGameObjectName(itemTag + "_Category");
  }
  return listener;
}

void Shelf::InventoryCategoryTypeContent::SetSelected(bool value) {
  StoreSelected(value);
  if (auto* card = dynamic_cast<InventoryCategoryTypeInterface*>(GetBaseInterface())) card->SetSelected(value);
}

void Shelf::InventoryCategoryTypeContent::SetNewReward(bool highlight) {
  // Not stored: a call before the card is drawn has no effect and must be repeated afterwards.
  if (auto* card = dynamic_cast<InventoryCategoryTypeInterface*>(GetBaseInterface())) card->SetNewReward(highlight);
}

void Shelf::InventoryCategoryTypeContent::SetHightlight(bool highlight) {
  // The plain tab shows its selection with this same rim, so there the later of SetSelected and
  // this call decides what is seen. The stored selection does not change.
  if (ButtonInterface* card = GetButton()) card->SetHightlightIndicate(highlight, true);
}

// --- Shop item ---

Shelf::PurchasableItemContent::PurchasableItemContent(std::shared_ptr<const InventoryItemView> inventoryItem,
                                                      bool locked, bool featured)
    : SelectContent(inventoryItem ? inventoryItem->ItemName() : std::string()), item(std::move(inventoryItem)) {
  // There is no card during construction, so these two calls only store the flags for
  // InitInterface and FillOfKind to use.
  SetIsLocked(locked);
  SetFeaturedItem(featured);
}

PurchasableItemInterface* Shelf::PurchasableItemContent::Card() const {
  // Null until the item is drawn, and also for a card of another class; the setters below test it
  // for both cases.
  return dynamic_cast<PurchasableItemInterface*>(GetBaseInterface());
}

BaseInterface* Shelf::PurchasableItemContent::CreateButton(SceneObject& shelfParent, CanvasEventCaller*) {
  return MakeCard(shelfParent, CardKind::PURCHASABLE, ShelfTemplates::BuildPlainCard<PurchasableItemInterface>);
}

UIEventListener* Shelf::PurchasableItemContent::InitInterface(SceneObject& shelfParent, CanvasEventCaller* caller,
                                                              const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  auto* card = CardAs<PurchasableItemInterface>();
  if (!card) return listener;
  SetGameObjectName(item ? item->ItemName() : name);
  // Sends the flag stored by the constructor again, now that there is a card to receive it.
  SetFeaturedItem(featuredItem);
  // Needed even though filling sets the selection too: when FillOfKind refuses the item it returns
  // early, and the selection given here is what the card keeps.
  card->SetSelected(Selected());
  RegisterCardListener(caller);
  FillCard(*card);
  return listener;
}

void Shelf::PurchasableItemContent::FillOfKind(PurchasableItemInterface& card, InventoryItemView::Kind kind) {
  // The kind is checked before anything is written, so a mismatched item is logged and the card
  // stays unfilled instead of showing the wrong thing.
  if (!item || item->GetKind() != kind) {
    Debug::LogError(ClassName() + ": " + name +
                    " is not an inventory item of the kind this item shows, left unfilled.");
    return;
  }
  // Set also applies the lock, so a lock stored before drawing reaches the card here.
  card.Set(item, item->DisplayTexture(), isLocked);
  // The card's Set shows it unselected; a selection made before drawing stays.
  if (Selected()) card.SetSelected(true);
}

void Shelf::PurchasableItemContent::SetIsLocked(bool locked) {
  // Stored even without a card, because the shelf ordering reads the lock and the featured flag
  // from the item.
  isLocked = locked;
  if (PurchasableItemInterface* card = Card()) card->SetLocked(locked);
}

void Shelf::PurchasableItemContent::SetFeaturedItem(bool featured) {
  featuredItem = featured;
  if (PurchasableItemInterface* card = Card()) card->SetFeaturedItem(featured);
}

void Shelf::PurchasableItemContent::SetSelected(bool value) {
  StoreSelected(value);
  if (PurchasableItemInterface* card = Card()) card->SetSelected(value);
}

void Shelf::PurchasableItemContent::SetEquipped(bool equipped) {
  // The equipped state is not stored, and the card's Set shows the item unequipped. Call this
  // after each filling, or the mark is lost.
  if (PurchasableItemInterface* card = Card()) card->SetEquipped(equipped);
}

Shelf::InventoryAvatarItemContent::InventoryAvatarItemContent(std::shared_ptr<const InventoryItemView> inventoryItem,
                                                              bool locked, bool featured,
                                                              std::optional<std::string> overrideButton)
    : PurchasableItemContent(std::move(inventoryItem), locked, featured) {
  overrideButtonPrefab = std::move(overrideButton);
}

// --- Rewards ---

Shelf::RewardContent::RewardContent(std::string rewardItemID, int rewardAmount, bool bigTexture, std::string title)
    : BaseContent(rewardItemID),
      itemID(std::move(rewardItemID)),
      amount(rewardAmount),
      useBigTexture(bigTexture),
      titleText(std::move(title)) {}

BaseInterface* Shelf::RewardContent::CreateButton(SceneObject& shelfParent, CanvasEventCaller*) {
  // Fills the same role as the other plain builders; the daily-login item overrides this with a
  // kind of its own.
  return MakeKindCard(shelfParent, CardKind::REWARD, ShelfTemplates::BuildPlainCard<RewardCardInterface>);
}

std::shared_ptr<const InventoryItemView> Shelf::RewardContent::RewardItem() const {
  // Looked up by key on each call, not at construction, so the catalog has to know the item only
  // when the card is drawn.
  std::shared_ptr<const InventoryItemView> item = ShelfServices::Current().GetInventoryItemByKey(itemID);
  if (!item) {
    Debug::LogWarning(ClassName() + ": No inventory item in the catalog has the key " + itemID +
                      ", drawn as an empty reward.");
  }
  // May be null; the card then shows its title only.
  return item;
}

void Shelf::RewardContent::FillReward(const std::shared_ptr<const InventoryItemView>& item, CanvasEventCaller* caller) {
  // Does nothing for a card that is not a reward card, so the daily-login item can call it
  // whatever card it got.
  auto* card = CardAs<RewardCardInterface>();
  if (!card) return;
  card->Set(item, amount, useBigTexture, titleText);
  AppendIndex();
  RegisterCardListener(caller);
}

UIEventListener* Shelf::RewardContent::InitInterface(SceneObject& shelfParent, CanvasEventCaller* caller,
                                                     const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  // The card is checked before the lookup, so an item that could not be drawn does not also log a
  // missing catalog entry.
  if (GetBaseInterface()) FillReward(RewardItem(), caller);
  return listener;
}

Shelf::DailyLoginContent::DailyLoginContent(std::string rewardItemID, int rewardAmount, int loginDay,
                                            int currentLoginDay, bool bigTexture)
    : RewardContent(std::move(rewardItemID), rewardAmount, bigTexture, ""),
      currentDay(currentLoginDay),
      day(loginDay) {}

BaseInterface* Shelf::DailyLoginContent::CreateButton(SceneObject& shelfParent, CanvasEventCaller*) {
  return MakeKindCard(shelfParent, CardKind::DAILYLOGIN, ShelfTemplates::BuildPlainCard<DailyLoginInterface>);
}

UIEventListener* Shelf::DailyLoginContent::InitInterface(SceneObject& shelfParent, CanvasEventCaller* caller,
                                                         const ShelfContentAction& onFinishedInit) {
  // Calls the BaseContent step directly and skips RewardContent's, which would look the item up
  // and fill the card a first time.
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  if (!GetBaseInterface()) return listener;
  // Looked up once and handed to both fillings below, so a missing key is warned about once per
  // drawing.
  const std::shared_ptr<const InventoryItemView> item = RewardItem();
  FillReward(item, caller);
  // The daily-login card gets the reward data here together with what FillReward does not know:
  // its own day and the current one.
  if (auto* card = CardAs<DailyLoginInterface>()) {
    card->Set(item, amount, useBigTexture, titleText);
    card->SetDay(day, currentDay);
    AppendIndex();
    RegisterCardListener(caller);
  }
  return listener;
}

// --- Ranks ---

BaseInterface* Shelf::RankContent::CreateButton(SceneObject& shelfParent, CanvasEventCaller*) {
  return MakeKindCard(shelfParent, CardKind::RANK, ShelfTemplates::BuildPlainCard<RankRewardCardInterface>);
}

UIEventListener* Shelf::RankContent::InitInterface(SceneObject& shelfParent, CanvasEventCaller* caller,
                                                   const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  if (auto* card = CardAs<RankRewardCardInterface>()) {
    // The rank gives the title and the first half of the pair the picture; a rank without an item
    // is drawn without one.
    card->Set(rank, rankItem);
    RegisterCardListener(caller);
  }
  return listener;
}

// --- Credits ---

std::string Shelf::CreditContent::CreditLine(const std::string& creditName, const std::string& link) {
  // With one part missing the other is returned whole and unshortened; with both missing the line
  // is empty.
  if (creditName.empty()) return link;
  if (link.empty()) return creditName;
  // Cut after the 15th character: before the 16th character's first byte.
  std::size_t end = 0;
  // Counted apart from the bytes, because one UTF-8 character can take up to four of them and a
  // cut inside one would leave broken text.
  std::size_t characters = 0;
  while (end < link.size()) {
    const auto byte = static_cast<unsigned char>(link[end]);
    // UTF-8 continuation bytes have 10 as their top two bits. For an é, stored as C3 A9, C3 masks
    // to C0 and starts a character, while A9 masks to 80 and belongs to the one before.
    const bool startsCharacter = (byte & 0xC0) != 0x80;
    // Tested before counting, so the loop stops at the first byte of the next character and the
    // trailing bytes of the last shown one are still taken in. A link of 20 ASCII letters stops
    // with end at 15.
    if (startsCharacter && characters == shownLinkCharacters) break;
    if (startsCharacter) ++characters;
    ++end;
  }
  return creditName + ":  " + link.substr(0, end) + "...";
}

BaseInterface* Shelf::CreditContent::CreateButton(SceneObject& shelfParent, CanvasEventCaller*) {
  // No plain builder is given for this kind, unlike the other kinds here.
  return MakeKindCard(shelfParent, CardKind::CREDITS);
}

UIEventListener* Shelf::CreditContent::InitInterface(SceneObject& shelfParent, CanvasEventCaller* caller,
                                                     const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  // Any button will do, since only its text, face and listener are used.
  if (auto* card = CardAs<ButtonInterface>()) {
    card->SetText(CreditLine(name, urlLink));
    // An entry without a page is a line to read, not a button: plain ink on paper.
    if (!urlLink.empty()) {
      // Only an entry with a link listens for clicks.
      RegisterCardListener(caller);
    } else {
      // "Face" is the name that DialogTemplates::BuildButton gives the coloured plate. A card
      // without a child of that name simply keeps its colours.
      if (Platform::Engine::SceneObject* face = card->GetSceneObject().FindChild("Face")) {
        if (auto* plate = face->GetComponent<Platform::UI::Image>()) plate->SetColor(Platform::UI::Palette::PaperShade);
      }
      // Goes with the plate above: the label's usual colour is meant for a dark face and would be
      // hard to read on pale paper.
      if (Platform::UI::Label* text = card->textField.Get()) text->SetColor(Platform::UI::Palette::Ink);
    }
  }
  return listener;
}

// --- Mailbox ---

MessageInterface* Shelf::MessageContent::Card() const { return dynamic_cast<MessageInterface*>(GetBaseInterface()); }

BaseInterface* Shelf::MessageContent::CreateButton(SceneObject& shelfParent, CanvasEventCaller*) {
  // The lambda adapts MessageInterface::Build to the builder's form, which returns the card as a
  // plain BaseInterface.
  return MakeKindCard(shelfParent, CardKind::MAILBOXMESSAGE,
                      [](SceneObject& parent, const std::string& cardName) -> BaseInterface& {
                        return MessageInterface::Build(parent, cardName);
                      });
}

UIEventListener* Shelf::MessageContent::InitInterface(SceneObject& shelfParent, CanvasEventCaller* caller,
                                                      const ShelfContentAction& onFinishedInit) {
  UIEventListener* listener = BaseContent::InitInterface(shelfParent, caller, onFinishedInit);
  if (auto* card = CardAs<MessageInterface>()) {
    // The whole message is handed over, so its state is read from the record at each drawing.
    card->Set(message);
    RegisterCardListener(caller);
  }
  return listener;
}

void Shelf::MessageContent::SetRead(bool isRead) {
  if (MessageInterface* card = Card()) card->SetRead(isRead);
  // The record is marked as well as the card, and even when no card is drawn, so the ordering by
  // Read() and a later drawing agree with it.
  if (message) message->SetRead(isRead);
}

void Shelf::MessageContent::SetHasUnclaimedRewards(bool unclaimed) {
  // Changes the card only; the message keeps its own account of its rewards, which the ordering
  // below reads.
  if (MessageInterface* card = Card()) card->SetHasUnclaimedRewards(unclaimed);
}

void Shelf::MessageContent::SetCurrentlySelected(bool selected) {
  // Not stored either, so a card drawn later has to be told again.
  if (MessageInterface* card = Card()) card->SetCurrentlySelected(selected);
}

// --- Orderings on the items ---

int Shelf::SortingModePurchasableItemContent(const PurchasableItemContent& item1, const PurchasableItemContent& item2) {
  // Reduces an item to the three values that the order depends on. An item without an inventory
  // record sorts as if its index were 0.
  const auto key = [](const PurchasableItemContent& item) {
    return PurchasableSortKey{item.IsFeaturedItem(), item.IsLocked(), item.Item() ? item.Item()->SortingIndex() : 0};
  };
  // The arguments are sort keys now, so this picks the overload on PurchasableSortKey and does not
  // call itself.
  return SortingModePurchasableItemContent(key(item1), key(item2));
}

int Shelf::SortingModeAchivementContent(const AchievementContent& item1, const AchievementContent& item2) {
  const auto key = [](const AchievementContent& item) {
    // An item without an achievement takes part with a default key, so the list can be sorted
    // without removing it first.
    if (!item.achievement) return AchievementSortKey{};
    return AchievementSortKey{item.achievement->IsCompleted(), item.achievement->GetPercentage()};
  };
  return SortingModeAchivementContent(key(item1), key(item2));
}

int Shelf::SortingModeChiliConnectMessageContent(const MessageContent& item1, const MessageContent& item2) {
  const auto key = [](const MessageContent& item) {
    // As above, a missing message gets a default key instead of being read through a null pointer.
    if (!item.message) return MessageSortKey{};
    const MailboxMessageView& m = *item.message;
    // The values are matched to the key's fields by position, so their order must follow the
    // declaration of MessageSortKey.
    return MessageSortKey{m.Redeemed(), m.HasRewards(), m.Read(), m.SentOn()};
  };
  return SortingModeChiliConnectMessageContent(key(item1), key(item2));
}

}  // namespace TambleEngine::GraphicalInterface
