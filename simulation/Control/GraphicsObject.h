// The graphics of a player character: an empty root object "GraphicsObject"
// under the character's engine object, holding a copy ("Prefab") of the
// character graphics template, whose animation, effects and skin components
// are looked up on first use. Stored as {"resourcePath"}. Main thread only.
#pragma once

#include <string>

#include "engine_objects/SuperDataType.h"
#include "platform/engine/Object.h"
#include "simulation/Control/ControlScheme.h"

namespace Platform::Engine {
class SceneObject;
class Transform;
}  // namespace Platform::Engine

namespace TambleEngine::DataType::Native {

class ControlScheme::GraphicsObject : public SuperDataType {
public:
  using SuperDataType::Deserialize;
  using SuperDataType::Serialize;
  using SceneObject = Platform::Engine::SceneObject;

  static constexpr const char* className = "TambleEngine.DataType.ControlScheme+GraphicsObject";

  explicit GraphicsObject(std::string resourcePath);
  ~GraphicsObject() override;

  std::string_view FullClassName() const override { return className; }
  // {"resourcePath"} when there is a path.
  Json Serialize(BinaryCollection& collection) override;
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  // Gives the root and the template copy back to their pools.
  void Destroy() override;
  // The skin stops following the character and its trail starts afresh.
  void Clear() override;

  // Makes the graphics when there are none yet (a template that cannot be
  // loaded is logged and not tried again) and keeps the root under the
  // game object's engine object.
  void SetParent(DataType::GameObject& gameObject);
  bool HasRoot() const { return objectRoot.Get() != nullptr; }
  Platform::Engine::Transform* GetTransform() const;

  Play::Control::ICharacterAnimController* GetAnimationController();
  // Initialises the effects controller when it is first fetched.
  Play::Control::ICharacterEffectsController* GetEffectController();
  Items::ICharacterSkinManager* GetSkinManager();

  void InitGameSession();
  void ResetTrail();
  void SignalHealthChanged(int health);

private:
  std::string resourcePath;
  Platform::Engine::Handle<SceneObject> objectRoot;
  Platform::Engine::Handle<SceneObject> prefabRoot;
  Play::Control::ICharacterAnimController* animationController = nullptr;
  Play::Control::ICharacterEffectsController* effectsController = nullptr;
  Items::ICharacterSkinManager* characterSkinManager = nullptr;
  bool loadFailed = false;
};

}  // namespace TambleEngine::DataType::Native
