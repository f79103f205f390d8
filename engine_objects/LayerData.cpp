/*
 * Reads and writes the members common to the layer kinds and picks the class for a stored entry.
 * DeserializeLayerData creates an empty layer of the kind named by "type", lets its virtual
 * Deserialize fill it, then checks the resulting mode. That check comes last because the mode is
 * known only after the read. A refusal throws, and the unique_ptr frees the half-read layer.
 */
#include "engine_objects/LayerData.h"

#include <stdexcept>
#include <string>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/OutlineLayerData.h"
#include "engine_objects/Native/PrimitiveLayerData.h"
#include "foundation/JUtility.h"
#include "foundation/TypeName.h"

namespace TambleEngine::DataType {

using Utility::JUtility;

namespace {

// The factory is static and has no object to ask for FullClassName, so its error messages take the
// name from here.
constexpr const char* className = ::TambleEngine::Utility::TypeName<::TambleEngine::DataType::LayerData>();

// A present member becomes a new vector read from it.
void ReadVector(const Json& token, const char* key, std::unique_ptr<Vector2>& field, BinaryCollection& collection) {
  const Json* member = JUtility::OptionalObject(token, key);
  // An absent member keeps the vector already in the field, which may be null.
  if (member == nullptr) return;
  field = Creator::Vector2(0, 0);
  field->Deserialize(*member, collection);
}

// Marked as not returning, so the code after a refusal can rely on the check having passed: layer
// is set once the type branches are done.
[[noreturn]] void Refuse(const std::string& reason) {
  throw std::runtime_error(std::string(className) + ".DeserializeLayerData: " + reason);
}

}  // namespace

LayerData::LayerData(bool initialTrigger, Mode initialMode, std::unique_ptr<Vector2> initialOffset,
                     std::unique_ptr<Vector2> initialScale)
    : trigger(initialTrigger), mode(initialMode), offset(std::move(initialOffset)), scale(std::move(initialScale)) {}

Json LayerData::Serialize(BinaryCollection& collection) {
  Json object = Json::object();
  // The virtual name of the actual class, from which DeserializeLayerData picks the kind again.
  object["type"] = FullClassName();
  object["trigger"] = trigger;
  object["mode"] = mode;
  if (offset) object["offset"] = offset->Serialize(collection);
  if (scale) object["scale"] = scale->Serialize(collection);
  return object;
}

void LayerData::Deserialize(const Json& token, BinaryCollection& collection) {
  JUtility::Get(token, "trigger", trigger);
  JUtility::Get(token, "mode", mode);
  ReadVector(token, "offset", offset, collection);
  ReadVector(token, "scale", scale, collection);
}

// Levels come from other players: the class comes from a fixed table of the
// stored kinds, never from a name lookup.
std::unique_ptr<LayerData> LayerData::DeserializeLayerData(const Json& token, BinaryCollection& collection) {
  if (!token.is_object()) Refuse("Layer data is not an object.");
  std::unique_ptr<LayerData> layer;
  const Json& type = JUtility::Member(token, "type");
  // An entry written without its kind is an outline; a kind of another JSON type is a damaged entry.
  if (token.contains("type") && !type.is_string()) {
    Refuse(std::string("member \"type\": type must be string, but is ") + type.type_name());
  }
  // Null here means that the key is missing, because an explicit null was already refused above as
  // not being a string.
  if (type.is_null()) {
    layer = std::make_unique<Native::OutlineLayerData>(false, Mode::Polygon, Native::OutlineLayerData::Outlines{},
                                                       nullptr, nullptr);
  } else if (type.is_string() && type.get_ref<const std::string&>() == Native::OutlineLayerData::typeName) {
    layer = std::make_unique<Native::OutlineLayerData>(false, Mode::Polygon, Native::OutlineLayerData::Outlines{},
                                                       nullptr, nullptr);
  } else if (type.is_string() && type.get_ref<const std::string&>() == Native::PrimitiveLayerData::typeName) {
    // Starts as a polygon, which the last check refuses for primitives, so the read has to bring
    // another mode.
    layer = std::make_unique<Native::PrimitiveLayerData>(false, Mode::Polygon, nullptr, nullptr);
  } else {
    Refuse("Unsupported type!");
  }
  layer->Deserialize(token, collection);
  // The enum can hold numbers other than its four names, so the range is tested on the integer: 3
  // passes, 4 and -1 are refused.
  const auto mode = static_cast<std::int32_t>(layer->mode);
  if (mode < 0 || mode > 3) Refuse("Unsupported mode " + std::to_string(mode) + ".");
  // No collider shape exists for it.
  if (layer->mode == Mode::Polygon && dynamic_cast<Native::PrimitiveLayerData*>(layer.get())) {
    Refuse("A primitive layer can not be a polygon.");
  }
  return layer;
}

}  // namespace TambleEngine::DataType
