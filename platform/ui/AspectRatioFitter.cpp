/*
 * Works out one side of the rectangle from the other, or fits both to the parent, and writes the
 * result to its RectTransform. Both setters end in Apply.
 */
#include "platform/ui/AspectRatioFitter.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Platform::UI {

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
  mode_ = mode;
  Apply();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
  // The lower bound keeps the divisions in Apply away from zero: a ratio of 0 becomes 0.001.
  aspectRatio_ = std::clamp(ratio, 0.001f, 1000.0f);
  Apply();
}

void AspectRatioFitter::Apply() {
  RectTransform& rect = RectTransform::Of(GetSceneObject());
  switch (mode_) {
    case AspectMode::None: return;
    case AspectMode::WidthControlsHeight:
      rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect.Size().x / aspectRatio_);
      return;
    case AspectMode::HeightControlsWidth:
      rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect.Size().y * aspectRatio_);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const RectTransform* parent = rect.Parent();
      if (!parent) return;
      const Vector2 parentSize = parent->Size();
      // With the anchors on the parent's corners, the size delta is the difference from the
      // parent's size, so a side left at 0 matches the parent.
      rect.SetAnchors({0, 0}, {1, 1});
      rect.SetAnchoredPosition({});
      // Fit: the side that would overflow decides; envelope: the other one.
      const bool parentWider = parentSize.y * aspectRatio_ < parentSize.x;
      Vector2 sizeDelta;
      // For a 200 x 100 parent and ratio 1 the parent is wider. Fit sets x to 100 - 200 = -100,
      // giving 100 x 100; envelope sets y to 200 - 100 = 100, giving 200 x 200.
      if (parentWider == (mode_ == AspectMode::FitInParent)) {
        sizeDelta.x = parentSize.y * aspectRatio_ - parentSize.x;
      } else {
        sizeDelta.y = parentSize.x / aspectRatio_ - parentSize.y;
      }
      rect.SetSizeDelta(sizeDelta);
      return;
    }
  }
}

}  // namespace Platform::UI
