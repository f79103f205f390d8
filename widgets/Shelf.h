// The items behind shelf cards and what the shelves share: an item with a
// name makes its card under the shelf's item parent, names the card's node
// after itself, registers the card's listener with the shelf's canvas event
// caller and routes the card's press, release and horizontal drags back as
// actions carrying the item. Items are shared between the caller and the
// shelf and compared by identity. Main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Color.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/utility/Delegate.h"
#include "shell/input/UIEventListener.h"
#include "shell/pages/UIManager.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class Shelf {
public:
  class BaseContent;
  class SelectContent;
  class SimpleContent;
  class ResourceTypeContent;
  class ScriptVariableContent;
  class ScriptVariableView;
  class VariableDataView;
  struct ResourceType;
  class ResourceContent;
  class GroupContent;
  class CategoryContent;
  class ChunkContent;
  class ColorSamplingLayerContent;
  class Indication;
  class ResourceView;
  // The front-end items.
  class ProjectMetaDataContent;
  class LevelMetaDataContent;
  class DailyLevelMetaDataContent;
  class EventContent;
  class InventoryCategoryTypeContent;
  class PurchasableItemContent;
  class InventorySkinItemContent;
  class InventoryThemeItemContent;
  class InventoryAvatarItemContent;
  class RewardContent;
  class DailyLoginContent;
  class AchievementContent;
  class DailyAchievementContent;
  class RankContent;
  class CreditContent;
  class MessageContent;

  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Shelf>();
  // The item may be none (a selection dialog with nothing selected).
  using ShelfContentAction = Delegate<const std::shared_ptr<BaseContent>&>;
  using ContentList = std::vector<std::shared_ptr<BaseContent>>;
  using CardKind = UIManager::InterfaceObjectType;

  enum class DockingStyle { RIGHT = 0, LEFT = 1, UP = 2, DOWN = 3 };

  // Tag bits of resources that the shelves read.
  static constexpr std::int32_t tagAll = 0x7FFFFFFF;
  static constexpr std::int32_t tagDevExclusive = 0x08000000;
  // The authored template of a card kind, when the card pool has one.
  static std::optional<std::string> CardTemplate(CardKind kind);
  static bool TagContains(std::int32_t value, std::int32_t flags) { return (value & flags) == flags; }

  // --- Item lists ---
  using ResourceList = std::vector<std::shared_ptr<const ResourceView>>;
  // One resource item per resource, locked ones with their feedback, sorted
  // stably by SortingModeResourceContent. DevExclusive resources are left
  // out unless this is a development build inside the editor environment.
  // A card kind other than NONE sets each item's override template.
  static ContentList ResourcesToContentList(const ResourceList& resources, CardKind resourceButtonType);
  // A group holding one category of the resources' items.
  static std::shared_ptr<GroupContent> ResourcesToGroupContent(const std::string& contentName,
                                                               const ResourceList& resources,
                                                               Platform::UI::Color groupColor,
                                                               std::shared_ptr<Platform::Render::Texture> groupTexture,
                                                               CardKind resourceButtonType);
  // A group with one category (contentName + "_" + i) per selection type,
  // holding the edited project's blueprints of that type, empty ones kept.
  static std::shared_ptr<GroupContent> ResourcesToGroupContent(const std::string& contentName,
                                                               Platform::UI::Color groupColor,
                                                               std::shared_ptr<Platform::Render::Texture> groupTexture,
                                                               CardKind resourceButtonType,
                                                               const std::vector<std::int32_t>& selectionTypes);

  // --- Indication ---
  static bool GetIndicationInContent(const BaseContent* contentToCheck, const Indication& indication);

  // --- Orderings: negative when the first item goes first ---
  struct PurchasableSortKey {
    bool featured = false;
    bool locked = false;
    int sortingIndex = 0;
  };
  struct AchievementSortKey {
    bool completed = false;
    double percentage = 0.0;
  };
  struct MessageSortKey {
    bool redeemed = false;
    bool hasRewards = false;
    bool read = false;
    std::int64_t sentOn = 0;  // seconds since the epoch
  };
  static int SortingModeResourceContent(const ResourceContent& item1, const ResourceContent& item2);
  static int SortingModePurchasableItemContent(const PurchasableSortKey& item1, const PurchasableSortKey& item2);
  static int SortingModeAchivementContent(const AchievementSortKey& item1, const AchievementSortKey& item2);
  static int SortingModeChiliConnectMessageContent(const MessageSortKey& item1, const MessageSortKey& item2);
  // The same orderings on the items themselves.
  static int SortingModePurchasableItemContent(const PurchasableItemContent& item1,
                                               const PurchasableItemContent& item2);
  static int SortingModeAchivementContent(const AchievementContent& item1, const AchievementContent& item2);
  static int SortingModeChiliConnectMessageContent(const MessageContent& item1, const MessageContent& item2);
  // Sorts stably by an ordering, so equal items keep their given order.
  template <class T, class Compare>
  static void StableSort(std::vector<T>& list, Compare compare) {
    std::stable_sort(list.begin(), list.end(), [&compare](const T& a, const T& b) { return compare(a, b) < 0; });
  }
};

class Shelf::BaseContent : public std::enable_shared_from_this<Shelf::BaseContent> {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+BaseContent";

  explicit BaseContent(std::string contentName = {}) : name(std::move(contentName)) {}
  virtual ~BaseContent() = default;
  BaseContent(const BaseContent&) = delete;
  BaseContent& operator=(const BaseContent&) = delete;

  virtual std::string ClassName() const { return className; }

  // Makes, names and wires the card under the shelf's item parent and gives
  // its pointer listener (none when no card could be made).
  virtual UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                         const ShelfContentAction& onFinishedInit = {});
  // Every action given replaces the stored one; a null keeps it. Rewires an
  // existing card at once.
  virtual void SetActions(ShelfContentAction pointerUp, ShelfContentAction pointerDown = {},
                          ShelfContentAction beginDragHor = {}, ShelfContentAction onDragHor = {},
                          ShelfContentAction endDragHor = {});
  // Refreshes the card from the item's data.
  virtual void UpdateButton() {}
  virtual void InitActions();

  // The given card, else the item's: its node becomes name + "_ShelfContent" + sibling index.
  void SetGameObjectName(const std::string& nodeName, BaseInterface* card = nullptr) const;
  void SetName(std::string value) { name = std::move(value); }
  void SetOverrideInterfacePrefab(std::optional<std::string> templatePath) {
    overrideButtonPrefab = std::move(templatePath);
  }

  // The card once made (none before, or after the shelf destroyed it).
  BaseInterface* GetBaseInterface() const { return baseInterface.Get(); }
  ButtonInterface* GetButton() const { return dynamic_cast<ButtonInterface*>(baseInterface.Get()); }
  // Gives the card back: to its pool, else destroyed at the end of the
  // frame; with leaveParentNow it also leaves the shelf at once.
  void DestroyInterface(bool leaveParentNow = false);

  std::string name;
  // The item's own release action; a click shelf runs it in place of its own.
  Utility::ActionDelegate individualPointerUp;
  // The registered template used in place of the pooled card kind.
  std::optional<std::string> overrideButtonPrefab;
  ShelfContentAction pointerUpAction;
  ShelfContentAction pointerDownAction;
  ShelfContentAction beginDragHorAction;
  ShelfContentAction onDragHorAction;
  ShelfContentAction endDragHorAction;

protected:
  virtual BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller);
  // Builds the card of a kind without an authored template, titled with the name.
  using CardBuilder = BaseInterface& (*)(Platform::Engine::SceneObject& parent, const std::string& name);
  // A card from the override template, else from the kind's template, else
  // the fallback's, else a plain button of the game's look.
  BaseInterface* MakeCard(Platform::Engine::SceneObject& shelfParent, CardKind kind,
                          CardBuilder fallback = nullptr) const;
  // The card as the widget type this item fills; a card of another type is
  // a template error, logged with the item's name.
  template <class T>
  T* CardAs() const {
    BaseInterface* card = baseInterface.Get();
    if (!card) return nullptr;
    T* typed = dynamic_cast<T*>(card);
    if (!typed) LogWrongCard(T::className);
    return typed;
  }
  // The pooled card of the kind (or the fallback's), whatever the override template.
  BaseInterface* MakeKindCard(Platform::Engine::SceneObject& shelfParent, CardKind kind,
                              CardBuilder fallback = nullptr) const;
  // The instance as a card; none, logged and destroyed, when it is no widget.
  BaseInterface* AsWidget(UIElement* made) const;
  // The card's node gets its current name followed by "_ShelfContent" and its sibling index.
  void AppendIndex() const;
  // Registers the card's own listener with the caller when it has none yet.
  void RegisterCardListener(CanvasEventCaller* caller) const;
  void LogWrongCard(const char* expected) const;
  static void Register(UIEventListener* listener, CanvasEventCaller* caller);

private:
  Platform::Engine::Handle<BaseInterface> baseInterface;
};

class Shelf::SelectContent : public Shelf::BaseContent {
public:
  using BaseContent::BaseContent;

  bool Selected() const { return selected; }
  // Stores the flag and marks the card while selected.
  virtual void SetSelected(bool value);

  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;

protected:
  void StoreSelected(bool value) { selected = value; }

private:
  bool selected = false;
};

}  // namespace TambleEngine::GraphicalInterface
