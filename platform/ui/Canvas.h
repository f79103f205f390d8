// A screen-overlay canvas: the root of a UI tree drawn over the screen.
// Canvases draw in ascending sort order; a canvas inside another draws as
// part of it unless it overrides sorting, in which case it takes its own
// place in the order. A root canvas covers the screen; scaled with the
// screen it keeps a layout made for a reference resolution (the canvas
// scaler's rule: the log-average of the width and height ratios).
//
// A canvas also carries a render mode. Screen-space canvases draw as screen
// overlays. A world-space canvas stands in the world: its rectangle (its
// rect transform's size, in canvas units) is centred on where its object's
// transform is, seen through the camera that shows the world, and it draws
// over the world and under every screen-space canvas. Out of that camera's
// view, or with no camera at all, it shows nothing.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"

#include <optional>
#include <vector>

namespace Platform::UI {

class Canvas : public Engine::Component {
public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode GetRenderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }

  // The sort order it draws with: its own for a root or overriding canvas,
  // otherwise that of the canvas it belongs to.
  int SortingOrder() const;
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // The order set on this canvas, whether or not it draws with it.
  int OwnSortingOrder() const { return sortingOrder_; }
  bool OverrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }

  // No canvas above it.
  bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
  // The nearest canvas above, or null.
  Canvas* ParentCanvas() const;
  Canvas* RootCanvas();
  // The canvas whose place in the draw order this one's graphics take:
  // itself when root or overriding, else its parent's sorting canvas.
  Canvas* SortingCanvas();
  bool IsSortingCanvas() const { return overrideSorting_ || IsRootCanvas(); }

  ScaleMode GetScaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
  // Constant pixel size: canvas units per screen pixel inverse (2 draws everything twice as large).
  // World space: canvas units per world unit (100 makes a 200-wide canvas two world units wide).
  void SetScaleFactor(float factor) { scaleFactor_ = factor; }
  // Scale with screen size: the layout's reference resolution, and how much
  // the width (0) or the height (1) decides the scale.
  void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }
  // Expand: the canvas grows in one direction so that it always holds the
  // whole reference resolution (the smaller of the two ratios), and a layout
  // made for it never runs off a narrow or a short screen. It replaces the
  // width-or-height match.
  bool Expand() const { return expand_; }
  void SetExpand(bool value) { expand_ = value; }
  // Screen pixels per canvas unit, from the root canvas.
  float ScaleFactor() const;

  RectTransform& GetRectTransform();
  // Where the root canvas's rectangle lies: the whole screen, or for a
  // world-space canvas its rectangle where the camera shows it.
  RectPlacement RootPlacement() const;
  // The screen box a world-space canvas may draw in: the view of the
  // camera showing the world (empty without one). None for the others.
  std::optional<Rect> ViewClip() const;

  // Canvases that are enabled and active, in the order they became so.
  static const std::vector<Canvas*>& ActiveCanvases();
  // The sorting canvases in draw order: ascending sort order, equal orders
  // in the order they became active (the later on top).
  static std::vector<Canvas*> SortingCanvasesInDrawOrder();

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  float OwnScaleFactor() const;
  bool InWorld() const { return renderMode_ == RenderMode::WorldSpace; }

  int sortingOrder_ = 0;
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  bool overrideSorting_ = false;
  ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.0f;
  Vector2 referenceResolution_{1280.0f, 720.0f};
  float match_ = 0.5f;
  bool expand_ = false;
};

}  // namespace Platform::UI
