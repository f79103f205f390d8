// The UI-script runner taps only what a person could: a shown,
// interactable control that is the front hit at its own centre.
#include "app/TapTarget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/support/UIFixture.h"

namespace {

using Platform::Engine::SceneObject;
using Platform::UI::Vector2;

// A raycast target at `min` (canvas units from the parent's lower-left corner).
SceneObject& Box(SceneObject& parent, const std::string& name, Vector2 min, Vector2 size) {
  auto& rect = Platform::UI::RectTransform::CreateObject(name, &parent);
  rect.Place({0, 0}, {0, 0}, min, size);
  rect.GetSceneObject().AddComponent<Platform::UI::Image>();
  return rect.GetSceneObject();
}

struct TapCase {
  std::string what;
  // Changes the small scene (a button on a canvas, a second canvas above it) before the tap.
  std::function<void(SceneObject& button, SceneObject& overlay)> arrange;
  bool interactable;
  std::string refusal;  // empty where the tap is made
};

const TapCase kCases[] = {
    {"shown", [](SceneObject&, SceneObject&) {}, true, ""},
    {"hidden", [](SceneObject& button, SceneObject&) { button.SetActive(false); }, true, "is not shown"},
    {"not interactable", [](SceneObject&, SceneObject&) {}, false, "is not interactable"},
    {"covered at the centre",
     [](SceneObject&, SceneObject& overlay) {
       Box(overlay, "cover", {150, 150}, {20, 20});
     },
     true, "is covered at its centre by cover"},
    {"covered only at an edge",
     [](SceneObject&, SceneObject& overlay) {
       Box(overlay, "cover", {100, 100}, {20, 20});
     },
     true, ""},
    {"its own label at the centre",
     [](SceneObject& button, SceneObject&) {
       Box(button, "label", {40, 40}, {20, 20});
     },
     true, ""},
    {"off the window",
     [](SceneObject& button, SceneObject&) {
       button.GetComponent<Platform::UI::RectTransform>()->Place({0, 0}, {0, 0}, {900, 100}, {100, 100});
     },
     true, "is not shown"},
};

class TapTargetTest : public UITest::UIFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTargetTest, TapsOnlyWhatAPersonCouldPress) {
  const TapCase& tapCase = GetParam();
  MakeEventSystem();
  auto& page = MakeCanvas("page", 0);
  auto& overlay = MakeCanvas("overlay", 1);
  SceneObject& button = Box(page.GetSceneObject(), "button", {110, 110}, {100, 100});
  tapCase.arrange(button, overlay.GetSceneObject());

  const TambleApp::TapTarget::Tap tap = TambleApp::TapTarget::Find(button, tapCase.interactable);

  EXPECT_EQ(tap.refusal, tapCase.refusal);
  if (tapCase.refusal.empty()) {
    ASSERT_TRUE(tap.at);
    // The centre in the event system's pixels, from the bottom left.
    EXPECT_FLOAT_EQ(tap.at->x, 160.0f);
    EXPECT_FLOAT_EQ(tap.at->y, 160.0f);
  } else {
    EXPECT_FALSE(tap.at);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TapTargetTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TapCase>& param) {
                           std::string name = param.param.what;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
