/*
 * Reads and writes a controller's prefab path and player flag after the base resource keys, and
 * attaches the controller to the game object it is applied to.
 */
#include "level/Controller.h"

#include "engine_objects/GameObject.h"
#include "foundation/JUtility.h"

namespace TambleEngine::Play {
using Utility::JUtility;

Json Controller::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Resource::Serialize(collection, flag);
  object["prefabPath"] = prefabPath ? Json(*prefabPath) : Json(nullptr);
  object["player"] = player;
  return object;
}

void Controller::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Resource::Deserialize(token, collection, flag);
  const Json& path = JUtility::Member(token, "prefabPath");
  if (token.contains("prefabPath")) {
    // A stored null clears the path, while an absent key leaves the path the controller already
    // had.
    if (path.is_null()) {
      prefabPath.reset();
    } else {
      std::string read;
      JUtility::Get(token, "prefabPath", read);
      prefabPath = std::move(read);
    }
  }
  if (!JUtility::Get(token, "player", player)) player = true;
}

bool Controller::ApplyTo(DataType::GameObject& gameObject) {
  gameObject.SetController(this);
  return true;
}

}  // namespace TambleEngine::Play
