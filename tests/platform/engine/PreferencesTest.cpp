/*
 * Checks that preferences survive being written and read again, and that a damaged file is set
 * aside instead of being lost. Values are set in memory, written at the frame end or by Save, and
 * then read back after Reload has dropped the memory copy. The preferences are one shared store
 * with one file, so the fixture removes the file and reloads before each test.
 */
#include "platform/engine/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

using namespace Platform::Engine;

namespace {

class PreferencesTest : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::filesystem::remove(Preferences::FilePath());
    // Without this, values from an earlier test would stay in memory although their file is gone.
    Preferences::Reload();
  }
  void TearDown() override {
    Preferences::Reload();
    EngineFixture::TearDown();
  }
  static std::vector<std::string> FilesBesideThePreferences() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Preferences::FilePath().parent_path())) {
      const std::string name = entry.path().filename().string();
      // Matching by the start of the name also catches temporary files and kept damaged ones,
      // whose names extend the file name.
      if (name.rfind(Preferences::fileName, 0) == 0) names.push_back(name);
    }
    return names;
  }
};

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveARestartWithTheirTypes) {
  Preferences::SetString("name", "tamble");
  Preferences::SetInt("first_active", 1);
  Preferences::SetFloat("volume", 0.25);
  EXPECT_TRUE(Preferences::HasUnsavedChanges());
  Frames(1);  // the frame end saves
  EXPECT_FALSE(Preferences::HasUnsavedChanges());

  // Dropping the values in memory forces the reads below to come from the file.
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetString("name"), "tamble");
  EXPECT_EQ(Preferences::GetInt("first_active"), 1);
  EXPECT_DOUBLE_EQ(Preferences::GetFloat("volume"), 0.25);
  // Another type under the key reads as the default.
  EXPECT_EQ(Preferences::GetInt("name", -1), -1);
  EXPECT_EQ(Preferences::GetString("first_active", "none"), "none");
  EXPECT_FALSE(Preferences::HasKey("missing"));
  // Only the file itself: the temporary file was renamed over it.
  EXPECT_EQ(FilesBesideThePreferences(), (std::vector<std::string>{Preferences::fileName}));

  Preferences::DeleteKey("name");
  ASSERT_TRUE(Preferences::Save());
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("name"));
  EXPECT_TRUE(Preferences::HasKey("volume"));
}

TEST_F(PreferencesTest, ADamagedFileIsKeptAsideWithAWarningAndThePreferencesStartEmpty) {
  // The first text is broken JSON, with the outer brace never closed; the second is valid JSON but
  // a list instead of an object.
  for (const std::string& damaged : {std::string("{\"playerPrefs\": \"{}\""), std::string("[1, 2]")}) {
    SCOPED_TRACE(damaged);
    // Files from the previous round must go, or the counts below would include them.
    for (const auto& name : FilesBesideThePreferences()) {
      std::filesystem::remove(Preferences::FilePath().parent_path() / name);
    }
    { std::ofstream(Preferences::FilePath()) << damaged; }
    Preferences::Reload();
    std::vector<std::string> warnings;
    const int id = Log::AddCallback([&](std::string_view message, std::string_view, Log::Type type) {
      if (type == Log::Type::Warning) warnings.emplace_back(message);
    });
    Log::SetConsoleEcho(false);
    // This first access after Reload is what reads the file, so the warning falls between adding
    // and removing the callback.
    EXPECT_FALSE(Preferences::HasKey("playerPrefs"));
    Log::SetConsoleEcho(true);
    Log::RemoveCallback(id);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Platform.Engine.Preferences.Load: The preferences file (", 0), 0u);

    const auto files = FilesBesideThePreferences();
    // A single file means that the damaged one was renamed, not copied.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("preferences.json.corrupt-", 0), 0u);
    EXPECT_EQ(AtomicFile::Read(Preferences::FilePath().parent_path() / files[0]), damaged);

    // The next save writes a fresh file beside the kept one.
    Preferences::SetInt("count", 1);
    ASSERT_TRUE(Preferences::Save());
    EXPECT_EQ(FilesBesideThePreferences().size(), 2u);
  }
}
