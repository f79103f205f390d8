// Meadow Walk's shipped presentation scene, built as the play page builds it:
// the guide says nothing while the player is away, speaks when the player
// walks into its area, and the butterfly flies to its pose on that visit. A
// wrong presentation entry is reported and builds nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/support/FoundationFixture.h"
#include "foundation/support/LogCapture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/SpeechBubble.h"
#include "play_screen/OfficialLevels/StoryPresentation.h"
#include "play_screen/OfficialLevels/TransformSequence.h"

namespace {

using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::UI::SpeechBubble;
using Platform::UI::SpeechBubbleManager;
using TambleEngine::GraphicalInterface::OfficialLevels::StoryPresentation;
using TambleEngine::GraphicalInterface::OfficialLevels::TransformSequence;

// Read from the source tree rather than a copy, so an edit to the shipped asset can fail these
// tests.
const std::filesystem::path shipped =
    std::filesystem::path(TAMBLE_SOURCE_DIR) / "assets" / "story" / "presentation.json";
// The scene file maps a level's path to its entry, so this string must equal one of its keys. For
// a path with no entry, Build returns null, as the CaveDeep test expects.
const std::string meadowWalk = "levels/tamble-story/MeadowWalk.lvl";

// Gives each test a physics body to stand for the player. A test builds a presentation, moves the
// body with WalkTo, which runs physics and then frames, and reads the result through Bubbles or
// the objects under the built root.
class StoryPresentationTest : public FoundationFixture {
protected:
  // Physics steps and frames both use this length, so the two clocks advance together in WalkTo.
  static constexpr double frame = 0.02;

  // As in a level: the player's collider sits two levels below "Player", on
  // the ground of Meadow Walk, left of the guide.
  void SetUp() override {
    FoundationFixture::SetUp();
    SceneObject* player = SceneObject::Create("Player");
    player->AddComponent<Transform>();
    SceneObject* geometry = SceneObject::Create("GeometryObject", player);
    geometry->AddComponent<Transform>();
    body = SceneObject::Create("LayerObject", geometry);
    body->AddComponent<Transform>().SetPosition({0, 0.75f, 0});
    auto& rigidbody = body->AddComponent<Platform::Physics::Rigidbody2D>();
    rigidbody.SetType(Platform::Physics::BodyType::Dynamic);
    // Without gravity the body keeps the height it is given; no ground collider is made here to
    // hold it up.
    rigidbody.SetGravityScale(0);
    body->AddComponent<Platform::Physics::BoxCollider2D>().SetSize({0.5f, 0.5f});
  }

  // The body jumps to x, with nothing simulated in between, so an area lying between two stops
  // goes unnoticed. Each round steps physics before the frame, so that the frame can act on
  // contacts just found. Two rounds advance the clock by 0.04 s.
  void WalkTo(float x) {
    Transform::Of(*body)->SetPosition({x, 0.75f, 0});
    for (int i = 0; i < 2; ++i) {
      Platform::Physics::Rigidbody2D::Simulate(static_cast<float>(frame));
      Frames(1, frame);
    }
  }

  // The manager may not exist, as after a failed build; that counts as no bubbles.
  static std::size_t Bubbles() {
    const SpeechBubbleManager* manager = SpeechBubbleManager::Instance();
    return manager ? manager->Count() : 0;
  }

  // The innermost object, which WalkTo moves while its two parents stay put.
  SceneObject* body = nullptr;
};

TEST_F(StoryPresentationTest, MeadowWalksGuideSpeaksOnlyOnceThePlayerIsNearAndTheButterflyFlies) {
  TestSupport::LogCapture log;
  SceneObject* root = StoryPresentation::Build(shipped, meadowWalk);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Error), 0u);
  SceneObject* butterfly = root->FindChild("Butterfly");
  ASSERT_NE(butterfly, nullptr);
  // A copy from before the visit, since the final pose is checked as an offset from it: 3 to the
  // right and 1 up.
  const auto start = Transform::Of(*butterfly)->Position();

  for (float x : {0.0f, 1.0f, 2.0f}) {
    WalkTo(x);
    EXPECT_EQ(Bubbles(), 0u) << "the player at " << x << " is not yet near the guide";
  }
  WalkTo(3.5f);
  ASSERT_EQ(Bubbles(), 1u) << "the player beside the guide";
  // Searching under the root also checks that the bubble belongs to the presentation; the
  // manager's count alone would not show that.
  const SpeechBubble* shown = root->GetComponentInChildren<SpeechBubble>(false);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Text(), "Hello! The flag is just ahead.");
  ASSERT_NE(shown->Following(), nullptr);
  EXPECT_EQ(shown->Following()->GetSceneObject().Name(), "Guide");

  // 120 frames of 0.02 s are 2.4 s, which has to outlast the butterfly's sequence in the shipped
  // file. A longer sequence there needs more frames here.
  for (int i = 0; i < 120; ++i) Frames(1, frame);
  const auto end = Transform::Of(*butterfly)->Position();
  EXPECT_FALSE(butterfly->GetComponent<TransformSequence>()->IsMoving());
  EXPECT_FLOAT_EQ(end.x, start.x + 3.0f) << "the visit moved the butterfly to its pose";
  EXPECT_FLOAT_EQ(end.y, start.y + 1.0f);
}

TEST_F(StoryPresentationTest, ALevelWithoutAPresentationGetsNoneAndNoComplaint) {
  TestSupport::LogCapture log;
  EXPECT_EQ(StoryPresentation::Build(shipped, "levels/tamble-story/CaveDeep.lvl"), nullptr);
  // Counts entries of every type, so even a warning would fail.
  EXPECT_EQ(log.Entries().size(), 0u);
  EXPECT_EQ(Platform::Engine::World::FindRoot(StoryPresentation::rootName), nullptr);
}

TEST_F(StoryPresentationTest, AWrongEntryIsReportedAndBuildsNothing) {
  // A valid speaker without its braces, so that cases can wrap it once or twice. The fault then
  // lies only in the mover or the repeated name.
  const std::string guide =
      R"("name": "Guide", "position": [4, 1], "trigger": [3, 3], "lines": [{"text": "Hi", "style": "Normal", "duration": 1}])";
  // Most cases spoil one field of a valid speaker. A trigger of [0, 3] has height but no width,
  // which is enough to be refused.
  const struct {
    const char* what;
    std::string level;
  } cases[] = {
      {"no lines", R"({"speakers": [{"name": "Guide", "position": [4, 1], "trigger": [3, 3], "lines": []}]})"},
      {"a bad style", R"({"speakers": [{"name": "Guide", "position": [4, 1], "trigger": [3, 3],
                          "lines": [{"text": "Hi", "style": "Loud", "duration": 1}]}]})"},
      {"a zero duration", R"({"speakers": [{"name": "Guide", "position": [4, 1], "trigger": [3, 3],
                              "lines": [{"text": "Hi", "style": "Normal", "duration": 0}]}]})"},
      {"no trigger area", R"({"speakers": [{"name": "Guide", "position": [4, 1], "trigger": [0, 3],
                              "lines": [{"text": "Hi", "style": "Normal", "duration": 1}]}]})"},
      {"a position of text", R"({"speakers": [{"name": "Guide", "position": "here", "trigger": [3, 3],
                                 "lines": [{"text": "Hi", "style": "Normal", "duration": 1}]}]})"},
      {"a mover of no speaker",
       "{\"speakers\": [{" + guide +
           "}], \"movers\": [{\"name\": \"Bird\", \"position\": [0, 0], "
           "\"playOnEnter\": \"Nobody\", \"sequences\": [{\"position\": [1, 1], \"rotation\": [0, 0], "
           "\"scale\": [1, 1], \"time\": 1}]}]}"},
      {"two speakers of one name", "{\"speakers\": [{" + guide + "}, {" + guide + "}]}"},
      {"an entry that is no object", "[1, 2]"},
  };
  const auto file = std::filesystem::path(testing::TempDir()) / "presentation.json";
  for (const auto& c : cases) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Build reads it. Opening it also empties the file of the previous case.
    std::ofstream(file) << "{\"levels/x.lvl\": " << c.level << "}";
    // A new capture for each case keeps the expected count at one.
    TestSupport::LogCapture log;
    EXPECT_EQ(StoryPresentation::Build(file, "levels/x.lvl"), nullptr) << c.what;
    EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Error), 1u) << c.what;
    // A frame passes before the checks, so that leftovers which only show or vanish with a frame
    // are judged correctly.
    Frames(1, frame);
    EXPECT_EQ(Platform::Engine::World::FindRoot(StoryPresentation::rootName), nullptr) << c.what;
    EXPECT_EQ(SpeechBubbleManager::Instance(), nullptr) << c.what;
  }
  std::ofstream(file) << "not json";
  TestSupport::LogCapture log;
  EXPECT_EQ(StoryPresentation::Build(file, "levels/x.lvl"), nullptr);
  EXPECT_EQ(log.Count(TambleEngine::Debug::LogType::Error), 1u);
}

}  // namespace
