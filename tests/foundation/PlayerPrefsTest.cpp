/*
 * Tests the store of local settings: changes gather in memory, reach the engine's preferences file
 * when Update runs, and come back as typed values after Initialize. The store is static, so the
 * fixture empties it before each test and flushes it afterwards. Inside the preferences file the
 * whole store is one string under localKey, itself JSON text. Restart imitates a new run by
 * reloading the file before initialising the store from it.
 */
#include "foundation/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Preferences.h"
#include "foundation/support/FoundationFixture.h"

using TambleEngine::PlayerPrefs;
using Platform::Engine::Preferences;

namespace {

class PlayerPrefsTest : public FoundationFixture {
protected:
  void SetUp() override {
    FoundationFixture::SetUp();
    // The file goes first, so that Reload finds nothing and the store cannot be refilled from an
    // earlier test's settings; the closing Initialize then sees a first run.
    std::filesystem::remove(Preferences::FilePath());
    Preferences::Reload();
    PlayerPrefs::DeleteLocalValues();
    PlayerPrefs::Update();
    PlayerPrefs::Initialize();
  }
  void TearDown() override {
    PlayerPrefs::Update();
    FoundationFixture::TearDown();
  }

  // A new run of the program: the engine's preferences are read from the
  // file again and the store initialised from them.
  static void Restart() {
    // The order matters: Initialize reads what the preferences hold in memory, so without the
    // Reload it could see values that never reached the file.
    Preferences::Reload();
    PlayerPrefs::Initialize();
  }

  // Reads the file rather than the preferences in memory, so it shows only what was really saved;
  // a missing file or key gives an empty string.
  static std::string StoredText() {
    const auto file = Platform::Engine::AtomicFile::Read(Preferences::FilePath());
    if (!file) return {};
    return nlohmann::ordered_json::parse(*file).value(PlayerPrefs::localKey, std::string());
  }

  // Warnings logged while `action` runs.
  template <class Action>
  std::vector<std::string> WarningsOf(Action action) {
    std::vector<std::string> warnings;
    // The listener writes into the local vector by reference, so it has to be removed before this
    // function ends.
    const int id = TambleEngine::Debug::AddListener([&](std::string_view message, std::string_view,
                                                         TambleEngine::Debug::LogType type) {
      if (type == TambleEngine::Debug::LogType::Warning) warnings.emplace_back(message);
    });
    action();
    TambleEngine::Debug::RemoveListener(id);
    return warnings;
  }
};

}  // namespace

TEST_F(PlayerPrefsTest, FirstRunIsNewAndWritesOnlyAfterAChangeOncePerFrame) {
  EXPECT_TRUE(PlayerPrefs::IsNew());
  EXPECT_FALSE(PlayerPrefs::Exists());
  PlayerPrefs::Update();
  EXPECT_FALSE(std::filesystem::exists(Preferences::FilePath()));

  PlayerPrefs::SetLocalValue("MusicEnabled", 1);
  PlayerPrefs::SetLocalValue("MusicEnabled", 0);
  EXPECT_EQ(StoredText(), "");  // nothing written before the frame's end
  PlayerPrefs::Update();
  EXPECT_EQ(StoredText(), "{\n  \"MusicEnabled\": \"0\"\n}");
}

TEST_F(PlayerPrefsTest, ValuesWrittenInOneRunAreReadInTheNextAsOneIndentedObjectOfStrings) {
  PlayerPrefs::SetLocalValue("identityID", "local:guest");
  PlayerPrefs::SetLocalValue("BaseReferenceCount", -5);
  PlayerPrefs::SetLocalValue("SFXEnabled", 1);
  PlayerPrefs::SetLocalValue("identityID", "local:other");  // keeps its first place
  PlayerPrefs::Update();
  EXPECT_EQ(StoredText(),
            "{\n  \"identityID\": \"local:other\",\n  \"BaseReferenceCount\": \"-5\",\n  \"SFXEnabled\": \"1\"\n}");

  Restart();
  EXPECT_FALSE(PlayerPrefs::IsNew());
  EXPECT_EQ(PlayerPrefs::GetLocalValue("identityID", ""), "local:other");
  EXPECT_EQ(PlayerPrefs::GetLocalValue("BaseReferenceCount", 0), -5);
  EXPECT_TRUE(PlayerPrefs::GetLocalValue("SFXEnabled", false));
  EXPECT_TRUE(PlayerPrefs::HasKey("BaseReferenceCount"));
  EXPECT_FALSE(PlayerPrefs::HasKey("NewRewards"));
}

TEST_F(PlayerPrefsTest, BooleansAreIntegersAndUnreadableValuesGiveTheDefaultWithAWarning) {
  PlayerPrefs::SetLocalValue("zero", "0");
  PlayerPrefs::SetLocalValue("seven", "7");
  PlayerPrefs::SetLocalValue("spaced", " 42 ");
  PlayerPrefs::SetLocalValue("word", "yes");
  // Beyond the range of a 32-bit int, whose maximum is 2147483647, so it counts as unreadable
  // though it is all digits.
  PlayerPrefs::SetLocalValue("huge", "99999999999");
  EXPECT_TRUE(PlayerPrefs::GetLocalValue("absent", true));
  EXPECT_FALSE(PlayerPrefs::GetLocalValue("zero", true));
  EXPECT_TRUE(PlayerPrefs::GetLocalValue("seven", false));
  EXPECT_EQ(PlayerPrefs::GetLocalValue("spaced", 0), 42);

  int integer = 0;
  bool boolean = false;
  const auto warnings = WarningsOf([&] {
    integer = PlayerPrefs::GetLocalValue("word", 3) + PlayerPrefs::GetLocalValue("huge", 4);
    boolean = PlayerPrefs::GetLocalValue("word", true);
  });
  // Both integer reads fall back to their own defaults, 3 + 4 = 7; with the boolean read that
  // makes three warnings, one for each failed read.
  EXPECT_EQ(integer, 7);
  EXPECT_TRUE(boolean);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[0], "TambleEngine.PlayerPrefs.GetLocalValue: The value of (word) is not an integer (yes), using 3.");
}

TEST_F(PlayerPrefsTest, ACorruptStoreIsKeptAsideReportedAndStartsEmpty) {
  // A truncated object, valid JSON that is not an object, and text that is not JSON at all.
  for (const char* damaged : {"{\"MusicEnabled\": \"1\"", "[\"MusicEnabled\"]", "just text"}) {
    SCOPED_TRACE(damaged);
    Preferences::SetString(PlayerPrefs::localKey, damaged);
    ASSERT_TRUE(Preferences::Save());
    // Left in memory without an Update, to show that Initialize drops old values even when it
    // rejects the stored text.
    PlayerPrefs::SetLocalValue("stale", 1);
    Preferences::Reload();
    const auto warnings = WarningsOf([] { PlayerPrefs::Initialize(); });
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("TambleEngine.PlayerPrefs.LoadLocalPlayerPrefs: The stored settings were ignored", 0), 0u);
    EXPECT_FALSE(PlayerPrefs::HasKey("stale"));
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicEnabled"));

    const auto at = warnings[0].find("it was kept as ");
    ASSERT_NE(at, std::string::npos);
    // The path lies between two phrases: 15 is the length of "it was kept as ", and taking at and
    // 15 from the position of ". Starting" leaves the path's length.
    const std::string backup = warnings[0].substr(at + 15, warnings[0].find(". Starting") - at - 15);
    EXPECT_EQ(Platform::Engine::AtomicFile::Read(backup), std::string(damaged));
    std::filesystem::remove(backup);
  }
}

TEST_F(PlayerPrefsTest, NonTextValuesAreReadAsTheirText) {
  Preferences::SetString(PlayerPrefs::localKey, R"({"count": 5, "flag": true, "list": [1, 2]})");
  PlayerPrefs::Initialize();
  EXPECT_EQ(PlayerPrefs::GetLocalValue("count", 0), 5);
  EXPECT_EQ(PlayerPrefs::GetLocalValue("flag", ""), "true");
  // The list is written out anew, without the space it was stored with.
  EXPECT_EQ(PlayerPrefs::GetLocalValue("list", ""), "[1,2]");
}

TEST_F(PlayerPrefsTest, DeletingEmptiesTheStoreAndTheNextChangeWritesOnlyItself) {
  PlayerPrefs::SetLocalValue("a", 1);
  PlayerPrefs::SetLocalValue("b", 2);
  PlayerPrefs::Update();
  Restart();
  PlayerPrefs::DeleteLocalValues();
  EXPECT_TRUE(PlayerPrefs::IsNew());
  EXPECT_FALSE(PlayerPrefs::Exists());
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  // No Update comes before this restart, so the deletion must have reached the file by itself.
  Restart();
  EXPECT_TRUE(PlayerPrefs::IsNew());  // the preference is gone from the file too

  PlayerPrefs::SetLocalValue("c", 3);
  PlayerPrefs::Update();
  EXPECT_EQ(StoredText(), "{\n  \"c\": \"3\"\n}");
}
