// The instance effects in an open project on the manual clock, with the
// camera's shake and the menu sounds recorded: which shake, sound and
// spawned visual each operation gives, and the select prompt's breathing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Scene.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "editor/workspace/InstanceEffectTemplates.h"
#include "platform/engine/World.h"
#include "play_screen/Character/CharacterParticleSystem.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceManager.h"
#include "editing/SortOrderManager.h"
#include "play_screen/UICameraManager.h"
#include "engine_objects/GameObject.h"
#include "foundation/support/LogCapture.h"
#include "level/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/CameraComponent.h"
#include "support/OpenEditorFixture.h"

using namespace EditorTest;

namespace {

using Editor::InstanceEffectManager;
using Editor::InstanceHandler;
using Editor::InstanceManager;
using Platform::Engine::SceneObject;
using Platform::Engine::Vec3;
using TambleEngine::Play::Instance;
using TAG = TambleEngine::Play::TagItem::TAG;
using Shake = std::pair<float, float>;

// The fixture replaces the makers of all effect visuals with ones that record what they create,
// and hooks the camera shake so that its duration and magnitude are stored. A test places an
// instance through Placed, which empties both records, then triggers an effect and reads what
// arrived. Some shakes come at once and others after two frames, so the number of frames a test
// lets pass is part of what it checks. LiveVisuals leaves out visuals that have been destroyed,
// which is how lifetimes are tested.
class InstanceEffectsTest : public OpenEditorFixture {
protected:
  void SetUp() override {
    OpenEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    // The templates are shared by the whole program, so they are copied before the makers below
    // overwrite them.
    saved = InstanceEffectManager::Templates();
    auto& assets = InstanceEffectManager::Templates();
    // Every visual is remembered, with the scale its template gives it.
    for (auto* slot :
         {&assets.createInstanceSpawnObject, &assets.selectInstanceSpawnObject, &assets.dropInstanceSpawnObject,
          &assets.clickGroundSpawnObject, &assets.zOrderFrontInstanceSpawnObject, &assets.zOrderBackInstanceSpawnObject,
          &assets.flipInstanceSpawnObject}) {
      *slot = [this] {
        SceneObject* made = SceneObject::Create("Visual");
        // A scale other than 1 shows whether an effect multiplies the template's own scale or
        // overwrites it.
        made->AddComponent<Platform::Engine::Transform>().SetLocalScale({2, 2, 2});
        // A handle gives null once its object is destroyed, whereas a raw pointer would dangle
        // after the visual's lifetime.
        spawned.push_back(made->GetHandle());
        return made;
      };
    }
    InstanceEffectManager::shakeHook = [this](float duration, float magnitude) {
      shakes.emplace_back(duration, magnitude);
    };
    // Drops the sounds that opening the editor may have played.
    sounds.clear();
  }
  void TearDown() override {
    // A failed assertion can leave a test while the prompt is still running, so it is stopped
    // before the scene goes away.
    InstanceEffectManager::StopAnimatePromptSelectInstance();
    // The recording makers capture this fixture and must not stay in the shared templates after it
    // is gone.
    InstanceEffectManager::Templates() = saved;
    OpenEditorFixture::TearDown();
  }

  Instance& Placed(const std::string& name, float x, float y, float scaleX) {
    // A negative scaleX places a mirrored instance, while its height stays positive.
    Instance& made = PlaceNew(name, placeable, x, y, scaleX, std::abs(scaleX));
    // Three frames outlast the two-frame delay of a shake, so nothing caused by the placing can
    // arrive after the lists are cleared.
    Frames(3);
    shakes.clear();
    spawned.clear();
    return made;
  }

  std::vector<SceneObject*> LiveVisuals() const {
    std::vector<SceneObject*> live;
    for (const auto& handle : spawned)
      if (SceneObject* object = handle.Get()) live.push_back(object);
    return live;
  }
  static Vec3 ScaleOf(SceneObject* object) { return Platform::Engine::Transform::Of(*object)->LocalScale(); }
  static Vec3 PositionOf(SceneObject* object) { return Platform::Engine::Transform::Of(*object)->Position(); }

  InstanceEffectManager::Assets saved;
  std::vector<Platform::Engine::Handle<SceneObject>> spawned;
  std::vector<Shake> shakes;
};

TEST_F(InstanceEffectsTest, CreationShakesTwoFramesAfterTheCallByItsSize) {
  Instance& rock = Placed("Rock", 0, 0, 2);
  // Each pair is duration and magnitude, and the big effect exceeds the small one in both.
  for (const auto& [type, expected] : {std::pair{InstanceEffectManager::EffectType::BIG, Shake{0.12f, 0.9f}},
                                       std::pair{InstanceEffectManager::EffectType::SMALL, Shake{0.07f, 0.3f}}}) {
    shakes.clear();
    InstanceEffectManager::PlayCreateInstanceEffect(&rock, type);
    EXPECT_TRUE(shakes.empty()) << "not at once";
    Frames(1);
    EXPECT_TRUE(shakes.empty()) << "not after one frame";
    // Three frames have now passed since the call. The exact count below also rules out a shake
    // that repeats.
    Frames(2);
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_FLOAT_EQ(shakes[0].first, expected.first);
    EXPECT_FLOAT_EQ(shakes[0].second, expected.second);
  }
}

TEST_F(InstanceEffectsTest, SelectionShakesPlaysItsSoundAndBounces) {
  Instance& rock = Placed("Rock", 0, 0, 2);
  // Attaching is the only trigger: the effect is started by the selection itself, and its shake is
  // there before any frame passes.
  InstanceHandler::Attach(&rock);
  ASSERT_EQ(InstanceHandler::CurrentInstance(), &rock);
  ASSERT_FALSE(shakes.empty());
  EXPECT_FLOAT_EQ(shakes.back().first, 0.0495f);
  EXPECT_FLOAT_EQ(shakes.back().second, 0.4f);
  // Searched for rather than compared with the last entry, since other sounds may be recorded
  // around it.
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "UI_Rewards_Base_Move_UP"), sounds.end());
  EXPECT_TRUE(InstanceHandler::IsAnimating());
}

TEST_F(InstanceEffectsTest, SpawnedVisualsFollowTheSizeWithinBoundsAndTheFlip) {
  struct Case {
    float scaleX;
    InstanceEffectManager::FlipType flip;
    Vec3 expected;
  };
  // The visual's own scale of 2 is multiplied by half the instance's size, held between 3 and 8.5.
  // Size 10 gives 2 * 5 = 10, size 2 would give a factor of 1 and is raised to 3 for 6, and size
  // 30 would give 15 and is cut to 8.5 for 17. The sign of x comes from the flip type and not from
  // the instance, as the two cases with -30 show.
  const Case cases[] = {
      {2, InstanceEffectManager::FlipType::RIGHT, {6, 6, 6}},
      {-30, InstanceEffectManager::FlipType::RIGHT, {17, 17, 17}},
      {-30, InstanceEffectManager::FlipType::LEFT, {-17, 17, 17}},
      {10, InstanceEffectManager::FlipType::RIGHT, {10, 10, 10}},
  };
  for (const Case& c : cases) {
    // Placed also forgets the visuals of earlier cases, so one that is still alive can't disturb
    // the count below.
    Instance& rock = Placed("Rock", 3, 4, c.scaleX);
    InstanceEffectManager::PlayFlipInstanceEffect(&rock, c.flip);
    const auto live = LiveVisuals();
    ASSERT_EQ(live.size(), 1u);
    const Vec3 scale = ScaleOf(live[0]);
    EXPECT_FLOAT_EQ(scale.x, c.expected.x) << c.scaleX;
    EXPECT_FLOAT_EQ(scale.y, c.expected.y);
    EXPECT_FLOAT_EQ(scale.z, c.expected.z);
    // Behind the instance.
    EXPECT_FLOAT_EQ(PositionOf(live[0]).z, 21);
  }
}

TEST_F(InstanceEffectsTest, VisualsEndWithTheirLifetime) {
  Instance& rock = Placed("Rock", 0, 0, 2);
  // The visual appears within the call, while the shake of the same effect comes later.
  InstanceEffectManager::PlayDropInstanceEffect(&rock);
  EXPECT_EQ(LiveVisuals().size(), 1u);
  EXPECT_TRUE(shakes.empty()) << "the drop's shake waits two frames";
  Frames(3);
  ASSERT_EQ(shakes.size(), 1u);
  EXPECT_FLOAT_EQ(shakes[0].second, 0.4f);
  // Long enough for the drop visual's lifetime to run out, counted on the manual clock.
  Wait(1.6);
  EXPECT_TRUE(LiveVisuals().empty());
}

TEST_F(InstanceEffectsTest, OnlyTheLastDepthOrderVisualLives) {
  Instance& rock = Placed("Rock", 0, 0, 2);
  InstanceEffectManager::PlayChangeZOrderInstanceEffect(&rock, InstanceEffectManager::ZOrderEffectType::FRONT);
  // Called with no frame in between, so the first visual is replaced long before its own lifetime
  // could end it.
  InstanceEffectManager::PlayChangeZOrderInstanceEffect(&rock, InstanceEffectManager::ZOrderEffectType::BACK);
  Frames(1);
  const auto live = LiveVisuals();
  ASSERT_EQ(live.size(), 1u);
  // The survivor must be the one the manager remembers, or the next change of order would remove
  // the wrong visual.
  EXPECT_EQ(live[0], InstanceEffectManager::ZOrderLastSpawnedObject());
  EXPECT_FLOAT_EQ(PositionOf(live[0]).z, 19) << "sending back puts the visual in front";
}

TEST_F(InstanceEffectsTest, AGroundTapKeepsItsScreenSizeAndLiesInFrontOfEverything) {
  Placed("Rock", 0, 0, 2);
  auto* camera = TambleEngine::GraphicalInterface::UICameraManager::WorldCamera();
  ASSERT_NE(camera, nullptr);
  // Set to a fixed value because the visual's world scale depends on the zoom: a wider view needs
  // a larger visual to look the same on screen.
  camera->View().SetOrthographicSize(20);
  InstanceEffectManager::PlayClickGroundEffect(320, 180);
  const auto live = LiveVisuals();
  ASSERT_EQ(live.size(), 1u);
  // The template's scale of 2 is kept as a factor, which gives 0.12 at this zoom.
  EXPECT_NEAR(ScaleOf(live[0]).x, 2 * 0.06f, 1e-5f);
  // Smaller z is nearer, so 0.01 less than the front depth puts the visual before every sorted
  // instance.
  EXPECT_NEAR(PositionOf(live[0]).z, Editor::SortOrderManager::GetFrontZ() - 0.01f, 1e-5f);
  ASSERT_FALSE(shakes.empty());
  EXPECT_FLOAT_EQ(shakes.back().first, 0.05f);
}

TEST_F(InstanceEffectsTest, ThePromptBreathesUntilItsInstanceIsSelected) {
  Instance& a = Placed("A", -4, 0, 2);
  Instance& b = Placed("B", 4, 0, 2);
  InstanceEffectManager::AnimatePromptSelectInstance(&a);
  Frames(5);
  ASSERT_TRUE(InstanceEffectManager::PromptRunning());
  // Read in the middle of the animation, where the exact value depends on timing. Only the range
  // is fixed: 0.9 to 1.0 times the placed scale of 2, so 1.8 to 2.
  const float breathing = a.GetGameObject()->Scale().x;
  EXPECT_GE(breathing, 2 * 0.9f - 1e-4f);
  EXPECT_LE(breathing, 2 * 1.0f + 1e-4f);

  // The prompt waits for its own instance, so selecting B must not end it.
  InstanceHandler::Attach(&b);
  Frames(2);
  EXPECT_TRUE(InstanceEffectManager::PromptRunning()) << "another selection leaves it running";

  // Selecting A ends the prompt but starts the selection's bounce, which also changes the scale.
  // The full size can therefore be checked only after the bounce.
  InstanceHandler::Attach(&a);
  Frames(1);
  EXPECT_FALSE(InstanceEffectManager::PromptRunning());
  // Once the selection's bounce is over, A has its whole size again.
  Wait(1);
  EXPECT_FLOAT_EQ(a.GetGameObject()->Scale().x, 2);
}

TEST_F(InstanceEffectsTest, PromptingTheSelectionLogsAndStartsNothing) {
  Instance& a = Placed("A", 0, 0, 2);
  InstanceHandler::Attach(&a);
  // Lets the selection's bounce finish, so the scale read next is at rest and any later change
  // could only come from a prompt.
  Wait(1);
  const float before = a.GetGameObject()->Scale().x;
  // Starts capturing after the selection, so that the single expected message belongs to the
  // prompt call.
  TestSupport::LogCapture log;
  InstanceEffectManager::AnimatePromptSelectInstance(&a);
  Frames(3);
  EXPECT_EQ(log.Count("TambleEngine.GraphicalInterface.Editor.InstanceManager: Was already selected."), 1u);
  EXPECT_FALSE(InstanceEffectManager::PromptRunning());
  EXPECT_FLOAT_EQ(a.GetGameObject()->Scale().x, before);
}

}  // namespace

namespace {

// The editor's own looks: every operation's visual is a burst of particles
// that plays at once and has flown out before the visual's lifetime ends.
TEST_F(InstanceEffectsTest, TheEditorsLooksAreParticleBurstsThatPlayAtOnce) {
  // Overwrites the recording makers set in SetUp, so these visuals don't show up in LiveVisuals.
  // TearDown puts the saved templates back.
  Editor::InstanceEffectTemplates::Install();
  const auto& assets = InstanceEffectManager::Templates();
  for (const auto* slot :
       {&assets.createInstanceSpawnObject, &assets.selectInstanceSpawnObject, &assets.dropInstanceSpawnObject,
        &assets.clickGroundSpawnObject, &assets.zOrderFrontInstanceSpawnObject, &assets.zOrderBackInstanceSpawnObject,
        &assets.flipInstanceSpawnObject}) {
    ASSERT_TRUE(*slot);
    // The maker is called directly, without an effect around it, so nothing gives this visual a
    // lifetime and the loop has to destroy it.
    SceneObject* visual = (*slot)();
    ASSERT_NE(visual, nullptr);
    auto* system = visual->GetComponent<TambleEngine::GraphicalInterface::CharacterParticleSystem>();
    ASSERT_NE(system, nullptr) << visual->Name();
    // No frame has passed since creation, so playing and having particles must both be true as
    // soon as the maker returns.
    EXPECT_TRUE(system->IsPlaying()) << visual->Name();
    EXPECT_GT(system->ParticleCount(), 0) << visual->Name();
    // The drop visual's lifetime serves as the limit for every look. A particle that lived as long
    // would be cut off in flight when its visual is removed.
    EXPECT_LT(system->main.startLifetime, assets.dropInstanceSpawnObjectLifeTime) << visual->Name();
    Platform::Engine::World::Destroy(visual);
  }
}

}  // namespace
