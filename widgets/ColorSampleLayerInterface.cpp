#include "widgets/ColorSampleLayerInterface.h"

#include <algorithm>

#include "foundation/Debug.h"
#include "platform/engine/World.h"
#include "platform/ui/Controls.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Palette.h"
#include "widgets/ColorSampleSingleInterface.h"
#include "widgets/ShelfTemplates.h"

namespace TambleEngine::GraphicalInterface {

namespace UI = Platform::UI;

void ColorSampleLayerInterface::Set(const std::string& layerName, std::shared_ptr<SampleList> samples) {
  colorSampleList = samples ? std::move(samples) : std::make_shared<SampleList>();
  UpdateSampleElements();
  if (layerNameText) {
    layerNameText->SetText(layerName);
  } else {
    SetText(layerName);
  }
}

void ColorSampleLayerInterface::UpdateSampleElements() {
  if (sampleDisplayer) {
    // The old elements leave the row now, so its count is right within this frame.
    for (Platform::Engine::SceneObject* child : Utility::GetFirstLevelChildren(sampleDisplayer->GetSceneObject())) {
      child->SetParent(nullptr);
      Platform::Engine::World::Destroy(child);
    }
  }
  int number = 1;
  for (const Utility::ColorSample& sample : *colorSampleList) MakeElement(sample, number++);
  ShowSampleArea();
}

void ColorSampleLayerInterface::AddSample(const Utility::ColorSample& sample) {
  colorSampleList->push_back(sample);
  MakeElement(sample, static_cast<int>(colorSampleList->size()));
  ShowSampleArea();
  if (onNextAddedColorSample) {
    const Utility::ActionDelegate hook = std::move(onNextAddedColorSample);
    onNextAddedColorSample = {};
    hook();
  }
}

void ColorSampleLayerInterface::RemoveSample(const Utility::ColorSample& sample) {
  if (sample.locked) {
    Debug::Log(std::string(className) + ": Tried removing locked sample, returned.");
    return;
  }
  const auto found = std::find(colorSampleList->begin(), colorSampleList->end(), sample);
  if (found != colorSampleList->end()) colorSampleList->erase(found);
  ColorSampleSingleInterface* shown = nullptr;
  if (sampleDisplayer) {
    for (auto* element : sampleDisplayer->GetSceneObject().GetComponentsInChildren<ColorSampleSingleInterface>(true)) {
      if (element->ColorSample() == sample) {
        shown = element;
        break;
      }
    }
  }
  if (shown) {
    // Leaves the row now, so the area's count is right within this frame.
    shown->GetSceneObject().SetParent(nullptr);
    Platform::Engine::World::Destroy(&shown->GetSceneObject());
  } else {
    Debug::LogError(std::string(className) + ": Couldn't find child index.");
  }
  ShowSampleArea();
}

void ColorSampleLayerInterface::MakeElement(const Utility::ColorSample& sample, int number) {
  if (!sampleDisplayer) return;
  ColorSampleSingleInterface::CreateSampleElement(sample, sampleDisplayer->GetSceneObject(), number,
                                                  GetListener().GetCanvasEventCaller(), false);
}

void ColorSampleLayerInterface::ShowSampleArea() {
  if (sampleDisplayer) sampleDisplayer->GetSceneObject().SetActive(!colorSampleList->empty());
}

BaseInterface& ColorSampleLayerInterface::Build(Platform::Engine::SceneObject& parent, const std::string& name) {
  ShelfTemplates::CardParts parts = ShelfTemplates::BuildCardParts(parent, name, name);
  UI::RectTransform::Of(*parts.object).SetSizeDelta({300.0f, 200.0f});
  // The title on top, the row of samples in the well below it.
  parts.title->GetRectTransform().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -10.0f}, {280.0f, 44.0f});
  parts.title->SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(*parts.well).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 14.0f}, {276.0f, 128.0f});
  UI::RectTransform& row = UI::RectTransform::CreateObject("SampleDisplayer", parts.well);
  row.Stretch({8.0f, 8.0f}, {8.0f, 8.0f});
  auto& grid = row.GetSceneObject().AddComponent<UI::GridLayoutGroup>();
  grid.SetCellSize({ColorSampleSingleInterface::elementSize, ColorSampleSingleInterface::elementSize});
  grid.SetSpacing({8.0f, 8.0f});
  auto& card = parts.object->AddComponent<ColorSampleLayerInterface>();
  ShelfTemplates::WireCard(card, parts);
  card.sampleDisplayer = &row;
  card.layerNameText = parts.title;
  return card;
}

}  // namespace TambleEngine::GraphicalInterface
