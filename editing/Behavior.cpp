#include "editing/Behavior.h"

#include <algorithm>
#include <limits>

#include "editing/ScriptData.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/Project.h"

namespace TambleEngine::Edit {

Json Behavior::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Play::Behavior::Serialize(collection, flag);
  if (SerializeAttribute::Contains(flag, Flag::Edit)) object["layerCounter"] = layerCounter;
  return object;
}

void Behavior::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Play::Behavior::Deserialize(token, collection, flag);
  if (SerializeAttribute::Contains(flag, Flag::Edit)) Utility::JUtility::Get(token, "layerCounter", layerCounter);
  MoveCounterPastHighestKey();
}

void Behavior::MoveCounterPastHighestKey() {
  if (GetLayerOrNull(layerCounter) == nullptr) return;
  int highest = layerCounter;
  for (const auto& entry : layerDict) highest = std::max(highest, entry.first);
  // Keys come from documents; the counter must not run over.
  layerCounter = highest < std::numeric_limits<int>::max() ? highest + 1 : highest;
}

Behavior::Layer& Behavior::AddLayer() {
  Layer& layer = AddLayerUnder(layerCounter, std::make_unique<Layer>(*this, layerCounter, "layer", true, true, false));
  if (layerCounter < std::numeric_limits<int>::max()) ++layerCounter;
  OnChange();
  return layer;
}

void Behavior::SetNumberOfLayers(int numberOfLayers) {
  // Wide, so that a counter read from a document cannot make it overflow.
  const long long target = static_cast<long long>(numberOfLayers) - 1;
  if (target > layerCounter) {
    for (long long i = target - layerCounter; i > 0; --i) AddLayer();
  } else if (target < layerCounter) {
    for (long long i = layerCounter - target; i > 0; --i) RemoveLayer(layerCounter - 1);
  }
}

void Behavior::RemoveLayer(int index) {
  if (index < -1 || index > layerCounter - 1) return;
  const auto found =
      std::find_if(layerDict.begin(), layerDict.end(), [&](const auto& entry) { return entry.first == index; });
  if (found == layerDict.end()) return;
  found->second->Clear();
  layerDict.erase(found);
  --layerCounter;
  UpdateLayerKeys();
  OnChange();
}

void Behavior::UpdateLayerKeys() {
  int key = -1;
  for (auto& [layerKey, layer] : layerDict) {
    layerKey = key;
    layer->SetLayerIndex(key);
    ++key;
  }
}

bool Behavior::AddScriptData(ScriptData& scriptData, int layer) {
  Layer* target = GetLayerOrNull(layer);
  if (target == nullptr) {
    Debug::LogError(Where("AddScriptData") + "Unable to find layer (" + std::to_string(layer) + ").");
    return false;
  }
  target->Add(scriptData);
  // Once per script data: attached twice it would report each change twice.
  scriptData.RemoveSubscriber(ChangeForwarder());
  scriptData.AddSubscriber(ChangeForwarder());
  OnChange();
  return true;
}

bool Behavior::RemoveScriptData(int layer, std::size_t index) {
  Layer* target = GetLayerOrNull(layer);
  if (target == nullptr) {
    Debug::LogError(Where("RemoveScriptData") + "Unable to remove script data.");
    return false;
  }
  return target->Remove(index);
}

std::vector<ScriptData*> Behavior::GetEditScriptDataList(int layer) const {
  std::vector<ScriptData*> list;
  const Layer* source = GetLayerOrNull(layer);
  if (source == nullptr) {
    Debug::LogError(Where("GetEditScriptDataList") + "Unable to find layer (" + std::to_string(layer) + ").");
    return list;
  }
  for (Play::ScriptData* script : source->GetScriptList()) list.push_back(dynamic_cast<ScriptData*>(script));
  return list;
}

int Behavior::GetHighestExposeLevel() const {
  int highest = 0;
  for (const auto& entry : layerDict) {
    for (const Play::ScriptData* script : entry.second->GetScriptList()) {
      if (script != nullptr) highest = std::max(highest, script->HighestExposeLevel());
    }
  }
  return highest;
}

Behavior* Behavior::Copy() {
  // A warning: an error on the main thread uploads the log, at every copy.
  Debug::LogWarning("Use Serialize/Deserialize.");
  if (project == nullptr) return nullptr;
  Behavior& copy = project->Create<Behavior>();
  copy.SetName(GetName());
  copy.SetTag(GetTag());
  for (const auto& [key, layer] : layerDict) {
    const Layer& added = copy.AddLayerUnder(key, layer->Copy(copy));
    // The copy follows its scripts as the original does.
    added.SubscribeToChanges(copy.ChangeForwarder());
  }
  copy.layerCounter = layerCounter;
  return &copy;
}

}  // namespace TambleEngine::Edit
