// A two-page tutorial run headless through the real UI handler, input
// snapshot and canvas dispatch: a speech bubble, a prompt on a button, a
// scripted tap and the page move it causes. Every callback runs once and
// no overlay is left behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Input.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedInput.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/support/UIFixture.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "widgets/MaskIndicationInterface.h"
#include "widgets/OverlayTemplates.h"
#include "widgets/OverlaysInstall.h"
#include "widgets/ScreenBlockerInterface.h"
#include "widgets/TextBubbleTemplates.h"
#include "widgets/TooltipInterface.h"
#include "widgets/TouchIndicationInterface.h"
#include "widgets/UIHelper.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::UI::Vector2;

// The UI handler's frame work once a frame, as the scene's section runs it.
class SectionDriver final : public Platform::Engine::Component {
protected:
  void Update() override { UIHandler::UpdateUI(); }
};

class TutorialFlowTest : public UIFixture {
protected:
  void SetUp() override {
    Platform::UI::Screen::SetSizeOverride(800, 600);
    Platform::UI::Input::Reset();
    Platform::UI::Input::SetMousePresent(true);
    CanvasEventCaller::SetLockedFrames(0);
    UIFixture::SetUp();
    SceneObject::Create("EventSystem")->AddComponent<Platform::UI::EventSystem>();
    // The game's services: the real input and dispatch, and the helper's overlays.
    UIServices::Install(std::make_unique<Overlays::OverlayUIServices>());
    OverlayTemplates::Register();
    TextBubbleTemplates::Register();
    OverlayTemplates::AddManagers(ScenePersistent::Instance()->GetSceneObject());
    ASSERT_NE(UIHelper::Instance(), nullptr);
    Platform::UI::Localization& localization = Platform::UI::Localization::Instance();
    previousLanguage = localization.CurrentLanguage();
    localization.AddLanguage("Tutorialish", {{"tutorial.hello", "Tap the button!"}});
    localization.SetCurrentLanguage("Tutorialish");

    home = &AddPage<TestSupport::HomePage>("Home");
    shop = &AddPage<TestSupport::ShopPage>("Shop");
    ASSERT_LT(InitializeUI(), 100);
    SceneObject::Create("Section")->AddComponent<SectionDriver>();
    home->GoTo();
    ASSERT_TRUE(FramesUntil([] { return Current() == "Home"; }));
    button = &MakeButton();
  }

  void TearDown() override {
    UIHelper::DestroyAllHelperObjects();
    UIHelper::ResetForTests();
    Platform::UI::Localization::Instance().SetCurrentLanguage(previousLanguage);
    TextBubbleTemplates::Unregister();
    OverlayTemplates::Unregister();
    UIFixture::TearDown();
    CanvasEventCaller::SetLockedFrames(0);
    Platform::UI::Input::Reset();
    Platform::UI::Screen::ClearSizeOverride();
  }

  // A button in the middle of a canvas of the home page's.
  ButtonInterface& MakeButton() {
    auto& rect = Platform::UI::RectTransform::CreateObject("HomeControls", &home->GetSceneObject());
    rect.GetSceneObject().AddComponent<Platform::UI::Canvas>();
    rect.GetSceneObject().AddComponent<Platform::UI::GraphicRaycaster>();
    rect.GetSceneObject().AddComponent<CanvasEventCaller>();
    auto& face = Platform::UI::RectTransform::CreateObject("Play", &rect.GetSceneObject());
    face.Place({0, 0}, {0.5f, 0.5f}, {400.0f, 300.0f}, {200.0f, 80.0f});
    face.GetSceneObject().AddComponent<NonDrawingGraphic>();
    auto& made = face.GetSceneObject().AddComponent<ButtonInterface>();
    if (!made.IsInit()) {
      made.StartUp();
      made.Init();
    }
    made.SetActive(true);
    return made;
  }

  static void Run(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5), 1.0 / 60.0); }

  static void Tap(Vector2 at) {
    Platform::UI::ScriptedInput::PressMouse(at);
    Frames(1, 1.0 / 60.0);
    Platform::UI::ScriptedInput::ReleaseMouse();
    Frames(1, 1.0 / 60.0);
  }

  template <class Overlay>
  static std::size_t Alive() {
    return Platform::Engine::World::FindComponents<Overlay>(true).size();
  }

  std::string previousLanguage;
  TestSupport::HomePage* home = nullptr;
  TestSupport::ShopPage* shop = nullptr;
  ButtonInterface* button = nullptr;
};

TEST_F(TutorialFlowTest, EveryCallbackRunsOnceAndNoOverlayOutlivesThePageMove) {
  int bubbleFinished = 0;
  TextBubbleInterface::DisplayDialog(
      {"tutorial.hello"}, CharacterHandler::GetCharacter("WorkshopKeeper"),
      TextBubbleInterface::ScreenPlacement::BottomLeft, [&] { ++bubbleFinished; }, nullptr,
      TextBubbleInterface::TextBubbleType::NORMAL);
  ASSERT_EQ(TextBubbleInterface::ObjectList().size(), 1u);
  Run(1.0);
  EXPECT_EQ(TextBubbleInterface::ObjectList().front()->contentText->Text(), "Tap the button!");
  // The bubble holds off the page beneath: the tap moves the bubble on.
  int pressedEarly = 0;
  button->SetOnClick([&pressedEarly] { ++pressedEarly; });
  Tap({400.0f, 300.0f});
  Run(1.0);
  EXPECT_EQ(bubbleFinished, 1);
  EXPECT_EQ(pressedEarly, 0);
  EXPECT_EQ(Alive<TextBubbleInterface>(), 0u);
  button->SetOnClick({});

  int prompted = 0;
  UIHelper::PromptClick(*button, [&] {
    ++prompted;
    shop->GoTo();
  });
  EXPECT_EQ(Alive<MaskIndicationInterface>(), 1u);
  EXPECT_EQ(Alive<TouchIndicationInterface>(), 1u);
  Run(1.0);  // the spotlight has slid in
  Tap({400.0f, 300.0f});
  Run(1.0);
  EXPECT_EQ(prompted, 1);
  EXPECT_EQ(Current(), "Shop");
  EXPECT_EQ(Alive<MaskIndicationInterface>(), 0u);
  EXPECT_EQ(Alive<TouchIndicationInterface>(), 0u);
  EXPECT_EQ(Alive<TooltipInterface>(), 0u);
  EXPECT_EQ(bubbleFinished, 1);

  // The blocker waits, switched off, for the scene to unload.
  ASSERT_NE(UIHelper::Instance()->InstantiatedScreenBlocker(), nullptr);
  EXPECT_FALSE(UIHelper::Instance()->InstantiatedScreenBlocker()->GetActiveState());
  // What the persistent host runs on each manager as the scene is left (the
  // helper joined the host after it was adopted).
  UIHelper::Instance()->OnSceneUnloaded();
  Run(0.1);
  EXPECT_EQ(Alive<ScreenBlockerInterface>(), 0u);
  EXPECT_EQ(prompted, 1);
}

}  // namespace
