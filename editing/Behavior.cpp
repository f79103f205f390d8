/*
 * Edits the layers of a behaviour and the scripts attached to them. The counter ties the methods
 * together: adding uses it as the new key and then raises it, removing lowers it and renumbers the
 * remaining layers, so keys run without gaps from -1 to one below the counter. Adding or removing
 * a layer and attaching a script end by raising the change event.
 */
#include "editing/Behavior.h"

#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/ScriptData.h"

namespace TambleEngine::Edit {

Json Behavior::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Play::Behavior::Serialize(collection, flag);
  if (SerializeAttribute::Contains(flag, Flag::Edit)) object["layerCounter"] = layerCounter;
  return object;
}

void Behavior::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Play::Behavior::Deserialize(token, collection, flag);
  if (SerializeAttribute::Contains(flag, Flag::Edit)) Utility::JUtility::Get(token, "layerCounter", layerCounter);
}

Behavior::Layer& Behavior::AddLayer() {
  Layer& layer = AddLayerUnder(layerCounter, std::make_unique<Layer>(*this, layerCounter, "layer", true, true, false));
  ++layerCounter;
  OnChange();
  return layer;
}

// Keys start at -1, so n layers leave the counter at n - 1: three layers have the keys -1, 0, 1
// and the counter 2.
void Behavior::SetNumberOfLayers(int n) {
  while (layerCounter < n - 1) AddLayer();
  while (layerCounter > n - 1 && !layerDict.empty()) RemoveLayer(layerDict.back().first);
}

void Behavior::RemoveLayer(int key) {
  // Without layers the counter is -1, so the range is empty and every key is turned away.
  if (key < -1 || key > layerCounter - 1) return;
  const auto found =
      std::find_if(layerDict.begin(), layerDict.end(), [&](const auto& entry) { return entry.first == key; });
  if (found == layerDict.end()) return;
  found->second->Clear();
  layerDict.erase(found);
  --layerCounter;
  // The map key and the layer's own index must change together. Removing 0 from -1, 0, 1 turns
  // layer 1 into 0, and the counter drops from 2 to 1.
  int next = -1;
  for (auto& [layerKey, layer] : layerDict) {
    layerKey = next;
    layer->SetLayerIndex(next);
    ++next;
  }
  OnChange();
}

bool Behavior::AddScriptData(Play::ScriptData& script, int key) {
  Layer* layer = GetLayerOrNull(key);
  if (layer == nullptr) {
    Debug::Log(Where("AddScriptData") + "Unable to find layer (" + std::to_string(key) + ").");
    return false;
  }
  layer->Add(script);
  script.AddSubscriber(OnChangeDelegate::Of<&Play::Behavior::Update>(static_cast<Play::Behavior&>(*this)));
  OnChange();
  return true;
}

bool Behavior::RemoveScriptData(int key, std::size_t position) {
  Layer* layer = GetLayerOrNull(key);
  if (layer == nullptr) {
    Debug::Log(Where("RemoveScriptData") + "Unable to remove script data.");
    return false;
  }
  return layer->Remove(position);
}

}  // namespace TambleEngine::Edit
