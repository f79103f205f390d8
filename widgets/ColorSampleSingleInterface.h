// One colour-sample element: a swatch of the sample's colour and a lock mark.
// Its class-wide maker serves both the layer card's row of samples and the
// colour-sampling page's sample box. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "shell/utility/UtilityColorSample.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class CanvasEventCaller;

class ColorSampleSingleInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ColorSampleSingleInterface>();
  static constexpr const char* namePrefix = "Colorsample_";
  // The element's size in canvas units.
  static constexpr float elementSize = 56.0f;
  std::string ClassName() const override { return className; }

  const Utility::ColorSample& ColorSample() const { return colorSample; }
  // Stores the sample and tints the swatch with its colour.
  void ColorSample(const Utility::ColorSample& sample);

  // An element of the card pool's COLORSAMPLESINGLE template (the built-in
  // one when none is authored) under the parent, named "Colorsample_" +
  // number, its listener registered with the caller; one frame later it is
  // interactable exactly when useCollision is set.
  static ColorSampleSingleInterface* CreateSampleElement(const Utility::ColorSample& sample,
                                                         Platform::Engine::SceneObject& parent, int number,
                                                         CanvasEventCaller* caller, bool useCollision);
  // The element in the game's look, on a new object under the parent.
  static ColorSampleSingleInterface& Build(Platform::Engine::SceneObject& parent);

  Platform::Engine::Handle<Platform::UI::Image> sampleColorImage;
  Platform::Engine::Handle<Platform::UI::Image> lockedImage;

protected:
  void OnInit() override;

private:
  Utility::ColorSample colorSample{{0.0f, 0.0f}, Platform::UI::Color::White(), false};
};

}  // namespace TambleEngine::GraphicalInterface
