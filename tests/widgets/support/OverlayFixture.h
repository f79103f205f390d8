// The guidance overlays on an 800 x 600 screen under the real input
// snapshot and canvas dispatch, with their shipped templates registered:
// Make builds one from its template and starts its widgets up, as the UI
// helper would; MakeManagers builds the persistent host's two overlay
// managers and initialises them. Frames run on the manual clock.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/pages/UIElement.h"
#include "shell/effects/UITweens.h"
#include "shell/support/DispatchFixture.h"
#include "widgets/MaskIndicationInterface.h"
#include "widgets/MaskManager.h"
#include "widgets/OverlayTemplates.h"
#include "widgets/ScreenPokeManager.h"
#include "widgets/TooltipInterface.h"
#include "widgets/TouchIndicationInterface.h"
#include "widgets/support/DialogFixture.h"

class OverlayFixture : public DispatchTest::WidgetDispatchFixture {
protected:
  using RectTransform = Platform::UI::RectTransform;
  using Vector2 = Platform::UI::Vector2;

  void SetUp() override {
    WidgetDispatchFixture::SetUp();
    // Frames longer than the program's 0.02 s cap count in full here.
    oldMaximumDelta = Platform::Engine::Clock::MaximumDeltaTime();
    Platform::Engine::Clock::SetMaximumDeltaTime(1.0 / 3.0);
    TambleEngine::GraphicalInterface::OverlayTemplates::Register();
    TambleEngine::GraphicalInterface::MenuSoundPlayer::Install(std::make_unique<RecordingSounds>(sounds));
  }

  void TearDown() override {
    using namespace TambleEngine::GraphicalInterface;
    TouchIndicationInterface::DestroyAll();
    MaskIndicationInterface::DestroyAll();
    TooltipInterface::DestroyAll();
    OverlayTemplates::Unregister();
    MaskManager::ResetForTests();
    ScreenPokeManager::ResetForTests();
    MenuSoundPlayer::Install(nullptr);
    UITweens::ResetForTests();
    Platform::Engine::Clock::SetMaximumDeltaTime(oldMaximumDelta);
    WidgetDispatchFixture::TearDown();
  }

  // The overlay built from its template, its widgets started up.
  template <class Overlay>
  Overlay& Make(const char* templateName) {
    SceneObject* object = Platform::Engine::Templates::Instantiate(
        TambleEngine::GraphicalInterface::OverlayTemplates::PathOf(templateName));
    for (auto* element : object->GetComponentsInChildren<TambleEngine::GraphicalInterface::UIElement>(true)) {
      element->StartUp();
      element->Init();
    }
    return *object->GetComponent<Overlay>();
  }

  // The mask manager and the screen-poke manager under a host of their own.
  void MakeManagers() {
    using namespace TambleEngine::GraphicalInterface;
    SceneObject& host = *SceneObject::Create("Host");
    OverlayTemplates::AddManagers(host);
    maskManager = host.GetComponentInChildren<MaskManager>(true);
    pokeManager = host.GetComponentInChildren<ScreenPokeManager>(true);
    maskManager->Init();
    pokeManager->Init();
  }

  // A rectangle of `size` whose centre is at `centre` (pixels) on the caller's canvas.
  static RectTransform& MakeRect(Caller& canvas, const std::string& name, Vector2 centre, Vector2 size) {
    RectTransform& rect = RectTransform::CreateObject(name, &canvas.GetSceneObject());
    rect.Place({0, 0}, {0.5f, 0.5f}, centre, size);
    return rect;
  }

  // Frames of `seconds` each until `total` seconds have passed.
  static void Run(double total, double seconds = 1.0 / 60.0) {
    Frames(static_cast<int>(total / seconds + 0.5), seconds);
  }

  static bool Near(Vector2 a, Vector2 b, float tolerance = 1e-3f) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
  }

  double oldMaximumDelta = 0.0;
  std::vector<std::string> sounds;
  TambleEngine::GraphicalInterface::MaskManager* maskManager = nullptr;
  TambleEngine::GraphicalInterface::ScreenPokeManager* pokeManager = nullptr;
};
