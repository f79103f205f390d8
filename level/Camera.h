// The camera part of a blueprint: the orthographic view size of its objects'
// camera. Stored as "size" after the resource keys.
#pragma once

#include "engine_objects/GameObjectResources.h"
#include "level/Resource.h"

namespace TambleEngine::Play {

class Camera : public Resource, public DataType::ICameraResource {
public:
  explicit Camera(Project& initialProject) : Resource(initialProject) {}

  static std::string GetID() { return "Camera"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.Camera"; }

  float GetSize() const override { return size; }
  // Stores the size and tells the listeners, so that instances rebuild.
  void SetSize(float value);

  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // "size" when present.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  bool ApplyTo(DataType::GameObject& gameObject) override;

private:
  float size = 10;
};

}  // namespace TambleEngine::Play
