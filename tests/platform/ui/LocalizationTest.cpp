/*
 * Loads small term files from a folder made for each test and checks which languages result, what
 * text a term gives and when listeners hear of a change. The fixture writes three good files; a
 * test loads them into its own Localization object, so no state passes between tests. Loading
 * comes first, since choosing, finding and disabling a language all work on what was loaded. The
 * last test reads the files that ship with the program instead, and also looks at the shared
 * instance.
 */
#include "platform/engine/Application.h"
#include "platform/ui/Localization.h"

#include <gtest/gtest.h>

#include <fstream>

using Platform::UI::Localization;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The running test's name keeps the folders apart, and clearing the folder first keeps files
    // of an earlier run from being loaded as extra languages.
    folder_ = Platform::Engine::Application::PersistentDataPath() /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Write("English.json", R"({"Hello": "Hello", "Bye": "Goodbye"})");
    Write("German.json", R"({"Hello": "Hallo"})");
    Write("Dutch.json", R"({"Hello": "Hoi"})");
  }

  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before LoadFolder reads it. Writing an existing name replaces the file.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }

  std::filesystem::path folder_;
};

TEST_F(LocalizationTest, LoadsEveryLanguageAndStartsInEnglish) {
  Localization localization;
  const auto report = localization.LoadFolder(folder_);
  EXPECT_TRUE(report.errors.empty());
  // The names come sorted, not in the order written: English was written first but Dutch leads.
  EXPECT_EQ(report.loaded, (std::vector<std::string>{"Dutch", "English", "German"}));
  EXPECT_EQ(localization.Languages(), report.loaded);
  // English is picked although Dutch comes first in the list and nothing has chosen a language.
  EXPECT_EQ(localization.CurrentLanguage(), "English");
  EXPECT_EQ(localization.Translate("Bye"), "Goodbye");
}

TEST_F(LocalizationTest, MissingTermsShowTheTermItself) {
  Localization localization;
  localization.LoadFolder(folder_);
  ASSERT_TRUE(localization.SetCurrentLanguage("German"));
  EXPECT_EQ(localization.Translate("Hello"), "Hallo");
  EXPECT_EQ(localization.Translate("Bye"), "Bye");  // not translated into German
  // Translate falls back to the term, so only TryTranslate can tell a missing term from one whose
  // text equals it.
  EXPECT_FALSE(localization.TryTranslate("Bye").has_value());
  EXPECT_EQ(Localization().Translate("Anything"), "Anything");  // nothing loaded at all
}

TEST_F(LocalizationTest, SwitchingLanguageNotifiesOnlyOnChange) {
  Localization localization;
  localization.LoadFolder(folder_);
  std::vector<std::string> heard;
  const int id = localization.AddLanguageChangedListener([&](const std::string& l) { heard.push_back(l); });
  EXPECT_TRUE(localization.SetCurrentLanguage("German"));
  // Choosing the current language again succeeds but tells no one, and an unknown language is
  // refused with the current one kept. That leaves a single entry in heard.
  EXPECT_TRUE(localization.SetCurrentLanguage("German"));
  EXPECT_FALSE(localization.SetCurrentLanguage("Klingon"));
  EXPECT_EQ(localization.CurrentLanguage(), "German");
  EXPECT_EQ(heard, (std::vector<std::string>{"German"}));
  localization.RemoveLanguageChangedListener(id);
  localization.SetCurrentLanguage("Dutch");
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(localization.Translate("Hello"), "Hoi");
}

TEST_F(LocalizationTest, AvailabilityDropsRegionsAndSkipsDisabledLanguages) {
  Localization localization;
  localization.LoadFolder(folder_);
  struct Case {
    const char* name;
    bool allowRegionDrop;
    std::optional<std::string> found;
  };
  // A region may follow in brackets or after a hyphen, and letter case does not matter:
  // "german-AT" still finds "German". With dropping turned off, "German (Austria)" has no exact
  // match and finds nothing.
  const Case cases[] = {
      {"German", true, "German"},
      {"German (Austria)", true, "German"},
      {"german-AT", true, "German"},
      {"German (Austria)", false, std::nullopt},
      {"French", true, std::nullopt},
      {"", true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(localization.FindLanguage(c.name, c.allowRegionDrop), c.found) << c.name;
  }
  localization.SetLanguageEnabled("Dutch", false);
  EXPECT_FALSE(localization.HasLanguage("Dutch"));
  EXPECT_FALSE(localization.SetCurrentLanguage("Dutch"));
  EXPECT_EQ(localization.Languages(), (std::vector<std::string>{"English", "German"}));
  // Disabling hides a language without unloading it: passing true lists all three again.
  EXPECT_EQ(localization.Languages(true).size(), 3u);
}

TEST_F(LocalizationTest, BrokenFilesAreReportedAndLoseNothing) {
  Localization localization;
  localization.LoadFolder(folder_);
  // The good files were loaded above, so the second load meets languages already in use.
  Write("German.json", R"({"Hello": "Hallo", )");  // cut off
  Write("Dutch.json", R"(["not", "terms"])");
  Write("Spanish.json", R"({"Hello": "Hola", "Count": 3})");
  const auto report = localization.LoadFolder(folder_);
  // Errors follow the order of the file names, which the indexes below rely on.
  ASSERT_EQ(report.errors.size(), 3u);
  EXPECT_NE(report.errors[0].find("Dutch.json"), std::string::npos);
  EXPECT_NE(report.errors[1].find("German.json"), std::string::npos);
  EXPECT_NE(report.errors[2].find("\"Count\""), std::string::npos);
  // A value that is not text is reported, yet Spanish still loads with its good term; the cut-off
  // file and the one holding a list do not count as loaded.
  EXPECT_EQ(report.loaded, (std::vector<std::string>{"English", "Spanish"}));
  // Earlier good loads of the broken languages stay in use.
  ASSERT_TRUE(localization.SetCurrentLanguage("German"));
  EXPECT_EQ(localization.Translate("Hello"), "Hallo");
  ASSERT_TRUE(localization.SetCurrentLanguage("Spanish"));
  EXPECT_EQ(localization.Translate("Hello"), "Hola");

  Localization none;
  // A missing folder is one error in the report, not an exception, and leaves no current language.
  EXPECT_EQ(none.LoadFolder(folder_ / "missing").errors.size(), 1u);
  EXPECT_TRUE(none.CurrentLanguage().empty());
}

TEST(ShippedLocalization, EnglishLoadsCleanly) {
  Localization localization;
  const auto report = localization.LoadFolder(Localization::DefaultFolder());
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(report.errors.empty()) << report.errors.front();
  EXPECT_TRUE(localization.HasLanguage("English"));
  EXPECT_EQ(localization.CurrentLanguage(), "English");
  EXPECT_EQ(Localization::Instance().CurrentLanguage(), "English");
}

}  // namespace
