// A running main-menu scene whose persistent host carries the UI particle
// manager with the shipped burst templates, menu sounds recorded, and a
// test canvas to build widgets on. Widgets are built under an inactive
// holder and woken by Wake, as a template's widgets wake once it is built.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/pages/PageHandler.h"
#include "shell/scenes/Scenes.h"
#include "shell/pages/UIHandler.h"
#include "shell/services/UIParticleBursts.h"
#include "shell/effects/UITweens.h"
#include "shell/support/ShellFixture.h"
#include "widgets/UIParticleTemplates.h"
#include "widgets/support/DialogFixture.h"

class SmallWidgetFixture : public ShellTest::ShellFixture {
protected:
  using SceneObject = Platform::Engine::SceneObject;
  using RectTransform = Platform::UI::RectTransform;

  void SetUp() override {
    using namespace TambleEngine::GraphicalInterface;
    ShellFixture::SetUp();
    PageHandler::Install(nullptr);
    MenuSoundPlayer::Install(std::make_unique<RecordingSounds>(sounds));
    ButtonInterface::ResetForTests();
    RegisterGameScenes();
    // The same host with the particle manager under it, as the program has it.
    Scenes::RegisterPersistentHost(UIParticleTemplates::AddManager);
    UIParticleTemplates::Install();
    ASSERT_TRUE(StartUpToMainMenu());
    canvasObject = &Platform::UI::Controls::CreateCanvas("TestCanvas", 100).GetSceneObject();
  }

  void TearDown() override {
    using namespace TambleEngine::GraphicalInterface;
    UIParticleTemplates::Unregister();
    UIParticleBursts::Install(nullptr);
    UIHandler::ResetForTests();
    MenuSoundPlayer::Install(nullptr);
    ButtonInterface::ResetForTests();
    UITweens::ResetForTests();
    ShellFixture::TearDown();
  }

  // A rectangle of `size` at the centre of `parent` (the test canvas when none).
  RectTransform& MakeRect(const std::string& name, Platform::UI::Vector2 size, SceneObject* parent = nullptr) {
    RectTransform& rect = RectTransform::CreateObject(name, parent ? parent : canvasObject);
    rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    return rect;
  }

  // An inactive object under the canvas, whose components wake with Wake.
  SceneObject& Holder(const std::string& name, Platform::UI::Vector2 size) {
    SceneObject& object = MakeRect(name, size).GetSceneObject();
    object.SetActive(false);
    return object;
  }
  static void Wake(SceneObject& object) { object.SetActive(true); }

  // Frames of 0.02 s until `seconds` have passed.
  static void Wait(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }

  SceneObject* canvasObject = nullptr;
  std::vector<std::string> sounds;
};
