// Keeps a rectangle at an aspect ratio (width / height): by its width, by
// its height, inside its parent, or covering its parent. Applied whenever
// it is set and again each frame, so it follows parents that change size.
#pragma once

#include "platform/engine/Component.h"

namespace Platform::UI {

class AspectRatioFitter : public Engine::Component {
public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

  AspectMode GetAspectMode() const { return mode_; }
  void SetAspectMode(AspectMode mode);
  float AspectRatio() const { return aspectRatio_; }
  void SetAspectRatio(float ratio);
  // Sizes the rectangle now.
  void Apply();

protected:
  void LateUpdate() override { Apply(); }

private:
  AspectMode mode_ = AspectMode::None;
  float aspectRatio_ = 1.0f;
};

}  // namespace Platform::UI
