// The controller part of a blueprint: its objects become characters driven
// by the control scheme, with the graphics template at prefabPath; a player
// controller makes its object the level's player. Stored as "prefabPath"
// (null when none) and "player" after the resource keys.
#pragma once

#include <optional>

#include "level/Resource.h"

namespace TambleEngine::Play {

class Controller : public Resource {
public:
  explicit Controller(Project& initialProject) : Resource(initialProject) {}

  static std::string GetID() { return "Controller"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.Controller"; }

  const std::optional<std::string>& GetPrefabPath() const { return prefabPath; }
  void SetToPlayer() { player = true; }
  bool IsPlayer() const { return player; }

  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // "prefabPath" when present; "player" when present, else true (a
  // controller stored before the key existed makes a player).
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  bool ApplyTo(DataType::GameObject& gameObject) override;

protected:
  std::optional<std::string> prefabPath;
  bool player = false;
};

}  // namespace TambleEngine::Play
