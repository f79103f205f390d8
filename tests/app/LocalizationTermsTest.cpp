// Every localisation term the game's code and shipped tutorials name has an
// English text, so no player ever reads a raw key such as "Event/VoteQuestion".
// The terms are found by a scan of the sources for quoted names of the
// localisation's groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/render/support/RenderTestSupport.h"
#include "platform/ui/Localization.h"

namespace {

namespace fs = std::filesystem;

// The groups of terms the game translates; other quoted names with a slash
// (shaders, templates, textures) are not terms.
const std::regex kTerm(R"re("((?:Event|Social|Dialogue|Important)/[A-Za-z0-9_]+)")re");

std::set<std::string> TermsIn(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  std::set<std::string> terms;
  for (auto it = std::sregex_iterator(content.begin(), content.end(), kTerm); it != std::sregex_iterator(); ++it) {
    terms.insert((*it)[1].str());
  }
  return terms;
}

// Term -> the first file that names it.
std::map<std::string, fs::path> TermsOfTheGame() {
  const fs::path root = RenderTest::SourceDir();
  std::map<std::string, fs::path> terms;
  const char* const codeFolders[] = {"foundation", "shell",       "widgets",   "engine_objects", "level",
                                     "simulation", "play_screen", "editing",   "photo",          "editor",
                                     "online",     "progression", "front_end", "platform",       "app"};
  const auto scan = [&](const fs::path& folder, std::initializer_list<const char*> extensions) {
    if (!fs::exists(folder)) return;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string extension = entry.path().extension().string();
      if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
      for (const std::string& term : TermsIn(entry.path())) terms.emplace(term, fs::relative(entry.path(), root));
    }
  };
  for (const char* folder : codeFolders) scan(root / folder, {".cpp", ".h"});
  scan(root / "assets/tutorials", {".json"});
  return terms;
}

TEST(LocalizationTermsTest, EveryTermTheGameNamesHasAnEnglishText) {
  Platform::UI::Localization localization;
  const auto report = localization.LoadFolder(RenderTest::SourceDir() / "assets/localization");
  ASSERT_TRUE(report.errors.empty()) << report.errors.front();
  ASSERT_EQ(localization.CurrentLanguage(), "English");
  const auto terms = TermsOfTheGame();
  ASSERT_GT(terms.size(), 20u) << "the scan found the game's terms";
  for (const auto& [term, file] : terms) {
    const auto text = localization.TryTranslate(term);
    EXPECT_TRUE(text.has_value()) << term << " (named in " << file.string() << ") has no English text";
    if (text) {
      EXPECT_NE(*text, term) << term << " reads as its own key";
    }
  }
}

}  // namespace
