// A sprite drawn in the rectangle: stretched (simple), nine-sliced by the
// sprite's border, or filled part-way along an edge or around the centre.
// Without a sprite it is a plain rectangle of its colour.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace Platform::UI {

class Image : public Graphic {
public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where the fill starts: Horizontal Left 0 / Right 1, Vertical Bottom 0 /
  // Top 1, Radial360 Bottom 0 / Right 1 / Top 2 / Left 3.
  static constexpr int kOriginLeft = 0, kOriginRight = 1;
  static constexpr int kOriginBottom = 0, kOriginTop = 1;
  static constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3;

  const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  Type GetType() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  // Simple and filled images keep the sprite's proportions, centred.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value) { preserveAspect_ = value; }
  // Sliced: whether the middle part is drawn.
  bool FillCenter() const { return fillCenter_; }
  void SetFillCenter(bool value) { fillCenter_ = value; }
  // Sliced: border pixels per canvas unit (2 halves the corners).
  float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
  void SetPixelsPerUnitMultiplier(float value) { pixelsPerUnitMultiplier_ = value > 0.01f ? value : 0.01f; }
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  std::shared_ptr<Render::Texture> MainTexture() const override;
  void PopulateMesh(MeshBuilder& mesh, const PopulateContext& context) const override;

private:
  Rect DrawingRect(const Rect& rect) const;
  void PopulateSliced(MeshBuilder& mesh, const Rect& rect) const;
  void PopulateFilled(MeshBuilder& mesh, const Rect& rect) const;
  void PopulateRadial(MeshBuilder& mesh, const Rect& rect, const Rect& uv) const;

  std::shared_ptr<const Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  float pixelsPerUnitMultiplier_ = 1.0f;
};

}  // namespace Platform::UI
