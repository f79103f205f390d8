// The UI handler with its real input and dispatch services: a page's button
// hears the pointer through the handler's frame work, and the frame in
// which a page move starts dispatches nothing.
#include <gtest/gtest.h>

#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedInput.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "shell/support/UIFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;

class UIHandlerDispatchTest : public UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    UIServices::Install(nullptr);  // the input handler and the canvas dispatch
    Platform::UI::Screen::SetSizeOverride(800, 600);
    Platform::UI::Input::Reset();
    CanvasEventCaller::SetLockedFrames(0);
    SceneObject::Create("EventSystem")->AddComponent<Platform::UI::EventSystem>();
    home = &AddPage<TestSupport::HomePage>("Home");
    shop = &AddPage<TestSupport::ShopPage>("Shop");
    shop->GetMoveUIType().excludeAll = false;  // Home stays on screen
    SceneObject& canvas = *rootUIPages->FindChild("Home");
    canvas.AddComponent<Platform::UI::GraphicRaycaster>();
    canvas.AddComponent<CanvasEventCaller>();
    auto& rect = Platform::UI::RectTransform::CreateObject("Button", &canvas);
    rect.Place({0, 0}, {0, 0}, {100, 100}, {200, 200});
    buttonObject = &rect.GetSceneObject();
    buttonObject->AddComponent<Platform::UI::Image>();
    ASSERT_LT(InitializeUI(), 100);
    UIEventListener& listener = UIEventListener::AssignUIEventListener(*buttonObject);
    listener.SetPointerInside([this] { ++inside; });
    listener.SetPointerUp([this] { ++clicks; });
    home->GoTo();
    Step();
    Step();
  }

  void TearDown() override {
    UIFixture::TearDown();
    CanvasEventCaller::SetLockedFrames(0);
    Platform::UI::Input::Reset();
    Platform::UI::Screen::ClearSizeOverride();
  }

  // A frame with the UI handler's frame work, as the section runs it.
  static void Step() {
    Frames(1, 1.0 / 60.0);
    UIHandler::UpdateUI();
  }

  TestSupport::HomePage* home = nullptr;
  TestSupport::ShopPage* shop = nullptr;
  SceneObject* buttonObject = nullptr;
  int inside = 0;
  int clicks = 0;
};

TEST_F(UIHandlerDispatchTest, APageButtonIsClickedThroughTheHandlersFrameWork) {
  ASSERT_NE(InputHandler::Instance(), nullptr);
  UIPage* canvasPage = UIHandler::FindMyUIPage(*home);
  ASSERT_NE(canvasPage, nullptr);
  EXPECT_EQ(canvasPage->GetCanvasEventCaller(), buttonObject->GetComponent<UIEventListener>()->GetCanvasEventCaller());
  Platform::UI::ScriptedInput::PressMouse({150, 150});
  Step();
  Platform::UI::ScriptedInput::ReleaseMouse();
  Step();
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIHandlerDispatchTest, TheFrameOfAPageMoveDispatchesNothing) {
  Platform::UI::ScriptedInput::PressMouse({150, 150});
  Step();
  ASSERT_EQ(inside, 1);
  shop->GoTo();
  Step();  // the move's lock of two frames: this pass is dropped
  EXPECT_EQ(inside, 1);
  Step();
  EXPECT_EQ(inside, 2);
}

}  // namespace
