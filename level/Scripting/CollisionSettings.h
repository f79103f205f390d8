// The three collision settings that a script resource holds and copies to
// every script compiled from it.
#pragma once

namespace TambleEngine::DataType::Scripting {

class CollisionSettings {
public:
  // Contact records get the contact's normal, point, impulse and impact velocity.
  bool UsesCollisionData() const { return usesCollisionData; }
  void SetUsesCollisionData(bool value) { usesCollisionData = value; }
  // The script has a collision entry function.
  bool HasCollisionFunction() const { return collisionFunction; }
  void SetCollisionFunction(bool value) { collisionFunction = value; }
  // The collision entry function runs only for contacts with the player.
  bool OnlyPlayerCollision() const { return onlyPlayerCollision; }
  void SetOnlyPlayerCollision(bool value) { onlyPlayerCollision = value; }
  void SetCollisionSettings(const CollisionSettings& other) { *this = other; }

protected:
  bool usesCollisionData = false;
  bool collisionFunction = true;
  bool onlyPlayerCollision = false;
};

}  // namespace TambleEngine::DataType::Scripting
