// The shelf items of the level editor and the structural items: resources
// (read through a small view, since the level model lies above this layer),
// groups of categories, categories of items, chunks of items shown in one
// card and colour-sampling layers. Main thread only.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/render/Texture.h"
#include "platform/ui/Color.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/utility/UtilityColorSample.h"
#include "widgets/ColorSampleLayerInterface.h"
#include "widgets/Shelf.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

// What the shelves read of a resource.
class Shelf::ResourceView {
public:
  virtual ~ResourceView() = default;
  virtual const std::string& GetName() const = 0;
  virtual const std::string& GetDisplayName() const = 0;
  virtual std::int32_t GetTag() const = 0;
  virtual int SortPrioIndex() const = 0;
  // The resource's picture (an edit-time drawing's or blueprint's), if any.
  virtual std::shared_ptr<Platform::Render::Texture> Visual() const { return nullptr; }
  // The points cost of an edit-time blueprint's scene object; none otherwise.
  virtual std::optional<float> AssetValue() const { return std::nullopt; }
};

// One resource category of the editor: its name, the selection types it
// shows and its picture.
struct Shelf::ResourceType {
  std::string resourceName;
  std::vector<std::int32_t> selectionTypes;
  std::shared_ptr<Platform::Render::Texture> resourceTexture;
};

// What the variable card is handed of a script variable and of its declared
// data; the level model that holds them lies above this layer.
class Shelf::ScriptVariableView {
public:
  enum class ValueKind { Number, Text, OnOff, Other };
  virtual ~ScriptVariableView() = default;
  virtual const std::string& GetName() const = 0;
  virtual ValueKind Kind() const { return ValueKind::Other; }
  virtual float Number() const { return 0.0f; }
  virtual std::string Text() const { return {}; }
  virtual bool OnOff() const { return false; }
  // A value of another kind than the variable's is ignored.
  virtual void SetNumber(float) {}
  virtual void SetText(const std::string&) {}
  virtual void SetOnOff(bool) {}
  // A variable of its own with the same name and value; none when the
  // variable cannot be copied.
  virtual std::shared_ptr<ScriptVariableView> Copy() const { return nullptr; }
};
// What the entry reads of a variable's declared data.
class Shelf::VariableDataView {
public:
  virtual ~VariableDataView() = default;
  virtual std::string CustomName() const { return {}; }
  virtual std::string Description() const { return {}; }
  virtual float Min() const { return 0.0f; }
  virtual float Max() const { return 1.0f; }
  virtual int ExposeLevel() const { return 0; }
  virtual bool HasTag(const std::string&) const { return false; }
};

class Shelf::SimpleContent : public Shelf::BaseContent {
public:
  SimpleContent(std::string contentName, std::shared_ptr<Platform::Render::Texture> texture)
      : BaseContent(std::move(contentName)), visualTexture(std::move(texture)) {}
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  const std::shared_ptr<Platform::Render::Texture>& VisualTexture() const { return visualTexture; }

private:
  std::shared_ptr<Platform::Render::Texture> visualTexture;
};

class Shelf::ResourceTypeContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+ResourceTypeContent";
  explicit ResourceTypeContent(ResourceType type) : BaseContent(type.resourceName), resourceType(std::move(type)) {}
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  const Shelf::ResourceType& GetResourceType() const { return resourceType; }

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;

private:
  Shelf::ResourceType resourceType;
};

class Shelf::ResourceContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+ResourceContent";
  explicit ResourceContent(std::shared_ptr<const ResourceView> resourceView);
  std::string ClassName() const override { return className; }

  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  void SetLocked(bool locked);
  void SetLockedFeedback(Utility::ActionDelegate action);
  bool IsLocked() const { return isLocked; }
  const ResourceView& Resource() const { return *resource; }
  const std::shared_ptr<const ResourceView>& ResourcePointer() const { return resource; }
  std::shared_ptr<Platform::Render::Texture> Visual() const { return resource->Visual(); }

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;

private:
  std::shared_ptr<const ResourceView> resource;
  bool isLocked = false;
  Utility::ActionDelegate lockedAction;
};

class Shelf::CategoryContent : public Shelf::BaseContent {
public:
  CategoryContent(std::string shelfName, ContentList contents)
      : BaseContent(std::move(shelfName)), contentList(std::move(contents)) {}
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  void SetHighlight(bool highlight);

  ContentList contentList;

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;
};

class Shelf::GroupContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+GroupContent";
  static constexpr int InvalidGroupID = INT_MIN;

  GroupContent(std::string shelfName, std::vector<std::shared_ptr<CategoryContent>> categories)
      : BaseContent(std::move(shelfName)), categoryList(std::move(categories)) {}
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;

  int GroupID() const { return groupID; }
  // Assigned once; a second or a negative id is logged and stored all the same.
  void SetGroupID(int value);

  std::vector<std::shared_ptr<CategoryContent>> categoryList;
  Platform::UI::Color groupColor = Platform::UI::Color::White();
  std::shared_ptr<Platform::Render::Texture> groupTexture;
  ShelfContentAction onOpeningGroup;

private:
  int groupID = InvalidGroupID;
  bool groupIDAssigned = false;
};

// The card that shows the items of a chunk inside it.
class ChunkInterface : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ChunkInterface>();
  std::string ClassName() const override { return className; }
  static constexpr float cardRevealTime = 0.4f;
  // Makes every item's card inside the chunk card.
  virtual void Set(const Shelf::ContentList& contentList, CanvasEventCaller* caller, const std::string& chunkName);
  const std::vector<Platform::Engine::Handle<BaseInterface>>& Cards() const { return cards; }
  // The chunk owns its cards: they go with it.
  bool DestroyInterface() override;
  // Whatever is asked, the cards are revealed one after another, a gap of
  // time / cards x the chunk's enter-duration multiplier apart.
  void ToggleVisibilityWithEffect(bool active, float time = pageTransitionTime,
                                  Utility::ActionDelegate onFinishedEffect = {}, bool force = false,
                                  std::shared_ptr<UXData> uxData = nullptr) override;
  // Below 0.01 s every card at once.
  void AnimateAll(float gap);

  // --- Authored data ---
  Platform::Engine::Handle<Platform::Engine::SceneObject> elementHolder;

private:
  void StopReveal();

  std::vector<Platform::Engine::Handle<BaseInterface>> cards;
  std::vector<Platform::Engine::RoutineHandle> animationCoList;
};

class Shelf::ChunkContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+ChunkContent";
  // Empty entries are left out.
  ChunkContent(const ContentList& contents, std::optional<std::string> overrideInterface, std::string chunkName);
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  void InitActions() override;
  void UpdateButton() override;

  ContentList contentList;

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;
};

class Shelf::ScriptVariableContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+ScriptVariableContent";
  ScriptVariableContent(std::shared_ptr<const ScriptVariableView> variable,
                        std::shared_ptr<const VariableDataView> data = nullptr,
                        Utility::ActionDelegate helpAction = {});
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;

  std::shared_ptr<const ScriptVariableView> scriptVariable;
  std::shared_ptr<const VariableDataView> variableData;
  Utility::ActionDelegate helpButtonAction;

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;
};

class Shelf::ColorSamplingLayerContent : public Shelf::BaseContent {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Shelf+ColorSamplingLayerContent";
  using SampleList = ColorSampleLayerInterface::SampleList;
  ColorSamplingLayerContent(std::string layerName, int index, std::vector<Utility::ColorSample> samples,
                            std::string description = {})
      : BaseContent(std::move(layerName)),
        layerIndex(index),
        layerDescription(std::move(description)),
        colorSampleList(std::make_shared<SampleList>(std::move(samples))) {}
  std::string ClassName() const override { return className; }
  UIEventListener* InitInterface(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller,
                                 const ShelfContentAction& onFinishedInit = {}) override;
  void UpdateButton() override;
  // These need the card; without one they do nothing. The list is the
  // card's own (shared with the item), so it is the same either way.
  void AddSample(const Utility::ColorSample& sample);
  void RemoveSample(const Utility::ColorSample& sample);
  const SampleList& GetColorSampleList() const { return *colorSampleList; }
  // The samples' coordinates, in the card's order.
  std::vector<Platform::UI::Vector2> Get() const;
  // The card's title: the layer's name, or "Layer N" for an unnamed one.
  std::string Title() const;

  int layerIndex = INT_MIN;
  // The behaviour layer's description, shown by the sample box.
  std::string layerDescription;

protected:
  BaseInterface* CreateButton(Platform::Engine::SceneObject& shelfParent, CanvasEventCaller* caller) override;

private:
  std::shared_ptr<SampleList> colorSampleList;
};

}  // namespace TambleEngine::GraphicalInterface
