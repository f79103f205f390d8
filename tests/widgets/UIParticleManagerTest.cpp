// The UI particle bursts: the per-kind cool-down, the three placements and
// the sibling order they give, the scale, a kind without a template, the
// end of a burst after its duration (also across a scene change), and the
// UI core's click bursts reaching the manager.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/World.h"
#include "platform/ui/Palette.h"
#include "platform/ui/UIParticleSystem.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/scenes/SceneHandler.h"
#include "shell/services/UIParticleBursts.h"
#include "widgets/DialogTemplates.h"
#include "widgets/UIParticleManager.h"
#include "widgets/support/SmallWidgetFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Effect = UIParticleManager::Effect;
using Placement = UIParticleManager::EffectPlacement;
using Platform::Engine::Handle;
using Platform::UI::UIParticleSystem;

// Bursts are played either over one of three children of a parent rectangle or on the canvas above
// everything. Each test gets its own parent, while the manager is the shared instance.
class UIParticleManagerTest : public SmallWidgetFixture {
protected:
  void SetUp() override {
    SmallWidgetFixture::SetUp();
    manager = UIParticleManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->drawAboveAllCanvas, nullptr);
    parent = &MakeRect("Parent", {400, 300}).GetSceneObject();
    for (const char* name : {"A", "B", "C"}) {
      RectTransform& child = MakeRect(name, {100, 50}, parent);
      // Stretched anchors and four different offsets, so a burst that copied the wrong edge or
      // swapped the axes would not match its target.
      child.SetAnchors({0.1f, 0.2f}, {0.4f, 0.6f});
      child.SetOffsetMin({2, 3});
      child.SetOffsetMax({-4, -5});
    }
  }
  SceneObject& TopCanvas() const { return manager->drawAboveAllCanvas->GetSceneObject(); }
  RectTransform& Child(std::size_t index) const { return RectTransform::Of(*parent->Child(index)); }
  // Past the cool-down of every kind.
  static void PastCoolDown() { Wait(0.12); }

  UIParticleManager* manager = nullptr;
  SceneObject* parent = nullptr;
};

TEST_F(UIParticleManagerTest, AKindPlaysOnceWithinItsCoolDownAndTheFirstAlwaysPlays) {
  UIParticleSystem* first = manager->PlayAt(Platform::UI::Vector3{100, 100, 0}, Effect::ClickEffect01);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->ParticleCount(), 0);
  const std::string log = LogText();
  Wait(0.06);
  EXPECT_EQ(manager->PlayAt(Platform::UI::Vector3{120, 100, 0}, Effect::ClickEffect01), nullptr);
  // A call refused by the cool-down is silent, unlike one for a kind without a template, which
  // logs an error.
  EXPECT_EQ(LogText(), log);
  // Another kind has a cool-down of its own.
  EXPECT_NE(manager->PlayAt(Platform::UI::Vector3{120, 100, 0}, Effect::CelebrationEffect01), nullptr);
  // 0.12 s after the first burst but only 0.06 s after the refused call. That gap was too short a
  // moment ago, so playing now shows that a refused call does not start the cool-down again.
  Wait(0.06);
  EXPECT_NE(manager->PlayAt(Platform::UI::Vector3{140, 100, 0}, Effect::ClickEffect01), nullptr);
}

TEST_F(UIParticleManagerTest, PlacementsOverARectangleGoBesideItInItsParent) {
  struct Case {
    const char* name;
    std::size_t target;
    Placement placement;
    std::size_t burstIndex;
    std::size_t targetIndexAfter;
  };
  // With children A, B, C at 0 to 2, InFront takes the place just after the target, Behind takes
  // the target's own place and moves it up by one, and OnTop goes last. InFront of the last child
  // gives 3, as OnTop would; only InFront of the first child, giving 1, tells the two apart.
  for (const Case& c : {Case{"InFront of the last child", 2, Placement::InFront, 3, 2},
                        Case{"Behind the first child", 0, Placement::Behind, 0, 1},
                        Case{"OnTop of the first child", 0, Placement::OnTop, 3, 0},
                        Case{"InFront of the first child", 0, Placement::InFront, 1, 0}}) {
    SCOPED_TRACE(c.name);
    SceneObject* target = parent->Child(c.target);
    // The final false keeps the burst from being destroyed after its duration, so the test removes
    // it itself.
    UIParticleSystem* burst = manager->PlayAt(RectTransform::Of(*target), Effect::ClickEffect01, c.placement, false);
    ASSERT_NE(burst, nullptr);
    SceneObject& copy = burst->GetSceneObject();
    EXPECT_EQ(copy.Parent(), parent);
    EXPECT_EQ(copy.SiblingIndex(), static_cast<int>(c.burstIndex));
    EXPECT_EQ(target->SiblingIndex(), static_cast<int>(c.targetIndexAfter));
    // It covers the target's area.
    const RectTransform& rect = RectTransform::Of(copy);
    const RectTransform& targetRect = RectTransform::Of(*target);
    EXPECT_EQ(rect.AnchorMin().x, targetRect.AnchorMin().x);
    EXPECT_EQ(rect.AnchorMax().y, targetRect.AnchorMax().y);
    EXPECT_NEAR(rect.OffsetMin().x, targetRect.OffsetMin().x, 1e-4);
    EXPECT_NEAR(rect.OffsetMax().y, targetRect.OffsetMax().y, 1e-4);
    // Removed at once and not at the end of a frame, so the children are back at 0 to 2 before the
    // next case looks up its target. The wait is needed because each case plays the same kind.
    Platform::Engine::World::DestroyImmediate(&copy);
    PastCoolDown();
  }
}

TEST_F(UIParticleManagerTest, PointAndViewPositionsGoOnTheTopCanvasAndTheScaleMultiplies) {
  // The vector's type picks the meaning: three components are a position in pixels, two are a
  // share of the view.
  UIParticleSystem* atPoint = manager->PlayAt(Platform::UI::Vector3{200, 150, 0}, Effect::ClickEffect01, false, 2.0f);
  ASSERT_NE(atPoint, nullptr);
  const RectTransform& pointRect = RectTransform::Of(atPoint->GetSceneObject());
  EXPECT_EQ(atPoint->GetSceneObject().Parent(), &TopCanvas());
  EXPECT_NEAR(pointRect.Position().x, 200.0f, 1e-3);
  EXPECT_NEAR(pointRect.Position().y, 150.0f, 1e-3);
  EXPECT_FLOAT_EQ(pointRect.LocalScale().x, 2.0f);
  EXPECT_FLOAT_EQ(pointRect.LocalScale().y, 2.0f);
  EXPECT_FLOAT_EQ(pointRect.LocalScale().z, 2.0f);

  PastCoolDown();
  UIParticleSystem* atView = manager->PlayAt(Platform::UI::Vector2{0.25f, 0.75f}, Effect::ClickEffect01, false);
  ASSERT_NE(atView, nullptr);
  const RectTransform& viewRect = RectTransform::Of(atView->GetSceneObject());
  EXPECT_EQ(atView->GetSceneObject().Parent(), &TopCanvas());
  // The share becomes the anchors, and with an anchored position of 0 the burst sits exactly on
  // that point. No scale was passed, so it stays at 1.
  EXPECT_EQ(viewRect.AnchorMin().x, 0.25f);
  EXPECT_EQ(viewRect.AnchorMax().y, 0.75f);
  EXPECT_EQ(viewRect.AnchoredPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(viewRect.LocalScale().x, 1.0f);
}

TEST_F(UIParticleManagerTest, AKindWithoutATemplateIsAnErrorAndPlaysNothing) {
  const std::size_t before = TopCanvas().ChildCount();
  EXPECT_EQ(manager->PlayAt(Platform::UI::Vector3{10, 10, 0}, Effect::Test), nullptr);
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.UIParticleManager: Tried playing effect (Test), but it "
                           "didn't exist."),
            std::string::npos);
  // A second way to have no template: the kind has an entry, but its path leads to nothing. Both
  // ways give the same message and no object.
  manager->particleEffects[Effect::ClickEffect02].particleSystem = "UIEssentialAssets/UIParticles/Missing";
  EXPECT_EQ(manager->PlayAt(Platform::UI::Vector3{10, 10, 0}, Effect::ClickEffect02), nullptr);
  EXPECT_NE(LogText().find("Tried playing effect (ClickEffect02), but it didn't exist."), std::string::npos);
  EXPECT_EQ(TopCanvas().ChildCount(), before);
}

TEST_F(UIParticleManagerTest, ABurstIsDestroyedAfterItsDurationUnlessTheCallerKeepsIt) {
  UIParticleSystem* burst = manager->PlayAt(Platform::UI::Vector3{50, 50, 0}, Effect::ClickEffect01);
  ASSERT_NE(burst, nullptr);
  const Handle<SceneObject> copy(&burst->GetSceneObject());
  const float duration = burst->main.duration;
  // The second burst is of the same kind, so it would be refused within the cool-down, and the
  // null result would be dereferenced below.
  PastCoolDown();
  const Handle<SceneObject> kept(
      &manager->PlayAt(Platform::UI::Vector3{50, 50, 0}, Effect::ClickEffect01, false)->GetSceneObject());
  // The first burst is already 0.12 s old, so this ends 0.08 s before its duration is up, and the
  // next wait ends 0.22 s after it.
  Wait(duration - 0.2);
  EXPECT_TRUE(copy);
  Wait(0.3);
  EXPECT_FALSE(copy);
  Wait(1.0);
  EXPECT_TRUE(kept);
  // The kept burst has run out by now, 1.1 s past its duration: its object stays with no particles
  // left.
  EXPECT_EQ(kept->GetComponent<UIParticleSystem>()->ParticleCount(), 0);
}

TEST_F(UIParticleManagerTest, ABurstOnTheTopCanvasEndsAfterItsDurationAcrossASceneChange) {
  // The change of scene is only asked for here. The burst starts before the new scene is current,
  // so its life spans the switch.
  SceneHandler::GoToScene(SceneHandler::SceneIndex::EDIT, {}, {}, LoadingScreenManager::LoadingType::FULLSCREEN, false);
  UIParticleSystem* burst = manager->PlayAt(Platform::UI::Vector2{0.5f, 0.5f}, Effect::CelebrationEffect01);
  ASSERT_NE(burst, nullptr);
  const Handle<SceneObject> copy(&burst->GetSceneObject());
  ASSERT_TRUE(FramesUntil([] { return SceneHandler::CurrentSceneIndex() == SceneHandler::SceneIndex::EDIT; }));
  EXPECT_TRUE(copy);  // the top canvas is kept across scene loads
  Wait(2.0);
  EXPECT_FALSE(copy);
  // The manager itself also survives the change, so the pointer from the set-up is still the
  // instance.
  EXPECT_EQ(UIParticleManager::Instance(), manager);
}

TEST_F(UIParticleManagerTest, TheUICoresBurstsPlayThroughTheManager) {
  const std::size_t before = TopCanvas().ChildCount();
  // The UI core names a kind by text, and the call must reach the manager and put one more burst
  // on the top canvas. The new burst is the last child, at the index that was the count before.
  UIParticleBursts::Current().PlayAt(UIParticleBursts::clickEffectKind, {30, 40, 0}, true, 1.0f);
  ASSERT_EQ(TopCanvas().ChildCount(), before + 1);
  EXPECT_NEAR(RectTransform::Of(*TopCanvas().Child(before)).Position().x, 30.0f, 1e-3);

  // A name that matches no kind ends in the same logged error as a missing template, and adds
  // nothing.
  UIParticleBursts::Current().PlayAt("Sparkles", {30, 40, 0}, true, 1.0f);
  EXPECT_NE(LogText().find("Tried playing effect (Sparkles), but it didn't exist."), std::string::npos);
  EXPECT_EQ(TopCanvas().ChildCount(), before + 1);

  // A button's release.
  PastCoolDown();
  ButtonInterface& button = DialogTemplates::BuildButton(*canvasObject, "Button", "Go", Platform::UI::Palette::Accent);
  Frames(1);
  button.OnPointerDownEvent();
  // Down and up together make a release. The click kind was played earlier in this test, hence the
  // wait above; without it the cool-down could swallow this burst.
  button.OnPointerUpEvent(false);
  EXPECT_EQ(TopCanvas().ChildCount(), before + 2);
}

}  // namespace
