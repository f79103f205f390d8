/*
 * Saves a level, reads it back and checks that nothing is lost or changed on the way, mostly by
 * saving again and comparing the two results. SaveSampleLevel supplies the stored level and Load
 * turns it back into a project. Which texture class takes part depends on whether a PixelTextures
 * object is alive at that moment, so it matters where one is declared.
 */
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "support/LevelBuilder.h"

using namespace EditingTest;
using TestSupport::LogCapture;
using LogType = Debug::LogType;

namespace {

class RoundTripTest : public ::testing::Test {
protected:
  TestSupport::FakeFactories factories;
};

std::unique_ptr<Edit::Project> Load(const Saved& saved, bool initialize) {
  return std::make_unique<Edit::Project>(saved.json, saved.bytes, Flag::Edit, initialize);
}

// The sample level saved with textures that write their pixels.
Saved SaveSampleLevel() {
  // Has to be alive from before the level is built until it is saved. It ends with this function,
  // so a test that wants pixels after loading declares its own.
  PixelTextures textures;
  SampleLevel level = BuildSampleLevel();
  Saved saved = SaveLevel(*level.project);
  level.project->Destroy();
  return saved;
}

}  // namespace

TEST_F(RoundTripTest, SavedLoadedAndSavedAgainIsByteIdentical) {
  const Saved first = SaveSampleLevel();
  ASSERT_FALSE(first.bytes.empty()) << "the photo's pixels are in the binary half";
  // Both ways must save the same bytes: initialising a level may not leave a trace in its stored
  // form.
  for (const bool initialize : {false, true}) {
    SCOPED_TRACE(initialize ? "initialised" : "not initialised");
    LogCapture log;
    auto loaded = Load(first, initialize);
    EXPECT_EQ(loaded->LoadedAndPlayable(), initialize);
    const Saved second = SaveLevel(*loaded);
    EXPECT_EQ(second.json, first.json);
    EXPECT_EQ(second.bytes, first.bytes);
    loaded->Destroy();
    // Counted after Destroy, so that errors logged while the level is torn down are included.
    EXPECT_EQ(log.Count(LogType::Error), 0u) << (log.Entries().empty() ? "" : log.Entries().front().message);
  }
}

TEST_F(RoundTripTest, TheLoadedLevelHoldsWhatWasSaved) {
  const Saved saved = SaveSampleLevel();
  // Declared before Load, so the photo is read as a PixelTexture and the cast below finds its
  // pixels.
  PixelTextures textures;
  auto loaded = Load(saved, true);
  auto* blueprint = loaded->FindResourceByName<Play::Blueprint>("Hill");
  ASSERT_NE(blueprint, nullptr);
  EXPECT_NE(dynamic_cast<Edit::Blueprint*>(blueprint), nullptr) << "an edit project reads edit-time classes";
  auto* tamble = blueprint->GetResource<Play::Tamble>();
  ASSERT_NE(tamble, nullptr);
  EXPECT_EQ(dynamic_cast<PixelTexture*>(tamble->GetColorTexture())->pixels, (Bytes{10, 20, 30, 40, 50, 60, 70, 80}));
  ASSERT_EQ(tamble->GetLayerList().size(), 2u);
  auto* behavior = blueprint->GetResource<Play::Behavior>();
  ASSERT_NE(behavior, nullptr);
  ASSERT_EQ(behavior->GetScriptDataList(-1).size(), 1u);
  EXPECT_EQ(behavior->GetScriptDataList(-1)[0]->GetCode()->code, "function Update()\n  move(1, 0)\nend\n");
  EXPECT_EQ(dynamic_cast<Edit::Behavior*>(behavior)->GetLayerCounter(), 1);
  auto scenes = loaded->GetAllResources<Play::Scene>();
  ASSERT_EQ(scenes.size(), 1u);
  const auto& instances = scenes[0]->GetInstanceList();
  ASSERT_EQ(instances.size(), 2u);
  EXPECT_LT(instances[0]->GetGUID(), instances[1]->GetGUID());
  EXPECT_EQ(instances[0]->GetBlueprint(), blueprint);
  EXPECT_EQ(scenes[0]->FindInstanceByGuid(instances[1]->GetGUID()), instances[1].get());
  EXPECT_EQ(instances[1]->GetGameObject()->GetName(), "Blueprint_Instance_" + std::to_string(instances[1]->GetGUID()));
  loaded->Destroy();
}

TEST_F(RoundTripTest, MediaWithoutItsEngineClassPassesThroughUnchanged) {
  const Saved first = SaveSampleLevel();
  // Read back with the stand-in that only keeps the stored form and blobs.
  auto loaded = Load(first, true);
  EXPECT_EQ(SaveLevel(*loaded), first);
  loaded->Destroy();
}

TEST_F(RoundTripTest, PublishedLevelRoundTripsToo) {
  const Flag publish =
      Flag::Play | Flag::Edit | Flag::OnlyUsed | Flag::NoStandardAssets | Flag::NoDeveloperAssets;
  SampleLevel level = BuildSampleLevel();
  level.project->Create<Edit::Tamble>().SetName("Unused_Tamble");
  const Saved first = SaveLevel(*level.project, publish);
  // Under these flags an unused resource is not dropped but cut down to a placeholder that keeps
  // its name and number.
  EXPECT_EQ(Json::parse(first.json)["resourceDict"]["Tamble"][1].dump(),
            R"({"name":"Unused_Tamble","resourceNumber":5,"sortPrioIndex":0,"dummy":""})");
  // Leaving a resource out of one save must not keep it marked as left out for later ones.
  for (Play::Resource* resource : level.project->GetAllResources()) EXPECT_TRUE(resource->GetSerialize());
  level.project->Destroy();
  auto loaded = Load(first, true);
  // The flags decide what is written, so the second save needs the same ones to be comparable.
  EXPECT_EQ(SaveLevel(*loaded, publish), first);
  loaded->Destroy();
}
