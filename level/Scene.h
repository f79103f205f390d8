// A scene of the level: its placed instances, kept in ascending guid order,
// under one root object. This holds the stored form, reading and
// initialisation of a scene and its instance list; switching scenes on for
// play and their checkpoints build on it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine_objects/GameObject.h"
#include "level/Instance.h"
#include "level/Resource.h"

namespace TambleEngine::Play {

class Scene : public Resource {
public:
  using InstanceList = std::vector<std::unique_ptr<Instance>>;

  explicit Scene(Project& project);
  ~Scene() override;

  static std::string GetID() { return "Scene"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.Scene"; }

  // Resource keys, "instances", "gameObject". With NoDeveloperAssets the
  // developer-only instances are left out and the others are written with the
  // given flag; otherwise every instance is written with Edit.
  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // Instances are appended unsorted (initialisation sorts them); the root
  // object reads its stored form and stays inactive.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  void SetName(const std::string& value) override;
  void Clear() override;

  bool IsActive() const { return gameObject != nullptr && gameObject->IsActive(); }
  DataType::GameObject* GetGameObject() const { return gameObject.get(); }
  // Mask 0: the list itself; otherwise the instances whose tag contains it.
  const InstanceList& GetInstanceList() const { return instanceList; }
  std::vector<Instance*> GetInstanceList(TAG mask) const;
  Instance* FindInstanceByGuid(std::uint32_t guid) const;
  Instance* FindInstanceByName(const std::string& text) const;
  std::uint32_t GenerateGameObjectID();

  // Takes the instance into the list (refused, logged, when it is in a scene
  // already or its guid is taken); an unread guid goes at the end.
  Instance* AddToInstanceList(std::unique_ptr<Instance> instance);
  // Takes a detached instance off the list.
  void RemoveInstance(Instance& instance);

  int GetCurrentNumberOfCollectables() const { return numberOfCollectables; }
  void AddCollectable() { ++numberOfCollectables; }

protected:
  void OnInitialize() override;

private:
  static bool IsCollectable(const TagItem& item);
  void SortInstances();

  InstanceList instanceList;
  // Removed instances stay allocated until the scene is cleared.
  InstanceList removedInstances;
  std::unique_ptr<DataType::GameObject> gameObject;
  int numberOfCollectables = 0;
  bool listReleased = false;
};

}  // namespace TambleEngine::Play
