// Snapping of a shelf's scroll view: while the list is not dragged, the
// normalised position on the scrolling axis eases each frame (factor frame
// time x 15) to the nearest multiple of chunkNorSize (halves to even),
// clamped to 0..1. Registered as a display-change listener of its shelf.
// Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Vector.h"
#include "widgets/Shelf.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class BaseShelf;

class ShelfSnap : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ShelfSnap>();
  static constexpr float snapSpeed = 15.0f;
  enum class SnappingAxis { HORIZONTAL = 0, VERTICAL = 1 };

  void Set(BaseShelf* shelf, Platform::UI::ScrollRect* view);
  void SetIsDragging(bool dragging) { isDragging = dragging; }
  void UpdateContent(const Shelf::ContentList& list);
  // The position the view settles on from the given one, for a list of
  // that many rows (or columns) along the snapping axis.
  static float TargetFor(int elementsInDirection, float position);

  bool IsValid() const { return isValid; }
  float ChunkNorSize() const { return chunkNorSize; }
  SnappingAxis Axis() const { return snappingAxis; }

  int elementsPerChunk = 3;
  int nrElementsInDirection = 0;

protected:
  void LateUpdate() override;

private:
  Platform::Engine::Handle<BaseShelf> baseShelf;
  Platform::Engine::Handle<Platform::UI::ScrollRect> scrollRect;
  Shelf::ContentList contentList;
  SnappingAxis snappingAxis = SnappingAxis::HORIZONTAL;
  Platform::UI::Vector2 elementSize;
  Platform::UI::Vector2 totalRectSize;
  float elementNorSize = 0.0f;
  float chunkNorSize = 0.0f;
  float wantedScrollValue = 0.0f;
  bool isDragging = false;
  bool isValid = false;
};

}  // namespace TambleEngine::GraphicalInterface
