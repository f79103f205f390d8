// A page drawn headless with the safe-area borders switched on, one cut-out
// side at a time, and switched off again, compared with the reference
// frames under tests/shell/reference.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "shell/SafeAreaInterface.h"
#include "shell/SafeAreaManager.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

class SafeAreaRenderTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Platform::Engine::Clock::UseManualClock(true);
    UITest::RenderContext(320, 180);
    Utility::TryInitialize();
    SceneObject* host = SceneObject::Create("ScenePersistent");
    host->AddComponent<ScenePersistent>();
    manager = &SceneObject::Create("SafeAreaManager", host)->AddComponent<SafeAreaManager>();
    manager->BuildBorders();
    Frames(1);
    Utility::Coroutine::SafeStartCoroutine(ScenePersistent::InitializeIE(), true);
    Frames(1);
    BuildPage();
  }

  // A paper page whose card keeps inside the safe area while the borders
  // are on, and fills the screen while they are off.
  void BuildPage() {
    UI::Canvas& canvas = UI::Controls::CreateCanvas("Page");
    UI::RectTransform::Of(UI::Controls::CreatePanel(canvas.GetSceneObject(), "Background").GetSceneObject()).Stretch();
    auto& fitted = UI::RectTransform::CreateObject("SafeContent", &canvas.GetSceneObject());
    fitted.Stretch();
    UI::Image& card =
        UI::Controls::CreateImage(fitted.GetSceneObject(), "Card", UI::BuiltinSprites::White(), UI::Palette::Accent);
    UI::RectTransform::Of(card.GetSceneObject()).Stretch({24, 24}, {24, 24});
    auto& element = fitted.GetSceneObject().AddComponent<SafeAreaInterface>();
    element.myRectTransform = Platform::Engine::Handle<UI::RectTransform>(&fitted);
    element.StartUp();
    element.Init();
  }

  static void ExpectMatches(const std::string& name) {
    RenderTest::ExpectMatchesReference(UITest::RenderUI(), name, RenderTest::SourceDir() / "tests/shell/reference");
  }

  SafeAreaManager* manager = nullptr;
};

TEST_F(SafeAreaRenderTest, EachBorderCoversItsCutOutAndThePageKeepsInside) {
  const struct {
    const char* name;
    Platform::Render::Rect safeArea;
  } cases[] = {
      {"safe_area_left_border", {40, 0, 280, 180}},
      {"safe_area_right_border", {0, 0, 280, 180}},
      {"safe_area_bottom_border", {0, 30, 320, 150}},
      {"safe_area_top_border", {0, 0, 320, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    manager->SetSafeArea(c.safeArea);
    manager->SetUseBorders(true);
    ExpectMatches(c.name);
    manager->SetUseBorders(false);
  }
  // Off: no cover, and the card fills the screen again.
  ExpectMatches("safe_area_borders_off");
}

}  // namespace
