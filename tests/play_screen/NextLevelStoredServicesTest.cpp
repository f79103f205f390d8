// The queue's levels from this machine: the shipped levels by their plain
// reference names, the player's projects through the store, names that are
// paths refused, and answers in the next frame.
#include <gtest/gtest.h>

#include <optional>

#include "play_screen/NextLevelStoredServices.h"
#include "play_screen/support/PlayPageFixture.h"

namespace PlayPageTest {
namespace {

using GraphicalInterface::NextLevelServices;
using GraphicalInterface::NextLevelStoredServices;

// Runs the stored services on the play page's frames, with a builder that makes test levels and
// counts them.
class NextLevelStoredServicesTest : public PlayPageFixture {
protected:
  // The builder captures the fixture, so the services must not outlive the test. Without an
  // argument there is no store, and names that are not shipped levels have nowhere to go.
  NextLevelStoredServices Services(NextLevelStoredServices::StoreLoader store = {}) {
    return NextLevelStoredServices(
        [this](std::string_view json, std::span<const std::uint8_t> bytes, std::string&) {
          // Counts how often a document gets as far as being built, so zero shows that the input
          // was refused earlier.
          ++loads;
          auto made = std::make_unique<LevelTest::TestProject>(std::string(json),
                                                               std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
          made->InitializeResources();
          return std::unique_ptr<Play::Project>(std::move(made));
        },
        std::move(store));
  }

  // The fetched bytes of the record of that name, once answered.
  std::optional<NextLevelServices::Bytes> Fetch(NextLevelStoredServices& levels, const std::string& name) {
    bool answered = false;
    std::optional<NextLevelServices::Bytes> fetched;
    levels.GetProject(*NextLevelStoredServices::Record(name), [&](std::optional<NextLevelServices::Bytes> bytes) {
      answered = true;
      fetched = std::move(bytes);
    });
    EXPECT_FALSE(answered) << "answered in the next frame, as a download";
    // A fetch that is never answered and one answered with nothing both return an empty optional;
    // this check is what tells them apart.
    EXPECT_TRUE(FramesUntil([&answered] { return answered; }, 5));
    return fetched;
  }

  int loads = 0;
};

TEST_F(NextLevelStoredServicesTest, AShippedLevelIsFetchedAndLoadedByItsName) {
  NextLevelStoredServices levels = Services();
  const auto bytes = Fetch(levels, "FirstSteps");
  ASSERT_TRUE(bytes.has_value());
  NextLevelServices::ProjectPtr loaded;
  bool answered = false;
  // Loading is a second step with its own answer, which also takes up to a few frames. The record
  // is passed again because the level gets its reference name in this step.
  levels.LoadProject(*bytes, *NextLevelStoredServices::Record("FirstSteps"), [&](NextLevelServices::ProjectPtr p) {
    answered = true;
    loaded = std::move(p);
  });
  ASSERT_TRUE(FramesUntil([&answered] { return answered; }, 5));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(loaded->GetReferenceName(), "FirstSteps");
  EXPECT_EQ(PlayManager::LevelProjectType(*loaded), Play::ProjectType::ADVANCED) << "no map object in its scene";
  // The test received the level, so it has to end it itself.
  loaded->Destroy();
}

// Relative and absolute paths, a subdirectory, an empty name and one with a space must give no
// bytes. The store double would note the name, so its empty list shows that the refusal comes
// before the store is asked.
TEST_F(NextLevelStoredServicesTest, NamesThatAreNoPlainNamesAreNeverLookedUp) {
  std::vector<std::string> asked;
  NextLevelStoredServices levels = Services([&asked](const std::string& name, auto done) {
    asked.push_back(name);
    done(nullptr);
  });
  for (const std::string name : {"../levels/FirstSteps", "/etc/passwd", "levels/FirstSteps", "", "First Steps"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Fetch(levels, name).has_value());
  }
  EXPECT_TRUE(asked.empty()) << "nor handed to the store";
  EXPECT_EQ(loads, 0);
}

// Without a store an unknown name gives no bytes. With one, the fetch succeeds even though this
// store has no level, and the null arrives only as the answer of the load.
TEST_F(NextLevelStoredServicesTest, ANameThatIsNoShippedLevelIsTheStoresOrNone) {
  NextLevelStoredServices alone = Services();
  EXPECT_FALSE(Fetch(alone, "MyOwnLevel").has_value()) << "without a store";

  std::vector<std::string> asked;
  NextLevelStoredServices levels = Services([&asked](const std::string& name, auto done) {
    asked.push_back(name);
    done(nullptr);
  });
  const auto bytes = Fetch(levels, "MyOwnLevel");
  ASSERT_TRUE(bytes.has_value());
  bool answered = false;
  levels.LoadProject(*bytes, *NextLevelStoredServices::Record("MyOwnLevel"),
                     [&answered](NextLevelServices::ProjectPtr made) { answered = made == nullptr; });
  // One entry for the fetch and the load together: the store is not asked twice.
  EXPECT_EQ(asked, std::vector<std::string>{"MyOwnLevel"});
  EXPECT_TRUE(answered) << "the store's answer is handed on";
}

// Bytes that cannot be read as a level must still be answered, with null, and must not reach the
// builder.
TEST_F(NextLevelStoredServicesTest, BytesThatAreNoLevelLoadNothing) {
  NextLevelStoredServices levels = Services();
  for (const NextLevelServices::Bytes& bytes :
       {NextLevelServices::Bytes{}, NextLevelServices::Bytes{'L', 200, 0, 0, 0, 0, 0, 0, 0, '{'},
        NextLevelServices::Bytes{'X', 1, 2, 3}}) {
    bool answered = false;
    NextLevelServices::ProjectPtr loaded;
    levels.LoadProject(bytes, *NextLevelStoredServices::Record("FirstSteps"), [&](NextLevelServices::ProjectPtr p) {
      answered = true;
      loaded = std::move(p);
    });
    ASSERT_TRUE(FramesUntil([&answered] { return answered; }, 5));
    EXPECT_EQ(loaded, nullptr);
  }
  EXPECT_EQ(loads, 0);
}

// Looks up campaign levels by reference name. Names not found, and a path, give null, but the
// callback runs for them too.
TEST_F(NextLevelStoredServicesTest, CampaignLevelsLoadFromTheShippedCampaignFilesOrTheLevels) {
  NextLevelStoredServices levels = Services();
  // The daily and introduction levels ship as campaign pairs; a shipped level of the name is taken as well.
  for (const auto& [name, found] : std::vector<std::pair<std::string, bool>>{{"intro_hop", true},
                                                                             {"intro_gap", true},
                                                                             {"campaign_meadow", true},
                                                                             {"FirstSteps", true},
                                                                             {"no_such_level", false},
                                                                             {"../levels/FirstSteps", false}}) {
    SCOPED_TRACE(name);
    CampaignLevelData data;
    data.referenceName = name;
    bool answered = false;
    NextLevelServices::ProjectPtr loaded;
    levels.LoadCampaignLevel(data, [&](NextLevelServices::ProjectPtr p, std::shared_ptr<CampaignLevelData> record) {
      answered = true;
      loaded = std::move(p);
      // The record comes back with its name even when no level was found, so it must not be null.
      EXPECT_EQ(record->referenceName, name);
    });
    ASSERT_TRUE(FramesUntil([&answered] { return answered; }, 5));
    EXPECT_EQ(loaded != nullptr, found);
    if (loaded) loaded->Destroy();
  }
  // Four of the six names are found, and the other two never reach the builder.
  EXPECT_EQ(loads, 4);
}

// The comparison covers the order and the exact set of names, so adding a shipped level to the
// list means changing the expectation here.
TEST_F(NextLevelStoredServicesTest, TheLevelListOffersTheShippedLevelsButTheStandardAssets) {
  NextLevelStoredServices levels = Services();
  std::vector<std::string> names;
  bool answered = false;
  levels.GetLevelList({}, [&](NextLevelServices::LevelList list) {
    answered = true;
    for (const auto& record : list) names.push_back(record->uuid);
  });
  ASSERT_TRUE(FramesUntil([&answered] { return answered; }, 5));
  EXPECT_EQ(names, (std::vector<std::string>{"FirstSteps", "MeadowWalk"}));
}

}  // namespace
}  // namespace PlayPageTest
