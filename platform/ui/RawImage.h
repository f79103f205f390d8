// A texture drawn in the rectangle, showing the part of it given by a uv
// rectangle (texture coordinates, 0 to 1; larger values tile with the
// texture's wrap mode).
#pragma once

#include "platform/ui/Graphic.h"

#include <memory>

namespace Platform::UI {

class RawImage : public Graphic {
public:
  const std::shared_ptr<Render::Texture>& GetTexture() const { return texture_; }
  void SetTexture(std::shared_ptr<Render::Texture> texture) { texture_ = std::move(texture); }
  Rect UvRect() const { return uvRect_; }
  void SetUvRect(Rect rect) { uvRect_ = rect; }
  // Sizes the rectangle to the texture's pixels.
  void SetNativeSize();

  std::shared_ptr<Render::Texture> MainTexture() const override { return texture_; }
  void PopulateMesh(MeshBuilder& mesh, const PopulateContext& context) const override {
    mesh.AddQuad(context.rect, uvRect_, GetColor());
  }

private:
  std::shared_ptr<Render::Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Platform::UI
