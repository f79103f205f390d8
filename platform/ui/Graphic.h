// Base of everything drawn on a canvas: a colour, whether it takes pointer
// hits, and the mesh it draws in its rectangle. A tint (set by controls to
// show their state) multiplies the colour without replacing it, so a
// widget's own colour states and a control's pressed look combine.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Affine2D.h"
#include "platform/ui/Color.h"
#include "platform/ui/MeshBuilder.h"
#include "platform/ui/Rect.h"

#include <memory>

namespace Platform::Render {
class Texture;
}

namespace Platform::UI {

class Canvas;
class RectTransform;

// What a graphic needs to build its mesh.
struct PopulateContext {
  Rect rect;              // the graphic's rectangle in local coordinates
  Affine2D world;         // local to screen
  float canvasScale = 1;  // screen pixels per canvas unit
};

class Graphic : public Engine::Component {
public:
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  // Whether pointer raycasts can hit it.
  bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  RectTransform& GetRectTransform();
  // The nearest canvas on its object or above.
  Canvas* GetCanvas() const;

  // The texture its mesh samples; null for plain white.
  virtual std::shared_ptr<Render::Texture> MainTexture() const { return nullptr; }
  // Appends its mesh (local coordinates, colour before tint and group alpha).
  // By default the whole rectangle in its colour.
  virtual void PopulateMesh(MeshBuilder& mesh, const PopulateContext& context) const;
  // A further hit test for a point inside the rectangle (local coordinates).
  virtual bool IsRaycastLocationValid(Vector2 /*local*/, const Rect& /*rect*/) const { return true; }

private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
};

// A graphic that draws nothing and still takes pointer hits: the hit area of
// buttons and blockers.
class InvisibleGraphic : public Graphic {
public:
  void PopulateMesh(MeshBuilder& /*mesh*/, const PopulateContext& /*context*/) const override {}
};

}  // namespace Platform::UI
