// The drawing resource: one drawn sheet. It holds the photo of the drawing
// (colour texture), an optional display texture, the sheet's corners on the
// photo (crop quad), the quad mesh that shows it, the collision geometry
// traced from it and the sheet's layers (colour classes sampled on the photo,
// or primitive shapes). Blueprints use it for their picture and shape; at
// play time it is only read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine_objects/GameObjectResources.h"
#include "engine_objects/Quad.h"
#include "engine_objects/SuperDataType.h"
#include "engine_objects/Vector2.h"
#include "level/Resource.h"

namespace TambleEngine::Play {

class Tamble : public Resource, public DataType::ISheetResource {
public:
  // The most layers a sheet is meant to have; not enforced here.
  static constexpr int layerCountMax = 32;

  // Collider shape of a layer, as the collision geometry numbers it.
  enum class LayerMode : std::int32_t { Polygon = 0, Box = 1, Circle = 2, Capsule = 3 };

  class Layer : public ISerializable {
  public:
    // The vector objects are shared with the layer data made from the layer.
    Layer(bool opaque, bool geometry, bool trigger, LayerMode mode, std::shared_ptr<DataType::Vector2> offset,
          std::shared_ptr<DataType::Vector2> scale);
    Layer(const Layer& other) = default;
    Layer& operator=(const Layer&) = delete;

    // "type", "opaque", "geometry", "trigger", "mode", then "offset" and
    // "scale" when set.
    Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
    // Each present key replaces its field; "offset" and "scale" become new
    // vectors.
    void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;

    // The right layer class for a stored layer object: "type" names it, a
    // layer without "type" is a sample layer; any other name throws
    // LevelFormatError.
    static std::unique_ptr<Layer> DeserializeLayer(const Json& token, BinaryCollection& collection,
                                                   SerializeAttribute::Flag flag);

    // The class name as it is stored in "type".
    virtual std::string_view TypeName() const = 0;

    bool opaque;
    bool geometry;
    bool trigger;
    LayerMode mode;
    std::shared_ptr<DataType::Vector2> offset;
    std::shared_ptr<DataType::Vector2> scale;
  };

  class SampleLayer : public Layer {
  public:
    SampleLayer(bool opaque, bool geometry, bool trigger, LayerMode mode,
                std::vector<std::shared_ptr<DataType::Vector2>> samples, std::shared_ptr<DataType::Vector2> offset,
                std::shared_ptr<DataType::Vector2> scale);

    // Adds "samples" when there is at least one.
    Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
    void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;
    std::string_view TypeName() const override { return "TambleEngine.Play.Tamble+SampleLayer"; }

    // Where the player sampled the layer's colour, in normalised coordinates.
    std::vector<std::shared_ptr<DataType::Vector2>> samples;
  };

  class PrimitiveLayer : public Layer {
  public:
    using Layer::Layer;
    std::string_view TypeName() const override { return "TambleEngine.Play.Tamble+PrimitiveLayer"; }
  };

  using LayerList = std::vector<std::unique_ptr<Layer>>;

  explicit Tamble(Project& project);
  ~Tamble() override;

  static std::string GetID() { return "Tamble"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.Tamble"; }

  // Resource keys, then "layers" (with a layer list), "labelCount",
  // "layerCount", "continuousCollisionDetection", "displayTexture" (when
  // set), "colorTexture", "geometry", "cropQuad", "mesh", "useEdgeDetection",
  // "reduction". A sheet without a mesh writes {"none": ""} for it.
  Json Serialize(BinaryCollection& collection, Flag flag) override;
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  void Clear() override;
  bool ApplyTo(DataType::GameObject& gameObject) override;

  // The layers, or an empty list when the sheet has none.
  const LayerList& GetLayerList() const;
  bool HasLayerList() const { return layerList.has_value(); }
  // Replaces the layers (the editor's SetImage); counts stay as they are.
  void SetLayerList(std::optional<LayerList> layers) { layerList = std::move(layers); }
  int GetLayerCount() const { return layerCount; }
  int GetLabelCount() const { return labelCount; }
  // 1 per opaque (geometry-making) layer, 0 otherwise; none, logged, without
  // a layer list.
  std::optional<std::vector<float>> GetOpaqueLayers() const;
  std::optional<std::vector<float>> GetGeometryLayers() const;

  // The display texture, or the colour texture when there is none.
  DataType::SuperDataType* GetDisplayTexture() const override;
  void SetDisplayTexture(std::unique_ptr<DataType::SuperDataType> texture);
  DataType::SuperDataType* GetColorTexture() const override { return colorTexture.get(); }
  DataType::SuperDataType* GetGeometry() const override { return geometry.get(); }
  DataType::SuperDataType* GetMesh() const override { return mesh.get(); }
  DataType::Quad* GetCropQuad() const { return cropQuad.get(); }
  void SetCropQuad(std::unique_ptr<DataType::Quad> quad) { cropQuad = std::move(quad); }
  // The editor's paint-and-erase mask; none here.
  virtual DataType::SuperDataType* GetMaskTexture() const { return nullptr; }
  bool GetContinuousCollisionDetection() const override { return continuousCollisionDetection; }
  void SetContinuousCollisionDetection(bool value) { continuousCollisionDetection = value; }
  bool UseEdgeDetection() const { return useEdgeDetection; }
  void UseEdgeDetection(bool value) { useEdgeDetection = value; }
  float Reduction() const { return reduction; }
  void Reduction(float value) { reduction = value; }

protected:
  // Destroys a part the sheet owns and drops it.
  template <class Item>
  static void Release(std::unique_ptr<Item>& item) {
    if (!item) return;
    item->Destroy();
    item.reset();
  }

  std::optional<LayerList> layerList;
  int layerCount = 0;
  int labelCount = 0;
  bool continuousCollisionDetection = false;
  std::unique_ptr<DataType::SuperDataType> displayTexture;
  std::unique_ptr<DataType::SuperDataType> colorTexture;
  std::unique_ptr<DataType::SuperDataType> geometry;
  std::unique_ptr<DataType::Quad> cropQuad;
  std::unique_ptr<DataType::SuperDataType> mesh;
  bool useEdgeDetection = false;
  float reduction = 20;

private:
  std::optional<std::vector<float>> LayerFlags(bool Layer::*flag, std::string_view operation) const;
};

}  // namespace TambleEngine::Play
