// A blueprint: what a kind of object is. It holds at most one resource per
// storage key through handles it owns (typically a drawing and a behaviour;
// a camera, controller or sound emitter for special objects), an inactive
// template game object with the object's physics and look, the default
// values of its scripts' variables, an optional idle animation and the
// editor's depth order. Placed instances take their game objects from it.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine_objects/GameObject.h"
#include "level/IResourceReferencer.h"
#include "level/Resource.h"
#include "level/ResourceHandle.h"
#include "level/Scripting/VariableInstance.h"

namespace TambleEngine::Play {

class Blueprint : public Resource, public IResourceReferencer {
public:
  using HandleDict = std::vector<std::pair<Key, std::unique_ptr<ResourceHandle>>>;
  using VariableList = DataType::Scripting::VariableInstance::List;

  // For reading: the template object is made by Deserialize.
  explicit Blueprint(Project& project);
  // Made for the resource classes (after the drawing and the behaviour when
  // useDefaultResources); no resource is attached yet.
  Blueprint(Project& project, bool useDefaultResources, std::span<const Key> resourceClasses);
  ~Blueprint() override;

  static std::string GetID() { return "Blueprint"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.Blueprint"; }
  std::string_view ReferencerClassName() const override { return FullClassName(); }

  // Resource keys, "resources" ([{"index", "id"}]), "gameObject",
  // "variableInstanceList", "animationHandle" (when set), "sortZIndex".
  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // An "id" that names no class is skipped; two resources of one class make
  // the document invalid.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  // Stores the name, renames the template object, tells the listeners.
  void SetName(const std::string& value) override;
  void Clear() override;
  // A held resource is being removed: play-time blueprints never expect it.
  void OnRemove(ResourceHandle& handle) override;

  // The resource held under the class's storage key, or none.
  Resource* GetResource(Key type) const;
  template <class T>
  T* GetResource() const {
    return dynamic_cast<T*>(GetResource(typeid(T)));
  }
  // Replaces the idle animation (the old handle leaves the project).
  void SetIdleAnimation(Resource* animation);
  // An instance's game object: the oldest one the pooling system keeps for
  // this blueprint, handed out under the requested guid, else a copy of the
  // template made with it; either way active, with the template's body
  // type, limits, tag, layer, mass, colour and sheet size. None once the
  // blueprint is cleared. The caller names and places it.
  std::unique_ptr<DataType::GameObject> InstantiateGameObject(std::uint32_t guid);

  DataType::GameObject* GetGameObject() const { return gameObject.get(); }
  VariableList* GetVariableList() const { return variableInstanceList.get(); }
  const std::vector<Key>& GetResourceTypes() const { return resourceTypes; }
  const HandleDict& GetResourceHandles() const { return resourceHandleDict; }
  ResourceHandle* GetIdleAnimationHandle() const { return idleAnimationHandle.get(); }
  int SortZIndex() const { return sortZIndex; }
  void SortZIndex(int value) { sortZIndex = value; }

protected:
  // Initialises every held resource in turn, waiting for each, and hands it
  // to the template; then the idle animation.
  Platform::Engine::Routine OnInitializeIE() override;
  // Refused (false, logged) for none or for a class already held.
  bool AddResource(Resource* resource);
  // A behaviour's declared variables become the default-variable list (with
  // the script system's typed variables).
  virtual void ResourceAdded(Resource& resource);
  // The handle under the key, or none.
  ResourceHandle* FindHandle(Key key) const;
  void EraseHandle(Key key);

  HandleDict resourceHandleDict;
  std::unique_ptr<DataType::GameObject> gameObject;
  std::unique_ptr<VariableList> variableInstanceList;
  std::unique_ptr<ResourceHandle> idleAnimationHandle;
  int sortZIndex = 0;
  std::vector<Key> resourceTypes;

private:
  void CreateGameObject();

  // The template's stored form, from reading until initialisation.
  std::optional<Json> storedGameObject;
  // The template's object stays inactive (it is never drawn, nor part of
  // play); the active flag it was stored with is written back as read.
  bool storedActive = false;
};

}  // namespace TambleEngine::Play
