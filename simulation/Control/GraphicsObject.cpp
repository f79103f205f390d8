/*
 * Loads a character's graphics template when it is first given a parent, keeps it attached to the
 * character's engine object, and hands out the animation, effects and skin controllers found
 * inside it. The template hangs under a root object of its own; the root is moved and scaled, and
 * the controllers are looked up below the template. They are searched for on first use and the
 * pointers kept. Destroy has to run before the object goes away, as the destructor releases
 * nothing.
 */
#include "simulation/Control/GraphicsObject.h"

#include "engine_objects/Native/AssetCatalogue.h"
#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/Utility/GameObjectUtility.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "simulation/Control/CharacterControllers.h"
#include "simulation/Control/CharacterSkinManager.h"
#include "simulation/Control/PlayerPresentation.h"

namespace TambleEngine::DataType::Native {

using Utility::GameObjectUtility;

ControlScheme::GraphicsObject::GraphicsObject(std::string initialResourcePath)
    : resourcePath(std::move(initialResourcePath)) {}

ControlScheme::GraphicsObject::~GraphicsObject() {
  // Only reports the mistake; the engine objects stay as they are.
  if (objectRoot.Get() != nullptr) Debug::LogError(std::string(className) + ".Finalizer: Object root was not destroyed.");
}

Json ControlScheme::GraphicsObject::Serialize(BinaryCollection&) {
  Json object = Json::object();
  if (!resourcePath.empty()) object["resourcePath"] = resourcePath;
  return object;
}

// Has to come before SetParent loads the template: a new path does not replace a loaded one, and
// Destroy hands the template back under the path held at that time.
void ControlScheme::GraphicsObject::Deserialize(const Json& token, BinaryCollection&) {
  TambleEngine::Utility::JUtility::Get(token, "resourcePath", resourcePath);
}

// Cheap enough for every step: once the template is loaded and the parent is unchanged, it returns
// without touching the transform.
void ControlScheme::GraphicsObject::SetParent(DataType::GameObject& gameObject) {
  if (objectRoot.Get() == nullptr) {
    // Tried once: the path does not mend itself, and the scheme sets the
    // parent every step.
    if (loadFailed) return;
    const std::string where = std::string(className) + ".SetParent";
    // The path comes from the level: only a catalogued template is loaded.
    const auto fail = [&] {
      Debug::LogError(where + ": Unable to load prefab (" + resourcePath + ").");
      loadFailed = true;
    };
    if (!AssetCatalogue::Contains(AssetCatalogue::Kind::Prefab, resourcePath, where) ||
        !Platform::Engine::Templates::Exists(resourcePath)) {
      return fail();
    }
    SceneObject* root = GameObjectUtility::CreateGameObject("GraphicsObject", nullptr, Utility::ComponentList{});
    SceneObject* prefab = GameObjectUtility::CreateGameObject("Prefab", resourcePath, root);
    if (root == nullptr || prefab == nullptr) {
      // The root is given back when the template could not be made, so objectRoot stays empty and
      // no half-built graphics are kept.
      if (root != nullptr) GameObjectUtility::RecycleGameObject(*root, Utility::ComponentList{});
      return fail();
    }
    objectRoot = root;
    // Both roots have to be set before the controllers are fetched, as the getters search below
    // prefabRoot.
    prefabRoot = prefab;
    animationController = nullptr;
    effectsController = nullptr;
    characterSkinManager = nullptr;
    if (auto* animation = GetAnimationController()) animation->Initialize();
    if (Play::Control::PlayerPresentation::Current().MayDressInEquippedSkins()) {
      if (auto* skin = GetSkinManager()) skin->UpdateSkinsToCurrentlyEquipped();
    }
  }
  auto* native = dynamic_cast<Native::GameObject*>(&gameObject);
  SceneObject* parent = native != nullptr ? native->GetGameObject() : nullptr;
  // Without an engine object to hang on, the graphics stay where they are.
  if (parent == nullptr || objectRoot->Parent() == parent) return;
  objectRoot->SetParent(parent);
  if (auto* transform = objectRoot->GetComponent<Platform::Engine::Transform>()) {
    // Set after attaching, as the values are relative to the new parent.
    transform->SetLocalPosition({0, -0.411f, 0});
    transform->SetLocalScale({1.2f, 1.2f, 1});
  }
}

Platform::Engine::Transform* ControlScheme::GraphicsObject::GetTransform() const {
  return objectRoot.Get() != nullptr ? objectRoot->GetComponent<Platform::Engine::Transform>() : nullptr;
}

// Null until the template is loaded. A search that finds nothing is repeated on the next call.
Play::Control::ICharacterAnimController* ControlScheme::GraphicsObject::GetAnimationController() {
  if (animationController == nullptr && prefabRoot.Get() != nullptr) {
    animationController = prefabRoot->GetComponentInChildren<Play::Control::ICharacterAnimController>(true);
  }
  return animationController;
}

Play::Control::ICharacterEffectsController* ControlScheme::GraphicsObject::GetEffectController() {
  if (effectsController == nullptr && prefabRoot.Get() != nullptr) {
    effectsController = prefabRoot->GetComponentInChildren<Play::Control::ICharacterEffectsController>(true);
    // Runs once, when the controller is first found, so callers get it ready for use.
    if (effectsController != nullptr) effectsController->Init();
  }
  return effectsController;
}

Items::ICharacterSkinManager* ControlScheme::GraphicsObject::GetSkinManager() {
  // The skin lives under the prefab root: once that object is gone (the
  // player's engine object destroyed), so is the skin, and the kept pointer
  // must not be used.
  if (prefabRoot.Get() == nullptr) {
    characterSkinManager = nullptr;
    return nullptr;
  }
  if (characterSkinManager == nullptr) {
    characterSkinManager = prefabRoot->GetComponentInChildren<Items::ICharacterSkinManager>(true);
  }
  return characterSkinManager;
}

void ControlScheme::GraphicsObject::InitGameSession() {
  if (auto* skin = GetSkinManager()) skin->SetPlaying(true);
}

void ControlScheme::GraphicsObject::ResetTrail() {
  if (auto* skin = GetSkinManager()) skin->ResetTrail();
}

// Goes to the shared presentation and not to the skin, so it works without a loaded template.
void ControlScheme::GraphicsObject::SignalHealthChanged(int health) {
  Play::Control::PlayerPresentation::Current().OnHealthChanged(health);
}

// Ends what InitGameSession started but keeps the template loaded, so another session can begin
// with the same graphics.
void ControlScheme::GraphicsObject::Clear() {
  if (auto* skin = GetSkinManager()) {
    skin->Clear();
    skin->SetPlaying(false);
  }
  ResetTrail();
}

void ControlScheme::GraphicsObject::Destroy() {
  if (objectRoot.Get() == nullptr) return;
  // Comes first because it needs the skin, which is gone once the template is recycled.
  Clear();
  // The template goes back under its path, and before the root it was created under. It may
  // already have been destroyed with the player's engine object.
  if (prefabRoot.Get() != nullptr) GameObjectUtility::RecycleGameObject(*prefabRoot, resourcePath);
  GameObjectUtility::RecycleGameObject(*objectRoot, Utility::ComponentList{});
  // Emptying the handles keeps the destructor from reporting, makes a second call do nothing and
  // lets SetParent load the template again.
  objectRoot = {};
  prefabRoot = {};
  animationController = nullptr;
  effectsController = nullptr;
  characterSkinManager = nullptr;
}

}  // namespace TambleEngine::DataType::Native
