// A behaviour: the scripts of a kind of object, in numbered layers. A layer
// stands for one part of the drawn object (a colour class of its drawing, or
// under key -1 the object as a whole) and holds collision flags and handles
// to the scripts that run for that part; the behaviour owns those handles
// and is their referencer.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine_objects/GameObjectResources.h"
#include "level/IResourceReferencer.h"
#include "level/Resource.h"
#include "level/ResourceHandle.h"

namespace TambleEngine::Play {

class ScriptData;

class Behavior : public Resource, public IResourceReferencer, public DataType::IBehaviorResource {
public:
  // The physics layer that leaves objects on their own one.
  static constexpr int noPhysicsLayer = 2147483647;

  class Layer : public ISerializable {
  public:
    Layer(Behavior& behavior, int layerIndex, std::string name, bool opaque, bool geometry, bool trigger);
    ~Layer() override;

    // "layerIndex", "name", "opaque", "geometry", "trigger", "description",
    // "scripts" (the handles' stored forms).
    Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
    // The five fields when present, then one handle per stored script.
    void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;

    int GetLayerIndex() const { return layerIndex; }
    void SetLayerIndex(int value) { layerIndex = value; }
    const std::string& GetName() const { return name; }
    bool GetOpaque() const { return opaque; }
    bool GetGeometry() const { return geometry; }
    bool GetTrigger() const { return trigger; }
    const std::string& GetDescription() const { return description; }
    // Assigns the five editable fields at once.
    void Assign(bool opaque, bool geometry, bool trigger, const std::string& name, const std::string& description);
    std::size_t ScriptCount() const { return scriptDataList.size(); }
    const std::vector<std::unique_ptr<ResourceHandle>>& GetScriptHandles() const { return scriptDataList; }

    // The script of each handle, in order; none where a handle names nothing.
    std::vector<ScriptData*> GetScriptList() const;
    bool Contains(const ScriptData& script) const;
    // Appends a handle to the script unless the layer has one already.
    void Add(ScriptData& script);
    // Drops the handle at the position from the layer and the project and
    // raises the behaviour's change; false outside the list.
    bool Remove(std::size_t position);
    // The same for this very handle; false when the layer does not hold it.
    bool Remove(const ResourceHandle& handle);
    // Clear, then Add for every script; anything else is refused and logged.
    void Set(std::span<Resource* const> resources);
    // Drops every handle from the project; no change is raised.
    void Clear();
    // The same index, name and flags, and a handle to each script, for the
    // other behaviour; the description is the default.
    std::unique_ptr<Layer> Copy(Behavior& behavior) const;
    void SubscribeToChanges(const OnChangeDelegate& listener) const;

  private:
    std::string name;
    bool opaque;
    bool geometry;
    bool trigger;
    std::string description = "TODO";
    Behavior* behavior;
    int layerIndex;
    std::vector<std::unique_ptr<ResourceHandle>> scriptDataList;
  };

  using LayerDict = std::vector<std::pair<int, std::unique_ptr<Layer>>>;

  explicit Behavior(Project& initialProject) : Resource(initialProject) {}
  ~Behavior() override;

  static std::string GetID() { return "Behavior"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.Behavior"; }
  std::string_view ReferencerClassName() const override { return FullClassName(); }

  // Resource keys, "layers" ([{"layerData", "key"}] in map order),
  // "physicsLayer".
  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // A layer's key decides its layer index; a layer without "key" is under
  // -1. Two layers under one key make the document invalid.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  void Clear() override;
  // A script is being removed with its referencers: every layer drops its
  // handle.
  void OnRemove(ResourceHandle& handle) override;
  // The listener the behaviour registers with its scripts: raises its own
  // change.
  void Update(Key changed);
  bool ApplyTo(DataType::GameObject& gameObject) override;

  LayerDict& GetLayerDict() { return layerDict; }
  Layer* GetLayer(int key) const;
  std::vector<ScriptData*> GetScriptDataList(int key) const;
  // Every layer but the one under -1, in map order.
  std::vector<Layer*> GetSamplingLayers() const;
  int GetPhysicsLayer() const override { return physicsLayer; }
  std::vector<int> GetScriptLayerKeys() const override;
  std::vector<CompiledScript> CompileScripts(int key, DataType::GameObject& gameObject) const override;
  void SetPhysicsLayer(int value) { physicsLayer = value; }

protected:
  void OnInitialize() override;
  Layer& AddLayerUnder(int key, std::unique_ptr<Layer> layer);
  Layer* GetLayerOrNull(int key) const;

  LayerDict layerDict;
  int physicsLayer = noPhysicsLayer;
  bool layersReleased = false;
};

}  // namespace TambleEngine::Play
