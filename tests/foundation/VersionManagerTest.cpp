/*
 * Checks that dotted version strings are compared number by number, turned into one capped
 * integer, and used to tell whether this run is newer than the last. The "VersionNumber"
 * preference is the state that links one simulated run to the next, so the fixture clears the
 * local values before and after each test. A simulated run stores the earlier version, constructs
 * a manager, calls Init, and only then asks the static question.
 */
#include "foundation/VersionManager.h"

#include "foundation/PlayerPrefs.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

using TambleEngine::PlayerPrefs;
using TambleEngine::VersionManager;

namespace {

class VersionManagerTest : public ::testing::Test {
protected:
  void SetUp() override { PlayerPrefs::DeleteLocalValues(); }
  void TearDown() override { PlayerPrefs::DeleteLocalValues(); }

  // One run of the given version after a run of `previous` (none: first run).
  static bool RunIsNewer(const char* previous, const char* current) {
    // Null writes nothing, so a first run needs an empty store. An earlier call in the same test
    // leaves its version behind, which is why the null case has to come first.
    if (previous) PlayerPrefs::SetLocalValue("VersionNumber", previous);
    VersionManager manager(current);
    manager.Init();
    EXPECT_EQ(PlayerPrefs::GetLocalValue("VersionNumber", ""), current);
    return VersionManager::IsNewerVersionNumber();
  }
};

}  // namespace

TEST_F(VersionManagerTest, VersionsCompareNumberByNumber) {
  const std::vector<const char*> ascending = {"0.9", "1.2.3", "1.2.4", "1.9.9", "1.10.0", "1.10.5", "2.0.0", "10.0"};
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      const int expected = i < j ? -1 : (i > j ? 1 : 0);
      EXPECT_EQ(VersionManager::CompareVersionNumbers(ascending[i], ascending[j]), expected)
          << ascending[i] << " vs " << ascending[j];
    }
  }
  // A part that one string lacks counts as zero.
  EXPECT_EQ(VersionManager::CompareVersionNumbers("1.2", "1.2.0"), 0);
}

TEST_F(VersionManagerTest, TheAbstractValueWeighsEachPartByAPowerOfTen) {
  // The last part weighs 1 and each part to its left ten times more, so 1.10.5 gives 100 + 100 + 5
  // = 205. Because 1.10.0 and 2.0.0 both give 200, this value cannot stand in for
  // CompareVersionNumbers.
  const std::vector<std::pair<const char*, int>> cases = {
      {"1.2.3", 123},
      {"0.9", 9},
      {"1.10.0", 200},
      {"2.0.0", 200},
      {"1.10.5", 205},
      {"7", 7},
      {"1.2.3.4", 1234},
      {"0.0.0", 0},
      // Too large for an int: capped rather than wrapped round to a small number.
      {"3.0.0.0.0.0.0.0.0.0", 2147483647},
      {"3000000000", 2147483647}};
  for (const auto& [version, value] : cases) {
    EXPECT_EQ(VersionManager::VersionNumberToAbstractValue(version), value) << version;
  }
}

TEST_F(VersionManagerTest, APartThatIsNotANumberCountsAsZeroWithAWarning) {
  TestSupport::CapturedLog log;
  EXPECT_EQ(VersionManager::CompareVersionNumbers("1.2b.0", "1.0.0"), 0);
  EXPECT_EQ(VersionManager::VersionNumberToAbstractValue("1.x"), 10);
  ASSERT_EQ(log.Warnings().size(), 2u);
  EXPECT_EQ(log.Warnings()[0], "TambleEngine.VersionManager: Version part \"2b\" of \"1.2b.0\" is not a number, it counts as 0.");
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(VersionManagerTest, ARunIsNewerOnlyAfterAnOlderVersion) {
  EXPECT_FALSE(RunIsNewer(nullptr, "1.2.3"));  // first run on the device
  EXPECT_TRUE(RunIsNewer("1.2.3", "1.2.4"));
  EXPECT_TRUE(RunIsNewer("1.10.0", "2.0.0"));
  EXPECT_TRUE(RunIsNewer("1.9.9", "1.10.0"));
  EXPECT_FALSE(RunIsNewer("1.3.0", "1.2.9"));  // a downgrade
  EXPECT_FALSE(RunIsNewer("2.0.0", "2.0.0"));
}

TEST_F(VersionManagerTest, WithoutAManagerTheInstanceIsMissingWithAnError) {
  TestSupport::CapturedLog log;
  EXPECT_EQ(VersionManager::Instance(), nullptr);
  EXPECT_FALSE(VersionManager::IsNewerVersionNumber());
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_EQ(log.Errors()[0],
            "VersionManager: Instance wasn't found, please make sure there is an instance in the scene from start.");
  // Init is not called here: construction alone makes the manager the instance.
  VersionManager manager;
  EXPECT_EQ(VersionManager::Instance(), &manager);
}
