// A running script as the game object that carries it sees it: the script
// system's scripts and stored-state holders implement this, so that the game
// object can write, copy, reset and release them without knowing the
// interpreter behind them.
#pragma once

#include <memory>

#include "engine_objects/SuperDataType.h"

namespace TambleEngine::DataType {
class GameObject;
}

namespace TambleEngine::DataType::Scripting {

class ObjectScript : public SuperDataType {
public:
  static constexpr int noLayer = 0x7FFFFFFF;

  // The script has run at least once; only such scripts are written out.
  virtual bool IsSimulated() const = 0;
  virtual int GetLayerIndex() const = 0;
  virtual void SetLayerIndex(int layerIndex) = 0;
  // A new script of the same name and sources bound to the given object; the
  // caller sets its layer index.
  virtual std::unique_ptr<ObjectScript> Copy(GameObject& gameObject) = 0;
  // Its own and contact records go back to their defaults.
  virtual void ResetStateData() = 0;
  // Loads the start state and counts as not yet run.
  virtual void SetToStartState() = 0;
};

}  // namespace TambleEngine::DataType::Scripting
