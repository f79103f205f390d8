// The edit-time behaviour: the editor adds, numbers and removes its layers
// and attaches and detaches their script data. Layers are keyed -1, 0, 1, ...
// in map order (-1 the base layer, the others the colour-sampling layers);
// layerCounter is the key the next layer gets, stored as "layerCounter" with
// the Edit flag.
#pragma once

#include <string>
#include <vector>

#include "level/Behavior.h"

namespace TambleEngine::Edit {

class ScriptData;

class Behavior : public Play::Behavior {
public:
  using Play::Behavior::Behavior;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Behavior"; }
  std::string_view ReferencerClassName() const override { return FullClassName(); }

  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // A document without "layerCounter", or whose counter names a key it
  // holds, leaves the counter past its highest key, so that the next layer
  // gets a key of its own.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;

  // A new layer "layer" under key layerCounter (opaque, with geometry, no
  // trigger); raises the behaviour's change.
  Layer& AddLayer();
  // Adds or removes layers at the top until there are that many.
  void SetNumberOfLayers(int numberOfLayers);
  // Removes the layer under a key from -1 to layerCounter - 1 and numbers the
  // rest -1, 0, 1, ... again in map order; other keys are ignored silently.
  void RemoveLayer(int index);
  // Attaches the script data to the layer under the key (once) and forwards
  // its changes as the behaviour's own; false, logged, without that layer.
  bool AddScriptData(ScriptData& scriptData, int layer);
  // Detaches the script data at that position of the layer; false past the
  // end, and false, logged, without that layer.
  bool RemoveScriptData(int layer, std::size_t index);
  // The layer's script data in order (none where a handle names nothing);
  // empty, logged, without that layer.
  std::vector<ScriptData*> GetEditScriptDataList(int layer) const;
  // The highest expose level of all script data on all layers; 0 without.
  int GetHighestExposeLevel() const;
  static void AssignLayer(Layer& layer, bool opaque, bool geometry, bool trigger, const std::string& name,
                          const std::string& description) {
    layer.Assign(opaque, geometry, trigger, name, description);
  }
  // A new behaviour of the same project with this one's name, tag, layers
  // (each script attached again) and counter; the physics layer is the
  // default; none for a behaviour that left its project. Saving and reading
  // again is the way to a full copy.
  Behavior* Copy();

  int GetLayerCounter() const { return layerCounter; }

private:
  void UpdateLayerKeys();
  void MoveCounterPastHighestKey();
  OnChangeDelegate ChangeForwarder() {
    return OnChangeDelegate::Of<&Play::Behavior::Update>(static_cast<Play::Behavior&>(*this));
  }

  int layerCounter = -1;
};

}  // namespace TambleEngine::Edit
