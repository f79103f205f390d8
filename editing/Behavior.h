// The edit-time behaviour: the editor adds, numbers and removes its layers
// and adds and removes their scripts. Layers are keyed -1, 0, 1, ... in map
// order; layerCounter is the key the next layer gets, stored as
// "layerCounter" with the Edit flag.
#pragma once

#include <string>

#include "level/Behavior.h"

namespace TambleEngine::Edit {

class Behavior : public Play::Behavior {
public:
  using Play::Behavior::Behavior;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Behavior"; }
  std::string_view ReferencerClassName() const override { return FullClassName(); }

  Json Serialize(BinaryCollection& collection, Flag flag) override;
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;

  // A new layer "layer" under key layerCounter (opaque, with geometry, no
  // trigger); raises the behaviour's change.
  Layer& AddLayer();
  // Adds or removes layers at the end until there are n.
  void SetNumberOfLayers(int n);
  // Removes the layer under a key from -1 to layerCounter - 1 and numbers the
  // rest -1, 0, 1, ... again; other keys are ignored.
  void RemoveLayer(int key);
  // Adds the script to the layer under the key; false (logged) without one.
  bool AddScriptData(Play::ScriptData& script, int key);
  bool RemoveScriptData(int key, std::size_t position);
  static void AssignLayer(Layer& layer, bool opaque, bool geometry, bool trigger, const std::string& name,
                          const std::string& description) {
    layer.Assign(opaque, geometry, trigger, name, description);
  }

  int GetLayerCounter() const { return layerCounter; }

private:
  int layerCounter = -1;
};

}  // namespace TambleEngine::Edit
