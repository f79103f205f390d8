// What the new-blueprint wizard needs of its colour-sampling page: being
// prepared for the blueprint before it is entered. The sampling page
// implements it; the wizard finds that page among its own child pages.
#pragma once

namespace TambleEngine::Edit {
class Blueprint;
}

namespace TambleEngine::GraphicalInterface::Editor {

class ColorSamplingStep {
public:
  virtual ~ColorSamplingStep() = default;
  virtual void Set(Edit::Blueprint& blueprint) = 0;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
