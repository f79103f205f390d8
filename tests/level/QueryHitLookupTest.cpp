/*
 * Checks that a hit built from an instance number finds the placed instance and its tag through
 * the registered lookup. The fixture activates the scene and registers the lookup; the test then
 * changes the playing project and the blueprint's behaviour and builds a new hit after each
 * change. The lookup and the playing project are static state that outlives a test, so the
 * destructor resets them.
 */
#include <gtest/gtest.h>

#include "engine_objects/HitLookup.h"
#include "engine_objects/Overlap.h"
#include "level/Behavior.h"
#include "level/QueryHitLookup.h"
#include "support/PlayFixture.h"

using namespace LevelTest;
using TAG = Play::TagItemFlags::TAG;

namespace {

struct QueryHitLookupTest : ::testing::Test, PlayFixture {
  QueryHitLookupTest() {
    scene->SetActive(true);
    Play::QueryHitLookup::Register();
  }
  ~QueryHitLookupTest() override {
    Play::Project::SetPlayingProject(nullptr);
    DataType::HitLookup::Register({});
  }
};

TEST_F(QueryHitLookupTest, HitsFindTheInstanceOfThePlayingLevelAndItsBehavioursTag) {
  Play::Instance& placed = Place(5, 0);
  placed.SetTag(TAG::Platform);
  DataType::Overlap::HitData before(5);
  EXPECT_EQ(before.HitInstance(), nullptr) << "no level is played";

  Play::Project::SetPlayingProject(project.get());
  DataType::Overlap::HitData plain(5);
  EXPECT_EQ(plain.HitInstance(), &placed);
  EXPECT_EQ(plain.Tag(), TAG::Platform) << "no behaviour";

  auto& behavior = project->Create<Play::Behavior>();
  ASSERT_TRUE(static_cast<TestBlueprint*>(blueprint)->AddResource(&behavior));
  // ALL and Hidden on the behaviour leave the instance's own Platform in force, while Creature
  // replaces it.
  for (const auto& [behaviorTag, expected] : {std::pair{TAG::ALL, TAG::Platform}, std::pair{TAG::Creature, TAG::Creature},
                                              std::pair{TAG::Hidden, TAG::Platform}}) {
    behavior.SetTag(behaviorTag);
    DataType::Overlap::HitData hit(5);
    EXPECT_EQ(hit.Tag(), expected) << static_cast<int>(behaviorTag);
  }
  EXPECT_EQ(DataType::Overlap::HitData(6).HitInstance(), nullptr);
}

}  // namespace
