// The camp loading screen's flicker and the level-window pager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "front_end/contests/CampLoadingScreenScript.h"
#include "front_end/contests/ChooseLevelWindowsChange.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "widgets/support/DialogFixture.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;

class SmallScreensTest : public DialogFixture {};

TEST_F(SmallScreensTest, ThePagerWrapsAndLightsOnlyTheShownWindowsBullet) {
  SceneObject& root = Platform::UI::RectTransform::CreateObject("Pager", nullptr).GetSceneObject();
  auto& pager = root.AddComponent<GI::ChooseLevelWindowsChange>();
  // Two distinct sprites are needed, as the test tells a lit bullet from an unlit one by its
  // sprite alone.
  pager.activeBullet = Platform::UI::BuiltinSprites::Circle();
  pager.inactiveBullet = Platform::UI::BuiltinSprites::Ring();
  for (int i = 0; i < 3; ++i)
    pager.missionWindows.push_back(
        &Platform::UI::RectTransform::CreateObject("W" + std::to_string(i), &root).GetSceneObject());
  // The surplus bullet checks that the two lists may differ in length without the pager running
  // past the shorter one.
  for (int i = 0; i < 4; ++i)  // one bullet more than windows
    pager.bulletsPosition.push_back(&Platform::UI::Controls::CreateImage(root, "B" + std::to_string(i)));
  // Packs windows and bullets into one string: "-W- .*.." means that the second window is shown
  // and the second bullet lit.
  auto state = [&] {
    std::string shown;
    for (auto* window : pager.missionWindows) shown += window->ActiveSelf() ? "W" : "-";
    shown += " ";
    for (auto* bullet : pager.bulletsPosition) shown += bullet->GetSprite() == pager.activeBullet ? "*" : ".";
    return shown;
  };
  pager.Next();
  EXPECT_EQ(state(), "-W- .*..");
  pager.Next();
  pager.Next();
  EXPECT_EQ(state(), "W-- *...") << "three nexts return to the first";
  pager.Previous();
  EXPECT_EQ(state(), "--W ..*.") << "previous on the first shows the last; the extra bullet never lights";
}

TEST_F(SmallScreensTest, TheFlickerEasesToRandomTargetsWithinTheRangeAndRestartsOnEnable) {
  SceneObject& root = Platform::UI::RectTransform::CreateObject("Camp", nullptr).GetSceneObject();
  // Switched off before the component is added, so that enabling happens after the fields below
  // are set and starts from 0.2.
  root.SetActive(false);
  auto& camp = root.AddComponent<GI::CampLoadingScreenScript>();
  std::vector<Platform::UI::Image*> darks;
  for (auto* part : {&camp.background, &camp.left, &camp.right}) {
    part->dark = &Platform::UI::Controls::CreateImage(root, "Dark");
    darks.push_back(part->dark);
  }
  camp.startIntensity = 0.2f;
  camp.intensity = {0.5f, 0.9f};
  camp.frequency = {0.1f, 0.3f};
  camp.lerpSpeed = 2.0f;
  // A fixed seed makes the flicker repeatable. The generator takes 16 bits and divides by 65536,
  // so its values lie from 0 up to just under 1.
  unsigned state = 12345;
  camp.random = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 8) & 0xFFFF) / 65536.0f;
  };
  root.SetActive(true);
  EXPECT_FLOAT_EQ(camp.currentIntensity, 0.2f);
  for (int frame = 0; frame < 200; ++frame) {
    Frames(1);
    EXPECT_GE(camp.wantedIntensity, 0.5f);
    EXPECT_LE(camp.wantedIntensity, 0.9f);
  }
  // The start of 0.2 lies below the whole target range of 0.5 to 0.9, so passing 0.45 proves
  // movement towards it.
  EXPECT_GT(camp.currentIntensity, 0.45f) << "eased towards the targets";
  for (auto* dark : darks) EXPECT_FLOAT_EQ(dark->GetColor().a, camp.currentIntensity);
  // The intensity has moved away from 0.2 by now, so finding 0.2 again proves that enabling resets
  // it.
  root.SetActive(false);
  root.SetActive(true);
  EXPECT_FLOAT_EQ(camp.currentIntensity, 0.2f) << "enabling again starts from the start intensity";
}

}  // namespace
