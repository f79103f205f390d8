#include "engine_objects/Geometry.h"

#include <stdexcept>
#include <string>

#include "engine_objects/Creator.h"
#include "foundation/Debug.h"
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
  const Json& entries = JUtility::Member(token, "geometry");
  if (!entries.is_array()) {
    throw std::runtime_error(std::string(FullClassName()) + ".Deserialize: The geometry has no layer list.");
  }
  {
    const std::size_t room = layerDataList.size() < maxLayerCount ? maxLayerCount - layerDataList.size() : 0;
    if (entries.size() > room) {
      Debug::LogWarning(std::string(FullClassName()) + ".Deserialize: Geometry holds " +
                        std::to_string(layerDataList.size() + entries.size()) + " layers, at most " +
                        std::to_string(maxLayerCount) + " are kept.");
    }
    const std::size_t count = entries.size() < room ? entries.size() : room;
    // Read into a list of its own first, so that a bad entry leaves the geometry as it was.
    LayerDataList read;
    read.reserve(count);
    for (std::size_t i = 0; i < count; ++i) read.push_back(LayerData::DeserializeLayerData(entries[i], collection));
    for (auto& layer : read) layerDataList.push_back(std::move(layer));
  }
  for (const auto& [key, field] : {std::pair{"scaleMultiplier", &scaleMultiplier}, std::pair{"centerOffset", &centerOffset}}) {
    const Json& member = JUtility::Member(token, key);
    if (member.is_null()) continue;
    *field = Creator::Vector2(0, 0);
    (*field)->Deserialize(member, collection);
  }
  if (!JUtility::Get(token, "lineRenderer", lineRenderer)) lineRenderer = true;
  JUtility::Get(token, "oneway", oneway);
}

}  // namespace TambleEngine::DataType
