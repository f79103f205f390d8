// The edit-time drawing resource, the one levels hold. It adds the editor's
// paint-and-erase mask, stored as "maskTexture" whenever there is one, and
// SetImage, the one way editor pages change a sheet's picture, layers or
// mask: it runs the photo pipeline and rebuilds the geometry, the display
// texture and the mesh. Main thread only.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine_objects/Texture2D.h"
#include "level/Tamble.h"

namespace TambleEngine::Edit {

class Tamble : public Play::Tamble {
public:
  // A picture for SetImage: a texture the sheet takes over (null for none),
  // or Keep, the one the sheet holds now, which stays as it is.
  class TextureChoice {
  public:
    template <class Texture>
    requires std::derived_from<Texture, DataType::Texture2D> TextureChoice(std::unique_ptr<Texture> initialTexture)
        : texture(std::move(initialTexture)) {}
    TextureChoice(std::nullptr_t) {}
    static TextureChoice Keep() {
      TextureChoice choice(nullptr);
      choice.keep = true;
      return choice;
    }

  private:
    friend class Tamble;
    std::unique_ptr<DataType::Texture2D> texture;
    bool keep = false;
  };

  using Play::Tamble::Tamble;
  ~Tamble() override;
  std::string_view FullClassName() const override { return "TambleEngine.Edit.Tamble"; }

  Json Serialize(BinaryCollection& collection, Flag flag) override;
  // "maskTexture", when present, is read into a new empty texture.
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;
  void Clear() override;
  DataType::SuperDataType* GetMaskTexture() const override { return maskTexture.get(); }
  void SetMaskTexture(std::unique_ptr<DataType::SuperDataType> mask);

  // Takes the picture, the layers (none: no pipeline, an empty geometry)
  // and the mask, runs the pipeline over them, rebuilds the display
  // texture, the geometry and the mesh, and reports the change. An option
  // not given keeps the sheet's setting (the flags those of the current
  // geometry). A colour texture is required: without one nothing changes.
  // The pipeline's exceptions pass through, leaving the sheet with the new
  // picture and mask and without display texture and geometry.
  void SetImage(TextureChoice colorTexture, std::optional<LayerList> layerList, TextureChoice maskTexture,
                std::optional<float> reductionArg = std::nullopt,
                std::optional<bool> useEdgeDetectionArg = std::nullopt,
                std::optional<bool> lineRendererArg = std::nullopt, std::optional<bool> onewayArg = std::nullopt);
  // The picture of an image file with two layers, transparent ground and
  // opaque geometry, named `name` (the file's stem when empty) + "_Tamble".
  // A file that cannot be read or decoded is logged and changes nothing
  // (false).
  bool LoadImage(const std::string& path, std::string name);

private:
  // The colour texture's width / height; 1 when it has no size.
  float AspectRatio() const;
  // The first sample layer that is not opaque has a sample point.
  bool NeedsDisplayTexture() const;
  void RunPipeline();

  std::unique_ptr<DataType::SuperDataType> maskTexture;
};

}  // namespace TambleEngine::Edit
