// The one walk over a sorting canvas that drawing and raycasting share: every
// enabled graphic in draw order, with its placement, the canvas groups'
// alpha and hit flag, the clip of the masks above it and its depth (draw
// index), starting from the camera's view for a world-space canvas. Inactive objects, disabled canvases and canvases
// that sort on their own are left out; graphics of nested canvases that do not are in, at their place in the hierarchy.
#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/internal/ComponentRole.h"

#include <cstddef>
#include <optional>

namespace Platform::UI::internal {

struct GraphicVisit {
  Graphic* graphic = nullptr;
  const RectPlacement* placement = nullptr;
  Canvas* canvas = nullptr;  // the graphic's nearest canvas
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  const std::optional<Rect>* clip = nullptr;  // screen box the graphic is clipped to, if any
  int depth = 0;
};

class CanvasWalk {
public:
  template <class Visitor>
  static void Run(Canvas& sortingCanvas, Visitor&& visitor) {
    State state;
    state.canvas = &sortingCanvas;
    // A world-space canvas shows only inside the view of the camera that sees it.
    state.clip = sortingCanvas.RootCanvas()->ViewClip();
    if (state.clip && (state.clip->width <= 0 || state.clip->height <= 0)) return;
    if (const Engine::SceneObject* parent = sortingCanvas.GetSceneObject().Parent()) {
      const CanvasGroup::Effect above = CanvasGroup::EffectOn(*parent);
      state.alpha = above.alpha;
      state.blocksRaycasts = above.blocksRaycasts;
    }
    int depth = 0;
    Walk(sortingCanvas.GetSceneObject(), nullptr, state, true, depth, visitor);
  }

private:
  struct State {
    Canvas* canvas = nullptr;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;
  };

  template <class Visitor>
  static void Walk(Engine::SceneObject& object, const RectPlacement* parentPlacement, State state, bool isStart,
                   int& depth, Visitor& visitor) {
    if (!object.ActiveInHierarchy()) return;
    RectTransform* rect = nullptr;
    bool masked = false;
    const std::size_t count = object.ComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
      Engine::Component* component = object.ComponentAt(i);
      if (!component) continue;
      // The classes derive from Component alone, so the roles' casts are static.
      switch (ComponentRole::Of(*component).kind) {
        case ComponentRole::Kind::Rect: rect = static_cast<RectTransform*>(component); break;
        case ComponentRole::Kind::Canvas: {
          auto* canvas = static_cast<Canvas*>(component);
          if (!canvas->Enabled()) return;
          if (!isStart && canvas->IsSortingCanvas()) return;
          state.canvas = canvas;
          break;
        }
        case ComponentRole::Kind::Group: {
          auto* group = static_cast<CanvasGroup*>(component);
          if (!group->Enabled()) break;
          if (group->IgnoreParentGroups()) {
            state.alpha = group->Alpha();
            state.blocksRaycasts = group->BlocksRaycasts();
          } else {
            state.alpha *= group->Alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
          }
          break;
        }
        case ComponentRole::Kind::Mask: masked = masked || static_cast<RectMask2D*>(component)->Enabled(); break;
        case ComponentRole::Kind::Other: break;
      }
    }
    RectPlacement placement;
    if (rect) {
      placement = isStart || !parentPlacement ? rect->Placement() : rect->ChildPlacement(*parentPlacement);
    } else if (parentPlacement) {
      placement = *parentPlacement;
    }
    if (masked) {
      const Rect box = placement.world.Bounds(placement.LocalRect());
      state.clip = state.clip ? state.clip->Intersect(box) : std::optional<Rect>(box);
      // Nothing below a mask that shows nothing can be seen or hit.
      if (!state.clip || state.clip->width <= 0 || state.clip->height <= 0) return;
    }
    for (std::size_t i = 0; i < count; ++i) {
      Engine::Component* component = object.ComponentAt(i);
      if (!component || !ComponentRole::Of(*component).graphic) continue;
      auto* graphic = static_cast<Graphic*>(component);
      if (!graphic->Enabled()) continue;
      GraphicVisit visit;
      visit.graphic = graphic;
      visit.placement = &placement;
      visit.canvas = state.canvas;
      visit.alpha = state.alpha;
      visit.blocksRaycasts = state.blocksRaycasts;
      visit.clip = &state.clip;
      visit.depth = depth++;
      visitor(visit);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
      Walk(*object.Child(i), &placement, state, false, depth, visitor);
    }
  }
};

}  // namespace Platform::UI::internal
