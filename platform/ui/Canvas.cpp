/*
 * Works out where a canvas draws, at what scale and in which order. Parent links are not stored:
 * each query walks up the scene objects, so moving an object in the tree takes effect at once.
 * OwnScaleFactor feeds both ScaleFactor, which asks the root canvas, and RootPlacement. Enabling
 * and disabling keep the registry from which the draw order is built.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldRender.h"
#include "platform/ui/Screen.h"

#include "platform/ui/internal/ActiveList.h"
#include "platform/ui/internal/ComponentRole.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace Platform::UI {
namespace {

// Where a world-space canvas stands: its object's transform, or the
// nearest one above it.
Render::Vector3 WorldPosition(const Engine::SceneObject& object) {
  for (const Engine::SceneObject* at = &object; at; at = at->Parent()) {
    if (const Engine::Transform* transform = Engine::Transform::Of(*at)) {
      const Engine::Vec3 p = transform->Position();
      return {p.x, p.y, p.z};
    }
  }
  // Without a transform anywhere above, the canvas stands at the world's origin.
  return {0, 0, 0};
}

// Screen pixels per world unit where the camera sees `at`.
float PixelsPerWorldUnit(const Render::Camera& camera, Render::Vector3 at) {
  const Render::Vector3 a = camera.WorldToScreenPoint(at);
  const Render::Vector3 b = camera.WorldToScreenPoint({at.x, at.y + 1.0f, at.z});
  // The full distance is taken, not just the vertical one, because a tilted camera shows the
  // upward step at a slant.
  return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

using Registry = internal::ActiveList<Canvas>;

int Canvas::SortingOrder() const {
  if (IsSortingCanvas()) return sortingOrder_;
  // The parent cannot be null here, since a canvas without one is a sorting canvas. The call
  // repeats upwards until it meets one.
  return ParentCanvas()->SortingOrder();
}

Canvas* Canvas::ParentCanvas() const {
  // Asked for every canvas at every frame: the role by class spares a
  // dynamic_cast of every component of every object above.
  for (const Engine::SceneObject* object = GetSceneObject().Parent(); object; object = object->Parent()) {
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
      Engine::Component* component = object->ComponentAt(i);
      // static_cast checks nothing itself, so the role test must come first and must report Canvas
      // only for Canvas objects.
      if (component && internal::ComponentRole::Of(*component).kind == internal::ComponentRole::Kind::Canvas)
        return static_cast<Canvas*>(component);
    }
  }
  return nullptr;
}

Canvas* Canvas::RootCanvas() {
  Canvas* canvas = this;
  while (Canvas* parent = canvas->ParentCanvas()) canvas = parent;
  return canvas;
}

// The walk ends at the root at the latest, because a root canvas is a sorting canvas.
Canvas* Canvas::SortingCanvas() {
  Canvas* canvas = this;
  while (!canvas->IsSortingCanvas()) canvas = canvas->ParentCanvas();
  return canvas;
}

float Canvas::OwnScaleFactor() const {
  if (InWorld()) {
    const Render::Camera* camera = Render::WorldRender::ScreenCamera();
    const float perUnit = scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
    if (!camera) return 1.0f / perUnit;
    // In the world the factor is canvas units per world unit: if the camera shows a unit as 50
    // pixels, a factor of 100 gives 0.5 pixels per canvas unit.
    return PixelsPerWorldUnit(*camera, WorldPosition(GetSceneObject())) / perUnit;
  }
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  // Zero or negative sizes would break the divisions and logarithms below, so the scale falls back
  // to 1.
  if (width <= 0 || height <= 0 || referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1.0f;
  // With a 1280 x 720 reference on a 1280 x 1440 screen the ratios are 1 and 2. Taking 1 keeps the
  // full width and leaves the canvas 1440 units high.
  if (expand_) return std::min(width / referenceResolution_.x, height / referenceResolution_.y);
  const float logWidth = std::log2(width / referenceResolution_.x);
  const float logHeight = std::log2(height / referenceResolution_.y);
  const float match = std::clamp(match_, 0.0f, 1.0f);
  // Blending logarithms treats doubling and halving evenly: ratios of 2 and 0.5 at match 0.5 give
  // 1, where a plain average would give 1.25.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::ScaleFactor() const {
  const Canvas* root = this;
  while (const Canvas* parent = root->ParentCanvas()) root = parent;
  return root->OwnScaleFactor();
}

RectTransform& Canvas::GetRectTransform() {
  RectTransform& rect = RectTransform::Of(GetSceneObject());
  // Every call records this canvas on its rectangle. Awake and OnEnable call the method for that
  // effect and ignore the returned reference.
  rect.drivingCanvas_ = this;
  return rect;
}

RectPlacement Canvas::RootPlacement() const {
  const float scale = OwnScaleFactor();
  if (InWorld()) {
    RectPlacement placement;
    const RectTransform* rect = GetComponent<RectTransform>();
    // A world canvas takes its size from its own rectangle, in canvas units; the scale in the
    // transform below turns them into pixels.
    placement.size = rect ? rect->SizeDelta() : Vector2{};
    placement.pivot = rect ? rect->Pivot() : Vector2{0.5f, 0.5f};
    const Render::Camera* camera = Render::WorldRender::ScreenCamera();
    const Render::Vector3 at =
        camera ? camera->WorldToScreenPoint(WorldPosition(GetSceneObject())) : Render::Vector3{0, 0, 0};
    placement.world = Affine2D::TRS({at.x, at.y}, 0.0f, {scale, scale});
    return placement;
  }
  const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  RectPlacement placement;
  // Dividing by the scale gives the size in canvas units: a 1920 x 1080 screen at scale 1.5
  // becomes 1280 x 720, which the transform enlarges to fill the screen again.
  placement.size = screen * (1.0f / scale);
  placement.pivot = {0.5f, 0.5f};
  placement.world = Affine2D::TRS(screen * 0.5f, 0.0f, {scale, scale});
  return placement;
}

std::optional<Rect> Canvas::ViewClip() const {
  if (!InWorld()) return std::nullopt;
  const Render::Camera* camera = Render::WorldRender::ScreenCamera();
  // An empty box hides everything, whereas nullopt above means there is no limit.
  if (!camera) return Rect{0, 0, 0, 0};
  const Render::Rect view = camera->PixelRect();
  return Rect{view.x, view.y, view.width, view.height};
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() { return Registry::Items(); }

std::vector<Canvas*> Canvas::SortingCanvasesInDrawOrder() {
  // Each canvas's order is taken once, not at every comparison.
  std::vector<std::pair<int, Canvas*>> keyed;
  for (Canvas* canvas : Registry::Items()) {
    // Nested canvases without their own sorting are left out, since they draw as part of the one
    // above. For those kept, sortingOrder_ is the order SortingOrder would return.
    if (canvas->IsSortingCanvas()) keyed.emplace_back(canvas->sortingOrder_, canvas);
  }
  // The world-space ones stand in the world, under everything on the screen.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    // The render mode outranks the number: a world canvas with order 100 still comes before a
    // screen canvas with order 0. Equal keys keep their registry order because the sort is stable.
    if (a.second->InWorld() != b.second->InWorld()) return a.second->InWorld();
    return a.first < b.first;
  });
  std::vector<Canvas*> sorting;
  sorting.reserve(keyed.size());
  for (const auto& [order, canvas] : keyed) sorting.push_back(canvas);
  return sorting;
}

void Canvas::Awake() { GetRectTransform(); }

void Canvas::OnEnable() {
  GetRectTransform();
  Registry::Add(this);
}

void Canvas::OnDisable() { Registry::Remove(this); }

}  // namespace Platform::UI
