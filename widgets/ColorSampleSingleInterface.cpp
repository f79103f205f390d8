#include "widgets/ColorSampleSingleInterface.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/UIManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/widget_bases/NonDrawingGraphic.h"

namespace TambleEngine::GraphicalInterface {

namespace {

namespace UI = Platform::UI;

// Read quietly: without an authored template the built-in element is made.
bool HasAuthoredTemplate() {
  if (!ScenePersistent::Exists()) return false;
  UIManager* manager = UIManager::Instance();
  if (!manager) return false;
  const auto entry = manager->InterfaceDictionary().find(UIManager::InterfaceObjectType::COLORSAMPLESINGLE);
  return entry != manager->InterfaceDictionary().end() && !entry->second.baseInterface.empty();
}

}  // namespace

void ColorSampleSingleInterface::ColorSample(const Utility::ColorSample& sample) {
  colorSample = sample;
  if (sampleColorImage) sampleColorImage->SetColor(sample.pixel);
}

void ColorSampleSingleInterface::OnInit() {
  ButtonInterface::OnInit();
  SetUseTransitionEffects(false);
}

ColorSampleSingleInterface* ColorSampleSingleInterface::CreateSampleElement(const Utility::ColorSample& sample,
                                                                            Platform::Engine::SceneObject& parent,
                                                                            int number, CanvasEventCaller* caller,
                                                                            bool useCollision) {
  ColorSampleSingleInterface* element = nullptr;
  if (HasAuthoredTemplate()) {
    element = dynamic_cast<ColorSampleSingleInterface*>(
        UIManager::GetInterfaceObject(UIManager::InterfaceObjectType::COLORSAMPLESINGLE, &parent));
  }
  if (!element) {
    element = &Build(parent);
    element->TrySelfInitialize();
  }
  element->GetSceneObject().SetName(namePrefix + std::to_string(number));
  element->ColorSample(sample);
  UI::RectTransform::Of(element->GetSceneObject()).SetLocalScale({1.0f, 1.0f, 1.0f});
  if (element->lockedImage) element->lockedImage->GetSceneObject().SetActive(sample.locked);
  if (caller) caller->AddListener(element->GetListener(), true);
  // An element destroyed before the next frame (a box shown twice in one
  // frame) is left alone. Without collision its hit area goes too, so the
  // card under it takes the presses.
  const Platform::Engine::Handle<ColorSampleSingleInterface> made(element);
  Utility::Coroutine::Invoke(
      [made, useCollision] {
        if (!made) return;
        made->SetInteractable(useCollision, false, true);
        made->ToggleColliders(useCollision);
      },
      1);
  return element;
}

ColorSampleSingleInterface& ColorSampleSingleInterface::Build(Platform::Engine::SceneObject& parent) {
  Platform::Engine::SceneObject& object = UI::RectTransform::CreateObject("Colorsample", &parent).GetSceneObject();
  UI::RectTransform::Of(object).SetSizeDelta({elementSize, elementSize});
  object.AddComponent<NonDrawingGraphic>();
  // A paper rim around the swatch keeps dark and light colours apart from the card.
  UI::Image& rim = UI::Controls::CreatePanel(object, "Rim", UI::Palette::Ink);
  rim.SetRaycastTarget(false);
  UI::Controls::RoundCorners(rim, elementSize * 0.5f);
  UI::RectTransform::Of(rim.GetSceneObject()).Stretch();
  UI::Image& swatch = UI::Controls::CreatePanel(rim.GetSceneObject(), "Swatch", UI::Color::White());
  swatch.SetRaycastTarget(false);
  UI::Controls::RoundCorners(swatch, elementSize * 0.5f - 4.0f);
  UI::RectTransform::Of(swatch.GetSceneObject()).Stretch({4.0f, 4.0f}, {4.0f, 4.0f});
  UI::Image& lock = UI::Controls::CreatePanel(object, "Locked", UI::Palette::AccentDark);
  lock.SetRaycastTarget(false);
  UI::Controls::RoundCorners(lock, 8.0f);
  UI::RectTransform::Of(lock.GetSceneObject()).Place({1.0f, 0.0f}, {0.5f, 0.5f}, {-8.0f, 8.0f}, {18.0f, 18.0f});
  lock.GetSceneObject().SetActive(false);
  auto& element = object.AddComponent<ColorSampleSingleInterface>();
  element.sampleColorImage = &swatch;
  element.lockedImage = &lock;
  return element;
}

}  // namespace TambleEngine::GraphicalInterface
