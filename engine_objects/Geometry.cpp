/*
 * Reads and writes a sheet's collision geometry as JSON, leaving each layer's content to the
 * layer's own class and keeping the list order, since position is the layer index. Reading adds to
 * the layers already held, whereas the two optional vectors are replaced when present. The layer
 * list is checked and read in full before any member changes, so a refused list leaves the object
 * as it was.
 */
#include "engine_objects/Geometry.h"

#include <stdexcept>
#include <string>

#include "engine_objects/Creator.h"
#include "foundation/JUtility.h"

namespace TambleEngine::DataType {

using Utility::JUtility;

std::unique_ptr<Vector2> Geometry::GetLocalBoundSize() const {
  return boundSize ? Creator::Vector2(boundSize->X(), boundSize->Y()) : Creator::Vector2(0, 0);
}

Json Geometry::Serialize(BinaryCollection& collection) {
  Json object = Json::object();
  Json entries = Json::array();
  for (const auto& layer : layerDataList) entries.push_back(layer->Serialize(collection));
  object["geometry"] = std::move(entries);
  if (scaleMultiplier) object["scaleMultiplier"] = scaleMultiplier->Serialize(collection);
  if (centerOffset) object["centerOffset"] = centerOffset->Serialize(collection);
  object["lineRenderer"] = lineRenderer;
  object["oneway"] = oneway;
  return object;
}

void Geometry::Deserialize(const Json& token, BinaryCollection& collection) {
  const Json* entries = JUtility::OptionalArray(token, "geometry");
  if (entries == nullptr) {
    throw std::runtime_error(std::string(FullClassName()) + ".Deserialize: The geometry has no layer list.");
  }
  {
    // Layers left out would be lost when the level is saved again.
    if (layerDataList.size() + entries->size() > maxLayerCount) {
      throw std::runtime_error(std::string(FullClassName()) + ".Deserialize: Geometry holds " +
                               std::to_string(layerDataList.size() + entries->size()) + " layers, more than the " +
                               std::to_string(maxLayerCount) + " a sheet may have.");
    }
    // Read into a list of its own first, so that a bad entry leaves the geometry as it was.
    LayerDataList read;
    read.reserve(entries->size());
    for (const Json& entry : *entries) read.push_back(LayerData::DeserializeLayerData(entry, collection));
    // Ownership moves over and the new layers go behind the held ones: with 7 held, stored entry 0
    // becomes layer 7, and at most 3 entries pass the limit of 10.
    for (auto& layer : read) layerDataList.push_back(std::move(layer));
  }
  // An absent member leaves its vector as it was; a present one is read into a fresh vector, so no
  // old coordinates mix in.
  for (const auto& [key, field] : {std::pair{"scaleMultiplier", &scaleMultiplier}, std::pair{"centerOffset", &centerOffset}}) {
    const Json* member = JUtility::OptionalObject(token, key);
    if (member == nullptr) continue;
    *field = Creator::Vector2(0, 0);
    (*field)->Deserialize(*member, collection);
  }
  // The field starts as false, so the absent case has to be set here; oneway keeps its present
  // value instead.
  if (!JUtility::Get(token, "lineRenderer", lineRenderer)) lineRenderer = true;
  JUtility::Get(token, "oneway", oneway);
}

}  // namespace TambleEngine::DataType
