// The part a component plays in the screens' walks, known by its class.
#pragma once

#include <typeinfo>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UI::internal {

// Every frame walks every component of the screens twice (drawing and
// raycasting) and asks each canvas for its parent; a failed dynamic_cast
// through the deep widget classes compares type names level by level. A
// class's answer never changes, so each class is asked once.
struct ComponentRole {
  enum class Kind : unsigned char { Other, Rect, Canvas, Group, Mask };
  Kind kind = Kind::Other;
  bool graphic = false;

  static ComponentRole Of(Engine::Component& component) {
    // Per thread, so that no lock is needed; the UI is walked on the main thread.
    thread_local std::unordered_map<const std::type_info*, ComponentRole> known;
    const std::type_info* type = &typeid(component);
    if (const auto found = known.find(type); found != known.end()) return found->second;
    ComponentRole role;
    if (dynamic_cast<RectTransform*>(&component)) {
      role.kind = Kind::Rect;
    } else if (dynamic_cast<Canvas*>(&component)) {
      role.kind = Kind::Canvas;
    } else if (dynamic_cast<CanvasGroup*>(&component)) {
      role.kind = Kind::Group;
    } else if (dynamic_cast<RectMask2D*>(&component)) {
      role.kind = Kind::Mask;
    }
    role.graphic = dynamic_cast<Graphic*>(&component) != nullptr;
    known.emplace(type, role);
    return role;
  }
};

}  // namespace Platform::UI::internal
