// The card of one layer on the colour-sampling shelf: the layer's name and a
// row of its colour samples, kept in step with the layer's sample list,
// which it shares with whoever set it. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/utility/Utility.h"
#include "shell/utility/UtilityColorSample.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ColorSampleLayerInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ColorSampleLayerInterface>();
  using SampleList = std::vector<Utility::ColorSample>;
  std::string ClassName() const override { return className; }

  // Takes the list itself (shared, not copied), rebuilds the elements and
  // shows the name; the sample area is shown exactly when there are samples.
  virtual void Set(const std::string& layerName, std::shared_ptr<SampleList> samples);
  // One element per sample, in list order, numbered from 1, not interactable.
  virtual void UpdateSampleElements();
  // Appends the sample and its element, then runs and forgets the one-shot hook.
  virtual void AddSample(const Utility::ColorSample& sample);
  // A locked sample is refused (logged) and nothing changes.
  virtual void RemoveSample(const Utility::ColorSample& sample);
  void OnNextAddedColorSample(Utility::ActionDelegate action) { onNextAddedColorSample = std::move(action); }
  const SampleList& GetColorSampleList() const { return *colorSampleList; }

  // The card in the game's look on a new object under the parent (the
  // shelf's fallback for a card pool without an authored template).
  static BaseInterface& Build(Platform::Engine::SceneObject& parent, const std::string& name);

  Platform::Engine::Handle<Platform::UI::RectTransform> sampleDisplayer;
  Platform::Engine::Handle<Platform::UI::Label> layerNameText;
  std::shared_ptr<SampleList> colorSampleList = std::make_shared<SampleList>();
  Utility::ActionDelegate onNextAddedColorSample;

private:
  void MakeElement(const Utility::ColorSample& sample, int number);
  void ShowSampleArea();
};

}  // namespace TambleEngine::GraphicalInterface
