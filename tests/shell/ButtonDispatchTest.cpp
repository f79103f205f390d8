// A button reached through the real input snapshot and canvas dispatch:
// a press shrinks it, a release on it clicks, and a change of its
// interactable state makes its listener idle so the press of that frame
// cannot act.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/widget_bases/ButtonInterface.h"
#include "shell/widget_bases/ButtonInterfaceClickEffect.h"
#include "shell/support/DispatchFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using DispatchTest::Vector2;

class ButtonDispatchTest : public DispatchTest::WidgetDispatchFixture {
protected:
  void SetUp() override {
    WidgetDispatchFixture::SetUp();
    Caller& canvas = MakeCanvas("Page");
    auto& rect = Platform::UI::RectTransform::CreateObject("Play", &canvas.GetSceneObject());
    rect.Place({0, 0}, {0, 0}, {100, 100}, {200, 100});
    rect.GetSceneObject().AddComponent<NonDrawingGraphic>();
    button = &rect.GetSceneObject().AddComponent<ButtonInterface>();
    button->SetOnClick([this] { clicks.push_back(Platform::Engine::Clock::FrameCount()); });
    button->StartUp();
    button->Init();
    StartDispatch();
  }

  ButtonInterface* button = nullptr;
  std::vector<long long> clicks;
};

TEST_F(ButtonDispatchTest, APressShrinksTheButtonAndAReleaseOnItClicks) {
  Press({150, 150});
  Frame();
  EXPECT_NEAR(button->GraphicRoot()->LocalScale().x, 0.88f, 1e-5f);
  EXPECT_TRUE(clicks.empty());
  Release();
  Frame();
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(button->ClickEffectObject().IsPlayingPointerReleaseAnim());
}

TEST_F(ButtonDispatchTest, AReleaseOffTheButtonDoesNotClick) {
  Press({150, 150});
  Frame();
  Move({600, 500});
  Frame();
  Release();
  Frame();
  EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonDispatchTest, ChangingTheInteractableStateMakesTheListenerIdleForTwoFrames) {
  Frame();
  button->SetInteractable(false);
  button->SetInteractable(true);
  Tap({150, 150});  // pressed while idle: the press never began on it
  EXPECT_TRUE(clicks.empty());
  Frame();
  Tap({150, 150});
  EXPECT_EQ(clicks.size(), 1u);
}

}  // namespace
