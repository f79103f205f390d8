// One object's values for the variables its scripts declare. This is the
// stored side of the list every blueprint and placed instance owns under
// "variableInstanceList": the overrides (values set for this object) are kept
// as their stored objects; values still shared with the script resource are
// not stored. The typed values, and pushing them into running scripts, come
// with the script system.
#pragma once

#include <vector>

#include "engine_objects/GameObject.h"
#include "foundation/ISerializable.h"

namespace TambleEngine::DataType::Scripting {

class VariableInstance {
public:
  class List : public ISerializable {
  public:
    explicit List(GameObject* gameObject) : gameObject(gameObject) {}

    // {"variableList": [the overrides, in order]}.
    Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
    // Appends the overrides of "variableList"; an entry marked shared (or
    // without "shared") holds the script's own value and is not kept.
    void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;
    void Clear() { overrides.clear(); }

    const std::vector<Json>& GetOverrides() const { return overrides; }
    GameObject* GetGameObject() const { return gameObject; }
    void SetGameObject(GameObject* value) { gameObject = value; }

  private:
    std::vector<Json> overrides;
    GameObject* gameObject;
  };
};

}  // namespace TambleEngine::DataType::Scripting
