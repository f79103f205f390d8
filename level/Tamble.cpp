/*
 * Stores and restores a drawable resource: its collision and sample layers, textures, geometry,
 * mesh and crop quad. Deserialize reads the Resource part first, then builds layers through
 * DeserializeLayer, which picks the class from the stored type name. Most missing keys leave the
 * current value alone, so the same object can be read into again. Media items are owned here and
 * must be released through Clear before the object goes, or the destructor reports them.
 */
#include "level/Tamble.h"

#include "engine_objects/Creator.h"
#include "engine_objects/GameObject.h"
#include "foundation/Debug.h"
#include "foundation/JUtility.h"
#include "level/LevelDocument.h"
#include "level/LevelFormatError.h"
#include "level/media/MediaFactory.h"

namespace TambleEngine::Play {
using Utility::JUtility;
using Kind = MediaFactory::Kind;

namespace {

constexpr std::string_view layerClassName = "TambleEngine.Play.Tamble+Layer";

// Returns a new vector rather than writing into the old one, which is shared and may have other
// holders. Null means the key was absent, and the caller then keeps what it has.
std::shared_ptr<DataType::Vector2> ReadVector(const Json& token, std::string_view key, BinaryCollection& collection,
                                              const std::string& where) {
  const Json* stored = LevelDocument::OptionalObject(token, key, where);
  if (stored == nullptr) return nullptr;
  std::shared_ptr<DataType::Vector2> vector = DataType::Creator::Vector2(0, 0);
  vector->Deserialize(*stored, collection);
  return vector;
}

// The member, when present, read into a new empty item of the kind.
void ReadNewItem(const Json& token, std::string_view key, Kind kind, std::unique_ptr<DataType::SuperDataType>& field,
                 BinaryCollection& collection, const std::string& where) {
  const Json* stored = LevelDocument::OptionalObject(token, key, where);
  if (stored == nullptr) return;
  // The new item is read completely before the old one is destroyed, so an exception while reading
  // leaves the field as it was.
  auto item = MediaFactory::Make(kind);
  item->Deserialize(*stored, collection);
  if (field) field->Destroy();
  field = std::move(item);
}

// An absent item is stored as {"none": ""}: the item then stays as made.
template <class Item>
void ReadInto(const Json& token, std::string_view key, Item& item, BinaryCollection& collection,
              const std::string& where) {
  const Json* stored = LevelDocument::OptionalObject(token, key, where);
  if (stored != nullptr && !stored->contains("none")) item.Deserialize(*stored, collection);
}

}  // namespace

// --- Layers ---

Tamble::Layer::Layer(bool initialOpaque, bool initialGeometry, bool initialTrigger, LayerMode initialMode,
                     std::shared_ptr<DataType::Vector2> initialOffset, std::shared_ptr<DataType::Vector2> initialScale)
    : opaque(initialOpaque),
      geometry(initialGeometry),
      trigger(initialTrigger),
      mode(initialMode),
      offset(std::move(initialOffset)),
      scale(std::move(initialScale)) {}

Json Tamble::Layer::Serialize(BinaryCollection& collection, SerializeAttribute::Flag) {
  Json object = Json::object();
  // DeserializeLayer reads this name back to choose the class to build, so the two must agree.
  object["type"] = TypeName();
  object["opaque"] = opaque;
  object["geometry"] = geometry;
  object["trigger"] = trigger;
  object["mode"] = static_cast<std::int32_t>(mode);
  // An unset offset or scale writes no key, and reading then leaves it unset in a new layer.
  if (offset) object["offset"] = offset->Serialize(collection);
  if (scale) object["scale"] = scale->Serialize(collection);
  return object;
}

void Tamble::Layer::Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag) {
  const std::string where = std::string(layerClassName) + ".Deserialize";
  JUtility::Get(token, "opaque", opaque);
  JUtility::Get(token, "geometry", geometry);
  JUtility::Get(token, "trigger", trigger);
  JUtility::Get(token, "mode", mode);
  if (auto read = ReadVector(token, "offset", collection, where)) offset = std::move(read);
  if (auto read = ReadVector(token, "scale", collection, where)) scale = std::move(read);
}

std::unique_ptr<Tamble::Layer> Tamble::Layer::DeserializeLayer(const Json& token, BinaryCollection& collection,
                                                               SerializeAttribute::Flag flag) {
  LevelDocument::RequireObject(token, std::string(layerClassName) + ".DeserializeLayer", "A layer");
  // Get leaves the string alone when the key is missing, so a layer stored without a type is read
  // as a sample layer. A type that is present but matches neither name throws.
  std::string type = "TambleEngine.Play.Tamble+SampleLayer";
  JUtility::Get(token, "type", type);
  std::unique_ptr<Layer> layer;
  if (type == "TambleEngine.Play.Tamble+SampleLayer") {
    // These arguments are the defaults for keys the token lacks: a stored layer without flags or
    // mode ends up opaque, neither geometry nor trigger, in Polygon mode.
    layer = std::make_unique<SampleLayer>(true, false, false, LayerMode::Polygon,
                                          std::vector<std::shared_ptr<DataType::Vector2>>{}, nullptr, nullptr);
  } else if (type == "TambleEngine.Play.Tamble+PrimitiveLayer") {
    layer = std::make_unique<PrimitiveLayer>(true, false, false, LayerMode::Polygon, nullptr, nullptr);
  } else {
    throw LevelFormatError(std::string(layerClassName) + ".DeserializeLayer: Unsupported type!");
  }
  layer->Deserialize(token, collection, flag);
  return layer;
}

Tamble::SampleLayer::SampleLayer(bool initialOpaque, bool initialGeometry, bool initialTrigger, LayerMode initialMode,
                                 std::vector<std::shared_ptr<DataType::Vector2>> initialSamples,
                                 std::shared_ptr<DataType::Vector2> initialOffset,
                                 std::shared_ptr<DataType::Vector2> initialScale)
    : Layer(initialOpaque, initialGeometry, initialTrigger, initialMode, std::move(initialOffset),
            std::move(initialScale)),
      samples(std::move(initialSamples)) {}

Json Tamble::SampleLayer::Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) {
  Json object = Layer::Serialize(collection, flag);
  // Samples are written with the Edit flag whatever flag the caller passed. An empty list writes
  // no key, which reads back as empty because DeserializeLayer starts from a layer without
  // samples.
  if (!samples.empty()) object["samples"] = JUtility::ArrayToToken(samples, collection, SerializeAttribute::Flag::Edit);
  return object;
}

void Tamble::SampleLayer::Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) {
  Layer::Deserialize(token, collection, flag);
  const std::string where = "TambleEngine.Play.Tamble+SampleLayer.Deserialize";
  const Json* stored = LevelDocument::OptionalArray(token, "samples", where);
  if (stored == nullptr) return;
  // Collected aside and moved in at the end, so a bad sample throws before the old ones are
  // touched. A stored empty array does replace them with nothing.
  std::vector<std::shared_ptr<DataType::Vector2>> read;
  for (const Json& element : *stored) {
    LevelDocument::RequireObject(element, where, "A sample");
    std::shared_ptr<DataType::Vector2> sample = DataType::Creator::Vector2(0, 0);
    sample->Deserialize(element, collection);
    read.push_back(std::move(sample));
  }
  samples = std::move(read);
}

// --- Tamble ---

Tamble::Tamble(Project& initialProject)
    : Resource(initialProject),
      colorTexture(MediaFactory::Make(Kind::Texture2D)),
      geometry(MediaFactory::Make(Kind::Geometry)),
      cropQuad(DataType::Creator::Quad()) {}

// Reports what is still held, then releases the media. The constructor already makes a colour
// texture and a geometry, so even a Tamble that was never loaded logs two errors if it is dropped
// without Clear.
Tamble::~Tamble() {
  const std::string where = Where("~Finalizer");
  if (layerList) Debug::LogError(where + "Dictionary<string, List<DataType.Vector2>> was not destroyed.");
  if (displayTexture) Debug::LogError(where + "DisplayTexture was not destroyed.");
  if (colorTexture) Debug::LogError(where + "ColorTexture was not destroyed.");
  if (geometry) Debug::LogError(where + "Geometry was not destroyed.");
  if (mesh) Debug::LogError(where + "Mesh was not destroyed.");
  Release(displayTexture);
  Release(colorTexture);
  Release(geometry);
  Release(mesh);
}

Json Tamble::Serialize(BinaryCollection& collection, Flag flag) {
  Json object = Resource::Serialize(collection, flag);
  // An unset list writes no key, while a list that is set but empty is still written; the two
  // states differ for LayerFlags.
  if (layerList) object["layers"] = JUtility::ArrayToToken(*layerList, collection, flag);
  object["labelCount"] = labelCount;
  object["layerCount"] = layerCount;
  object["continuousCollisionDetection"] = continuousCollisionDetection;
  if (displayTexture) object["displayTexture"] = displayTexture->Serialize(collection);
  // The placeholder keeps the key in the document; ReadInto recognises it and leaves its target
  // item unread.
  object["colorTexture"] = colorTexture ? colorTexture->Serialize(collection) : Json{{"none", ""}};
  object["geometry"] = geometry ? geometry->Serialize(collection) : Json{{"none", ""}};
  // Needs no null check: the constructor makes the quad and Clear does not release it.
  object["cropQuad"] = cropQuad->Serialize(collection);
  object["mesh"] = mesh ? mesh->Serialize(collection) : Json{{"none", ""}};
  object["useEdgeDetection"] = useEdgeDetection;
  object["reduction"] = reduction;
  return object;
}

void Tamble::Deserialize(const Json& token, BinaryCollection& collection, Flag flag) {
  Resource::Deserialize(token, collection, flag);
  const std::string where = Context("Deserialize");
  if (const Json* layers = LevelDocument::OptionalArray(token, "layers", where)) {
    // A layer of unsupported type throws before the assignment below, so the previous list
    // survives, although the Resource part has already been read by then.
    LayerList read;
    for (const Json& element : *layers) read.push_back(Layer::DeserializeLayer(element, collection, flag));
    layerList = std::move(read);
  }
  JUtility::Get(token, "labelCount", labelCount);
  JUtility::Get(token, "layerCount", layerCount);
  // Unlike its neighbours, this field does not keep its value when the key is missing. An object
  // holding false that is read from a token without the key ends up true.
  if (!JUtility::Get(token, "continuousCollisionDetection", continuousCollisionDetection)) {
    continuousCollisionDetection = true;
  }
  ReadNewItem(token, "displayTexture", Kind::Texture2D, displayTexture, collection, where);
  // Clear releases these two, and ReadInto takes a reference, so they must exist again before the
  // reads below.
  if (!colorTexture) colorTexture = MediaFactory::Make(Kind::Texture2D);
  if (!geometry) geometry = MediaFactory::Make(Kind::Geometry);
  ReadInto(token, "colorTexture", *colorTexture, collection, where);
  ReadInto(token, "geometry", *geometry, collection, where);
  ReadInto(token, "cropQuad", *cropQuad, collection, where);
  ReadNewItem(token, "mesh", Kind::Mesh, mesh, collection, where);
  JUtility::Get(token, "useEdgeDetection", useEdgeDetection);
  JUtility::Get(token, "reduction", reduction);
}

// Leaves the object empty but reusable: Deserialize makes the colour texture and geometry anew.
// The counts, flags and crop quad are not reset here.
void Tamble::Clear() {
  layerList.reset();
  Release(displayTexture);
  Release(colorTexture);
  Release(geometry);
  Release(mesh);
  Resource::Clear();
}

bool Tamble::ApplyTo(DataType::GameObject& gameObject) {
  gameObject.SetTamble(this);
  return true;
}

const Tamble::LayerList& Tamble::GetLayerList() const {
  // The shared empty list gives the returned reference something lasting to point at when no list
  // is set. Callers cannot tell an unset list from an empty one through this method.
  static const LayerList none;
  return layerList ? *layerList : none;
}

// Takes the Layer member to read as a pointer, so one loop serves both getters below. The result
// has one entry per layer in list order: three layers that are opaque, not opaque and opaque give
// 1, 0, 1. An unset list gives no value, and an empty list gives an empty vector.
std::optional<std::vector<float>> Tamble::LayerFlags(bool Layer::*flag, std::string_view operation) const {
  if (!layerList) {
    Debug::Log(Where(operation) + "Layer list is null!");
    return std::nullopt;
  }
  std::vector<float> flags;
  for (const auto& layer : *layerList) flags.push_back((*layer).*flag ? 1.0f : 0.0f);
  return flags;
}

std::optional<std::vector<float>> Tamble::GetOpaqueLayers() const { return LayerFlags(&Layer::opaque, "GetOpaqueLayers"); }

std::optional<std::vector<float>> Tamble::GetGeometryLayers() const {
  return LayerFlags(&Layer::geometry, "GetGeometryLayers");
}

// The pointer stays owned here, so do not keep it across Clear or SetDisplayTexture. It is null
// when neither texture is held, as after Clear.
DataType::SuperDataType* Tamble::GetDisplayTexture() const {
  return displayTexture ? displayTexture.get() : colorTexture.get();
}

// Takes ownership of the new texture after releasing the old one. Passing null removes the
// override, and GetDisplayTexture falls back to the colour texture.
void Tamble::SetDisplayTexture(std::unique_ptr<DataType::SuperDataType> texture) {
  Release(displayTexture);
  displayTexture = std::move(texture);
}

}  // namespace TambleEngine::Play
